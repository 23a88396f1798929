// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>

// Reading files whole and within bounds. Dictionaries and layout files both
// come through here, so that a device, a FIFO or a huge file named by mistake
// is refused the same way whatever was to be read.

// The rest of the stream's bytes. A read error (a folder opened as a file, for
// instance) ends the bytes like the end of the stream; it never throws.
std::string ReadAllBytes(std::istream& in);

// What reading a file came to. The last two belong to the reader of a format,
// once the bytes are in.
enum class ReadResult {
    Ok,
    NotFound,        // no such file (or a folder on its path is missing)
    NoAccess,        // the system refused to open it; the status holds its reason
    Folder,          // a folder, not a file
    NotRegularFile,  // a device, a FIFO, a socket: never read, never waited for
    TooLarge,        // larger than the limit the caller gave
    ReadFailed,      // opened, but reading failed; the status holds the reason
    OutOfMemory,     // the bytes did not fit into memory
    WrongFormat,     // read, but not a file of the format expected (no signature)
    Damaged,         // of the format expected, but the rest cannot be read whole
};

// What reading a file came to, with what a message about it needs.
struct ReadStatus {
    ReadResult result = ReadResult::Ok;
    std::filesystem::path path;  // the file that was to be read
    std::error_code error;       // the system's reason, for NoAccess and ReadFailed

    bool Ok() const { return result == ReadResult::Ok; }
    explicit operator bool() const { return Ok(); }
    friend bool operator==(const ReadStatus& status, ReadResult result) {
        return status.result == result;
    }
};

// Reads a regular file by a file descriptor of its own. Anything but a regular
// file is refused at once: a FIFO is opened without blocking and a device is
// never read, so neither /dev/zero nor a FIFO without a writer can exhaust
// memory or hang the caller. Reading stops past `limit` bytes even when the file
// grows while it is read.
class BoundedFile {
  public:
    BoundedFile() = default;
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;
    ~BoundedFile();

    ReadResult Open(const std::filesystem::path& path, std::uintmax_t limit);
    // Appends up to `count` more bytes (fewer at the end of the file).
    ReadResult Read(std::string& bytes, std::size_t count);
    // Appends everything up to the end of the file.
    ReadResult ReadRest(std::string& bytes);

    std::uintmax_t SizeWhenOpened() const { return size_; }
    const std::error_code& Error() const { return error_; }

  private:
    int fd_ = -1;
    std::uintmax_t limit_ = 0;
    std::uintmax_t size_ = 0;
    std::uintmax_t read_ = 0;
    std::error_code error_;
};

// Tells a file of one format from any other by its first bytes.
struct FormatCheck {
    std::size_t headBytes = 0;                         // how many bytes it looks at
    bool (*accepts)(std::string_view head) = nullptr;  // given at most headBytes bytes
};

// Reads the whole regular file `path` of at most `limit` bytes into `bytes`.
// With a `check`, its head is read first and a file it refuses ends as
// WrongFormat after those few bytes, however large the file is.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit,
                         std::string& bytes, FormatCheck check = {});
