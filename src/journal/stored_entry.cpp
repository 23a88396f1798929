// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/stored_entry.h"

#include "journal/stored_form.h"

namespace journal {

// Reads a journal entry back with the bytes its checksum covers, and writes what is derived from
// them: its search index row and its checksum. ReadStored fills a StoredEntry even when the layout
// does not inflate, so a caller that needs intact data asks Sound after it. The column list ends
// in a comma because each query appends its own note expression as column 9.
const char* const kEntryColumns =
    "f.id, f.told_at, f.querent, f.name, f.caption, f.number, f.fingerprint, f.mark, f.kind, ";

Entry ReadEntry(const Statement& row) {
    Entry entry;
    entry.id = row.Int(0);
    entry.toldAt = row.Int(1);
    entry.querent = static_cast<int32_t>(row.Int(2));
    entry.name = row.Text(3);
    entry.caption = row.Text(4);
    // A null number stays unset, and EntryChecksum hashes it as -1, so it remains distinct from a
    // stored 0.
    if (!row.IsNull(5))
        entry.number = static_cast<uint32_t>(row.Int(5));
    entry.fingerprint = row.Text(6);
    entry.mark = MarkFromNumber(row.Int(7));
    // A stored number other than 1 reads as Dealt.
    entry.kind = row.Int(8) == 1 ? Kind::Laid : Kind::Dealt;
    entry.note = row.Text(9);
    return entry;
}

// A layout that failed to inflate is held as an empty string, so the flag is tested before the
// bytes are hashed.
bool StoredEntry::Sound() const {
    return layoutWhole && EntryChecksum(kept.entry, cards, kept.layout) == checksum;
}

// The result's cards are a view into this object's string, so the StoredEntry must outlive it.
Tallied StoredEntry::Tally() const {
    return {FoldForSearch(kept.entry.name), kept.entry.kind, kept.entry.mark == Mark::CameTrue,
            cards};
}

Lookup ReadStored(sqlite3* db, int64_t id, StoredEntry& stored) {
    Statement row(db, std::string("SELECT ") + kEntryColumns +
                          "f.note, f.cards, f.checksum, l.size, l.deflated "
                          "FROM fortunes f LEFT JOIN layout_files l ON l.fortune = f.id "
                          "WHERE f.id = ?");
    row.Bind(id);
    if (!row.Step())
        return row.Ok() ? Lookup::Missing : Lookup::Failed;
    stored.kept.entry = ReadEntry(row);
    stored.cards = row.Text(10);
    stored.checksum = row.Int(11);
    // The left join gives a null size when the entry has no layout row; that ends as layoutWhole
    // false, not as Missing.
    const auto layout = row.IsNull(12) ? std::nullopt : Inflate(row.Text(13), row.Int(12));
    stored.layoutWhole = layout.has_value();
    stored.kept.layout = layout.value_or(std::string());
    return Lookup::Found;
}

// The index's 'delete' command must be given the same words that were indexed, so a removal needs
// the old name, note and texts. Here the name and note are folded, while `texts` must arrive
// folded, as TextsOf returns it.
bool IndexWords(sqlite3* db, const Entry& entry, const std::string& texts, bool remove) {
    Statement index(db, remove ? "INSERT INTO search(search, rowid, name, note, texts) "
                                 "VALUES('delete', ?, ?, ?, ?)"
                               : "INSERT INTO search(rowid, name, note, texts) VALUES(?, ?, ?, ?)");
    index.Bind(entry.id)
        .Bind(FoldForSearch(entry.name))
        .Bind(FoldForSearch(entry.note))
        .Bind(texts);
    return index.Run();
}

std::string TextsOf(const std::string& layout) {
    const auto derived = DeriveFromLayout(layout);
    return derived ? derived->texts : std::string();
}

bool StoreChecksum(sqlite3* db, const Entry& entry, const std::string& cards,
                   const std::string& layout) {
    Statement update(db, "UPDATE fortunes SET checksum = ? WHERE id = ?");
    update.Bind(EntryChecksum(entry, cards, layout)).Bind(entry.id);
    return update.Run();
}

}  // namespace journal
