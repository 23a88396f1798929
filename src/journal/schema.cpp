// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/schema.h"

#include <algorithm>
#include <set>
#include <string_view>

#include "journal/entry.h"
#include "journal/statement.h"
#include "journal/stored_entry.h"
#include "journal/stored_form.h"
#include "journal/tallies.h"

namespace journal {

namespace {

// The layout file of each entry is kept deflated in a table of its own, so
// that listing never reads through it; the search index is contentless: the
// names and notes are in `fortunes` and the reading texts in the layout files.
constexpr const char* kSchema = R"sql(
CREATE TABLE fortunes(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    told_at INTEGER NOT NULL,
    querent INTEGER NOT NULL,
    name TEXT NOT NULL,
    caption TEXT NOT NULL,
    number INTEGER,
    fingerprint TEXT NOT NULL,
    note TEXT NOT NULL DEFAULT '',
    mark INTEGER NOT NULL DEFAULT 0,
    folded_name TEXT NOT NULL DEFAULT '',
    kind INTEGER NOT NULL DEFAULT 0,
    cards BLOB NOT NULL DEFAULT x'',
    checksum INTEGER NOT NULL DEFAULT 0);
CREATE INDEX fortunes_by_time ON fortunes(told_at);
CREATE INDEX fortunes_by_querent ON fortunes(querent, told_at);
)sql";

constexpr const char* kSharedTables = R"sql(
CREATE TABLE layout_files(
    fortune INTEGER PRIMARY KEY,
    size INTEGER NOT NULL,
    deflated BLOB NOT NULL);
CREATE VIRTUAL TABLE search USING fts5(name, note, texts, content = '',
    tokenize = 'unicode61 remove_diacritics 2');
CREATE TABLE tallies(
    scope TEXT NOT NULL,
    kind INTEGER NOT NULL,
    came_true INTEGER NOT NULL,
    cell INTEGER NOT NULL,
    count INTEGER NOT NULL,
    PRIMARY KEY(scope, kind, came_true, cell)) WITHOUT ROWID;
)sql";

// The first version kept the layout in `fortunes`; the second in a table of
// its own, beside marks, card rows and a full-text index with its own copy of
// every text. Both are rebuilt: ids are never given twice from now on, so
// that no word left in the index by a damaged entry can point at a new one.
constexpr const char* kSetEarlierAside = R"sql(
DROP INDEX IF EXISTS fortunes_by_time;
DROP INDEX IF EXISTS fortunes_by_querent;
DROP TABLE IF EXISTS cards;
DROP TABLE IF EXISTS search;
ALTER TABLE fortunes RENAME TO earlier_fortunes;
)sql";
// The rows in the columns ReadEntry reads (no mark in the first, and every
// fortune dealt), then the layout file's bytes.
constexpr const char* kFirstVersionRows =
    "SELECT id, told_at, querent, name, caption, number, fingerprint, 0, 0, note, layout "
    "FROM earlier_fortunes";
constexpr const char* kSecondVersionRows =
    "SELECT f.id, f.told_at, f.querent, f.name, f.caption, f.number, f.fingerprint, f.mark, 0, "
    "f.note, l.bytes FROM earlier_fortunes f LEFT JOIN layouts l ON l.fortune = f.id";

// Everything the schemas of the earlier versions hold, by name.
const std::set<std::string, std::less<>> kFirstVersionNames = {"fortunes", "fortunes_by_time"};
const std::set<std::string, std::less<>> kSecondVersionNames = {
    "fortunes",       "fortunes_by_time", "fortunes_by_querent", "cards",      "cards_by_fortune",
    "layouts",        "search",           "search_data",         "search_idx", "search_content",
    "search_docsize", "search_config"};
const std::set<std::string, std::less<>> kNeeded = {"fortunes", "layout_files", "search",
                                                    "tallies"};

bool ReadInt(sqlite3* db, const char* sql, int64_t& value) {
    Statement read(db, sql);
    if (!read.Step())
        return false;
    value = read.Int(0);
    return true;
}

}  // namespace

