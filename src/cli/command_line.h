// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// The parsed command line: the command, its options and its file arguments.
struct CommandLine {
    std::string command;
    std::optional<std::string> querent;
    std::optional<std::string> name;
    std::optional<std::string> seed;
    std::optional<std::string> cards;
    // The journal's own options; its commands read them from the arguments.
    std::optional<std::string> kind;
    std::optional<std::string> search;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
    bool rebuildTexts = false;
    bool journal = false;
};
