// SPDX-License-Identifier: GPL-3.0-or-later
// Today's journals brought up to date, checked, and restored from a backup.
#include <gtest/gtest.h>

#include "files/layout_file.h"
#include "journal/stored_form.h"
#include "journal_fixture.h"

using journal::Journal;
using journal::Mark;
using journal::State;

namespace {

class JournalFiles : public ::testing::Test {
  protected:
    fs::path File() const { return dir / "journal.sqlite"; }
    TempFolder dir;
};

// The second version's schema and rows, as its program wrote them: the
// layout in a table of its own, a row per card and the texts in the index.
constexpr const char* kSecondVersionSchema = R"sql(
PRAGMA journal_mode=WAL;
CREATE TABLE fortunes(
    id INTEGER PRIMARY KEY,
    told_at INTEGER NOT NULL,
    querent INTEGER NOT NULL,
    name TEXT NOT NULL,
    caption TEXT NOT NULL,
    number INTEGER,
    fingerprint TEXT NOT NULL,
    note TEXT NOT NULL DEFAULT '', mark INTEGER NOT NULL DEFAULT 0);
CREATE INDEX fortunes_by_time ON fortunes(told_at);
CREATE INDEX fortunes_by_querent ON fortunes(querent, told_at);
CREATE TABLE cards(
    fortune INTEGER NOT NULL,
    time INTEGER NOT NULL,
    position INTEGER NOT NULL,
    card INTEGER NOT NULL);
CREATE INDEX cards_by_fortune ON cards(fortune);
CREATE VIRTUAL TABLE search USING fts5(name, note, texts,
    tokenize = 'unicode61 remove_diacritics 2');
CREATE TABLE layouts(
    fortune INTEGER PRIMARY KEY,
    bytes BLOB NOT NULL);
PRAGMA user_version=2;
)sql";

std::string SecondVersionRow(int64_t id, const Fortune& fortune, int mark, const char* note) {
    const std::string name = cp1251::ToUtf8(fortune.querentName);
    std::string sql = "INSERT INTO fortunes VALUES(" + std::to_string(id) + ", " +
                      std::to_string(1'600'000'000 + id) + ", 39, '" + name + "', 'Дама червей " +
                      name + "', " + std::to_string(id) + ", '00000000000000aa', '" + note + "', " +
                      std::to_string(mark) + ");";
    sql += "INSERT INTO layouts VALUES(" + std::to_string(id) + ", x'" +
           Hex(LayoutFileBytes(fortune)) + "');";
    const std::string cards = journal::PackedCards(fortune);
    for (std::size_t i = 0; i < cards.size(); i += 2)
        sql += "INSERT INTO cards VALUES(" + std::to_string(id) + ", " +
               std::to_string(cards[i] / 5) + ", " + std::to_string(cards[i] % 5) + ", " +
               std::to_string(static_cast<int>(cards[i + 1])) + ");";
    sql += "INSERT INTO search(rowid, name, note, texts) VALUES(" + std::to_string(id) + ", '" +
           name + "', '" + note + "', 'Дальняя дорога и казённый дом.');";
    return sql;
}

}  // namespace

