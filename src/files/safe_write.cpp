// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>

namespace fs = std::filesystem;

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// A write past the file-size limit (ulimit -f) sends SIGXFSZ, which by default
// kills the process before it can report anything or remove its temporary file.
// Ignored, the write fails with EFBIG and is reported like any other failure.
// A handler the program installed itself is left in place. Checked on every
// write (one system call) so that nothing that reset it in between matters.
void IgnoreFileSizeSignal() {
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

// A file descriptor closed when it goes out of scope (when not closed before).
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    // Closes now; false (with errno set) when closing reported an error.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// A name beside the target that no other writer uses. The process-wide rand()
// generator is not touched: fortunes are replayed from it.
fs::path TemporaryName(const fs::path& target, unsigned attempt) {
    static unsigned counter = 0;
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%llx-%x-%x.tmp", ticks, ++counter, attempt);
    // Only the start of the target's name: a long but valid name must not make
    // its temporary one too long for the file system.
    const std::string stem = target.filename().string().substr(0, 64);
    fs::path name = target;
    name.replace_filename("." + stem + suffix);
    return name;
}

// Opens a new file exclusively, so that an existing file is never reused.
int CreateTemporary(const fs::path& target, fs::path& name, std::error_code& error) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target, attempt);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        error = LastError();
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view bytes, std::error_code& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = LastError();
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable. A file system that cannot sync a folder
// says EINVAL; that is no failure of ours.
bool SyncFolder(const fs::path& folder, std::error_code& error) {
    Descriptor fd(
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd)
        return true;  // the rename was done; nothing more can be asked of the folder
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS) {
        error = LastError();
        return false;
    }
    return true;
}

}  // namespace

WriteStatus WriteFileReplacing(const fs::path& path, std::string_view bytes) {
    IgnoreFileSizeSignal();
    WriteStatus status{path, {}};

    fs::path target = path;
    std::error_code ignored;
    if (fs::is_symlink(path, ignored)) {
        std::error_code error;
        target = fs::weakly_canonical(path, error);
        if (error) {
            status.error = error;
            return status;
        }
    }
    if (target.filename().empty()) {
        status.error = std::make_error_code(std::errc::is_a_directory);
        return status;
    }

    fs::path temporary;
    Descriptor file(CreateTemporary(target, temporary, status.error));
    if (!file)
        return status;

    // The bytes reach the disk before the rename: after a crash the target is
    // either the old file or the whole new one, never an empty or partial one.
    bool written = WriteAll(file.get(), bytes, status.error);
    if (written && ::fsync(file.get()) != 0) {
        written = false;
        status.error = LastError();
    }
    if (!file.Close() && written) {
        written = false;
        status.error = LastError();
    }
    if (!written) {
        if (!status.error)
            status.error = std::make_error_code(std::errc::io_error);
        ::unlink(temporary.c_str());
        return status;
    }

    const fs::file_status old = fs::status(target, ignored);
    if (fs::exists(old))
        fs::permissions(temporary, old.permissions(), ignored);

    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        status.error = LastError();
        ::unlink(temporary.c_str());
        return status;
    }
    SyncFolder(target.parent_path(), status.error);
    return status;
}
