// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/search_folders.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// A folder named twice (the build tree's bin/ is also the working directory of
// a program started there) is searched once, where it first comes.
void AddFolder(std::vector<fs::path>& folders, const fs::path& folder) {
    if (folder.empty())
        return;
    std::error_code error;
    const fs::path normal = fs::weakly_canonical(folder, error);
    const fs::path& added = error ? folder : normal;
    for (const fs::path& known : folders)
        if (known == added)
            return;
    folders.push_back(added);
}

}  // namespace

fs::path FindInFolders(const std::vector<fs::path>& folders, const fs::path& name) {
    for (const fs::path& folder : folders) {
        std::error_code error;
        fs::path candidate = folder / name;
        if (fs::is_regular_file(candidate, error))
            return candidate;
    }
    return {};
}

fs::path UserDataFolder() {
    const std::string dataHome = EnvironmentValue("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is not a folder anyone meant: it is passed over.
    if (!dataHome.empty() && fs::path(dataHome).is_absolute())
        return fs::path(dataHome) / "zoravin";
    const std::string home = EnvironmentValue("HOME");
    if (!home.empty())
        return fs::path(home) / ".local" / "share" / "zoravin";
    return {};
}

std::vector<fs::path> DataSearchFolders(const fs::path& programFolder) {
    std::vector<fs::path> folders;
    std::error_code error;
    AddFolder(folders, fs::current_path(error));
    AddFolder(folders, UserDataFolder());

    const std::string dataDir = EnvironmentValue("ZORAVIN_DATA_DIR");
    if (!dataDir.empty()) {
        AddFolder(folders, fs::path(dataDir));
    } else if (!programFolder.empty()) {
        AddFolder(folders, programFolder / ".." / "share" / "zoravin");
        AddFolder(folders, programFolder);
    }
    return folders;
}

fs::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute())
        return self.parent_path();
    // Without /proc, argv[0] tells only when it names a path, not a bare
    // command found on PATH.
    if (argv0 != nullptr && std::string_view(argv0).find('/') != std::string_view::npos) {
        const fs::path program = fs::weakly_canonical(fs::absolute(argv0, error), error);
        if (!error)
            return program.parent_path();
    }
    return {};
}
