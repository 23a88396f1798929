// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The statistics kept up to date as entries change, so that the counts for
// the whole journal or one name are read from a few hundred rows, not from
// every card ever dealt. Rows of scope '' count the whole journal; rows of
// scope '/' and a folded name count that name's fortunes.
#include <sqlite3.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/entry.h"
#include "journal/statement.h"

namespace journal {

// What the tallies count of one entry.
struct Tallied {
    std::string foldedName;
    Kind kind = Kind::Dealt;
    bool cameTrue = false;
    std::string_view cards;  // PackedCards
};

// Adds the entry's cards to the tallies (`sign` 1) or takes them away (-1).
bool Tally(sqlite3* db, const Tallied& entry, int64_t sign);

// Counts every entry anew from its stored cards: after an entry whose bytes
// no longer match was deleted, what it took away cannot be trusted.
bool RecountTallies(sqlite3* db);

// The statistics from the tallies: for the whole journal, or for the names
// holding `filter.name`. Only for a filter without querent or search words.
std::optional<Statistics> StatisticsFromTallies(sqlite3* db, const Filter& filter);

// The statistics of the entries that `where` (with `values`) chooses, from
// their packed cards: for any filter, at the cost of reading them.
std::optional<Statistics> StatisticsFromEntries(sqlite3* db, const std::string& where,
                                                const std::vector<Value>& values);

}  // namespace journal
