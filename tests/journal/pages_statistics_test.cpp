// SPDX-License-Identifier: GPL-3.0-or-later
// Pages after a key, the kept statistics, searching as people type, kinds
// of fortune, and the earlier versions' files brought up to date.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <thread>

#include "files/layout_file.h"
#include "journal_fixture.h"

using journal::Journal;
using journal::Kinds;
using journal::Mark;
using journal::SortColumn;

namespace {

class JournalPages : public ::testing::Test {
  protected:
    fs::path File() const { return dir / "journal.sqlite"; }
    TempFolder dir;
};

// Every page read after the one before it, as the table scrolls.
std::vector<int64_t> AllByPages(Journal& journal, const journal::Filter& filter, SortColumn sort,
                                bool ascending, int64_t pageRows) {
    std::vector<int64_t> ids;
    std::optional<journal::PageKey> after;
    do {
        journal::Page page = journal.ListPage(filter, sort, ascending, after, pageRows);
        for (const auto& entry : page.entries)
            ids.push_back(entry.id);
        after = page.next;
    } while (after);
    return ids;
}

void ExpectSameStatistics(const journal::Statistics& a, const journal::Statistics& b) {
    EXPECT_EQ(a.fortunes, b.fortunes);
    EXPECT_EQ(a.byTimeAndPosition, b.byTimeAndPosition);
    EXPECT_EQ(a.cards, b.cards);
    EXPECT_EQ(a.suits, b.suits);
    ASSERT_EQ(a.cameTrue.size(), b.cameTrue.size());
    for (std::size_t i = 0; i < a.cameTrue.size(); ++i) {
        EXPECT_EQ(a.cameTrue[i].card, b.cameTrue[i].card);
        EXPECT_EQ(a.cameTrue[i].count, b.cameTrue[i].count);
    }
}

}  // namespace

// Ties in every sort column (the same time, name, number or mark on several
// rows, and fortunes without a number) must neither repeat nor drop a row
// at a page's edge.
TEST_F(JournalPages, PagesAfterAKeyGiveEveryRowOnceInEachOrder) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File())) << journal.Problem();
    const char* names[] = {"Анна", "Иван", "анна", "Ёлка"};
    for (unsigned i = 0; i < 23; ++i) {
        Fortune fortune = Told(i, names[i % 4], i % 2 == 0 ? 39 : 52);
        if (i % 3 == 0)
            fortune.number.reset();
        const auto id = journal.Add(fortune, 0, 1000 + (i / 4));
        ASSERT_TRUE(id) << journal.Problem();
        ASSERT_TRUE(journal.SetMark(*id, journal::MarkFromNumber(i % 4)));
        ASSERT_TRUE(journal.SetNote(*id, i % 5 == 0 ? "" : "заметка " + std::to_string(i % 3)));
    }
    for (SortColumn sort : {SortColumn::ToldAt, SortColumn::Querent, SortColumn::Name,
                            SortColumn::Number, SortColumn::Mark, SortColumn::Note})
        for (bool ascending : {true, false}) {
            SCOPED_TRACE(static_cast<int>(sort) * 2 + ascending);
            const auto whole = Ids(journal.List({}, sort, ascending, 0, 100));
            EXPECT_EQ(whole.size(), 23u);
            EXPECT_EQ(AllByPages(journal, {}, sort, ascending, 4), whole);
            EXPECT_EQ(AllByPages(journal, ByQuerent(52), sort, ascending, 3),
                      Ids(journal.List(ByQuerent(52), sort, ascending, 0, 100)));
        }
}

// People type without capitals and with «е» for «ё»: names, notes and
// readings are found either way, also by the start of a word.
TEST_F(JournalPages, SearchAndNamesFoldCaseAndYo) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    Fortune study = Told(1, "Алёна");
    study.future.interpret.text[kPast] = "Хлопоты об учёбе и ЁЛКЕ"_cp;
    const auto alyona = journal.Add(study, 0, 1);
    const auto anna = journal.Add(Told(2, "Анна"), 0, 2);
    const auto other = journal.Add(Told(3, "Пётр"), 0, 3);
    ASSERT_TRUE(alyona && anna && other);
    ASSERT_TRUE(journal.SetNote(*other, "Поездка в Орёл"));

    struct Case {
        const char* typed;
        bool byName;  // the CLI's --name, else the search field
        std::vector<int64_t> found;
    };
    const std::vector<Case> cases = {
        {"учебе", false, {*alyona}}, {"учёбе", false, {*alyona}}, {"УЧЕБ", false, {*alyona}},
        {"елке", false, {*alyona}},  {"алена", false, {*alyona}}, {"орел", false, {*other}},
        {"петр", false, {*other}},   {"анна", true, {*anna}},     {"АННА", true, {*anna}},
        {"Алена", true, {*alyona}},  {"лён", true, {*alyona}},    {"ПЕТР", true, {*other}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const journal::Filter filter = c.byName ? ByName(c.typed) : BySearch(c.typed);
        EXPECT_EQ(Ids(journal.List(filter, SortColumn::ToldAt, true, 0, 10)), c.found);
        EXPECT_EQ(journal.Count(filter), static_cast<int64_t>(c.found.size()));
    }
}

