// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/tallies.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include "core/card.h"

namespace journal {

namespace {

// The cell of a card at a time and position; -1 counts fortunes.
constexpr int64_t kFortuneCell = -1;
// Three times of five positions make 15 groups, each with 53 slots so that card numbers 1 to 52
// index directly. The last cell is 14 × 53 + 52 = 794.
constexpr int kCells = 15 * 53;

// Time 2 and position 3 arrive packed as 13; with card 10 the cell is 13 × 53 + 10 = 699.
int64_t Cell(unsigned char timeAndPosition, unsigned char card) {
    return static_cast<int64_t>(timeAndPosition) * 53 + card;
}

// The bound keeps the time and position that Count works out within their ranges; the remainder is
// the card number, which must be a playing card.
bool ValidCell(int64_t cell) {
    return cell >= 0 && cell < kCells && IsPlayingCard(static_cast<int32_t>(cell % 53));
}

// The clause starts with a space because it is appended straight after a condition. Its numbers
// must agree with the stored kinds, where ReadEntry takes 1 as Laid.
std::string KindsClause(Kinds kinds) {
    switch (kinds) {
        case Kinds::Dealt:
            return " AND kind = 0";
        case Kinds::Laid:
            return " AND kind = 1";
        case Kinds::Both:
            break;
    }
    return {};
}

// Adds `count` of `cell` to the statistics, also to the «сбылось» counts.
void Count(Statistics& statistics, std::array<int64_t, 53>& cameTrue, bool marked, int64_t cell,
           int64_t count) {
    // Tested before ValidCell, which would reject -1 and lose the count of fortunes.
    if (cell == kFortuneCell) {
        statistics.fortunes += count;
        return;
    }
    if (!ValidCell(cell))
        return;
    // Undoes Cell: 699 gives card 10 and group 13, which splits into time 2 and position 3.
    const int card = static_cast<int>(cell % 53);
    const int timeAndPosition = static_cast<int>(cell / 53);
    statistics.At(timeAndPosition / 5, timeAndPosition % 5, card) += count;
    statistics.cards[static_cast<std::size_t>(card)] += count;
    statistics.suits[static_cast<std::size_t>(CardSuit(card))] += count;
    if (marked)
        cameTrue[static_cast<std::size_t>(card)] += count;
}

// Cards enter in rising number and the sort is stable, so equal counts keep that order: counts of
// 2, 5 and 2 for cards 3, 7 and 12 are listed as 7, 3, 12.
void ListCameTrue(Statistics& statistics, const std::array<int64_t, 53>& cameTrue) {
    for (int card = 1; card <= 52; ++card)
        if (cameTrue[static_cast<std::size_t>(card)] > 0)
            statistics.cameTrue.push_back({card, cameTrue[static_cast<std::size_t>(card)]});
    std::stable_sort(statistics.cameTrue.begin(), statistics.cameTrue.end(),
                     [](const CardCount& a, const CardCount& b) { return a.count > b.count; });
}

}  // namespace

// Sums the entry's cells first, so that each is written once per scope. A false return can come
// after some rows have changed; undoing those takes a transaction around the call.
bool Tally(sqlite3* db, const Tallied& entry, int64_t sign) {
    std::map<int64_t, int64_t> cells{{kFortuneCell, 1}};
    // Cards are byte pairs; the bound leaves out an odd last byte.
    for (std::size_t i = 0; i + 1 < entry.cards.size(); i += 2)
        ++cells[Cell(static_cast<unsigned char>(entry.cards[i]),
                     static_cast<unsigned char>(entry.cards[i + 1]))];
    // The first count of a cell inserts its row and later ones add to it; a negative count is
    // subtracted the same way.
    Statement add(db,
                  "INSERT INTO tallies(scope, kind, came_true, cell, count) VALUES(?, ?, ?, ?, ?) "
                  "ON CONFLICT DO UPDATE SET count = count + excluded.count");
    // The slash keeps a fortune with an empty name, scope "/", apart from the whole journal's
    // empty scope.
    for (const std::string& scope : {std::string(), "/" + entry.foldedName})
        for (const auto& [cell, count] : cells) {
            add.Reset();
            add.Bind(scope)
                .Bind(static_cast<int64_t>(entry.kind))
                .Bind(static_cast<int64_t>(entry.cameTrue ? 1 : 0))
                .Bind(cell)
                .Bind(sign * count);
            if (!add.Run())
                return false;
        }
    // Rows of this name that have come down to 0 are dropped, so a name without fortunes leaves
    // none behind. Whole-journal rows may stay at 0, which adds nothing to a sum.
    if (sign < 0) {
        Statement forget(db, "DELETE FROM tallies WHERE scope = ? AND count = 0");
        forget.Bind("/" + entry.foldedName);
        return forget.Run();
    }
    return true;
}

// Builds the counts in memory with the same scopes and cells as Tally, and replaces the table only
// after every entry has been read.
bool RecountTallies(sqlite3* db) {
    // (scope, kind, came true, cell) -> count
    std::map<std::tuple<std::string, int64_t, int64_t, int64_t>, int64_t> counts;
    {
        Statement rows(db, "SELECT folded_name, kind, mark, cards FROM fortunes");
        while (rows.Step()) {
            const std::string name = "/" + rows.Text(0);
            const int64_t kind = rows.Int(1);
            const int64_t cameTrue = MarkFromNumber(rows.Int(2)) == Mark::CameTrue ? 1 : 0;
            const std::string cards = rows.Text(3);
            for (const std::string& scope : {std::string(), name}) {
                ++counts[{scope, kind, cameTrue, kFortuneCell}];
                for (std::size_t i = 0; i + 1 < cards.size(); i += 2)
                    ++counts[{scope, kind, cameTrue,
                              Cell(static_cast<unsigned char>(cards[i]),
                                   static_cast<unsigned char>(cards[i + 1]))}];
            }
        }
        // Step also returns false on an error, so Ok is asked first; otherwise a broken read would
        // empty the tallies. The inner block ends the SELECT before the inserts begin.
        if (!rows.Ok() || !Exec(db, "DELETE FROM tallies"))
            return false;
    }
    // Needs no conflict clause: the table was just emptied and the map's keys are unique.
    Statement add(db,
                  "INSERT INTO tallies(scope, kind, came_true, cell, count) VALUES(?, ?, ?, ?, ?)");
    for (const auto& [key, count] : counts) {
        add.Reset();
        add.Bind(std::get<0>(key))
            .Bind(std::get<1>(key))
            .Bind(std::get<2>(key))
            .Bind(std::get<3>(key));
        add.Bind(count);
        if (!add.Run())
            return false;
    }
    return true;
}

std::optional<Statistics> StatisticsFromTallies(sqlite3* db, const Filter& filter) {
    std::string sql = "SELECT came_true, cell, sum(count) FROM tallies WHERE ";
    const std::string folded = FoldForSearch(filter.name);
    // '0' is the character right after '/', so the range takes in just the scopes that begin with
    // a slash. The name is sought from the second character on, past that slash, and the rows of
    // all matching names are summed.
    if (folded.empty())
        sql += "scope = ''";
    else
        sql += "scope >= '/' AND scope < '0' AND instr(substr(scope, 2), ?) > 0";
    sql += KindsClause(filter.kinds) + " GROUP BY came_true, cell";
    Statement rows(db, sql);
    // Only the named form of the query has a placeholder to bind.
    if (!folded.empty())
        rows.Bind(folded);
    Statistics statistics;
    std::array<int64_t, 53> cameTrue{};
    while (rows.Step()) {
        const bool marked = rows.Int(0) != 0;
        Count(statistics, cameTrue, marked, rows.Int(1), rows.Int(2));
    }
    // A read that broke off gives no statistics rather than partial ones.
    if (!rows.Ok())
        return std::nullopt;
    ListCameTrue(statistics, cameTrue);
    return statistics;
}

// `where` is appended directly to the table name, so it must bring its own leading space and
// keyword, or be empty. The values are bound in the order of its placeholders.
std::optional<Statistics> StatisticsFromEntries(sqlite3* db, const std::string& where,
                                                const std::vector<Value>& values) {
    Statement rows(db, "SELECT mark, cards FROM fortunes" + where);
    for (const Value& value : values)
        rows.BindValue(value);
    Statistics statistics;
    std::array<int64_t, 53> cameTrue{};
    while (rows.Step()) {
        const bool marked = MarkFromNumber(rows.Int(0)) == Mark::CameTrue;
        const std::string cards = rows.Text(1);
        // Counted once per entry, even when it has no cards.
        Count(statistics, cameTrue, marked, kFortuneCell, 1);
        for (std::size_t i = 0; i + 1 < cards.size(); i += 2)
            Count(statistics, cameTrue, marked,
                  Cell(static_cast<unsigned char>(cards[i]),
                       static_cast<unsigned char>(cards[i + 1])),
                  1);
    }
    if (!rows.Ok())
        return std::nullopt;
    ListCameTrue(statistics, cameTrue);
    return statistics;
}

}  // namespace journal
