// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

// The outcome of writing a file the user asked for. On failure `error` holds the
// system's reason; the caller composes its own message from `path` and `Reason()`.
struct WriteStatus {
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
WriteStatus WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes);

// Writes the bytes `make()` returns, as WriteFileReplacing does. A document too
// large for memory is a failed write (not enough memory), never an exception
// that would end the program, and nothing is written then.
template <typename Make>
WriteStatus WriteMadeFile(const std::filesystem::path& path, Make make) {
    std::string bytes;
    try {
        bytes = make();
    } catch (const std::bad_alloc&) {
        return {path, std::make_error_code(std::errc::not_enough_memory)};
    }
    return WriteFileReplacing(path, bytes);
}
