// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The modules of zoravin-cli, so far zoravin-pdf: shared libraries loaded when
// their work is first asked for, each through one entry function, so that the
// tool itself needs no Qt.

// Where the modules are looked for, in order: `programFolder` itself, which
// holds them in the build tree, then the installed module folder relative to
// it. Empty for an empty `programFolder`.
std::vector<std::filesystem::path> ModuleFolders(const std::filesystem::path& programFolder);

// What looking for a module's entry came to. A module is loaded for good: what
// it makes may live as long as the program.
struct ModuleEntry {
    enum class Outcome {
        Loaded,       // `entry` is the function
        NotFound,     // no folder holds the file
        NotLoadable,  // the file at `path` is not a library that loads; `reason` says why
        NoEntry,      // the library at `path` has no such entry: another module or version
    };
    Outcome outcome = Outcome::NotFound;
    std::filesystem::path path;  // the file tried, when one was found
    std::string reason;          // the loader's own words, for NotLoadable
    void* entry = nullptr;
};

// Loads `file` from the first of `folders` that holds it and finds `entry` in it.
ModuleEntry LoadModuleEntry(const std::vector<std::filesystem::path>& folders, const char* file,
                            const char* entry);

// The folders as a message names them: "A и B".
std::string FoldersText(const std::vector<std::filesystem::path>& folders);
