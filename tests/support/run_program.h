// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

// A finished program: its exit status (-1 when it did not exit normally: a
// signal, or the time limit) and what it wrote.
struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// How a program is started besides its arguments.
struct RunOptions {
    std::filesystem::path workdir = ".";
    // "NAME=value" sets a variable, a bare "NAME" removes it from what the
    // program inherits.
    std::vector<std::string> env;
    // Where standard output goes; captured into CliRun::out when empty.
    std::filesystem::path stdoutPath;
    rlim_t fileSizeLimit = RLIM_INFINITY;  // ulimit -f, in bytes
    rlim_t memoryLimit = RLIM_INFINITY;    // ulimit -v, in bytes
    // A program that hangs is ended after this long rather than stalling the
    // whole test run.
    unsigned timeoutSeconds = 60;
};

// Runs `args` (the program first: a path, or a name found on PATH) with
// standard input from /dev/null, and waits for it.
CliRun RunProgram(const std::vector<std::string>& args, const RunOptions& options = {});