TEST_F(JournalFiles, UpgradesAFileOfTheSecondVersionWithChecksums) {
    const Fortune anna = Told(1, "Анна"), ivan = Told(2, "Иван"), olga = Told(3, "Ольга");
    RunSql(File(), std::string(kSecondVersionSchema) + SecondVersionRow(1, anna, 1, "сбылось") +
                       SecondVersionRow(2, ivan, 0, "") + SecondVersionRow(3, olga, 3, "нет"));

    Journal journal;
    ASSERT_TRUE(journal.Open(File())) << journal.Problem();
    EXPECT_EQ(journal.Problem(), "");
    EXPECT_EQ(UserVersion(File()), journal::kSchemaVersion);
    EXPECT_EQ(journal.Count({}), 3);
    EXPECT_EQ(journal.LayoutBytes(2), LayoutFileBytes(ivan));
    EXPECT_EQ(journal.Get(1)->mark, Mark::CameTrue);
    EXPECT_EQ(journal.Get(3)->note, "нет");
    EXPECT_EQ(journal.Count(BySearch("казенный")), 3);
    EXPECT_EQ(journal.Count(ByName("ольга")), 1);
    const auto statistics = journal.Collect({});
    EXPECT_EQ(statistics.fortunes, 3);
    int64_t cameTrue = 0;
    for (const auto& count : statistics.cameTrue)
        cameTrue += count.count;
    EXPECT_EQ(cameTrue, static_cast<int64_t>(journal::PackedCards(anna).size() / 2));

    // Every entry got its checksum: none reads as damaged, and an edit keeps it so.
    const journal::CheckReport check = journal::CheckJournal(File());
    EXPECT_EQ(check.problem, "");
    EXPECT_TRUE(check.integrity.empty());
    EXPECT_TRUE(check.damaged.empty());
    EXPECT_EQ(check.entries, 3);
    ASSERT_TRUE(journal.SetNote(2, "новая"));
    // A new entry never takes an id an earlier one had.
    ASSERT_TRUE(journal.Remove({3}));
    EXPECT_EQ(journal.Add(Told(4), 0, 4), 4);
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
}

