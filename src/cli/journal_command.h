// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/fortune.h"
#include "data/dictionaries.h"
#include "journal/entry.h"

// What the journal commands borrow from the rest of the tool, so that a kept
// fortune is shown and written exactly as a file's would be.
struct JournalCommandTools {
    // Prints the fortune as `show` does; gives the exit status.
    std::function<int(Fortune& fortune, const Dictionaries& dictionaries)> print;
    // Writes the fortune as the file's extension says; gives the exit status.
    // `fingerprint` names the dictionaries the fortune was told with.
    std::function<int(const std::filesystem::path& path, Fortune& fortune,
                      const Dictionaries& dictionaries, uint64_t fingerprint)>
        write;
    // Says that the tool writes no file of this type; gives the exit status.
    std::function<int(const std::filesystem::path& path)> unknownOutput;
    // UTF-8 text made harmless for a terminal.
    std::function<std::string(std::string_view utf8)> terminalSafe;
};

// `zoravin-cli journal list|show|export|backup ...`; `args` follow the word
// "journal". Gives the exit status.
int RunJournalCommand(const std::vector<std::string>& args, const Dictionaries& dictionaries,
                      const JournalCommandTools& tools);

// Records a fortune just told (by `new --journal`) or laid from one's own
// cards (by `lay --journal`, as `journal::Kind::Laid`); false, with a message
// on standard error, when it was not recorded.
bool RecordInJournal(const Fortune& fortune, const Dictionaries& dictionaries,
                     journal::Kind kind = journal::Kind::Dealt);
