// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <stdexcept>

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

}  // namespace

std::string ReadAllBytes(std::istream& in) {
    // istream::read turns a failing read into badbit, where istreambuf_iterator
    // would let the library's exception through.
    std::string bytes;
    char chunk[4096];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (!in)
            break;
    }
    return bytes;
}

// ---- BoundedFile ----

BoundedFile::~BoundedFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

ReadResult BoundedFile::Open(const std::filesystem::path& path, std::uintmax_t limit) {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    limit_ = limit;
    size_ = read_ = 0;
    error_.clear();

    // O_NONBLOCK: opening a FIFO must not wait for a writer. O_NOCTTY: a terminal
    // named by mistake must not become ours.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) {
        error_ = LastError();
        if (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG)
            return ReadResult::NotFound;
        if (errno == ENXIO)
            return ReadResult::NotRegularFile;  // a socket, say
        if (errno == ENOMEM)
            return ReadResult::OutOfMemory;
        return ReadResult::NoAccess;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        error_ = LastError();
        return ReadResult::ReadFailed;
    }
    if (S_ISDIR(info.st_mode))
        return ReadResult::Folder;
    if (!S_ISREG(info.st_mode))
        return ReadResult::NotRegularFile;
    size_ = static_cast<std::uintmax_t>(info.st_size);
    if (size_ > limit_)
        return ReadResult::TooLarge;
    return ReadResult::Ok;
}

ReadResult BoundedFile::Read(std::string& bytes, std::size_t count) {
    if (fd_ < 0)
        return ReadResult::ReadFailed;
    // Room for what the file said it holds, no more: `count` may be a mere bound.
    const std::uintmax_t expected = size_ > read_ ? size_ - read_ : 0;
    try {
        bytes.reserve(bytes.size() +
                      static_cast<std::size_t>(std::min<std::uintmax_t>(count, expected)));
    } catch (const std::bad_alloc&) {
        return ReadResult::OutOfMemory;
    } catch (const std::length_error&) {
        return ReadResult::OutOfMemory;
    }
    char chunk[65536];
    while (count > 0) {
        const ssize_t got = ::read(fd_, chunk, std::min(count, sizeof chunk));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error_ = LastError();
            return ReadResult::ReadFailed;
        }
        if (got == 0)
            break;
        read_ += static_cast<std::uintmax_t>(got);
        if (read_ > limit_)
            return ReadResult::TooLarge;  // it grew while we read
        try {
            bytes.append(chunk, static_cast<std::size_t>(got));
        } catch (const std::bad_alloc&) {
            return ReadResult::OutOfMemory;
        }
        count -= static_cast<std::size_t>(got);
    }
    return ReadResult::Ok;
}

ReadResult BoundedFile::ReadRest(std::string& bytes) {
    // One byte past the limit tells a file that grew beyond it from one that ends there.
    const std::uintmax_t left = limit_ - std::min(limit_, read_) + 1;
    return Read(bytes, static_cast<std::size_t>(left));
}

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit,
                         std::string& bytes, FormatCheck check) {
    ReadStatus status{ReadResult::Ok, path, {}};
    BoundedFile file;
    ReadResult read = file.Open(path, limit);
    if (read == ReadResult::Ok && check.accepts != nullptr) {
        read = file.Read(bytes, check.headBytes);
        if (read == ReadResult::Ok && !check.accepts(bytes)) {
            status.result = ReadResult::WrongFormat;
            return status;
        }
    }
    if (read == ReadResult::Ok)
        read = file.ReadRest(bytes);
    status.result = read;
    if (read != ReadResult::Ok)
        status.error = file.Error();
    return status;
}
