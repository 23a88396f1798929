// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// The journal: every fortune told, kept in one file with its note and mark,
// searchable by name, note and reading. Texts going in and out are UTF-8; the
// fortune itself is kept as the bytes of its layout file.
namespace journal {

// Whether what a fortune foretold came true; stored as these numbers.
enum class Mark : int { None = 0, CameTrue = 1, PartlyTrue = 2, DidNotComeTrue = 3 };
// «сбылось», «сбылось отчасти», «не сбылось», or empty for None (UTF-8).
std::string_view MarkText(Mark mark);
// The mark a stored number stands for; None for anything unknown.
Mark MarkFromNumber(int64_t number);

// How the cards of a fortune came to be: dealt by the program from its number,
// or laid by the user from their own cards («свои карты»), with no number.
enum class Kind : int { Dealt = 0, Laid = 1 };
// Which kinds a listing or the statistics take.
enum class Kinds { Both, Dealt, Laid };

// The schema version this code writes; a file with a higher one is only read.
inline constexpr int kSchemaVersion = 3;
// PRAGMA application_id of a journal: "ZRVJ".
inline constexpr int32_t kApplicationId = 0x5A52564A;

// The file used when ZORAVIN_JOURNAL does not name another one:
// $XDG_DATA_HOME/zoravin/journal.sqlite (~/.local/share/zoravin when unset).
std::filesystem::path DefaultPath();

// One kept fortune as the table shows it.
struct Entry {
    int64_t id = 0;
    int64_t toldAt = 0;   // seconds since 1970, UTC
    int32_t querent = 0;  // the querent's card number
    std::string name;     // UTF-8
    std::string caption;  // UTF-8
    std::optional<uint32_t> number;
    std::string fingerprint;  // the dictionaries', 16 hex digits; empty when unknown
    Mark mark = Mark::None;
    Kind kind = Kind::Dealt;
    std::string note;  // the whole note, or its first words in a listing
};

enum class SortColumn { ToldAt, Querent, Name, Number, Mark, Note };

// Which fortunes a listing shows.
struct Filter {
    std::optional<int32_t> querent;  // a querent card number
    std::string name;                // a part of the name, as typed, in any case; empty for any
    std::string search;              // words looked for in names, notes and readings
    Kinds kinds = Kinds::Both;
};

// Where a page of a listing ends: the sort column's value and the id of its
// last row. The next page starts after it, however long the journal is.
struct PageKey {
    std::variant<int64_t, std::string> value;
    int64_t id = 0;
};
struct Page {
    std::vector<Entry> entries;
    std::optional<PageKey> next;  // none after the last page
};

// Counts for the statistics.
struct CardCount {
    int32_t card = 0;
    int64_t count = 0;
};
struct Statistics {
    int64_t fortunes = 0;
    // Index: card number 1..52 (0 unused).
    std::vector<int64_t> cards = std::vector<int64_t>(53, 0);
    // [time 0..2][position 0..4][card 1..52]
    std::vector<int64_t> byTimeAndPosition = std::vector<int64_t>(3 * 5 * 53, 0);
    std::vector<int64_t> suits = std::vector<int64_t>(4, 0);
    // Cards of fortunes marked «сбылось», most frequent first.
    std::vector<CardCount> cameTrue;

    int64_t& At(int time, int position, int card) {
        return byTimeAndPosition[static_cast<std::size_t>((time * 5 + position) * 53 + card)];
    }
    int64_t At(int time, int position, int card) const {
        return byTimeAndPosition[static_cast<std::size_t>((time * 5 + position) * 53 + card)];
    }
};

enum class State {
    Closed,       // not opened, or given up after a fault
    ReadWrite,    // open for recording
    ReadOnly,     // a newer schema, or a file, folder or mount that cannot be written
    NotDatabase,  // the file is not an SQLite database: left alone
    Damaged,      // SQLite reports it corrupt: left alone
    Foreign,      // another program's SQLite database: left alone
    CannotOpen,   // the folder or file cannot be made or opened
};

// The FTS5 query for words typed by a user: each word folded (see
// FoldForSearch), quoted as a phrase (a quote inside doubled) and matched as a
// prefix, all words required. Words without a letter or digit are left out;
// empty when none is left.
std::string SearchExpression(std::string_view typed);

// A UTF-8 text as searching compares it: lower case (Latin and Cyrillic), and
// «ё» as «е», the way people type. Anything else is kept as it is.
std::string FoldForSearch(std::string_view utf8);

}  // namespace journal
