// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "journal/journal.h"

// What the journal's windows need of the engine beyond the store they are
// given, kept here so that a change of the engine's calls touches one file.

// A connection of its own to the journal at `path`, for counting on a worker
// thread while the interface keeps the program's connection. It is opened
// read-only and writes nothing; Problem() says why when it cannot read.
std::unique_ptr<journal::Journal> OpenJournalReader(const std::filesystem::path& path);

// Where a backup taken before the journal at `path` is cleared
// goes: a folder beside it, one file per moment.
std::filesystem::path SafetyCopyPath(const std::filesystem::path& path);
