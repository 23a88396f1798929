#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "journal/store.h"

// The zoravin-journal module: the journal on SQLite, built as a module of its
// own so that the desktop program reads SQLite only when it opens the journal.
#define ZORAVIN_JOURNAL_MODULE_FILE "zoravin-journal.so"
// The entry's name carries the version of this interface: a module of another
// version is refused rather than called wrongly.
#define ZORAVIN_JOURNAL_ENTRY "zoravin_journal_new_v1"

// The entry: makes a journal that is not opened yet, which the caller owns.
// Declared here so that the module's definition is checked against it.
extern "C" journal::Store* zoravin_journal_new_v1();

namespace journal {

// A journal from the zoravin-journal module, loaded (for good) from the first of
// `folders` that holds it; the program gives its module folders (ModuleFolders
// in io/modules.h). When it cannot be loaded, a store that cannot be
// opened, whose Problem() says why.
std::unique_ptr<Store> LoadJournal(const std::vector<std::filesystem::path>& folders);

}  // namespace journal
