// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/opening.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string_view>

namespace fs = std::filesystem;

namespace journal {

namespace {

// The length is given outright so that the view keeps the closing zero byte, which belongs to the
// 16-byte signature.
constexpr std::string_view kSqliteSignature{"SQLite format 3\0", 16};
// The byte of the shared-memory file that every connection holds a shared
// lock on (SQLite's unix VFS: 120 bytes of header, then 8 lock bytes).
constexpr off_t kShmConnectedByte = 128;

// A file URI for SQLite, every byte but the plain ones percent-encoded, so
// that a '?' or '#' in a folder's name stays part of the path.
std::string FileUri(const fs::path& path, bool immutable) {
    // The path is made absolute first, so the URI doesn't depend on how the caller wrote it.
    std::string uri = "file:";
    const std::string absolute = fs::absolute(path).string();
    // Unsigned, so that bytes above 127 stay positive and the shift below gives an index from 0 to
    // 15: '?' is 0x3F and becomes %3F.
    for (unsigned char c : absolute) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            constexpr char kHex[] = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    // With immutable=1 SQLite takes no locks and looks at no write-ahead log, so changes still
    // waiting in a log aren't seen.
    uri += immutable ? "?mode=ro&immutable=1" : "";
    return uri;
}

// True only when all `size` bytes were there; a shorter file counts as a failure. O_NONBLOCK keeps
// the open from hanging on a named pipe.
bool ReadBytes(const fs::path& path, off_t offset, char* buffer, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const ssize_t got = ::pread(fd, buffer, size, offset);
    ::close(fd);
    return got == static_cast<ssize_t>(size);
}

// The first byte weighs most: 0x10 0x00 gives 16 * 256 + 0 = 4096. The result holds four bytes at
// most, so `count` must not exceed 4.
uint32_t BigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

Head ReadHead(const fs::path& path, std::string& reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary answer, so `reason` stays untouched.
        if (errno == ENOENT)
            return Head::Missing;
        reason = std::strerror(errno);
        return Head::Unreadable;
    }
    struct stat info {};
    // Asked of the open descriptor, so the answer is about the very file read below. A folder can
    // be opened for reading too and is turned away here.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        reason = "это не обычный файл";
        return Head::NotSqlite;
    }
    char head[16];
    const ssize_t got = ::read(fd, head, sizeof head);
    ::close(fd);
    if (got == 0)
        return Head::Empty;
    // The length comes first, because after a short read the rest of `head` is not set.
    if (got == static_cast<ssize_t>(sizeof head) &&
        std::string_view(head, sizeof head) == kSqliteSignature)
        return Head::Sqlite;
    return Head::NotSqlite;
}

bool Writable(const fs::path& path) {
    // A bare file name has no parent, so the current folder is the one asked about.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (::access(folder.c_str(), W_OK) != 0)
        return false;
    // A file that doesn't exist yet counts as writable, since the folder already allows making it.
    // errno is looked at only after access has failed.
    return ::access(path.c_str(), W_OK) == 0 || errno == ENOENT;
}

