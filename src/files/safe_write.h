#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

// The outcome of writing a file the user asked for. On failure `error` holds the
// system's reason; the caller composes its own message from `path` and `Reason()`.
struct TWriteStatus {
    std::filesystem::path path;  // the file that was to be written
    std::error_code error;       // empty when the file was written

    bool Ok() const { return !error; }
    explicit operator bool() const { return Ok(); }
    // The system's description of the failure, or an empty text on success.
    std::string Reason() const { return error ? error.message() : std::string(); }
};

// Replaces the file at `path` with `bytes`, or leaves it exactly as it was.
// The bytes go to a new temporary file in the same folder, which is written,
// synced to disk, closed and checked, and only then renamed over the target;
// the folder is synced after the rename, so that the new name survives a crash.
// On any failure before the rename the temporary file is removed and the target
// is untouched. A write over the file-size limit fails with EFBIG (the signal
// that would kill the process is ignored, unless the program handles it). A failed sync
// of the folder is reported too, though the new file is then already in place. A symbolic link is
// followed, so the file it points to is replaced and the link stays. An existing target keeps its
// permissions.
TWriteStatus WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);
