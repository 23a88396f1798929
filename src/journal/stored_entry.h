// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One entry read as stored and checked against its checksum, and its words
// in the search index.
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "journal/journal.h"
#include "journal/statement.h"
#include "journal/tallies.h"

namespace journal {

// The entry's columns of `fortunes f`, in the order ReadEntry reads them,
// then the note (whole or cut) as column 9.
extern const char* const kEntryColumns;
Entry ReadEntry(const Statement& row);

// An entry as stored, before its checksum is compared.
struct StoredEntry {
    Kept kept;
    std::string cards;
    int64_t checksum = 0;
    bool layoutWhole = false;  // the layout inflated to its recorded size

    bool Sound() const;
    Tallied Tally() const;
};
Lookup ReadStored(sqlite3* db, int64_t id, StoredEntry& stored);

// The search index's words of an entry: given again, with `remove`, to take them out.
bool IndexWords(sqlite3* db, const Entry& entry, const std::string& texts, bool remove);
// The folded reading texts of a layout file; empty when it does not read.
std::string TextsOf(const std::string& layout);
bool StoreChecksum(sqlite3* db, const Entry& entry, const std::string& cards,
                   const std::string& layout);

}  // namespace journal
