// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "../journal/run_sql.h"
#include "core/cp1251.h"
#include "files/layout_file.h"
#include "fortune.h"
#include "journal/journal.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Drives the command-line program as a child process and checks what a user would meet: exit
// status, standard output, standard error and the files left behind. The fixture gives a test its
// own folder with dictionaries, and the environment variable ZORAVIN_JOURNAL points the program at
// a journal inside it. States the commands can't produce are built in the test process, through
// journal::Journal, plain SQL or raw bytes, and the program is then run on the result. Commands
// share nothing but that folder, so the order of runs inside a test matters: entries are numbered
// as they are told, and later steps name them by number.
const std::string kNames = std::string(
    "t=треф\nb=бубен\nc=червей\np=пик\n:0\n1=туз\n6=шестёрка\n7=семёрка\n8=восьмёрка\n"
    "9=девятка\n10=десятка\nj=валет\nq=дама\nk=король\n"_cp);

// The newline ends a line and is dropped, so "a\nb\n" gives two lines and empty text gives none. A
// blank line in the middle still counts, which makes size() strict enough for the "exactly one
// message" checks.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A working folder with dictionaries and a journal of its own.
class JournalCli : public ::testing::Test {
  public:
    // The dictionaries are written in CP1251, hence the _cp literals. The order of Persons.dat
    // matters: --querent counts from 0, so 0 is "Дама червей" and 1 is "Король пик", and 9 is
    // nobody.
    void SetUp() override {
        WriteFileBytes(dir / "Persons.dat", std::string("Дама червей=qc\nКороль пик=kp\n"_cp));
        WriteFileBytes(dir / "Names.dat", kNames);
        WriteFileBytes(dir / "Values.dat", std::string("?=Карта $L0. \n"_cp));
        WriteFileBytes(dir / "Summary.dat", "");
    }
    // The journal has a folder of its own, so a test can delete it whole or take away its write
    // permission while exports still go to the working folder. SetUp does not create it: tests
    // that write raw bytes here must make the folder first, while those that open a Journal rely
    // on Open to do so.
    fs::path JournalFile() const { return dir / "kept/journal.sqlite"; }

    // Arguments come without the program's name, which is put in front here. The folder is the
    // working directory, so relative names such as "anna.crd" land beside the dictionaries, where
    // dir / "anna.crd" finds them. Limits or variables already in options are kept.
    CliRun Run(std::vector<std::string> args, RunOptions options = {}) {
        args.insert(args.begin(), ZORAVIN_CLI);
        options.workdir = dir.Path();
        options.env.push_back("ZORAVIN_JOURNAL=" + JournalFile().string());
        return RunProgram(args, options);
    }
    // Tells one fortune and records it. The journal entry and the output file are separate
    // results: a run may fail to record and still leave the file. --journal takes no value here;
    // the output name after it is the positional argument.
    CliRun Tell(const std::string& querent, const std::string& name, const std::string& output,
                RunOptions options = {}) {
        return Run(
            {"new", "--querent", querent, "--name", name, "--seed", "5", "--journal", output},
            options);
    }

    // Public, like the rest of the fixture, because the case table further down reaches it through
    // a JournalCli reference, which protected access would not allow from a derived test class.
    TempFolder dir;
};

}  // namespace

