// SPDX-License-Identifier: GPL-3.0-or-later
#include "journal/journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <set>

#include "core/cp1251.h"
#include "files/layout_file.h"
#include "fortune.h"
#include "journal_fixture.h"

namespace fs = std::filesystem;
using journal::Journal;
using journal::Mark;
using journal::State;

namespace {

// Runs the journal on real SQLite files: dealt fortunes are stored, read back by id, listed,
// filtered and totalled, and the file is then opened again to see what lasted. The tests built on
// this fixture work in the temporary folder of their own instance, so no entries pass from one to
// another. Some first make the file by other means, limit its size or kill the processes writing
// it. A Journal is opened before use, and it is closed or leaves its scope before the file's bytes
// are compared.
class JournalTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir / "data/zoravin/journal.sqlite"; }
    TempFolder dir;
};

}  // namespace

TEST_F(JournalTest, KeepsFortunesExactlyAndListsTheNewestFirst) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File())) << journal.Problem();
    EXPECT_EQ(journal.GetState(), State::ReadWrite);
    // The mask keeps the set-id and sticky bits as well, so the mode must be exactly 0600: the
    // owner reads and writes, nobody else does either.
    EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(UserVersion(File()), journal::kSchemaVersion);

    const Fortune first = Told(1, "Анна");
    const Fortune second = Told(2, "Иван", 52);
    // The first fingerprint begins with a zero digit on purpose: as text it must still have all 16
    // digits, which an unpadded conversion would cut to 15.
    const auto firstId = journal.Add(first, 0x0123456789abcdefull, 1'700'000'000);
    const auto secondId = journal.Add(second, 0, 1'700'000'100);
    ASSERT_TRUE(firstId && secondId) << journal.Problem();

    EXPECT_EQ(journal.LayoutBytes(*firstId), LayoutFileBytes(first));
    const auto entry = journal.Get(*firstId);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Анна");
    EXPECT_EQ(entry->caption, "Дама червей Анна");
    EXPECT_EQ(entry->querent, 39);
    EXPECT_EQ(entry->number, 1u);
    EXPECT_EQ(entry->fingerprint, "0123456789abcdef");
    EXPECT_EQ(entry->toldAt, 1'700'000'000);
    EXPECT_EQ(entry->mark, Mark::None);

    // The second fortune was told 100 seconds later, so descending time puts it first; by
    // ascending name Анна comes before Иван and the order turns round.
    EXPECT_EQ(Ids(journal.List({}, journal::SortColumn::ToldAt, false, 0, 10)),
              (std::vector<int64_t>{*secondId, *firstId}));
    EXPECT_EQ(Ids(journal.List({}, journal::SortColumn::Name, true, 0, 10)),
              (std::vector<int64_t>{*firstId, *secondId}));
    EXPECT_EQ(Ids(journal.List(ByQuerent(52), journal::SortColumn::ToldAt, false, 0, 10)),
              (std::vector<int64_t>{*secondId}));
    // The last two arguments are how many entries to skip and how many to return: skipping the
    // newest of two leaves the first fortune.
    EXPECT_EQ(Ids(journal.List({}, journal::SortColumn::ToldAt, false, 1, 10)),
              (std::vector<int64_t>{*firstId}));

    // Notes, marks and edits survive closing; an edit replaces the entry's cards.
    Fortune edited = first;
    // Card 1 is put into the heart so that the edited layout surely contains it; the check of
    // cards[1] after the removal relies on that.
    edited.present.heart.Put(0, 0, Card{1, true});
    ASSERT_TRUE(journal.Update(*firstId, edited));
    ASSERT_TRUE(journal.SetNote(*firstId, "Сбылось в марте"));
    ASSERT_TRUE(journal.SetMark(*firstId, Mark::PartlyTrue));
    journal.Close();

    Journal again;
    ASSERT_TRUE(again.Open(File()));
    EXPECT_EQ(again.Count({}), 2);
    EXPECT_EQ(again.LayoutBytes(*firstId), LayoutFileBytes(edited));
    EXPECT_EQ(again.Get(*firstId)->note, "Сбылось в марте");
    EXPECT_EQ(again.Get(*firstId)->mark, Mark::PartlyTrue);
    // An edit replaces the layout but must not move the entry in time.
    EXPECT_EQ(again.Get(*firstId)->toldAt, 1'700'000'000);
    // No entry has the id 999: changing it must report failure, and must not create an entry.
    EXPECT_FALSE(again.Update(999, edited));
    EXPECT_FALSE(again.SetMark(999, Mark::CameTrue));

    ASSERT_TRUE(again.Remove({*firstId, *secondId}));
    EXPECT_EQ(again.Count({}), 0);
    // Removing entries must take their counted cards along, or the statistics would still show
    // cards of fortunes that are gone.
    EXPECT_EQ(again.Collect({}).fortunes, 0);
    EXPECT_EQ(again.Collect({}).cards[1], 0);
    EXPECT_EQ(again.IntegrityCheck(), "ok");
}

TEST_F(JournalTest, SearchFindsNamesNotesAndReadingsAsTyped) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    // 1 << 20 is 1,048,576 bytes, a single word far longer than any ordinary name.
    const std::string megabyte(1 << 20, 'x');
    // Each name or note must be stored byte for byte and found by itself alone.
    const std::vector<std::string> hostile = {
        "О'Брайен \"Ёлка\"",
        "100% _правда_",
        "Robert'); DROP TABLE fortunes;--",
        "NEAR OR AND NOT *",
        "a\"b",
        "%",
        "_",
        ";",
        "Ж" + megabyte + "Ж",
    };
    std::vector<int64_t> nameIds, noteIds;
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        // Each string is stored twice, as the name of one entry and as the note of another, so a
        // search has to look in both places.
        const auto byName =
            journal.Add(Told(static_cast<unsigned>(i), hostile[i]), 0, static_cast<int64_t>(i));
        const auto byNote =
            journal.Add(Told(100 + static_cast<unsigned>(i), "Пётр"), 0, static_cast<int64_t>(i));
        ASSERT_TRUE(byName && byNote) << journal.Problem();
        ASSERT_TRUE(journal.SetNote(*byNote, hostile[i]));
        nameIds.push_back(*byName);
        noteIds.push_back(*byNote);
    }
    // The control entry contains none of the strings above. If "%" or "_" acted as a wildcard, it
    // would turn up in the results.
    const auto plain = journal.Add(Told(999, "Мария"), 0, 1000);
    ASSERT_TRUE(plain);
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        // The trace is cut to 40 bytes, or a failure on the last string would print a megabyte.
        SCOPED_TRACE(hostile[i].substr(0, 40));
        EXPECT_EQ(journal.Get(nameIds[i])->name, hostile[i]);
        EXPECT_EQ(journal.Get(noteIds[i])->note, hostile[i]);
        const auto found =
            Ids(journal.List(BySearch(hostile[i]), journal::SortColumn::ToldAt, true, 0, 100));
        // Other hits are allowed, since "%" also occurs in "100% _правда_"; only the entry's own
        // presence and the control's absence are checked.
        EXPECT_NE(std::find(found.begin(), found.end(), nameIds[i]), found.end());
        EXPECT_NE(std::find(found.begin(), found.end(), noteIds[i]), found.end());
        EXPECT_EQ(std::find(found.begin(), found.end(), *plain), found.end());
        const auto byName =
            Ids(journal.List(ByName(hostile[i]), journal::SortColumn::ToldAt, true, 0, 100));
        EXPECT_NE(std::find(byName.begin(), byName.end(), nameIds[i]), byName.end());
    }
    // Words: a prefix of a name in any case, and words of a reading text.
    EXPECT_EQ(Ids(journal.List(BySearch("мари"), journal::SortColumn::ToldAt, true, 0, 100)),
              std::vector<int64_t>{*plain});
    // Told puts the same reading into every entry, so both words match all 19 of them (9 names, 9
    // notes and the control), although the text has the words in the other order.
    EXPECT_EQ(journal.Count(BySearch("казённый дорога")), journal.Count({}));
    EXPECT_EQ(journal.Count(BySearch("самолёт")), 0);
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
}