bool ReadSchema(sqlite3* db, SchemaReading& reading) {
    int64_t applicationId = 0;
    if (!ReadInt(db, "PRAGMA application_id", applicationId) ||
        !ReadInt(db, "PRAGMA user_version", reading.version))
        return false;
    std::set<std::string, std::less<>> names;
    std::set<std::string, std::less<>> tableNames;
    std::string triggers;
    bool onlyTablesAndIndexes = true;
    {
        Statement rows(db, "SELECT type, name FROM sqlite_schema");
        while (rows.Step()) {
            const std::string type = rows.Text(0);
            const std::string name = rows.Text(1);
            names.insert(name);
            if (type == "table")
                tableNames.insert(name);
            if (type != "table" && type != "index")
                onlyTablesAndIndexes = false;
            if (type == "trigger")
                triggers += (triggers.empty() ? "" : ", ") + name;
            if (type == "table" && name.rfind("sqlite_", 0) != 0) {
                if (!reading.tables.empty())
                    reading.tables += ", ";
                reading.tables += name;
            }
        }
        if (!rows.Ok())
            return false;
    }
    if (applicationId == kApplicationId) {
        // Each of them a table: a view by one of their names would show what it liked.
        const bool whole = std::all_of(kNeeded.begin(), kNeeded.end(), [&](const auto& name) {
            return tableNames.count(name) > 0;
        });
        // The journal makes no triggers: one would run on every change, doing
        // whatever whoever put it there wanted, even deleting every entry.
        if (!whole)
            reading.flaw = "схема дневника неполна";
        else if (reading.version < kSchemaVersion)
            reading.flaw =
                "неверный номер версии дневника (" + std::to_string(reading.version) + ")";
        else if (!triggers.empty())
            reading.flaw = "есть триггеры, которых дневник не создаёт: " + triggers;
        reading.shape = reading.flaw.empty() ? Shape::Journal : Shape::Damaged;
        return true;
    }
    if (applicationId != 0) {
        reading.shape = Shape::Foreign;
        return true;
    }
    if (names.empty() && reading.version == 0) {
        reading.shape = Shape::Empty;
        return true;
    }
    const bool earlier =
        onlyTablesAndIndexes && ((reading.version == 1 && names == kFirstVersionNames) ||
                                 (reading.version == 2 && names == kSecondVersionNames));
    reading.shape = earlier ? Shape::EarlierJournal : Shape::Foreign;
    return true;
}

bool CreateSchema(sqlite3* db) {
    return Exec(db, kSchema) && Exec(db, kSharedTables) &&
           Exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId)) &&
           Exec(db, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
}

bool Migrate(sqlite3* db, int64_t version) {
    if (version < 1 || version > 2)
        return false;
    if (!Exec(db, kSetEarlierAside) || !Exec(db, kSchema) || !Exec(db, kSharedTables))
        return false;
    Statement rows(db, version == 1 ? kFirstVersionRows : kSecondVersionRows);
    Statement insert(db,
                     "INSERT INTO fortunes(id, told_at, querent, name, caption, number, "
                     "fingerprint, note, mark, folded_name, kind, cards, checksum) "
                     "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
    Statement layout(db, "INSERT INTO layout_files(fortune, size, deflated) VALUES(?, ?, ?)");
    Statement index(db, "INSERT INTO search(rowid, name, note, texts) VALUES(?, ?, ?, ?)");
    while (rows.Step()) {
        const Entry entry = ReadEntry(rows);
        const std::string bytes = rows.Text(10);
        // A layout that no longer reads keeps its bytes, and is refused when opened.
        const Derived derived = DeriveFromLayout(bytes).value_or(Derived{});
        const std::string folded = FoldForSearch(entry.name);
        insert.Reset();
        insert.Bind(entry.id).Bind(entry.toldAt).Bind(static_cast<int64_t>(entry.querent));
        insert.Bind(entry.name).Bind(entry.caption);
        if (entry.number)
            insert.Bind(static_cast<int64_t>(*entry.number));
        else
            insert.BindNull();
        insert.Bind(entry.fingerprint).Bind(entry.note).Bind(static_cast<int64_t>(entry.mark));
        insert.Bind(folded)
            .BindBlob(derived.cards)
            .Bind(EntryChecksum(entry, derived.cards, bytes));
        layout.Reset();
        layout.Bind(entry.id).Bind(static_cast<int64_t>(bytes.size())).BindBlob(Deflate(bytes));
        index.Reset();
        index.Bind(entry.id).Bind(folded).Bind(FoldForSearch(entry.note)).Bind(derived.texts);
        if (!insert.Run() || !layout.Run() || !index.Run() ||
            !Tally(db, {folded, Kind::Dealt, entry.mark == Mark::CameTrue, derived.cards}, 1))
            return false;
    }
    if (!rows.Ok())
        return false;
    return Exec(db, "DROP TABLE earlier_fortunes") &&
           (version == 1 || Exec(db, "DROP TABLE layouts")) &&
           Exec(db, "PRAGMA application_id=" + std::to_string(kApplicationId)) &&
           Exec(db, "PRAGMA user_version=" + std::to_string(kSchemaVersion));
}

}  // namespace journal
