#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <istream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

// The longest line a dictionary reader takes; a longer line is cut and ends the file.
inline constexpr std::size_t kMaxDataLine = 254;

// A dictionary file larger than this is not read: no dictionary of ours comes
// near it, and reading it whole must stay cheap.
inline constexpr std::uintmax_t kMaxDataFileBytes = 16u << 20;

// A dictionary file's bytes as a text-mode reader sees them: every CR dropped,
// nothing after the first Ctrl-Z.
std::string TextModeBytes(std::string_view raw);

// True when `bytes` are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF) holding at least one multi-byte sequence, or start
// with the UTF-8 byte-order mark. A Windows-1251 Russian text practically never
// passes: its letters are lead bytes without continuation bytes.
bool LooksLikeUtf8(std::string_view bytes);

// The text the dictionary readers take from a file's raw bytes: a UTF-8 file
// (see LooksLikeUtf8) converted to Windows-1251, characters outside the code
// page becoming '?', then in text mode. `converted` (when given) tells whether
// the bytes were UTF-8.
std::string DictionaryText(std::string_view raw, bool* converted = nullptr);

// The rest of the stream's bytes. A read error (a folder opened as a file, for
// instance) ends the bytes like the end of the stream; it never throws.
std::string ReadAllBytes(std::istream& in);

// ---- Reading a file whole, within bounds ----

enum class ReadResult {
    Ok,
    NotFound,     // no such file (or a folder on its path is missing)
    NoAccess,     // the system refused to open it; `error` says why
    Folder,       // a folder, not a file
    NotRegular,   // a device, a FIFO, a socket: never read, never waited for
    TooLarge,     // larger than the limit the caller gave
    ReadFailed,   // opened, but reading failed; `error` says why
    OutOfMemory,  // the bytes did not fit into memory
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

// ---- Dictionary files ----

// Where the dictionary readers report what a user should know about a file they
// read: that it was converted from UTF-8, or why it was not read. Each notice is
// one UTF-8 line naming the file. By default they go to standard error; a test
// or the program may catch them instead. Returns the previous sink.
using DataFileNoticeSink = std::function<void(const std::string& notice)>;
DataFileNoticeSink SetDataFileNoticeSink(DataFileNoticeSink sink);

// Opens a dictionary file by name for reading in text mode. A file that cannot
// be read gives an empty stream: silently when it does not exist (a program
// started elsewhere reads no dictionaries), with a notice otherwise.
std::istringstream OpenDataFile(const std::string& fileName);

// The next line, at most kMaxDataLine characters; an empty result means stop.
// One empty line directly after a line is swallowed. A line that does not fit
// puts the stream into a failed state after it, so it is the last one read.
std::string ReadDataLine(std::istream& in);

struct Split {
    std::string before;
    std::string after;
    std::size_t position;  // of the separator, or std::string::npos
};

// Splits at the first `separator`; without one, everything is `before`.
Split SplitAtFirst(std::string_view text, char separator);
