// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The journal's tables, how a file is told to be a journal, and the steps
// that bring the files of earlier versions up to this one.
#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace journal {

// What a file's schema says it is, read without writing anything.
enum class Shape {
    Journal,         // carries the journal's mark, of version `version`
    EarlierJournal,  // an unmarked journal of an earlier version, exactly as it made it
    Empty,           // an SQLite database with nothing in it
    Foreign,         // anything else: another program's
    Damaged,         // marked as a journal, but its schema is not whole or not only its own
};
struct SchemaReading {
    Shape shape = Shape::Foreign;
    int64_t version = 0;
    std::string tables;  // a foreign file's tables, for the message
    std::string flaw;    // what is wrong with a damaged one's schema, in the user's words
};
// False when the schema cannot be read (SQLite's fault is remembered).
bool ReadSchema(sqlite3* db, SchemaReading& reading);

// Makes this version's tables in an empty database, inside a transaction of
// the caller's.
bool CreateSchema(sqlite3* db);

// Brings a journal of `version` up to this one, inside a transaction of the
// caller's: every entry gets its packed cards, its search words, its checksum
// and its deflated layout, and the file its mark.
bool Migrate(sqlite3* db, int64_t version);

}  // namespace journal