bool OpenConnection(const fs::path& path, bool readOnly, sqlite3** db) {
    const int flags = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                      (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    int code = sqlite3_open_v2(FileUri(path, false).c_str(), db, flags, nullptr);
    if (code == SQLITE_OK && readOnly) {
        // The read-only WAL view needs its shared-memory file; where none can
        // be made, the file is read as it stands.
        Statement probe(*db, "SELECT count(*) FROM sqlite_schema");
        // The remembered code is an extended one, and its low byte is the primary code: 1288 &
        // 0xFF is 8, SQLITE_READONLY. Other faults leave the connection open, to show up again
        // when the schema is read.
        if (!probe.Step() && ((lastFault.code & 0xFF) == SQLITE_CANTOPEN ||
                              (lastFault.code & 0xFF) == SQLITE_READONLY)) {
            // `probe` still belongs to this connection; sqlite3_close_v2 puts off the real closing
            // until the statement is finalized at the end of the block.
            sqlite3_close_v2(*db);
            *db = nullptr;
            code = sqlite3_open_v2(FileUri(path, true).c_str(), db, flags, nullptr);
        }
    }
    if (code != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails. Its error must be copied
        // before the close below; without a connection only the code can be put into words.
        if (*db != nullptr)
            Remember(*db, code);
        else
            lastFault = Fault{code, sqlite3_errstr(code), 0};
        sqlite3_close_v2(*db);
        *db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(*db, 1);
    sqlite3_busy_timeout(*db, kBusyTimeoutMs);
    // A file from elsewhere may carry a schema meant to harm: it is only read
    // as data, never trusted to run functions or to rewrite its own schema.
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    Exec(*db, "PRAGMA cell_size_check=ON");
    return true;
}

Inspection Inspect(const fs::path& path, bool thorough) {
    Inspection inspection;
    sqlite3* db = nullptr;
    // The verdict starts as Unopenable, so only the fault has to be filled in here.
    if (!OpenConnection(path, true, &db)) {
        inspection.fault = lastFault;
        return inspection;
    }
    // A successful open may still leave the probe's fault behind, which must not pass for one of
    // the schema's.
    lastFault = Fault{};
    const auto damaged = [](int code) {
        const int primary = code & 0xFF;
        return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
    };
    if (!ReadSchema(db, inspection.schema)) {
        inspection.fault = lastFault;
        inspection.verdict = damaged(lastFault.code) ? Inspection::Verdict::Damaged
                                                     : Inspection::Verdict::Unopenable;
    } else if (inspection.schema.shape == Shape::Foreign) {
        inspection.verdict = Inspection::Verdict::Foreign;
    } else if (inspection.schema.shape == Shape::Damaged) {
        inspection.verdict = Inspection::Verdict::Damaged;
        // SQLite itself reported no error here, so the fault is built from the flaw ReadSchema
        // found.
        inspection.fault = Fault{SQLITE_CORRUPT, inspection.schema.flaw, 0};
    } else {
        // This also takes in empty databases and journals of earlier or newer versions; `schema`
        // tells them apart.
        inspection.verdict = Inspection::Verdict::Readable;
        if (thorough) {
            // The check stops at its first finding and returns it as a row, or "ok". A step
            // without a row is therefore a fault of the check itself, sorted by its code.
            Statement check(db, "PRAGMA quick_check(1)");
            if (!check.Step()) {
                inspection.fault = lastFault;
                inspection.verdict = damaged(lastFault.code) ? Inspection::Verdict::Damaged
                                                             : Inspection::Verdict::Unopenable;
            } else if (check.Text(0) != "ok") {
                inspection.verdict = Inspection::Verdict::Damaged;
                inspection.fault = Fault{SQLITE_CORRUPT, check.Text(0), 0};
            }
        }
    }
    sqlite3_close_v2(db);
    return inspection;
}

std::string TimeForFileName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // strftime returns the length written, here 15 characters, which fits the buffer.
    return std::string(text, std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local));
}

fs::path WalPath(const fs::path& path) {
    // Added after the whole name, extension included, as SQLite does: journal.sqlite has
    // journal.sqlite-wal.
    return fs::path(path.string() + "-wal");
}

bool HasWal(const fs::path& path) {
    std::error_code error;
    const auto size = fs::file_size(WalPath(path), error);
    // The error is tested first, because a failed file_size returns a huge number rather than
    // zero.
    return !error && size > 0;
}

bool WalInUse(const fs::path& path) {
    const std::string shm = path.string() + "-shm";
    const int fd = ::open(shm.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock {};
    // F_GETLK takes no lock; it asks what would stand in the way of one. An exclusive lock is
    // asked about because a shared one would not conflict with the shared locks of connections.
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShmConnectedByte;
    lock.l_len = 1;
    // The call overwrites `lock` with a conflicting lock, or sets its type to F_UNLCK when there
    // is none. Locks of this same process are not reported.
    const bool held = ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

bool WalPlainlyForeign(const fs::path& path) {
    unsigned char header[100];
    unsigned char walHeader[32];
    // A file or log too short for its header can't be a matching pair. False at the end means only
    // that nothing here rules the log out.
    if (!ReadBytes(path, 0, reinterpret_cast<char*>(header), sizeof header) ||
        !ReadBytes(WalPath(path), 0, reinterpret_cast<char*>(walHeader), sizeof walHeader))
        return true;
    // Bytes 18 and 19 are 2 in WAL mode; the page size is at 16 (1 meaning 65536).
    if (header[18] != 2 || header[19] != 2)
        return true;
    uint32_t pageSize = BigEndian(header + 16, 2);
    if (pageSize == 1)
        pageSize = 65536;
    const uint32_t magic = BigEndian(walHeader, 4);
    if (magic != 0x377f0682 && magic != 0x377f0683)
        return true;
    // The log keeps its page size in four bytes, so 65536 stands there in full and needs no
    // conversion.
    return BigEndian(walHeader + 8, 4) != pageSize;
}

}  // namespace journal
