/*
 * Runs the command-line program as a child process in a temporary folder and checks its exit
 * status, its printed text, the files it leaves and the journal database. The fixture writes the
 * dictionaries before a test starts and names the journal through an environment variable, so a
 * test touches only its own folder. Tell is a shorthand for telling a fortune and goes through
 * Run, as the other commands do. Between runs the tests open the same database themselves, through
 * journal::Journal or plain SQLite, to prepare a state or to inspect what the program stored.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <regex>
#include <sstream>
#include <thread>

#include "core/cp1251.h"
#include "files/layout_file.h"
#include "fortune.h"
#include "journal/journal.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Dictionaries are kept in Windows-1251, so _cp converts the whole literal before it is written to
// disk. The first four keys name the suits, and the section :0 names the nine ranks of the 36-card
// pack.
const std::string kNames = std::string(
    "t=треф\nb=бубен\nc=червей\np=пик\n:0\n1=туз\n6=шестёрка\n7=семёрка\n8=восьмёрка\n"
    "9=девятка\n10=десятка\nj=валет\nq=дама\nk=король\n"_cp);

// Splits at line feeds so that size() counts the printed lines. Empty text gives no lines, and a
// last line without a line feed still counts.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A working folder with dictionaries and a journal of its own.
class JournalCli : public ::testing::Test {
  protected:
    // Runs before each test. The order in Persons.dat matters: --querent takes a position in it,
    // so 0 is the queen of hearts and 1 the king of spades.
    void SetUp() override {
        WriteFileBytes(dir / "Persons.dat", std::string("Дама червей=qc\nКороль пик=kp\n"_cp));
        WriteFileBytes(dir / "Names.dat", kNames);
        WriteFileBytes(dir / "Values.dat", std::string("?=Карта $L0. \n"_cp));
        WriteFileBytes(dir / "Summary.dat", "");
    }
    // SetUp does not create the folder "kept", so telling the first fortune has to create it along
    // with the journal.
    fs::path JournalFile() const { return dir / "kept/journal.sqlite"; }

    // Both parameters are taken by value because they are changed here: the program's path goes in
    // front of the arguments, and the folder and the journal variable are added to the options.
    // Relative names such as anna.crd therefore land in dir, where the tests look for them.
    CliRun Run(std::vector<std::string> args, RunOptions options = {}) {
        args.insert(args.begin(), ZORAVIN_CLI);
        options.workdir = dir.Path();
        options.env.push_back("ZORAVIN_JOURNAL=" + JournalFile().string());
        return RunProgram(args, options);
    }
    // The seed is fixed, so a run does not depend on chance. The caller's options pass through,
    // which lets a test limit the child process.
    CliRun Tell(const std::string& querent, const std::string& name, const std::string& output,
                RunOptions options = {}) {
        return Run(
            {"new", "--querent", querent, "--name", name, "--seed", "5", "--journal", output},
            options);
    }

    TempFolder dir;
};

}  // namespace

// Follows two fortunes through the journal commands. The steps build on each other: the records
// get the numbers 1 and 2 in the order told, and the mark set on record 1 halfway is expected in
// the later listing and in the backup.
TEST_F(JournalCli, RecordsListsShowsAndExportsWhatWasTold) {
    ASSERT_EQ(Tell("0", "Анна", "anna.crd").status, 0);
    // The name carries SQL text. It has to come back unchanged in the listing, which shows that it
    // was stored as data and not run as a statement.
    const CliRun second = Tell("1", "Иван; DROP TABLE fortunes", "ivan.crd");
    ASSERT_EQ(second.status, 0) << second.err;

    const CliRun list = Run({"journal", "list"});
    ASSERT_EQ(list.status, 0) << list.err;
    const auto lines = Lines(list.out);
    ASSERT_EQ(lines.size(), 2u);
    // A row has six fields parted by tabs: number, local time with its offset from UTC, a field
    // matched only for being present, querent, name and mark. The mark is "-" until one is set.
    const std::regex row(
        R"((\d+)\t(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t(.+))");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, row)) << lines[0];
    EXPECT_EQ(match[1], "2");  // the newest first
    EXPECT_EQ(match[4], "Король пик");
    EXPECT_EQ(match[5], "Иван; DROP TABLE fortunes");
    EXPECT_EQ(match[6], "-");
    ASSERT_TRUE(std::regex_match(lines[1], match, row)) << lines[1];
    EXPECT_EQ(match[5], "Анна");

    EXPECT_EQ(Lines(Run({"journal", "list", "--querent", "0"}).out).size(), 1u);
    EXPECT_EQ(Lines(Run({"journal", "list", "--name", "; DROP"}).out).size(), 1u);
    // The filter takes % literally. Read as an SQL wildcard it would match both records instead of
    // none.
    EXPECT_EQ(Lines(Run({"journal", "list", "--name", "%"}).out).size(), 0u);
    // Persons.dat has two entries, so 9 names nobody. That is a wrong argument with status 2, not
    // an empty listing.
    EXPECT_EQ(Run({"journal", "list", "--querent", "9"}).status, 2);

    // show prints what show prints for the file, then the mark and the note.
    {
        // The block ends the test's own use of the database before the program opens the same file
        // again.
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
        ASSERT_TRUE(journal.SetMark(1, journal::Mark::CameTrue));
        ASSERT_TRUE(journal.SetNote(1, "Сбылось в марте.\nВторая строка"));
    }
    const CliRun shown = Run({"journal", "show", "1"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    const CliRun file = Run({"show", "anna.crd"});
    // The line feed inside the note is printed as the four characters \x0A, so the note stays on
    // one line of output.
    EXPECT_EQ(shown.out,
              file.out + "\nОтметка: сбылось\nЗаметка:\nСбылось в марте.\\x0AВторая строка\n");
    EXPECT_NE(Run({"journal", "list"}).out.find("\tсбылось\n"), std::string::npos);

    // A .crd export is the very file written when the fortune was told.
    ASSERT_EQ(Run({"journal", "export", "1", "again.crd"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "again.crd"), ReadFileBytes(dir / "anna.crd"));
    ASSERT_EQ(Run({"journal", "export", "2", "ivan.html"}).status, 0);
    ASSERT_EQ(Run({"convert", "ivan.crd", "file.html"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "ivan.html"), ReadFileBytes(dir / "file.html"));
    EXPECT_EQ(Run({"journal", "export", "2", "ivan.txt"}).status, 2);
    // A bad argument, such as the .txt ending above, gives status 2; a record that does not exist
    // gives 1, and no output file may be left behind.
    EXPECT_EQ(Run({"journal", "export", "9", "none.crd"}).status, 1);
    EXPECT_FALSE(fs::exists(dir / "none.crd"));

    // The copy must open as a journal in its own right, with both records and the mark set above.
    ASSERT_EQ(Run({"journal", "backup", "copy.sqlite"}).status, 0);
    journal::Journal copy;
    ASSERT_TRUE(copy.Open(dir / "copy.sqlite"));
    EXPECT_EQ(copy.Count({}), 2);
    EXPECT_EQ(copy.IntegrityCheck(), "ok");
    EXPECT_EQ(copy.Get(1)->mark, journal::Mark::CameTrue);

    EXPECT_EQ(Run({"show", "--journal", "anna.crd"}).status, 2);
}

// The fortune matters more than its record: the layout file is written even when the journal
// fails, while status 1 and a single line of error text report the failure. Two failures are
// tried, a file that is no database and a write that runs out of room.
TEST_F(JournalCli, AJournalThatCannotBeWrittenStillTellsTheFortune) {
    fs::create_directories(JournalFile().parent_path());
    WriteFileBytes(JournalFile(), "не база данных");
    CliRun run = Tell("0", "Анна", "anna.crd");
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(dir / "anna.crd"));
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(JournalFile().string()), std::string::npos);
    // A file that is not a journal is left as it was, neither overwritten nor replaced by a new
    // database.
    EXPECT_EQ(ReadFileBytes(JournalFile()), "не база данных");
    EXPECT_EQ(Run({"journal", "list"}).status, 1);

    // A full disk, through a file-size limit: the output fits, the record does not.
    fs::remove(JournalFile());
    {
        // Creates an empty journal without the limit, so that the limited run fails on adding the
        // record and not on creating the database.
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
    }
    RunOptions limited;
    limited.fileSizeLimit = 8 * 1024;
    run = Tell("0", "Анна", "full.crd", limited);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(dir / "full.crd"));
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    journal::Journal journal;
    ASSERT_TRUE(journal.Open(JournalFile()));
    // The failed write leaves no partial record, and the database is still sound.
    EXPECT_EQ(journal.Count({}), 0);
    EXPECT_EQ(journal.IntegrityCheck(), "ok");
}

// Another program in the middle of a change is waited for, not failed on.
TEST_F(JournalCli, WaitsForAnotherProgramWriting) {
    {
        // The journal is created beforehand, so the program meets only the lock and not a missing
        // database.
        journal::Journal journal;
        ASSERT_TRUE(journal.Open(JournalFile()));
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(JournalFile().c_str(), &db), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first write,
    // and the program would have nothing to wait for.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::thread release([db] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    // The clock starts after the thread, so slightly less than the 1500 ms may be measured. The
    // check below asks for 1000 ms to leave room for that.
    const auto start = std::chrono::steady_clock::now();
    const CliRun run = Tell("0", "Анна", "anna.crd");
    const auto waited = std::chrono::steady_clock::now() - start;
    // The thread still uses db for its COMMIT, so it must finish before the connection is closed.
    release.join();
    sqlite3_close(db);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
    EXPECT_EQ(Lines(Run({"journal", "list"}).out).size(), 1u);
}