TEST(SearchExpression, QuotesEveryWordAndDropsPunctuation) {
    // Words are put in lower case and ё becomes е, so either spelling gives the same expression.
    // The star stands outside the quotes, where it asks for a prefix match.
    EXPECT_EQ(journal::SearchExpression("Анна Учёбу"), "\"анна\"* \"учебу\"*");
    // A quote inside a word is doubled to stay part of it, and the quoted NEAR( is a plain word,
    // not an operator.
    EXPECT_EQ(journal::SearchExpression(" a\"b  NEAR( "), "\"a\"\"b\"* \"near(\"*");
    // Words with no letter or digit vanish, so the expression can be empty even when the typed
    // text is not.
    EXPECT_EQ(journal::SearchExpression("% ; _ *"), "");
}

TEST_F(JournalTest, UpgradesAFileOfTheFirstVersion) {
    fs::create_directories(File().parent_path());
    const Fortune old = Told(7, "Ольга");
    const std::string bytes = LayoutFileBytes(old);
    std::string hex;
    // The layout goes into the SQL text as a blob literal, two digits a byte: 0xC4 becomes "c4".
    // The byte has to be unsigned, since a negative one would index outside kHex.
    for (unsigned char byte : bytes) {
        constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    // The first version's schema, as its program made it.
    RunSql(File(),
           "CREATE TABLE fortunes(id INTEGER PRIMARY KEY, told_at INTEGER NOT NULL,"
           " querent INTEGER NOT NULL, name TEXT NOT NULL, caption TEXT NOT NULL, number INTEGER,"
           " fingerprint TEXT NOT NULL, layout BLOB NOT NULL, note TEXT NOT NULL DEFAULT '');"
           "CREATE INDEX fortunes_by_time ON fortunes(told_at);"
           "INSERT INTO fortunes VALUES(5, 1600000000, 39, 'Ольга', 'Дама червей Ольга', 7,"
           " '00000000000000aa', x'" +
               hex +
               "', 'старая заметка');"
               "PRAGMA user_version=1;");

    Journal journal;
    // Opening is what upgrades the file; nothing else is called before the version is read again.
    ASSERT_TRUE(journal.Open(File())) << journal.Problem();
    EXPECT_EQ(UserVersion(File()), journal::kSchemaVersion);
    const auto entry = journal.Get(5);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->note, "старая заметка");
    // The old table has no column for a mark, so the upgraded entry must start without one.
    EXPECT_EQ(entry->mark, Mark::None);
    EXPECT_EQ(journal.LayoutBytes(5), bytes);
    // The old fortune is searchable and counted like a new one.
    EXPECT_EQ(journal.Count(BySearch("казённый")), 1);
    EXPECT_EQ(journal.Count(BySearch("заметка")), 1);
    // The old file holds its cards only inside the layout blob. The totals are right only if the
    // upgrade unpacks that blob.
    const auto statistics = journal.Collect({});
    int64_t cards = 0;
    for (int64_t count : statistics.cards)
        cards += count;
    // A fortune has three layouts of 23 cards, 69 in all.
    EXPECT_EQ(cards, 3 * 23);
    ASSERT_TRUE(journal.SetMark(5, Mark::CameTrue));
    // The only fortune is now marked, so cameTrue must have one item for each different card that
    // was counted, however often that card occurs.
    EXPECT_EQ(
        journal.Collect({}).cameTrue.size(),
        static_cast<std::size_t>(std::count_if(statistics.cards.begin(), statistics.cards.end(),
                                               [](int64_t n) { return n > 0; })));
}

