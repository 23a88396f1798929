// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <vector>

// Where the program and zoravin-cli look for the files they ship with — the
// dictionaries and the help document alike — each file taken from the first
// folder that holds it.

// The folders, in order: the working directory (a folder that holds its own
// files wins), the user's data folder (UserDataFolder), then the installed data
// folder found from `programFolder`, the folder of the running executable:
// <prefix>/share/zoravin beside its bin/, and the executable's own folder, which
// in the build tree holds the converted dictionaries and the help. The
// environment variable ZORAVIN_DATA_DIR, when set and not empty, takes the place
// of both installed folders. An empty `programFolder` leaves them out. A folder
// named twice is searched once, where it first comes.
std::vector<std::filesystem::path> DataSearchFolders(const std::filesystem::path& programFolder);

// The first of `folders` that holds `name` as a regular file, joined with it;
// empty when none does.
std::filesystem::path FindInFolders(const std::vector<std::filesystem::path>& folders,
                                    const std::filesystem::path& name);

// The user's own data folder: $XDG_DATA_HOME/zoravin, or ~/.local/share/zoravin
// when XDG_DATA_HOME is unset or not absolute. Empty when neither it nor HOME
// is set.
std::filesystem::path UserDataFolder();

// The folder of the running executable: from /proc/self/exe where there is one,
// else from `argv0` when it names a path. Empty when neither tells.
std::filesystem::path ExecutableFolder(const char* argv0);
