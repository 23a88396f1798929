#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "journal/store.h"

// What the journal's windows need of the engine beyond the store they are
// given, kept here so that a change of the engine's calls touches one file.

// A connection of its own to the journal at `path`, for counting on a worker
// thread while the interface keeps the program's connection. It opens the
// file as the program's store would; once the engine offers a read-only
// query connection, this is where it is asked for. Problem() says why when it
// cannot read.
std::unique_ptr<journal::Store> OpenJournalReader(const std::filesystem::path& path);

// Replaces the journal that `store` keeps with the backup at `backup`: the
// backup is checked as a journal on a copy of its own, so the user's file is
// never touched, and only then does the copy take the journal's place, with
// `store` opened again on it. Empty on success, else why nothing changed.
std::string RestoreJournal(journal::Store& store, const std::filesystem::path& backup);

// Where a backup taken before the journal at `path` is cleared or replaced
// goes: a folder beside it, one file per moment.
std::filesystem::path SafetyCopyPath(const std::filesystem::path& path);