TEST_F(JournalTest, StatisticsCountCardsByTimePositionSuitAndMark) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    const Fortune a = Told(1, "Анна"), b = Told(2, "Иван");
    const auto idA = journal.Add(a, 0, 1), idB = journal.Add(b, 0, 2);
    ASSERT_TRUE(idA && idB);
    ASSERT_TRUE(journal.SetMark(*idA, Mark::CameTrue));

    const auto all = journal.Collect({});
    EXPECT_EQ(all.fortunes, 2);
    int64_t suits = 0;
    for (int64_t count : all.suits)
        suits += count;
    // Two fortunes of 69 cards make 138, and a card left out of its suit or counted twice would
    // change the sum.
    EXPECT_EQ(suits, 2 * 3 * 23);
    const Card heartCard = *a.future.heart.At(0, 0);
    // Time 2 is the future, counting from the past as 0. The count may be 2, because the other
    // fortune can have the same card in that place.
    EXPECT_GE(all.At(2, kHeart, heartCard.number), 1);

    const auto anna = journal.Collect(ByName("Анна"));
    EXPECT_EQ(anna.fortunes, 1);
    int64_t cameTrue = 0;
    for (const auto& [card, count] : all.cameTrue)
        cameTrue += count;
    // The filter is by the name of the marked fortune, so the sum is its 69 cards.
    EXPECT_EQ(cameTrue, 3 * 23);  // only the marked fortune's cards
}

