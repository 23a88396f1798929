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
// The bytes go to a new temporary file in the same folder, which is flushed,
// closed and checked, and only then renamed over the target; on any failure the
// temporary file is removed. A symbolic link is followed, so the file it points
// to is replaced and the link stays. An existing target keeps its permissions.
TWriteStatus WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);
