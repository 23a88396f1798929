// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.h"
#include "core/fortune.h"
#include "data/dictionaries.h"
#include "files/fortune_files.h"
#include "interpret/interpreter.h"

// `zoravin-cli lay`: a fortune laid from the user's own cards, read and
// written as a dealt one is.

// Lays the cards of `list` into `fortune` (made by FortuneToLay): UTF-8 card
// names (see core/card_name_parser.h) parted by commas, 69 of them in the
// teller's order, the past's 23, then the present's, then the future's. On a
// fault nothing is said to be laid: `error` gets one UTF-8 sentence naming the
// place (a card given twice in one time, a card the pack lacks, the querent's
// own card, too few or too many) and the result is false.
bool LayCardList(std::string_view list, Fortune& fortune, std::string& error);

// What the command borrows from the rest of the tool, so that its refusals and
// its files are those of `new`.
struct LayCommandTools {
    // Says what is wrong with the command line; gives the exit status.
    std::function<int(const std::string& reason)> usageError;
    // Says that the tool writes no file of this type; gives the exit status.
    std::function<int(const std::filesystem::path& path)> unknownOutput;
    // Writes the fortune as `kind`; gives the exit status.
    std::function<int(OutputKind kind, const std::filesystem::path& path, Fortune& fortune,
                      const Interpreter& interpreter, uint64_t fingerprint)>
        write;
};

// Gives the exit status: 0 written, 1 a file not written or not recorded,
// 2 a wrong command line (the card list included).
int RunLayCommand(const CommandLine& line, const Dictionaries& dictionaries,
                  const LayCommandTools& tools);