TEST_F(JournalTest, BackupIsAWholeJournal) {
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    for (unsigned i = 0; i < 20; ++i)
        ASSERT_TRUE(journal.Add(Told(i), 0, i));
    // The copy is made while the journal is still open, so it must include entries that were only
    // just added.
    ASSERT_TRUE(journal.Backup(dir / "copy.sqlite")) << journal.Problem();
    // A backup does not create missing folders: it fails, and the message names the path.
    EXPECT_FALSE(journal.Backup(dir / "missing/copy.sqlite"));
    EXPECT_NE(journal.Problem().find("missing"), std::string::npos);

    Journal copy;
    ASSERT_TRUE(copy.Open(dir / "copy.sqlite"));
    EXPECT_EQ(copy.Count({}), 20);
    EXPECT_EQ(copy.IntegrityCheck(), "ok");
    // Ids carry over to the copy, so the same id must lead to the same layout.
    EXPECT_EQ(copy.LayoutBytes(3), journal.LayoutBytes(3));
}

// A file that is not ours, is damaged or is newer stays byte for byte as it was.
TEST_F(JournalTest, LeavesForeignDamagedAndNewerFilesAlone) {
    fs::create_directories(File().parent_path());
    struct Case {
        // Serves as the trace label and as the file's name, which keeps the cases apart in one
        // folder.
        const char* what;
        std::function<void(const fs::path&)> make;
        State state;
    };
    const std::vector<Case> cases = {
        {"text", [](const fs::path& p) { WriteFileBytes(p, "Мои расклады\n"); },
         State::NotDatabase},
        {"short", [](const fs::path& p) { WriteFileBytes(p, "SQLite"); }, State::NotDatabase},
        {"damaged",
         [](const fs::path& p) {
             {
                 // The inner block closes this journal before the file is read and overwritten as
                 // plain bytes.
                 Journal made;
                 ASSERT_TRUE(made.Open(p));
                 for (unsigned i = 0; i < 30; ++i)
                     ASSERT_TRUE(made.Add(Told(i), 0, i));
             }
             std::string bytes = ReadFileBytes(p);
             // The damage starts at byte 100, just after SQLite's file header. The header still
             // marks the file as a database, so the state is Damaged and not NotDatabase.
             ASSERT_GT(bytes.size(), 8192u);
             // The schema page and the pages after it overwritten.
             for (std::size_t i = 100; i < bytes.size(); i += 7)
                 bytes[i] = static_cast<char>(0xA5);
             WriteFileBytes(p, bytes);
         },
         State::Damaged},
        {"newer",
         [](const fs::path& p) {
             {
                 Journal made;
                 ASSERT_TRUE(made.Open(p));
                 ASSERT_TRUE(made.Add(Told(1), 0, 1));
             }
             // Version 9 stands for a later program, and the extra table for something this one
             // does not know.
             RunSql(p, "PRAGMA user_version=9; CREATE TABLE later(x);");
             // In DELETE mode SQLite keeps no write-ahead log beside the file, so the bytes
             // compared later are the whole database.
             RunSql(p, "PRAGMA journal_mode=DELETE");
         },
         State::ReadOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = File().parent_path() / (std::string(c.what) + ".sqlite");
        c.make(path);
        const std::string before = ReadFileBytes(path);
        {
            Journal journal;
            // The result is not checked here, because the cases end in different states; the state
            // and the message are compared instead.
            journal.Open(path);
            EXPECT_EQ(journal.GetState(), c.state) << journal.Problem();
            EXPECT_NE(journal.Problem().find(path.string()), std::string::npos)
                << journal.Problem();
            // Writing must be refused in every one of these states, while the List call below only
            // has to leave the file alone.
            EXPECT_FALSE(journal.Add(Told(50), 0, 50));
            EXPECT_FALSE(journal.Clear());
            journal.List({}, journal::SortColumn::ToldAt, false, 0, 10);
            if (c.state == State::ReadOnly) {
                // A newer file can still be read: the one entry made before the version was raised
                // is counted.
                EXPECT_EQ(journal.Count({}), 1);
            }
        }
        // Compared after the journal is destroyed, so that a write made on closing would show too.
        EXPECT_EQ(ReadFileBytes(path), before);
    }
}

TEST_F(JournalTest, AReadOnlyFolderOrAFullDiskRecordsNothingHalfway) {
    // Root writes into read-only folders; the full disk is tested all the same.
    if (geteuid() != 0) {
        const fs::path folder = dir / "locked";
        fs::create_directories(folder);
        // Reading and entering are allowed but creating files is not, so the journal cannot be
        // made here.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
        Journal locked;
        EXPECT_FALSE(locked.Open(folder / "journal.sqlite"));
        EXPECT_EQ(locked.GetState(), State::CannotOpen);
        EXPECT_FALSE(locked.Add(Told(1), 0, 1));
        EXPECT_NE(locked.Problem().find("journal.sqlite"), std::string::npos);
        fs::permissions(folder, fs::perms::owner_all);
    }

    {
        Journal journal;
        ASSERT_TRUE(journal.Open(File()));
        ASSERT_TRUE(journal.Add(Told(1), 0, 1));
    }
    // Past the file-size limit every write fails as on a full disk: one cut
    // short by it (a 512 kB name), and one that starts at it, where SQLite
    // loses the errno (fortunes recorded until the limit is met).
    const auto fileSize = static_cast<rlim_t>(fs::file_size(File()));
    // The first limit is 65,536 bytes against a name of 524,288, so the first Add fails. The
    // second leaves 1,024 bytes above the present size, and small fortunes are added until one
    // does not fit.
    const struct {
        rlim_t limit;
        std::size_t nameSize;
    } limits[] = {{64 * 1024, 512 * 1024}, {fileSize + 1024, 0}};
    for (const auto& [bytes, nameSize] : limits) {
        SCOPED_TRACE(bytes);
        // The limit is set in a child process because a lowered hard limit cannot be raised again
        // without privileges; the later parts of the test must write freely.
        const int status = InChild([&] {
            // By default this signal ends the process when the limit is passed. Ignored, it lets
            // the write fail with an error that the journal can report.
            std::signal(SIGXFSZ, SIG_IGN);
            Journal journal;
            // Opened before the limit is set, so that only the recording meets it. The exit codes
            // tell the failures apart: 10 for opening, 11 for a limit never met, 12 for the wrong
            // message, 13 for a wrong count.
            if (!journal.Open(File()))
                return 10;
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_FSIZE, &limit);
            const Fortune fortune = nameSize == 0 ? Told(2) : Told(2, std::string(nameSize, 'z'));
            // Starts at 1 for the fortune already in the file; the bound of 200 stops the loop if
            // the limit has no effect.
            int64_t recorded = 1;
            while (journal.Add(fortune, 0, 2))
                if (++recorded > 200)
                    return 11;
            if (journal.Problem().find("диск заполнен") == std::string::npos) {
                fprintf(stderr, "%s\n", journal.Problem().c_str());
                return 12;
            }
            // The count has to equal the successful calls: the fortune that failed must leave no
            // entry behind.
            return journal.Count({}) == recorded ? 0 : 13;
        });
        EXPECT_EQ(status, 0);
    }
    {
        // What was recorded below the limit stays; the rest of the test counts from one.
        Journal journal;
        ASSERT_TRUE(journal.Open(File()));
        ASSERT_TRUE(journal.Clear());
        ASSERT_TRUE(journal.Add(Told(1), 0, 1));
    }
    Journal after;
    ASSERT_TRUE(after.Open(File()));
    EXPECT_EQ(after.Count({}), 1);
    EXPECT_EQ(after.IntegrityCheck(), "ok");
}

