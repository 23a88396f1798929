// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "run_program.h"

// Runs the tool with `args` in `dir`, capturing what it prints. A tool that
// hangs is ended and shows as status -1.
inline CliRun RunCli(const std::filesystem::path& dir, const std::vector<std::string>& args,
                     RunOptions options = {}) {
    std::vector<std::string> command = {ZORAVIN_CLI};
    command.insert(command.end(), args.begin(), args.end());
    options.workdir = dir;
    return RunProgram(command, options);
}
