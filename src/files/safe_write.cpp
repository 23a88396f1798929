#include "files/safe_write.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>

namespace fs = std::filesystem;

namespace {

struct TCloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFilePtr = std::unique_ptr<std::FILE, TCloseFile>;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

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
TFilePtr CreateTemporary(const fs::path& target, fs::path& name, std::error_code& error) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(target, attempt);
        errno = 0;
        TFilePtr file(std::fopen(name.c_str(), "wbx"));
        if (file)
            return file;
        error = LastError();
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}

}  // namespace

TWriteStatus WriteFileReplacing(const fs::path& path, std::string_view bytes) {
    TWriteStatus status{path, {}};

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
    TFilePtr file = CreateTemporary(target, temporary, status.error);
    if (!file)
        return status;

    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    if (!written)
        status.error = LastError();
    if (written && std::fflush(file.get()) != 0) {
        written = false;
        status.error = LastError();
    }
    errno = 0;
    if (std::fclose(file.release()) != 0 && written) {
        written = false;
        status.error = LastError();
    }
    if (!written) {
        if (!status.error)
            status.error = std::make_error_code(std::errc::io_error);
        fs::remove(temporary, ignored);
        return status;
    }

    const fs::file_status old = fs::status(target, ignored);
    if (fs::exists(old))
        fs::permissions(temporary, old.permissions(), ignored);

    std::error_code renameError;
    fs::rename(temporary, target, renameError);
    if (renameError) {
        fs::remove(temporary, ignored);
        status.error = renameError;
    }
    return status;
}