// Writers in other processes, at once, killed in the middle of their work:
// every fortune a writer saw committed is there, and the file is sound.
TEST_F(JournalTest, WritersKilledMidBurstLoseNothingCommitted) {
    {
        // The file and its tables are made before any writer starts, so the writers compete only
        // over adding fortunes.
        Journal journal;
        ASSERT_TRUE(journal.Open(File()));
    }
    constexpr int kWriters = 3;
    int pipes[kWriters][2];
    pid_t pids[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        ASSERT_EQ(pipe(pipes[w]), 0);
        pids[w] = fork();
        ASSERT_GE(pids[w], 0);
        if (pids[w] == 0) {
            close(pipes[w][0]);
            // Opened after the fork, because an SQLite connection must not be carried over into a
            // child process.
            Journal journal;
            if (!journal.Open(File()))
                _exit(3);
            for (unsigned i = 0;; ++i) {
                const auto id =
                    journal.Add(Told(i + 1000u * static_cast<unsigned>(w), "Писатель"), 0, i);
                // An id is sent only after Add has returned it, so whatever the parent reads was
                // reported as committed; -1 stands for a failed Add. Eight bytes go through a pipe
                // whole, so a kill cannot leave half an id.
                const int64_t reported = id ? *id : -1;
                if (write(pipes[w][1], &reported, sizeof reported) != sizeof reported)
                    _exit(4);
            }
        }
        // The parent gives up its writing end before the next fork. If it or a later writer held a
        // copy, the draining loop below would wait forever for the end of the pipe.
        close(pipes[w][1]);
    }
    std::set<int64_t> committed;
    int failures = 0;
    for (int w = 0; w < kWriters; ++w) {
        // Reading 25 answers from each writer, 75 in all, makes sure that every one of them has
        // been at work before the first is killed.
        for (int n = 0; n < 25; ++n) {
            int64_t id = 0;
            ASSERT_EQ(read(pipes[w][0], &id, sizeof id), static_cast<ssize_t>(sizeof id));
            if (id < 0)
                ++failures;
            else
                committed.insert(id);
        }
    }
    for (int w = 0; w < kWriters; ++w) {
        // SIGKILL cannot be caught, so the writer has no chance to finish or close its journal.
        kill(pids[w], SIGKILL);
        waitpid(pids[w], nullptr, 0);
        int64_t id = 0;
        // Ids still waiting in the pipe were committed too. With the writer gone, read returns 0
        // once they are used up.
        while (read(pipes[w][0], &id, sizeof id) == static_cast<ssize_t>(sizeof id))
            if (id >= 0)
                committed.insert(id);
        close(pipes[w][0]);
    }
    EXPECT_EQ(failures, 0) << "a writer waiting for another must not fail";
    Journal journal;
    ASSERT_TRUE(journal.Open(File()));
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
    for (int64_t id : committed)
        EXPECT_TRUE(journal.Get(id)) << id;
    // There may be more entries than ids: a writer can be killed after its commit but before it
    // has sent the id.
    EXPECT_GE(journal.Count({}), static_cast<int64_t>(committed.size()));
}

TEST(JournalPath, ComesFromTheEnvironment) {
    const char* saved = std::getenv("ZORAVIN_JOURNAL");
    // Copied at once, because the changes to the environment below may invalidate the pointer from
    // getenv.
    const std::string keep = saved != nullptr ? saved : "";
    setenv("ZORAVIN_JOURNAL", "/tmp/other.sqlite", 1);
    EXPECT_EQ(journal::DefaultPath(), fs::path("/tmp/other.sqlite"));
    // The journal's own variable wins over the data folder, so it has to be gone before
    // XDG_DATA_HOME can decide the path.
    unsetenv("ZORAVIN_JOURNAL");
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(journal::DefaultPath(), fs::path("/data/home/zoravin/journal.sqlite"));
    if (saved != nullptr)
        setenv("ZORAVIN_JOURNAL", keep.c_str(), 1);
}
