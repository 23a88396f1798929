// SPDX-License-Identifier: GPL-3.0-or-later
#include "io/modules.h"

#include <dlfcn.h>

#include <system_error>

namespace fs = std::filesystem;

// Lists the places a shared library may lie in, loads it from the first one that has it and looks
// up its entry function. The first file found decides: if it fails to load or lacks the entry,
// later folders are not tried.
std::vector<fs::path> ModuleFolders(const fs::path& programFolder) {
    if (programFolder.empty())
        return {};
    return {programFolder, (programFolder / ZORAVIN_MODULES_FROM_BIN).lexically_normal()};
}

ModuleEntry LoadModuleEntry(const std::vector<fs::path>& folders, const char* file,
                            const char* entry) {
    ModuleEntry found;
    for (const fs::path& folder : folders) {
        const fs::path module = folder / file;
        std::error_code error;
        // With the error code, a folder that cannot be examined is passed over instead of
        // throwing.
        if (!fs::is_regular_file(module, error))
            continue;
        found.path = module;
        // RTLD_NOW makes unresolved functions fail here, with a reason to report, not at a later
        // call.
        void* handle = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = dlerror();
            found.outcome = ModuleEntry::Outcome::NotLoadable;
            found.reason = reason != nullptr ? reason : "неизвестная ошибка";
            return found;
        }
        // The handle is never closed, so the entry's address stays valid.
        found.entry = dlsym(handle, entry);
        found.outcome =
            found.entry != nullptr ? ModuleEntry::Outcome::Loaded : ModuleEntry::Outcome::NoEntry;
        return found;
    }
    return found;
}

std::string FoldersText(const std::vector<fs::path>& folders) {
    std::string text;
    for (std::size_t i = 0; i < folders.size(); ++i)
        text += (i == 0 ? "" : " и ") + folders[i].string();
    return text;
}