// Entry 1 is Анна's and entry 2 is Иван's for the whole test; the exports, the mark and the backup
// below depend on that numbering.
TEST_F(JournalCli, RecordsListsShowsAndExportsWhatWasTold) {
    ASSERT_EQ(Tell("0", "Анна", "anna.crd").status, 0);
    // The name holds SQL on purpose. It must come back as plain text in the list, with both
    // entries still there.
    const CliRun second = Tell("1", "Иван; DROP TABLE fortunes", "ivan.crd");
    ASSERT_EQ(second.status, 0) << second.err;

    const CliRun list = Run({"journal", "list"});
    ASSERT_EQ(list.status, 0) << list.err;
    const auto lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 2u);
    // Seven columns parted by tabs: the number, a time with its offset from UTC such as
    // 2024-03-01T12:00:00+03:00, then five text columns that may not be empty. A missing mark is
    // therefore printed as "-", not left blank. The match points into the strings of lines, which
    // must outlive it.
    const std::regex row(
        R"((\d+)\t(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t(.+))");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, row)) << lines[0];
    EXPECT_EQ(match[1], "2");  // the newest first
    EXPECT_EQ(match[4], "Король пик");
    EXPECT_EQ(match[5], "Иван; DROP TABLE fortunes");
    EXPECT_EQ(match[6], "-");
    EXPECT_EQ(match[7], "-");  // dealt, not laid from one's own cards
    ASSERT_TRUE(std::regex_match(lines[1], match, row)) << lines[1];
    EXPECT_EQ(match[5], "Анна");

    // The name filter looks for a part of the name and takes it literally: "%" finds nothing,
    // where an unescaped LIKE pattern would have matched both entries. An unknown querent is a
    // usage error, status 2, not an empty list.
    EXPECT_EQ(Lines(Run({"journal", "list", "--querent", "0"}).out).size(), 1u);
    EXPECT_EQ(Lines(Run({"journal", "list", "--name", "; DROP"}).out).size(), 1u);
    EXPECT_EQ(Lines(Run({"journal", "list", "--name", "%"}).out).size(), 0u);
    EXPECT_EQ(Run({"journal", "list", "--querent", "9"}).status, 2);

    // show prints what show prints for the file, then the mark and the note.
    {
        // The mark and the note are set through the library. The block ends this connection before
        // the program opens the same journal.
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
        ASSERT_TRUE(journal.SetMark(1, journal::Mark::CameTrue));
        ASSERT_TRUE(journal.SetNote(1, "Сбылось в марте.\nВторая строка"));
    }
    const CliRun shown = Run({"journal", "show", "1"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const CliRun file = Run({"show", "anna.crd"});
    // The note's line break is printed as the four characters \x0A, so a note of several lines
    // stays on one output line. The doubled backslash in the literal stands for that single
    // printed one.
    EXPECT_EQ(shown.out,
              file.out + "\nОтметка: сбылось\nЗаметка:\nСбылось в марте.\\x0AВторая строка\n");
    EXPECT_NE(Run({"journal", "list"}).out.find("\tсбылось\t-\n"), std::string::npos);

    // A .crd export is the very file written when the fortune was told.
    ASSERT_EQ(Run({"journal", "export", "1", "again.crd"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "again.crd"), ReadFileBytes(dir / "anna.crd"));
    // An HTML export from the journal must match, byte for byte, what convert makes from the file
    // of the same fortune.
    ASSERT_EQ(Run({"journal", "export", "2", "ivan.html"}).status, 0);
    ASSERT_EQ(Run({"convert", "ivan.crd", "file.html"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "ivan.html"), ReadFileBytes(dir / "file.html"));
    // An extension that export does not take is a usage error, status 2; an entry that does not
    // exist is a failure of the work itself, status 1, and must not leave an output file behind.
    EXPECT_EQ(Run({"journal", "export", "2", "ivan.txt"}).status, 2);
    EXPECT_EQ(Run({"journal", "export", "9", "none.crd"}).status, 1);
    EXPECT_FALSE(fs::exists(dir / "none.crd"));

    // The backup is taken after the mark was set, so finding CameTrue in the copy shows that later
    // edits are carried over along with the fortunes.
    ASSERT_EQ(Run({"journal", "backup", "copy.sqlite"}).status, 0);
    journal::Journal copy;
    ASSERT_TRUE(copy.Open(dir / "copy.sqlite"));
    EXPECT_EQ(copy.Count({}), 2);
    EXPECT_EQ(copy.IntegrityCheck(), "ok");
    EXPECT_EQ(copy.Get(1)->mark, journal::Mark::CameTrue);

    EXPECT_EQ(Run({"show", "--journal", "anna.crd"}).status, 2);
}

// Three obstacles in turn: a file that is no database, a full disk with a journal present, and a
// full disk with none. Each time the status is 1, yet the layout file the user asked for exists.
TEST_F(JournalCli, AJournalThatCannotBeWrittenStillTellsTheFortune) {
    fs::create_directories(JournalFile().parent_path());
    WriteFileBytes(JournalFile(), "не база данных");
    CliRun run = Tell("0", "Анна", "anna.crd");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(dir / "anna.crd"));
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(JournalFile().string()), std::string::npos);
    EXPECT_EQ(ReadFileBytes(JournalFile()), "не база данных");
    EXPECT_EQ(Run({"journal", "list"}).status, 1);

    // A full disk, through a file-size limit: the output fits, the record does not.
    fs::remove(JournalFile());
    {
        journal::Journal journal;
        // An empty journal is made beforehand without the limit, so the run below fails while
        // adding the record and not while creating the database. The last part of the test covers
        // creation.
        ASSERT_TRUE(journal.Open(JournalFile()));
    }
    RunOptions limited;
    // The limit holds for each file the child writes. With pages of 4096 bytes, a write-ahead log
    // takes 32 + 24 + 4096 = 4152 bytes for one page and 8272 for two, which is past 8192.
    limited.fileSizeLimit = 8 * 1024;
    run = Tell("0", "Анна", "full.crd", limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(dir / "full.crd"));
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find("диск заполнен или превышен допустимый размер файла"), std::string::npos)
        << run.err;
    {
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
        // The failed record must leave no trace: no half-written entry, and a database that passes
        // its own check.
        EXPECT_EQ(journal.Count({}), 0);
        EXPECT_EQ(journal.IntegrityCheck(), "ok");
    }

    // A journal that could not be made is not left behind, not even empty.
    fs::remove(JournalFile());
    run = Tell("0", "Анна", "first.crd", limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(dir / "first.crd"));
    EXPECT_NE(run.err.find("Не удалось создать дневник"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(JournalFile()));
    // SQLite keeps a rollback file under this name while it changes a database that is not yet in
    // WAL mode, so a failed creation could leave one.
    EXPECT_FALSE(fs::exists(JournalFile().string() + "-journal"));
}

// Another program in the middle of a change is waited for, not failed on.
TEST_F(JournalCli, WaitsForAnotherProgramWriting) {
    {
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(JournalFile().c_str(), &db), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, although nothing is written. A plain BEGIN would
    // take no lock and the program would have nothing to wait for.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The thread alone uses db until the join. No ASSERT may stand between here and the join: it
    // would return from the test with the thread still joinable, which ends the whole process.
    std::thread release([db] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Tell("0", "Анна", "anna.crd");
    const auto waited = std::chrono::steady_clock::now() - start;
    release.join();
    sqlite3_close(db);
    EXPECT_EQ(run.status, 0) << run.err;
    // The lock is held for about 1500 ms, but the clock starts a little after the thread does. The
    // lower bound of 1000 ms leaves room for that and still can't be met by a run that did not
    // wait.
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(Lines(Run({"journal", "list"}).out).size(), 1u);
}

namespace {

// A journal of `count` fortunes, in WAL mode as the program keeps it.
void MakeJournal(const fs::path& path, unsigned count) {
    journal::Journal journal;
    ASSERT_TRUE(journal.Open(path)) << journal.Problem();
    for (unsigned i = 1; i <= count; ++i) {
        Fortune fortune = Named(DealtFortune(i), "Дама червей Анна"_cp, "Анна"_cp);
        fortune.number = i;
        ASSERT_TRUE(journal.Add(fortune, 0, 1'700'000'000 + i));
    }
}

// Every seventh byte after the first page overwritten: the schema reads, the rest does not.
void Damage(const fs::path& path) {
    std::string bytes = ReadFileBytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    for (std::size_t i = 4096 + 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    WriteFileBytes(path, bytes);
}

// The write-ahead log of another database, with a commit not yet checkpointed.
std::string ForeignWal(const fs::path& folder) {
    const fs::path other = folder / "other.sqlite";
    fs::remove(other);
    sqlite3* db = nullptr;
    sqlite3_open(other.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE bookmarks(url TEXT);"
                 "INSERT INTO bookmarks VALUES('https://example.org');",
                 nullptr, nullptr, nullptr);
    // The log has to be read while the connection is open: closing the last connection checkpoints
    // it into the database and deletes it.
    std::string wal = ReadFileBytes(other.string() + "-wal");
    sqlite3_close(db);
    return wal;
}

// An absent file gets a text of its own, so a journal that appears or vanishes during a run counts
// as a change, and absence is not mistaken for an empty file.
std::string Bytes(const fs::path& path) {
    return fs::exists(path) ? ReadFileBytes(path) : std::string("(none)");
}

}  // namespace

// Each file the journal must not take, lose or hand on: the exit status, the
// one message, and the file exactly as it was.
TEST_F(JournalCli, HostileFilesAreToldAboutAndLeftAsTheyAre) {
    // One row of the table. make builds the journal's state, command is then run without the
    // program's name in it, and also, where given, checks what the common checks can't. The
    // defaults let most rows stop after the messages.
    struct Case {
        const char* what;
        std::function<void(JournalCli&)> make;
        std::vector<std::string> command;
        int status;
        std::vector<std::string> said;  // parts of standard error, in Russian words
        bool unchanged = true;          // the journal file byte for byte
        std::function<void(JournalCli&, const CliRun&)> also = nullptr;
    };
    const auto file = [](JournalCli& t) { return t.JournalFile(); };
    // Filled by a row's make and compared in the same row's also. It is declared before the table
    // because the lambdas hold it by reference.
    std::string foreignWal;
    const std::vector<Case> cases = {
        {"not a database",
         [&](JournalCli& t) { WriteFileBytes(file(t), "Мои расклады\n"); },
         {"journal", "list"},
         1,
         {"не база данных SQLite", "ничего не изменено"}},
        {"another program's database",
         [&](JournalCli& t) {
             RunSql(file(t),
                    "CREATE TABLE bookmarks(url TEXT); INSERT INTO bookmarks VALUES('x');");
         },
         {"journal", "list"},
         1,
         {"база данных другой программы", "bookmarks", "ничего не изменено"}},
        {"damaged, as a backup writes it",
         [&](JournalCli& t) {
             MakeJournal(file(t), 30);
             // Leaving WAL mode puts everything in the one file, the state the row's name speaks
             // of. The next case does the same damage without this step.
             RunSql(file(t), "PRAGMA journal_mode=DELETE");
             Damage(file(t));
         },
         {"journal", "list"},
         1,
         {"повреждён", "ничего не изменено"}},
        {"damaged, in WAL mode",
         [&](JournalCli& t) {
             MakeJournal(file(t), 30);
             Damage(file(t));
         },
         {"journal", "list"},
         1,
         {"повреждён", "ничего не изменено"}},
        {"an earlier version's, damaged",
         [&](JournalCli& t) {
             // Six layouts of 3000 random bytes come to 18000, enough for Damage, which refuses a
             // file of 8192 bytes or less.
             std::string rows;
             for (int i = 1; i <= 6; ++i)
                 rows += "INSERT INTO fortunes VALUES(" + std::to_string(i) +
                         ", 1, 39, 'Анна', 'Анна', 1, '', randomblob(3000), '');";
             RunSql(file(t),
                    "CREATE TABLE fortunes(id INTEGER PRIMARY KEY, told_at INTEGER NOT NULL,"
                    " querent INTEGER NOT NULL, name TEXT NOT NULL, caption TEXT NOT NULL,"
                    " number INTEGER, fingerprint TEXT NOT NULL, layout BLOB NOT NULL,"
                    " note TEXT NOT NULL DEFAULT '');"
                    "CREATE INDEX fortunes_by_time ON fortunes(told_at);" +
                        rows + "PRAGMA user_version=1;");
             Damage(file(t));
         },
         {"journal", "list"},
         1,
         {"повреждён", "ничего не изменено"}},
        {"a table dropped",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             RunSql(file(t), "DROP TABLE layout_files; PRAGMA journal_mode=DELETE;");
         },
         {"journal", "list"},
         1,
         {"повреждён", "схема дневника неполна"}},
        {"a view in place of a table",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             // A SELECT from fortunes would still work here but show only one entry of the two.
             // The name alone is not enough: the schema has to hold a real table.
             RunSql(file(t),
                    "ALTER TABLE fortunes RENAME TO kept;"
                    "CREATE VIEW fortunes AS SELECT * FROM kept WHERE id = 1;");
         },
         {"journal", "list"},
         1,
         {"повреждён", "схема дневника неполна"}},
        {"a version below any there was",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             RunSql(file(t), "PRAGMA user_version=-1; PRAGMA journal_mode=DELETE;");
         },
         {"journal", "list"},
         1,
         {"повреждён", "ничего не изменено"}},
        {"another database's log beside a backup",
         [&](JournalCli& t) {
             // The real journal is a backup with three entries, and the log beside it comes from
             // an unrelated database. Listing must show the three entries and move the log away
             // under a new name with its bytes intact.
             MakeJournal(t.dir / "live.sqlite", 3);
             journal::Journal live;
             ASSERT_TRUE(live.Open(t.dir / "live.sqlite"));
             ASSERT_TRUE(live.Backup(file(t)));
             foreignWal = ForeignWal(t.dir.Path());
             ASSERT_FALSE(foreignWal.empty());
             WriteFileBytes(file(t).string() + "-wal", foreignWal);
         },
         {"journal", "list"},
         0,
         {"журнал записи SQLite (-wal) не от него", "отложен"},
         false,
         [&](JournalCli& t, const CliRun& run) {
             EXPECT_EQ(Lines(run.out).size(), 3u);
             int aside = 0;
             for (const auto& entry : fs::directory_iterator(file(t).parent_path()))
                 if (entry.path().filename().string().find("-wal.set-aside-") !=
                     std::string::npos) {
                     ++aside;
                     // Compared inside EXPECT_TRUE so that a mismatch does not print the binary
                     // contents.
                     EXPECT_TRUE(ReadFileBytes(entry.path()) == foreignWal);
                 }
             EXPECT_EQ(aside, 1);
         }},
        {"an altered entry",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             // The file remains a sound SQLite database; only the entry differs from what Journal
             // recorded. The message has to name the entry and point to the check command.
             RunSql(file(t), "UPDATE fortunes SET note = 'подменено' WHERE id = 1");
         },
         {"journal", "show", "1"},
         1,
         {"Гадание 1 в дневнике", "повреждено", "journal check"}},
        {"a corrupted layout",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             // One extra byte in front of the stored layout spoils it. Besides the message, no
             // output file may appear.
             RunSql(file(t),
                    "UPDATE layout_files SET deflated = x'00' || deflated WHERE fortune = 2");
         },
         {"journal", "export", "2", "out.crd"},
         1,
         {"Гадание 2 в дневнике", "повреждено"},
         true,
         [&](JournalCli& t, const CliRun&) { EXPECT_FALSE(fs::exists(t.dir / "out.crd")); }},
        {"the check lists the altered entry",
         [&](JournalCli& t) {
             MakeJournal(file(t), 3);
             // The altered name differs by a single letter. check lists the bad entry on standard
             // output, while the advice to restore goes to standard error.
             RunSql(file(t), "UPDATE fortunes SET name = 'Ахна' WHERE id = 3");
         },
         {"journal", "check"},
         1,
         {"повреждён", "journal restore"},
         true,
         [&](JournalCli&, const CliRun& run) { EXPECT_EQ(run.out, "гадание 3: повреждено\n"); }},
        {"the journal's own later log, beside an earlier copy put back with cp",
         [&](JournalCli& t) {
             const fs::path live = t.dir / "live.sqlite";
             MakeJournal(live, 3);
             // The copy is read after MakeJournal has closed its connection, so its three entries
             // are in the main file and it needs no log.
             const std::string early = ReadFileBytes(live);
             MakeJournal(live, 60);
             // A second connection keeps the log when the writer closes, as a crash would.
             sqlite3* holder = nullptr;
             ASSERT_EQ(sqlite3_open(live.c_str(), &holder), SQLITE_OK);
             // sqlite3_open alone does not touch the file. This first read makes the holder a real
             // user of the database, so the writer below is not the last to close and its log
             // stays on disk.
             sqlite3_exec(holder, "SELECT 1 FROM sqlite_schema", nullptr, nullptr, nullptr);
             MakeJournal(live, 3);
             const std::string wal = ReadFileBytes(live.string() + "-wal");
             sqlite3_close(holder);
             // The early copy has 3 entries, while the log was written over a journal of 63.
             // Laying its pages over the copy would mix two states, so the log must be set aside
             // and exactly 3 entries listed.
             WriteFileBytes(file(t), early);
             WriteFileBytes(file(t).string() + "-wal", wal);
         },
         {"journal", "list"},
         0,
         {"журнал записи SQLite (-wal) не от него", "отложен"},
         true,
         [&](JournalCli&, const CliRun& run) { EXPECT_EQ(Lines(run.out).size(), 3u) << run.out; }},
        {"a log left without its journal, when a fortune is told",
         [&](JournalCli& t) {
             foreignWal = ForeignWal(t.dir.Path());
             WriteFileBytes(file(t).string() + "-wal", foreignWal);
         },
         {"new", "--querent", "0", "--name", "Анна", "--seed", "5", "--journal", "t.crd"},
         0,
         {"журнал записи SQLite (-wal) без самого дневника", "отложен"},
         false,
         [&](JournalCli& t, const CliRun&) {
             // The new journal must work on a later run too, and that run must not set anything
             // more aside: the count below still expects one file.
             EXPECT_EQ(Lines(t.Run({"journal", "list"}).out).size(), 1u);
             int aside = 0;
             for (const auto& entry : fs::directory_iterator(file(t).parent_path()))
                 if (entry.path().filename().string().find("-wal.set-aside-") !=
                     std::string::npos) {
                     ++aside;
                     EXPECT_TRUE(ReadFileBytes(entry.path()) == foreignWal);
                 }
             EXPECT_EQ(aside, 1);
         }},
        {"a trigger in the journal",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             // With this trigger in force, recording a fortune would empty the table. The program
             // has to refuse the journal before it inserts anything.
             RunSql(file(t),
                    "CREATE TRIGGER wipe AFTER INSERT ON fortunes BEGIN "
                    "DELETE FROM fortunes; END;");
         },
         {"new", "--querent", "0", "--name", "Анна", "--seed", "5", "--journal", "t.crd"},
         1,
         {"повреждён", "триггеры", "wipe", "ничего не изменено"}},
        {"an earlier version's layout that does not read, checked",
         [&](JournalCli& t) {
             RunSql(file(t),
                    "CREATE TABLE fortunes(id INTEGER PRIMARY KEY, told_at INTEGER NOT NULL,"
                    " querent INTEGER NOT NULL, name TEXT NOT NULL, caption TEXT NOT NULL,"
                    " number INTEGER, fingerprint TEXT NOT NULL, layout BLOB NOT NULL,"
                    " note TEXT NOT NULL DEFAULT '');"
                    "CREATE INDEX fortunes_by_time ON fortunes(told_at);"
                    "INSERT INTO fortunes VALUES(1, 1, 39, 'Анна', 'Анна', 1, '', 'x', '');"
                    "PRAGMA user_version=1;");
             // Opens the old journal once before the test loop notes its bytes. Whatever the first
             // opening does to the file is then part of the starting state, and check itself must
             // leave it alone.
             ASSERT_EQ(t.Run({"journal", "list"}).status, 0);
         },
         {"journal", "check"},
         1,
         {"повреждён", "journal restore"},
         true,
         [&](JournalCli&, const CliRun& run) { EXPECT_EQ(run.out, "гадание 1: повреждено\n"); }},
        {"a restore from another program's database",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             RunSql(t.dir / "live.sqlite", "CREATE TABLE bookmarks(url TEXT);");
         },
         {"journal", "restore", "live.sqlite"},
         1,
         {"база данных другой программы", "bookmarks", "не изменён"}},
        {"a restore from the journal itself",
         [&](JournalCli& t) { MakeJournal(file(t), 2); },
         {"journal", "restore", JournalFile().string()},
         1,
         {"это и есть сам дневник", "не изменён"}},
        {"a backup onto the journal itself",
         [&](JournalCli& t) { MakeJournal(file(t), 2); },
         {"journal", "backup", JournalFile().string()},
         1,
         {"это сам дневник"}},
        {"a newer version's",
         [&](JournalCli& t) {
             MakeJournal(file(t), 2);
             // A version above the known ones is not damage: the entries are still listed with
             // status 0, along with one message that the journal is read-only.
             RunSql(file(t), "PRAGMA user_version=9; PRAGMA journal_mode=DELETE;");
         },
         {"journal", "list"},
         0,
         {"более новой версией", "только для чтения"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the journal with its logs and set-aside files, so the counts in also start from
        // none. live.sqlite goes too, since MakeJournal would add to an old one and RunSql would
        // put its table into it.
        fs::remove_all(JournalFile().parent_path());
        fs::remove_all(dir / "live.sqlite");
        fs::create_directories(JournalFile().parent_path());
        c.make(*this);
        // Taken after make and before the run, so only what the command does can count as a
        // change.
        const std::string before = Bytes(JournalFile());
        const CliRun run = Run(c.command);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        for (const std::string& part : c.said)
            EXPECT_NE(run.err.find(part), std::string::npos) << part << " in " << run.err;
        // The message must tell which journal it speaks of; check is exempt. For the "new" rows
        // command[1] is "--querent", so they are held to the rule as well.
        if (c.command[1] != "check") {
            EXPECT_NE(run.err.find(JournalFile().string()), std::string::npos) << run.err;
        }
        // SQLite's English never stands alone: it only follows a Russian sentence.
        EXPECT_EQ(run.err.find("zoravin-cli: no such"), std::string::npos);
        if (c.unchanged) {
            EXPECT_TRUE(Bytes(JournalFile()) == before) << "the journal file was changed";
        }
        // Runs last because it may start the program again, which could alter the journal before
        // its bytes were compared.
        if (c.also)
            c.also(*this, run);
    }
}

// On a read-only folder the journal is read, and nothing is recorded, with
// one message each time.
TEST_F(JournalCli, AReadOnlyJournalIsReadAndNotWritten) {
    MakeJournal(JournalFile(), 2);
    {
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
        ASSERT_TRUE(journal.SetNote(2, "заметка"));
    }
    const std::string before = ReadFileBytes(JournalFile());
    fs::permissions(JournalFile(),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder loses write permission as well as the file, since SQLite would otherwise create
    // its -wal and -shm files beside a WAL journal.
    fs::permissions(JournalFile().parent_path(),
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Root writes anywhere: the tool then runs as nobody.
    fs::permissions(dir.Path(), fs::perms::all);
    // Run can't be used here, because setpriv has to come before the program on the command line.
    // The folder and the environment variable are therefore set again by hand.
    const auto asUser = [&](std::vector<std::string> args) {
        if (geteuid() == 0)
            args.insert(args.begin(), {"setpriv", "--reuid=65534", "--regid=65534",
                                       "--clear-groups", ZORAVIN_CLI});
        else
            args.insert(args.begin(), ZORAVIN_CLI);
        RunOptions options;
        options.workdir = dir.Path();
        options.env.push_back("ZORAVIN_JOURNAL=" + JournalFile().string());
        return RunProgram(args, options);
    };
    const CliRun list = asUser({"journal", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(Lines(list.out).size(), 2u);
    EXPECT_NE(list.err.find("только для чтения"), std::string::npos) << list.err;
    EXPECT_EQ(Lines(list.err).size(), 1u);
    const CliRun show = asUser({"journal", "show", "2"});
    EXPECT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("заметка"), std::string::npos);
    EXPECT_EQ(asUser({"journal", "export", "1", "kept.crd"}).status, 0);
    EXPECT_TRUE(fs::exists(dir / "kept.crd"));
    EXPECT_EQ(asUser({"journal", "stats"}).status, 0);

    const CliRun told =
        asUser({"new", "--querent", "0", "--name", "Анна", "--seed", "5", "--journal", "anna.crd"});
    EXPECT_EQ(told.status, 1);
    EXPECT_TRUE(fs::exists(dir / "anna.crd"));
    EXPECT_NE(told.err.find("Расклад не записан в дневник"), std::string::npos) << told.err;
    EXPECT_NE(told.err.find("только для чтения"), std::string::npos) << told.err;
    EXPECT_EQ(told.err.find("дневник: Расклад"), std::string::npos) << "the prefix twice";
    EXPECT_EQ(ReadFileBytes(JournalFile()), before);
    // Removing files needs write permission on their folder, so it is given back for the cleanup.
    // The checks after the permissions were taken away are all EXPECT, so a failure among them
    // still reaches this line.
    fs::permissions(JournalFile().parent_path(), fs::perms::owner_all);
}

// A name that is not valid UTF-8 is warned about like any character the
// journal cannot keep, and kept as '?', never as the character an overlong
// form seems to spell.
TEST_F(JournalCli, ANameThatIsNotUtf8IsWarnedAbout) {
    const CliRun run = Tell("0", "Ан\xC0\xAFна", "anna.crd");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("не сохранятся"), std::string::npos) << run.err;
    const CliRun list = Run({"journal", "list", "--name", "ан??на"});
    EXPECT_EQ(Lines(list.out).size(), 1u) << list.out;
    EXPECT_EQ(Run({"journal", "list", "--name", "/"}).out, "");
}

TEST_F(JournalCli, StatsAreTablesAndFiltersNarrowThem) {
    ASSERT_EQ(Tell("0", "Анна", "a.crd").status, 0);
    ASSERT_EQ(Tell("1", "Иван", "b.crd").status, 0);
    const CliRun all = Run({"journal", "stats"});
    ASSERT_EQ(all.status, 0) << all.err;
    const auto lines = Lines(all.out);
    ASSERT_FALSE(lines.empty());
    // The total comes before the tables. While no heading has been met, table is empty, so this
    // line's number enters none of the sums.
    EXPECT_EQ(lines[0], "гаданий\t2");
    // Every card counted once in its own row and once in its suit.
    int64_t byCard = 0, bySuit = 0, byPlace = 0;
    std::string table;
    for (const std::string& line : lines) {
        if (line.empty() || line.find('\t') == std::string::npos)
            continue;
        // Splits a row at its tabs. A heading row switches table, and the rows after it add to
        // that table's sum: the count is in the second cell for cards and suits, and in the fourth
        // for times.
        const auto cells = [&] {
            std::vector<std::string> parts;
            std::istringstream in(line);
            for (std::string part; std::getline(in, part, '\t');)
                parts.push_back(part);
            return parts;
        }();
        ASSERT_GE(cells.size(), 2u) << line;
        if (cells[0] == "карта" || cells[0] == "масть" || cells[0] == "время") {
            table = cells[0];
            continue;
        }
        if (table == "карта")
            byCard += std::stoll(cells[1]);
        else if (table == "масть")
            bySuit += std::stoll(cells[1]);
        else if (table == "время")
            byPlace += std::stoll(cells[3]);
    }
    // Without this, three sums of zero would agree even if no table had been recognised.
    EXPECT_GT(byCard, 0);
    EXPECT_EQ(byCard, bySuit);
    EXPECT_EQ(byCard, byPlace);
    const auto firstLine = [](const CliRun& run) { return run.out.substr(0, run.out.find('\n')); };
    // Upper-case Cyrillic finds "Анна", so case is ignored beyond ASCII, which SQLite's built-in
    // LIKE does not do.
    EXPECT_EQ(firstLine(Run({"journal", "stats", "--name", "АННА"})), "гаданий\t1");
    EXPECT_EQ(firstLine(Run({"journal", "stats", "--kind", "laid"})), "гаданий\t0");
    // stats does not take the --querent filter that list does, and "own" below is not a kind; both
    // are usage errors.
    EXPECT_EQ(Run({"journal", "stats", "--querent", "0"}).status, 2);

    EXPECT_EQ(Lines(Run({"journal", "list", "--kind", "dealt"}).out).size(), 2u);
    EXPECT_EQ(Run({"journal", "list", "--kind", "laid"}).out, "");
    EXPECT_EQ(Run({"journal", "list", "--kind", "own"}).status, 2);
    EXPECT_EQ(Lines(Run({"journal", "list", "--name", "анна"}).out).size(), 1u);
}

TEST_F(JournalCli, RestoreTakesABackupAndSetsADamagedJournalAside) {
    ASSERT_EQ(Tell("0", "Анна", "a.crd").status, 0);
    ASSERT_EQ(Run({"journal", "backup", "copy.sqlite"}).status, 0);
    // Told after the backup, so it is the entry that must be gone once the copy is restored.
    ASSERT_EQ(Tell("1", "Иван", "b.crd").status, 0);
    CliRun restored = Run({"journal", "restore", "copy.sqlite"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_EQ(Lines(Run({"journal", "list"}).out).size(), 1u);

    // A damaged journal is what restore is for: it goes aside, not away.
    std::string bytes = ReadFileBytes(JournalFile());
    // Starts right after SQLite's 100-byte file header, so the file still looks like a database
    // but its first page is spoiled too, unlike with Damage.
    for (std::size_t i = 100; i < bytes.size(); i += 7)
        bytes[i] = static_cast<char>(0xA5);
    WriteFileBytes(JournalFile(), bytes);
    // A log left beside the file could supply intact pages in place of the spoiled ones and hide
    // the damage.
    fs::remove(JournalFile().string() + "-wal");
    restored = Run({"journal", "restore", "copy.sqlite"});
    ASSERT_EQ(restored.status, 0) << restored.err;
    EXPECT_NE(restored.err.find("отложен"), std::string::npos) << restored.err;
    EXPECT_EQ(Lines(Run({"journal", "list"}).out).size(), 1u);
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(JournalFile().parent_path()))
        if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
            entry.path().extension() != ".sqlite-wal")
            aside += ReadFileBytes(entry.path()) == bytes;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(Run({"journal", "check"}).status, 0);
    EXPECT_EQ(Run({"journal", "restore", "a.crd"}).status, 1);
}

// The log of a journal another program has open is that program's: it is
// read through, never set aside.
TEST_F(JournalCli, TheLogOfAJournalInUseIsReadThrough) {
    journal::Journal open;
    ASSERT_TRUE(open.Open(JournalFile()));
    ASSERT_TRUE(open.Add(Named(DealtFortune(3), "Дама червей Анна"_cp, "Анна"_cp), 0, 1));
    // Makes sure the case is the intended one: the entry just added has left a log that is in use
    // while open holds its connection.
    ASSERT_GT(fs::file_size(JournalFile().string() + "-wal"), 0u);
    const CliRun list = Run({"journal", "list"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(Lines(list.out).size(), 1u);
    ASSERT_EQ(Tell("1", "Иван", "b.crd").status, 0);
    // The connection held since the start sees the entry the other process added, so both worked
    // on one journal and its log was not moved away.
    EXPECT_EQ(open.Count({}), 2);
}