// Fortunes laid from one's own cards are kept apart from dealt ones in
// listings, searches and the statistics.
TEST_F(JournalPages, LaidAndDealtFortunesAreFilteredApart) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    Fortune own = Told(5, "Анна");
    own.number.reset();
    const auto laid = journal.Add(own, 0, 1, journal::Kind::Laid);
    const auto dealt = journal.Add(Told(6, "Анна"), 0, 2);
    ASSERT_TRUE(laid && dealt);
    EXPECT_EQ(journal.Get(*laid)->kind, journal::Kind::Laid);
    EXPECT_EQ(journal.Get(*dealt)->kind, journal::Kind::Dealt);
    for (const auto& [kinds, expected] : std::vector<std::pair<Kinds, std::vector<int64_t>>>{
             {Kinds::Laid, {*laid}}, {Kinds::Dealt, {*dealt}}, {Kinds::Both, {*laid, *dealt}}}) {
        journal::Filter filter = BySearch("анна");
        filter.kinds = kinds;
        EXPECT_EQ(Ids(journal.List(filter, SortColumn::ToldAt, true, 0, 10)), expected);
        journal::Filter byKind;
        byKind.kinds = kinds;
        EXPECT_EQ(journal.Collect(byKind).fortunes, static_cast<int64_t>(expected.size()));
    }
    // An edit keeps the kind.
    ASSERT_TRUE(journal.Update(*laid, Told(7, "Анна")));
    EXPECT_EQ(journal.Get(*laid)->kind, journal::Kind::Laid);
}

// The counts kept as entries change are the counts of the entries there
// are: every change (record, edit, mark, delete) is followed through.
TEST_F(JournalPages, KeptStatisticsFollowEveryChange) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    std::mt19937 random(7);
    const char* names[] = {"Анна", "Иван", "Ольга"};
    // Some recorded together, as an import brings them, marked already.
    const Fortune first = Told(500, "Анна"), second = Told(501, "Иван");
    const std::vector<journal::Recording> imported = {
        {first, 0, 1, journal::Kind::Dealt, "из файла", Mark::CameTrue},
        {second, 0, 2, journal::Kind::Laid, "", Mark::PartlyTrue}};
    const auto importedIds = journal.AddAll(imported);
    ASSERT_TRUE(importedIds) << journal.Problem();
    std::vector<int64_t> ids = *importedIds;
    EXPECT_EQ(journal.Get(ids[0])->note, "из файла");
    EXPECT_EQ(journal.Get(ids[1])->mark, Mark::PartlyTrue);
    for (unsigned step = 0; step < 120; ++step) {
        const unsigned what = ids.empty() ? 0 : random() % 4;
        if (what == 0) {
            const auto id = journal.Add(Told(step, names[step % 3]), 0, step,
                                        step % 5 == 0 ? journal::Kind::Laid : journal::Kind::Dealt);
            ASSERT_TRUE(id) << journal.Problem();
            ids.push_back(*id);
            continue;
        }
        const std::size_t at = random() % ids.size();
        if (what == 1) {
            ASSERT_TRUE(journal.Update(ids[at], Told(step + 1000, names[random() % 3])));
        } else if (what == 2) {
            ASSERT_TRUE(journal.SetMark(ids[at], journal::MarkFromNumber(random() % 4)));
        } else {
            ASSERT_TRUE(journal.Remove({ids[at]}));
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    // Every fortune has querent 39: that filter counts them from their cards.
    for (const char* name : {"", "анна", "ИВАН", "ль"})
        for (Kinds kinds : {Kinds::Both, Kinds::Dealt, Kinds::Laid}) {
            SCOPED_TRACE(std::string(name) + std::to_string(static_cast<int>(kinds)));
            journal::Filter kept = ByName(name);
            kept.kinds = kinds;
            journal::Filter counted = kept;
            counted.querent = 39;
            ExpectSameStatistics(journal.Collect(kept), journal.Collect(counted));
        }
    EXPECT_EQ(journal.Collect({}).fortunes, static_cast<int64_t>(ids.size()));
}

TEST_F(JournalPages, StatisticsOnAConnectionOfTheirOwnWhileAnotherWrites) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    for (unsigned i = 0; i < 10; ++i)
        ASSERT_TRUE(journal.Add(Told(i), 0, i));
    std::thread writer([&] {
        for (unsigned i = 10; i < 30; ++i)
            journal.Add(Told(i), 0, i);
    });
    int64_t last = 0;
    for (int round = 0; round < 20; ++round) {
        std::string problem;
        const auto statistics = journal::CollectStatistics(File(), {}, &problem);
        EXPECT_EQ(problem, "");
        EXPECT_GE(statistics.fortunes, last);
        last = statistics.fortunes;
    }
    writer.join();
    EXPECT_EQ(journal::CollectStatistics(File(), {}).fortunes, 30);
    std::string problem;
    journal::CollectStatistics(dir / "missing.sqlite", {}, &problem);
    EXPECT_NE(problem.find("missing.sqlite"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "missing.sqlite"));
}

// Clearing gives the space back; the file does not keep its largest size.
TEST_F(JournalPages, ClearingShrinksTheFile) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    for (unsigned i = 0; i < 200; ++i)
        ASSERT_TRUE(journal.Add(Told(i), 0, i));
    const auto full = fs::file_size(File()) + fs::file_size(File().string() + "-wal");
    ASSERT_TRUE(journal.Clear());
    EXPECT_EQ(journal.Count({}), 0);
    EXPECT_EQ(journal.Collect({}).fortunes, 0);
    const auto cleared = fs::file_size(File()) + fs::file_size(File().string() + "-wal");
    EXPECT_LT(cleared * 4, full);
    EXPECT_TRUE(journal.Add(Told(1), 0, 1));
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
}