// A changed byte inside a kept entry is found by its checksum: show, export
// and the window are refused it, and the check lists it.
TEST_F(JournalFiles, AlteredEntriesAreRefusedAndListed) {
    {
        Journal journal;
        ASSERT_TRUE(journal.Open(File()));
        for (unsigned i = 1; i <= 4; ++i)
            ASSERT_TRUE(journal.Add(Told(i), 0, i));
    }
    // Changed beneath the journal, as flipped bits would: a note, a name, a layout.
    RunSql(File(),
           "UPDATE fortunes SET note = 'подменено' WHERE id = 1;"
           "UPDATE fortunes SET name = 'Ахна' WHERE id = 2;"
           "UPDATE layout_files SET deflated = substr(deflated, 1, 20) || x'00' || "
           "substr(deflated, 22) WHERE fortune = 3;");
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    for (int64_t id : {1, 2, 3}) {
        SCOPED_TRACE(id);
        journal::Kept kept;
        EXPECT_EQ(journal.Read(id, kept), journal::Lookup::Damaged);
        EXPECT_NE(journal.Problem().find("Гадание " + std::to_string(id) + " в дневнике"),
                  std::string::npos)
            << journal.Problem();
        EXPECT_FALSE(journal.LayoutBytes(id));
        EXPECT_FALSE(journal.SetNote(id, "x"));
    }
    journal::Kept kept;
    EXPECT_EQ(journal.Read(4, kept), journal::Lookup::Found);
    EXPECT_EQ(journal.Read(9, kept), journal::Lookup::Missing);
    const journal::CheckReport check = journal::CheckJournal(File());
    EXPECT_EQ(check.damaged, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(check.entries, 4);
    // A damaged entry can still be deleted.
    ASSERT_TRUE(journal.Remove({1, 2, 3}));
    EXPECT_TRUE(journal::CheckJournal(File()).damaged.empty());
}

TEST_F(JournalFiles, RestoreReplacesTheJournalWithAWholeBackupOnly) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    for (unsigned i = 1; i <= 5; ++i)
        ASSERT_TRUE(journal.Add(Told(i), 0, i));
    ASSERT_TRUE(journal.SetNote(2, "из копии"));
    ASSERT_TRUE(journal.Backup(dir / "copy.sqlite"));
    ASSERT_TRUE(journal.Remove({2}));
    ASSERT_TRUE(journal.Add(Told(9), 0, 9));

    // A reader with the journal open sees the restored one at once.
    Journal reader;
    ASSERT_TRUE(reader.Open(File()));
    ASSERT_TRUE(journal.Restore(dir / "copy.sqlite")) << journal.Problem();
    EXPECT_EQ(reader.Count({}), 5);
    EXPECT_EQ(reader.Get(2)->note, "из копии");
    EXPECT_FALSE(reader.Get(6));
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
    // The journal as it was is kept beside it.
    int before = 0;
    for (const auto& file : fs::directory_iterator(dir.Path()))
        if (file.path().filename().string().find(".before-restore-") != std::string::npos) {
            ++before;
            Journal old;
            ASSERT_TRUE(old.OpenReadOnly(file.path()));
            EXPECT_EQ(old.Count({}), 5);
            EXPECT_TRUE(old.Get(6));
        }
    EXPECT_EQ(before, 1);

    // A copy of an earlier version's journal is brought up to date as it comes.
    // Copied first: SQLite keeps its shared-memory file beside a WAL database it reads.
    fs::copy_file(fs::path(ZORAVIN_JOURNAL_DATA) / "second-version.sqlite",
                  dir / "second-version.sqlite");
    ASSERT_TRUE(journal.Restore(dir / "second-version.sqlite")) << journal.Problem();
    EXPECT_EQ(journal.Count({}), 3);
    EXPECT_EQ(journal.Get(2)->name, "Алёна");
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
    ASSERT_TRUE(journal.Restore(dir / "copy.sqlite"));

    // Neither a foreign file nor a damaged copy replaces anything.
    RunSql(dir / "foreign.sqlite", "CREATE TABLE bookmarks(url TEXT);");
    std::string damaged = ReadFileBytes(dir / "copy.sqlite");
    for (std::size_t i = 4096 + 200; i < damaged.size(); i += 97)
        damaged[i] = static_cast<char>(0x5A);
    WriteFileBytes(dir / "damaged.sqlite", damaged);
    for (const char* name : {"foreign.sqlite", "damaged.sqlite", "missing.sqlite"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(journal.Restore(dir / name));
        EXPECT_NE(journal.Problem().find(name), std::string::npos) << journal.Problem();
        EXPECT_EQ(journal.Count({}), 5);
    }
}

// A journal made by the second version's own code, brought up to date.
TEST_F(JournalFiles, UpgradesAJournalTheSecondVersionMade) {
    fs::copy_file(fs::path(ZORAVIN_JOURNAL_DATA) / "second-version.sqlite", File());
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    Journal journal;
    ASSERT_TRUE(journal.Open(File())) << journal.Problem();
    EXPECT_EQ(UserVersion(File()), journal::kSchemaVersion);
    EXPECT_EQ(journal.Count({}), 3);
    EXPECT_EQ(journal.Get(1)->note, "Сбылось в марте: дорога и хлопоты об учёбе");
    EXPECT_EQ(journal.Get(1)->mark, Mark::CameTrue);
    EXPECT_EQ(journal.Get(2)->mark, Mark::DidNotComeTrue);
    EXPECT_EQ(journal.Get(2)->name, "Алёна");
    EXPECT_FALSE(journal.Get(4));
    for (int64_t id : {1, 2, 3}) {
        Random random(0);
        Fortune fortune = Fortune::Prepared(random);
        const auto bytes = journal.LayoutBytes(id);
        ASSERT_TRUE(bytes) << journal.Problem();
        EXPECT_EQ(ReadLayoutBytes(*bytes, fortune), OpenResult::Ok) << id;
    }
    EXPECT_EQ(Ids(journal.List(BySearch("учебе"), journal::SortColumn::ToldAt, true, 0, 9)),
              std::vector<int64_t>{1});
    EXPECT_EQ(Ids(journal.List(ByName("алена"), journal::SortColumn::ToldAt, true, 0, 9)),
              std::vector<int64_t>{2});
    const auto statistics = journal.Collect({});
    EXPECT_EQ(statistics.fortunes, 3);
    int64_t cameTrue = 0;
    for (const auto& count : statistics.cameTrue)
        cameTrue += count.count;
    EXPECT_EQ(cameTrue, 3 * 23);
    const journal::CheckReport check = journal::CheckJournal(File());
    EXPECT_TRUE(check.integrity.empty() && check.damaged.empty());
    journal.Close();
    // Vacuumed into the pages new journals have: nothing of the texts the
    // earlier version kept twice is left in free pages.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(
        db, "SELECT page_size, freelist_count FROM pragma_page_size, pragma_freelist_count", -1,
        &row, nullptr);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(row, 0), 16384);
    EXPECT_EQ(sqlite3_column_int(row, 1), 0);
    sqlite3_finalize(row);
    sqlite3_close(db);
}
