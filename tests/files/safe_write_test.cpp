// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safe_write.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cerrno>
#include <csignal>

#include "files/layout_file.h"
#include "fortune.h"

namespace fs = std::filesystem;

namespace {

// A directory is listed in no particular order, so the names are sorted to make whole lists
// comparable. Names that begin with a dot are included, which lets the tests notice a temporary
// file left behind.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Limits the size of files this process may write, for the length of a scope.
class FileSizeLimit {
  public:
    // The signal is ignored before the limit is lowered, so no write can meet the limit while the
    // default action, ending the process, is still in force.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a dead process
        rlimit limit = saved_;
        // Only the soft limit moves. The hard limit stays as it was, because an ordinary process
        // could not raise that one again in the destructor.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        // Undone in the reverse order: the limit goes back first, so it is never low while the old
        // handler is active.
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

}  // namespace

TEST(WriteFileReplacing, WritesNewAndReplacesExistingFiles) {
    TempFolder dir;
    ASSERT_TRUE(WriteFileReplacing(dir / "f", "first").Ok());
    EXPECT_EQ(ReadFileBytes(dir / "f"), "first");
    // The length is given because a plain C string would end at the zero byte: "se", the zero and
    // "cond" make 7 bytes.
    ASSERT_TRUE(WriteFileReplacing(dir / "f", std::string("se\0cond", 7)).Ok());
    EXPECT_EQ(ReadFileBytes(dir / "f"), std::string("se\0cond", 7));
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f"});
}

TEST(WriteFileReplacing, LongestValidNameCanBeWritten) {
    TempFolder dir;
    // A temporary name made of a dot, this name, a dot, a distinguishing part and ".tmp" would
    // need 1 + 250 + 1 + 4 = 256 bytes even before that part, so the full target name cannot
    // simply be reused in it.
    const std::string name(250, 'n');  // most file systems allow 255 bytes
    ASSERT_TRUE(WriteFileReplacing(dir / name, "x").Ok());
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{name});
}

TEST(WriteFileReplacing, FailuresNameTheFileAndTheReason) {
    TempFolder dir;
    WriteFileBytes(dir / "plain", "a regular file");
    struct Case {
        fs::path target;
        std::errc reason;
    };
    // Both targets fail because of their parent: one does not exist, the other is a regular file
    // used as a folder.
    const Case cases[] = {
        {dir / "missing" / "f.crd", std::errc::no_such_file_or_directory},
        {dir / "plain" / "f.crd", std::errc::not_a_directory},
    };
    for (const Case& c : cases) {
        const WriteStatus status = WriteFileReplacing(c.target, "bytes");
        EXPECT_FALSE(status.Ok()) << c.target;
        EXPECT_FALSE(static_cast<bool>(status));
        EXPECT_EQ(status.path, c.target);
        EXPECT_EQ(status.error, c.reason) << status.Reason();
    }
    // Neither attempt may touch the file that stood in the path, nor leave anything beside it.
    EXPECT_EQ(ReadFileBytes(dir / "plain"), "a regular file");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"plain"});
}

TEST(WriteFileReplacing, FailedWriteLeavesTheOldFileByteForByte) {
    TempFolder dir;
    const std::string old = "an earlier fortune";
    WriteFileBytes(dir / "f.crd", old);

    DealtFortune fortune(11);
    // Declared outside the block so that the result outlives the limit. The limit covers the whole
    // process, even a test log redirected to a file, so it is lifted before the checks report
    // anything.
    WriteStatus status;
    {
        // The first 100 bytes still fit, so the failure can come after part of the data has been
        // written.
        FileSizeLimit limit(100);  // the layout file is over a kilobyte
        status = SaveLayoutFile(dir / "f.crd", Named(fortune, "caption", ""));
    }
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.error, std::errc::file_too_large) << status.Reason();
    EXPECT_EQ(ReadFileBytes(dir / "f.crd"), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.crd"});
}

TEST(WriteFileReplacing, DirectoryInTheWayIsLeftAlone) {
    TempFolder dir;
    fs::create_directory(dir / "taken");
    // Something inside the folder shows whether it was emptied or replaced, which its mere
    // existence would not.
    WriteFileBytes(dir / "taken" / "inside", "x");
    const WriteStatus status = WriteFileReplacing(dir / "taken", "bytes");
    EXPECT_FALSE(status.Ok());
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_EQ(ReadFileBytes(dir / "taken" / "inside"), "x");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"taken"});
}

TEST(WriteFileReplacing, KeepsPermissionsAndFollowsLinks) {
    TempFolder dir;
    WriteFileBytes(dir / "f", "old");
    // A file created afresh with the usual mode 0666 and umask 022 would come out as 0644, so lost
    // permissions would show.
    fs::permissions(dir / "f", fs::perms::owner_read | fs::perms::owner_write);
    // The relative target "f" is resolved from the folder that holds the link, not from the
    // current folder.
    fs::create_symlink("f", dir / "link");

    // Renaming over the link itself would turn it into a regular file and leave "f" with the old
    // bytes.
    ASSERT_TRUE(WriteFileReplacing(dir / "link", "new").Ok());
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_EQ(ReadFileBytes(dir / "f"), "new");
    EXPECT_EQ(fs::status(dir / "f").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"f", "link"}));
}

// ---- What reaches the disk, and in which order ----
//
// fsync and rename are taken over for this test program: calls from the writer
// are logged (and fsync can be made to fail) while a SyncLog is alive, then
// passed on to the C library.

namespace {

// Registers itself in a static pointer, because the C functions below have no other way to reach
// it. One log at a time: the destructor clears the pointer and does not bring back an earlier log.
struct SyncLog {
    SyncLog() { active = this; }
    ~SyncLog() { active = nullptr; }
    std::vector<std::string> events;
    // Affects regular files only; syncing a folder still goes through to the C library.
    bool failFileSync = false;
    static inline SyncLog* active = nullptr;
};

// On Linux /proc/self/fd holds a link from each open descriptor to its path. If the link can't be
// read the result is "?", so logging goes on.
std::string NameOfDescriptor(int fd) {
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    return error ? "?" : path.filename().string();
}

}  // namespace

// The C linkage gives this the library function's own name, so that calls are bound to it instead.
extern "C" int fsync(int fd) {
    using Real = int (*)(int);
    // RTLD_NEXT finds the definition after this one, the C library's. Calling fsync by name here
    // would recurse forever. The static keeps the lookup to one.
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "fsync"));
    if (SyncLog* log = SyncLog::active) {
        struct stat info {};
        const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
        // Logged before the forced failure, so a sync that fails is in the list too.
        log->events.push_back("fsync " + NameOfDescriptor(fd));
        if (regular && log->failFileSync) {
            // Set last, just before returning, since the calls above may change errno themselves.
            errno = EIO;
            return -1;
        }
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Real = int (*)(const char*, const char*);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "rename"));
    // The entry is made before the real call, so it records an attempt, not a success.
    if (SyncLog* log = SyncLog::active)
        log->events.push_back("rename " + fs::path(from).filename().string() + " " +
                              fs::path(to).filename().string());
    return real(from, to);
}

// Without the first sync a crash could leave the new name on incomplete data; without the second
// the rename itself might be lost.
TEST(WriteFileReplacing, SyncsTheFileBeforeTheRenameAndTheFolderAfterIt) {
    TempFolder dir;
    WriteFileBytes(dir / "f.crd", "old");
    // Made after the old file is written, so that only the writer's calls are logged.
    SyncLog log;
    ASSERT_TRUE(WriteFileReplacing(dir / "f.crd", "new").Ok());
    // An ASSERT, because the lines below index three entries.
    ASSERT_EQ(log.events.size(), 3u) << ::testing::PrintToString(log.events);
    // The temporary file: synced under its own name, then renamed over the target.
    const std::string temporary = log.events[0].substr(std::string("fsync ").size());
    EXPECT_TRUE(temporary.starts_with(".f.crd.") && temporary.ends_with(".tmp")) << temporary;
    EXPECT_EQ(log.events[1], "rename " + temporary + " f.crd");
    EXPECT_EQ(log.events[2], "fsync " + dir.Path().filename().string());
    EXPECT_EQ(ReadFileBytes(dir / "f.crd"), "new");
}

TEST(WriteFileReplacing, FailedSyncLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    WriteFileBytes(dir / "f.crd", "old");
    SyncLog log;
    log.failFileSync = true;
    const WriteStatus status = WriteFileReplacing(dir / "f.crd", "new");
    EXPECT_EQ(status.error, std::errc::io_error) << status.Reason();
    EXPECT_EQ(ReadFileBytes(dir / "f.crd"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.crd"});
    // A rename after a failed sync would put doubtful data in place of the good old file.
    for (const std::string& event : log.events)
        EXPECT_FALSE(event.starts_with("rename")) << event;
}

TEST(WriteFileReplacing, FileSizeLimitIsAFailedWriteNotADeadProcess) {
    TempFolder dir;
    const std::string old = "an earlier fortune";
    WriteFileBytes(dir / "f.crd", old);
    // In a child with the signal's default action, as a fresh process has it.
    const int code = InChild([&] {
        // These settings end with the child, so nothing is restored. With the default action in
        // force, the writer itself has to keep the signal from killing the process.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        const WriteStatus status = WriteFileReplacing(dir / "f.crd", std::string(4096, 'x'));
        // The outcome travels as an exit code, because a failed expectation in a child process
        // would not reach the parent's results.
        return status.error == std::errc::file_too_large ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "128 + " << SIGXFSZ << " is death by SIGXFSZ";
    EXPECT_EQ(ReadFileBytes(dir / "f.crd"), old);
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.crd"});
}

TEST(WriteMadeFile, DocumentTooLargeForMemoryIsAFailedWrite) {
    TempFolder dir;
    WriteFileBytes(dir / "f.html", "old");
    const WriteStatus status =
        WriteMadeFile(dir / "f.html", []() -> std::string { throw std::bad_alloc(); });
    EXPECT_EQ(status.error, std::errc::not_enough_memory) << status.Reason();
    EXPECT_EQ(status.path, dir / "f.html");
    EXPECT_EQ(ReadFileBytes(dir / "f.html"), "old");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"f.html"});

    // The same target works straight afterwards, so the failed attempt left nothing in the way.
    ASSERT_TRUE(WriteMadeFile(dir / "f.html", [] { return std::string("new"); }).Ok());
    EXPECT_EQ(ReadFileBytes(dir / "f.html"), "new");
}
