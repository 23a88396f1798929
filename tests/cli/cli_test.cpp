// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <regex>
#include <set>
#include <sstream>

#include "core/cp1251.h"
#include "data/card_names.h"
#include "data/dictionaries.h"
#include "data/summary_rules.h"
#include "files/export.h"
#include "files/layout_file.h"
#include "fortune.h"
#include "interpret/summary.h"
#include "run_cli.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Drives the command-line tool as a separate process and checks its exit status, both output
// streams and the files it leaves. A fixture gives each test its own folder with four small
// dictionaries; a test runs commands there, then compares messages or rebuilds the expected bytes
// in this process with the program's own dealing, reading and export functions. Seeds make both
// sides draw the same cards. Statuses follow one scheme: 0 for success, 1 when reading or writing
// fails, 2 for a bad command line. The first helpers redirect a run's output or limit its
// resources.
RunOptions StdoutTo(std::string path) {
    RunOptions options;
    options.stdoutPath = std::move(path);
    return options;
}
RunOptions FileSizeLimit(rlim_t bytes) {
    RunOptions options;
    options.fileSizeLimit = bytes;
    return options;
}
// Marked as possibly unused because its only caller is compiled out under AddressSanitizer.
[[maybe_unused]] RunOptions MemoryLimit(rlim_t bytes) {
    RunOptions options;
    options.memoryLimit = bytes;
    return options;
}

// Whether UTF-8 `text` holds a letter of the Russian alphabet.
bool ContainsCyrillic(const std::string& text) {
    // Russian letters take two bytes in UTF-8, led by D0 or D1 (т is D1 82). Neither value can be
    // the second byte of a character, so a plain byte search is enough, and the quotes « and »,
    // led by C2, do not count.
    return text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos;
}

std::string Utf8(std::string_view cp1251Text) {
    return cp1251::ToUtf8(cp1251Text);
}

// Names for the four suits and for nine ranks. There is none for ranks 2 to 5, though the querent
// list has a two of clubs, which `persons` prints by its own text.
const std::string kNames = std::string(
    "t=треф\nb=бубен\nc=червей\np=пик\n:0\n1=туз\n6=шестёрка\n7=семёрка\n8=восьмёрка\n"
    "9=девятка\n10=десятка\nj=валет\nq=дама\nk=король\n"_cp);

// Summaries for every table: one sentence for each suit, heart and partner
// place, and for the whole fortune.
const std::string kSummary = std::string(
    "suit:t=Трефы.\nsuit:b=Бубны.\nsuit:c=Черви.\nsuit:p=Пики.\nsuit:-=Вперемешку.\n"
    "partner:heart=$P0 на сердце.\npartner:past=$P0 позади.\npartner:near_past=$P0 рядом.\n"
    "partner:near_future=$P0 скоро.\npartner:far_future=$P0 не скоро.\n"
    "partner:absent=$P1 нет.\nheart:t=Сердце t.\nheart:b=Сердце b.\nheart:c=Сердце c.\n"
    "heart:p=Сердце p.\nheart:-=Сердце -.\ntrend:-=Ровно.\nend:t=Конец t.\nend:b=Конец b.\n"
    "end:c=Конец c.\nend:p=Конец p.\nend:-=Конец -.\n"_cp);

// A working folder with a querent list, card names, summaries and no
// meanings, so that every text is empty and fortunes can be rebuilt here byte
// for byte.
class Cli : public ::testing::Test {
  protected:
    // Tests refer to querents by their position in this list: 0 is the queen of hearts, 1 the king
    // of spades, 2 the two of clubs, and 3 is the first number out of range.
    void SetUp() override {
        WriteFileBytes(dir / "Persons.dat",
                       std::string("Дама червей=qc\nКороль пик=kp\nДвойка треф=2t\n"_cp));
        WriteFileBytes(dir / "Names.dat", kNames);
        // Empty rather than absent: the tool finds the file, so it does not warn about it, and
        // tests can expect a silent standard error.
        WriteFileBytes(dir / "Values.dat", "");
        WriteFileBytes(dir / "Summary.dat", kSummary);
    }

    CliRun Run(const std::vector<std::string>& args, const RunOptions& options = {}) {
        return RunCli(dir.Path(), args, options);
    }
    std::string Read(const std::string& name) { return ReadFileBytes(dir / name); }
    // Names of everything directly in the folder, sub-folders included. A directory is walked in
    // no set order, so the names are sorted; capitals come before small letters, and the expected
    // lists have to be written in that order.
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder dir;
    const std::vector<std::string> dictionaries = {"Names.dat", "Persons.dat", "Summary.dat",
                                                   "Values.dat"};
};

}  // namespace

TEST_F(Cli, PersonsListsTheQuerentEntries) {
    const CliRun run = Run({"persons"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0\tДама червей\n1\tКороль пик\n2\tДвойка треф\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(Cli, NewTellsTheFortuneOfTheSeededGenerator) {
    const CliRun seeded =
        Run({"new", "--querent", "0", "--name", "Анна", "--seed", "1234", "a.crd"});
    ASSERT_EQ(seeded.status, 0);
    // The number was given: nothing is said about it.
    EXPECT_EQ(seeded.err, "");
    // The generator seeded for number 1234 and this querent, then the three
    // layouts in order, and nothing else in between.
    const DealtFortune expected(FortuneSeed(1234, Card{38, true}), 38);
    EXPECT_EQ(Read("a.crd"), LayoutFileBytes(Named(expected, "Дама червей Анна"_cp, "")));

    ASSERT_EQ(Run({"new", "--seed", "1234", "--name", "Анна", "--querent", "0", "b.crd"}).status,
              0);
    EXPECT_EQ(Read("b.crd"), Read("a.crd"));
    ASSERT_EQ(Run({"new", "--querent", "0", "--name", "Анна", "--seed", "1235", "c.crd"}).status,
              0);
    EXPECT_NE(Read("c.crd"), Read("a.crd"));
}

TEST_F(Cli, NewWithoutASeedSaysTheNumberThatTellsTheFortuneAgain) {
    std::set<std::string> numbers;
    for (const char* output : {"a.crd", "b.crd"}) {
        const CliRun run = Run({"new", "--querent", "1", "--name", "Пётр", output});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "");
        // Exactly one line, the number in plain digits, ready for --seed.
        const std::regex line("Номер расклада: (0|[1-9][0-9]{0,9})\n");
        std::smatch match;
        // regex_match has to cover the whole text, so a second line or a leading zero fails. The
        // pattern still admits ten-digit numbers up to 9999999999, hence the separate limit of
        // 4294967295, one below the first `--seed` value that the tool refuses.
        ASSERT_TRUE(std::regex_match(run.err, match, line)) << run.err;
        const std::string number = match[1];
        ASSERT_LE(std::stoull(number), 4294967295ull);
        numbers.insert(number);

        const CliRun again =
            Run({"new", "--querent", "1", "--name", "Пётр", "--seed", number, "again.crd"});
        ASSERT_EQ(again.status, 0);
        EXPECT_EQ(again.err, "");
        EXPECT_EQ(Read("again.crd"), Read(output)) << number;
    }
    // Drawn from the system's entropy, not from the clock of the same second.
    EXPECT_EQ(numbers.size(), 2u);
}

TEST_F(Cli, VersionGivesTheFingerprintOfTheDictionariesFound) {
    const CliRun run = Run({"--version"});
    EXPECT_EQ(run.status, 0);
    // Computed here from the same files that the tool reads, so the test holds no fixed
    // fingerprint that a change to the fixture's dictionaries would spoil.
    const std::string fingerprint = FingerprintText(Dictionaries::ReadFrom(dir.Path()).fingerprint);
    EXPECT_NE(run.out.find("Отпечаток словарей: " + fingerprint + "\n"), std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.rfind("zoravin-cli ", 0), 0u) << run.out;

    // Other meanings, another fingerprint.
    WriteFileBytes(dir / "Values.dat", std::string("?/=Знак\n"_cp));
    const CliRun other = Run({"--version"});
    EXPECT_EQ(other.out.find(fingerprint), std::string::npos) << other.out;
    EXPECT_NE(other.out.find(FingerprintText(Dictionaries::ReadFrom(dir.Path()).fingerprint)),
              std::string::npos)
        << other.out;
}

TEST_F(Cli, ConvertWritesANewFortuneBackUnchanged) {
    for (const std::vector<std::string>& seed :
         {std::vector<std::string>{"--seed", "5"}, std::vector<std::string>{}}) {
        std::vector<std::string> args = {"new", "--querent", "1", "--name", "Пётр", "x.crd"};
        // Inserted after the command word: the first round runs `new --seed 5 --querent 1` and so
        // on, the second has nothing to insert and lets the tool draw the number.
        args.insert(args.begin() + 1, seed.begin(), seed.end());
        ASSERT_EQ(Run(args).status, 0);
        // The capital extension shows that the type of the output is found without regard to case.
        const CliRun convert = Run({"convert", "x.crd", "y.CRD"});
        EXPECT_EQ(convert.status, 0) << convert.err;
        EXPECT_EQ(Read("y.CRD"), Read("x.crd"));
    }
    // Even where the meanings would rebuild the texts: a layout file keeps them as they stand.
    WriteFileBytes(dir / "Values.dat", std::string("?/=Знак\n"_cp));
    ASSERT_EQ(Run({"new", "--querent", "0", "--name", "Анна", "x.crd"}).status, 0);
    ASSERT_EQ(Run({"convert", "--seed", "9", "x.crd", "z.crd"}).status, 0);
    EXPECT_EQ(Read("z.crd"), Read("x.crd"));
}

TEST_F(Cli, ConvertKeepsTheSavedTextsOrRebuildsThemOnRequest) {
    WriteFileBytes(dir / "Values.dat", std::string("?/=Знак\n"_cp));
    ASSERT_EQ(Run({"new", "--querent", "1", "--name", "Пётр", "--seed", "4", "a.crd"}).status, 0);
    PreparedFortune saved;
    ASSERT_EQ(ReadLayoutBytes(Read("a.crd"), saved), OpenResult::Ok);

    // A new dictionary: the saved reading stays what the person was told.
    WriteFileBytes(dir / "Values.dat", std::string("?/=Другое\n"_cp));
    ASSERT_EQ(Run({"convert", "a.crd", "kept.html"}).status, 0);
    // The expected page is made from the saved fortune without a dictionary of meanings, so it can
    // match only if the tool left the texts alone.
    EXPECT_EQ(Read("kept.html"), HtmlExportBytes(Named(saved, saved.caption, "Пётр"_cp)));
    const CliRun show = Run({"show", "a.crd"});
    EXPECT_NE(show.out.find("Знак"), std::string::npos);
    EXPECT_EQ(show.out.find("Другое"), std::string::npos);

    // Rebuilt: every dealt position read anew, drawing as a fortune opened and
    // read with that seed always has.
    ASSERT_EQ(Run({"convert", "--rebuild-texts", "--seed", "5", "a.crd", "new.crd"}).status, 0);
    // One generator, seeded like the tool's, goes first to Prepared and then to the Interpreter.
    // Keep this order and this sharing, since each draw changes what the next one gets.
    Random random(5);
    Fortune rebuilt = Fortune::Prepared(random);
    ASSERT_EQ(ReadLayoutBytes(Read("a.crd"), rebuilt), OpenResult::Ok);
    const Dictionaries dictionaries = Dictionaries::ReadFrom(dir.Path());
    Interpreter(dictionaries, random).RebuildTexts(rebuilt);
    EXPECT_EQ(Read("new.crd"), LayoutFileBytes(rebuilt));
    // The byte comparison above would also hold if both sides kept the old texts, so the words
    // themselves are checked.
    EXPECT_NE(Read("new.crd").find("Другое"_cp), std::string::npos);
    EXPECT_EQ(Read("new.crd").find("Знак"_cp), std::string::npos);
}

TEST_F(Cli, ExportOfAFileWhoseCaptionNamesNoQuerentHasBareTitles) {
    DealtFortune fortune(2, 38);
    // The name in a title is what follows a querent's entry in the caption. This caption holds no
    // entry from Persons.dat, so the title has the layout's own heading and no name.
    fortune.caption = "Someone else";
    WriteFileBytes(dir / "a.crd", LayoutFileBytes(fortune));
    ASSERT_EQ(Run({"convert", "a.crd", "a.html"}).status, 0);
    EXPECT_NE(Read("a.html").find("<H2>" + std::string("Расклад прошлого"_cp) + "</B>"),
              std::string::npos);
}

TEST_F(Cli, OutputExtensionChoosesTheDocument) {
    ASSERT_EQ(
        Run({"new", "--querent", "0", "--name", "<Анна & Co>", "--seed", "3", "a.crd"}).status, 0);
    const DealtFortune fortune(3, 38);
    const std::string caption(std::string_view("Дама червей <Анна & Co>"_cp));
    const std::string name(std::string_view("<Анна & Co>"_cp));

    for (const char* file : {"b.rtf", "b.RTF"}) {
        ASSERT_EQ(
            Run({"new", "--querent", "0", "--name", "<Анна & Co>", "--seed", "3", file}).status, 0);
        EXPECT_EQ(Read(file), RtfExportBytes(Named(fortune, caption, name)));
    }
    for (const char* file : {"b.html", "b.htm", "b.Html"}) {
        ASSERT_EQ(
            Run({"new", "--querent", "0", "--name", "<Анна & Co>", "--seed", "3", file}).status, 0);
        EXPECT_EQ(Read(file), HtmlExportBytes(Named(fortune, caption, name)));
    }
    // Converted exports carry the file's caption, and the name that follows the
    // querent's entry in it.
    ASSERT_EQ(Run({"convert", "a.crd", "c.html"}).status, 0);
    // The command line gives no name here. The tool has to take it from the caption, as what
    // stands after "Дама червей ", to get the same document as the direct export.
    EXPECT_EQ(Read("c.html"), HtmlExportBytes(Named(fortune, caption, name)));
    ASSERT_EQ(Run({"convert", "a.crd", "c.rtf"}).status, 0);
    EXPECT_EQ(Read("c.rtf"), RtfExportBytes(Named(fortune, caption, name)));
}

TEST_F(Cli, NameIsTakenIntoWindows1251) {
    const CliRun run = Run({"new", "--querent", "1", "--name", " Jörg ✓ € ö", "a.crd"});
    ASSERT_EQ(run.status, 0);
    PreparedFortune fortune;
    ASSERT_EQ(ReadLayoutBytes(Read("a.crd"), fortune), OpenResult::Ok);
    // Two blanks after the entry: the one that joins it to the name, and the name's own leading
    // one, which is kept. ö and ✓ have no place in the code page and become question marks, while
    // € has one and stays.
    EXPECT_EQ(fortune.caption, "Король пик  J?rg ? € ?"_cp);
    // The characters replaced are named once each, before the file has them as "?".
    EXPECT_NE(run.err.find("«ö», «✓» не сохранятся"), std::string::npos) << run.err;

    // A name the code page holds brings no warning: only the fortune's number is said.
    const CliRun kept = Run({"new", "--querent", "1", "--name", "Пётр №1", "b.crd"});
    ASSERT_EQ(kept.status, 0);
    EXPECT_EQ(kept.err.find("не сохранятся"), std::string::npos) << kept.err;
    EXPECT_EQ(kept.err.rfind("Номер расклада: ", 0), 0u) << kept.err;
}

TEST_F(Cli, UsageErrorsWriteNothing) {
    // Among these, 3 is one past the last querent, 1x is not a whole number, 4294967296 is 2 to
    // the power 32 and so one too large for a seed, and a name of blanks counts as empty.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"tell"},
        {"persons", "extra"},
        {"new", "--querent", "0", "--name", "A", "--colour", "red", "a.crd"},
        {"new", "--querent", "0", "a.crd"},
        {"new", "--name", "A", "a.crd"},
        {"new", "--querent", "0", "--name", "", "a.crd"},
        {"new", "--querent", "0", "--name", " \t ", "a.crd"},
        {"new", "--querent", "3", "--name", "A", "a.crd"},
        {"new", "--querent", "-1", "--name", "A", "a.crd"},
        {"new", "--querent", "1x", "--name", "A", "a.crd"},
        {"new", "--querent", "0", "--name", "A", "--seed", "-4", "a.crd"},
        {"new", "--querent", "0", "--name", "A", "--seed", "4294967296", "a.crd"},
        {"new", "--querent", "0", "--name", "A"},
        {"new", "--querent", "0", "--name", "A", "a.crd", "b.crd"},
        {"new", "--querent", "0", "--name"},
        {"convert", "a.crd"},
        {"convert", "--name", "A", "a.crd", "b.crd"},
        {"convert", "--rebuild-texts"},
        {"--bogus"},
        {"persons", "--seed"},
        {"show"},
        {"show", "a.crd", "b.crd"},
    };
    for (const auto& args : cases) {
        const CliRun run = Run(args);
        std::string shown;
        for (const auto& arg : args)
            shown += "[" + arg + "]";
        EXPECT_EQ(run.status, 2) << shown;
        EXPECT_EQ(run.out, "") << shown;
        EXPECT_EQ(Files(), dictionaries) << shown;
        // What is wrong, in Russian like every message of the tool, and where help is.
        EXPECT_TRUE(run.err.starts_with("zoravin-cli: ")) << shown << run.err;
        // Only the first line is tested, because the pointer to the help after it is in Russian
        // too and would hide an untranslated message.
        EXPECT_TRUE(ContainsCyrillic(run.err.substr(0, run.err.find('\n')))) << shown << run.err;
        // Without any argument the full usage follows the message; otherwise just a pointer to
        // `--help`.
        if (args.empty())
            EXPECT_NE(run.err.find("\nИспользование:\n"), std::string::npos) << run.err;
        else
            EXPECT_TRUE(run.err.ends_with("\nСправка: zoravin-cli --help\n")) << shown << run.err;
    }
}

TEST_F(Cli, AnOutputOfUnknownTypeIsOneLineNamingTheKnownOnes) {
    // `crd` alone is a name without an extension. The last case names an input that does not exist
    // and still gets status 2, not 1, so the output's type is judged before a missing input is
    // reported.
    const std::vector<std::vector<std::string>> cases = {
        {"new", "--querent", "0", "--name", "A", "a.txt"},
        {"new", "--querent", "0", "--name", "A", "crd"},
        {"convert", "a.crd", "b.doc"},
    };
    for (const auto& args : cases) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args.back();
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(
            run.err.ends_with("неизвестный тип файла; известны .crd, .rtf, .html, .htm и .pdf\n"))
            << run.err;
        EXPECT_NE(run.err.find("«" + args.back() + "»"), std::string::npos) << run.err;
        EXPECT_EQ(Files(), dictionaries);
    }
}

TEST_F(Cli, HelpAndVersionAnswerWhereverTheyStand) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, std::vector<std::string>{"-h"},
          std::vector<std::string>{"new", "--help"},
          std::vector<std::string>{"show", "a.crd", "-h"}}) {
        // Help wins over the rest of the line: `new --help` lacks its required options and `show
        // a.crd -h` names a file that is not there, yet both end with 0.
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 0) << args.back();
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.out.starts_with("Использование:\n")) << run.out;
        for (const char* part :
             {"zoravin-cli persons\n",
              "zoravin-cli new --querent НОМЕР --name ИМЯ [--seed N] [--journal] ВЫХОД\n",
              "zoravin-cli journal list [--name ТЕКСТ] [--querent НОМЕР]\n",
              "zoravin-cli journal export ID ВЫХОД\n", "zoravin-cli journal backup ФАЙЛ\n",
              "$ZORAVIN_JOURNAL", "zoravin-cli convert [--rebuild-texts [--seed N]] ВХОД ВЫХОД\n",
              "zoravin-cli show ВХОД\n", "zoravin-cli -v | --version\n", ".crd", ".rtf", ".htm",
              ".pdf", "$ZORAVIN_DATA_DIR", "0 — успех",
              "1 — файл не удалось прочитать или записать", "2 — ошибка в командной строке"})
            EXPECT_NE(run.out.find(part), std::string::npos) << part;
        EXPECT_EQ(run.out.find("Usage"), std::string::npos);
    }
    for (const char* option : {"--version", "-v"}) {
        const CliRun run = Run({option});
        EXPECT_EQ(run.status, 0) << option;
        EXPECT_EQ(run.err, "");
        // The first line alone is compared, as the fingerprint of the dictionaries is part of the
        // same output.
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1),
                  std::string("zoravin-cli (Zoravin) ") + ZORAVIN_VERSION + "\n");
    }
    EXPECT_EQ(Files(), dictionaries);
}

TEST_F(Cli, RefusedInputsWriteNoOutput) {
    ASSERT_EQ(Run({"new", "--querent", "0", "--name", "A", "good.crd"}).status, 0);
    const std::string good = Read("good.crd");
    // Without its last 3 bytes the file still starts as a layout file but ends too soon, which is
    // told apart from a file that never was one.
    WriteFileBytes(dir / "damaged.crd", good.substr(0, good.size() - 3));
    WriteFileBytes(dir / "text.crd", "not a fortune");
    WriteFileBytes(dir / "old.html", "an earlier export");
    fs::create_directory(dir / "folder.crd");
    ASSERT_EQ(mkfifo((dir / "fifo.crd").c_str(), 0600), 0);  // no writer: reading it would block
    WriteFileBytes(dir / "huge.crd", good);
    // The file still begins with a whole fortune, and the expected message is about its size, one
    // byte over the limit.
    fs::resize_file(dir / "huge.crd", kMaxLayoutFileBytes + 1);

    struct Case {
        const char* input;
        std::string message;
    };
    // The message and the input's name must both appear. /dev/zero never ends and the FIFO has no
    // writer, so a tool that read either to its end would not come back.
    const Case cases[] = {
        {"damaged.crd", "Файл расклада повреждён"},
        {"text.crd", "Это не файл расклада"},
        {"missing.crd", "Файл не найден"},
        {"folder.crd", "Это папка, а не файл расклада"},
        {"fifo.crd", "Это не обычный файл, а устройство или канал"},
        {"/dev/zero", "Это не обычный файл, а устройство или канал"},
        {"huge.crd", "Файл больше 64 МиБ"},
    };
    for (const Case& c : cases) {
        // One output that does not exist and one that does: a refused input must neither create
        // the first nor touch the second.
        for (const char* output : {"new.crd", "old.html"}) {
            const CliRun run = Run({"convert", c.input, output});
            EXPECT_EQ(run.status, 1) << c.input;
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
            EXPECT_NE(run.err.find(c.input), std::string::npos) << run.err;
        }
        const CliRun show = Run({"show", c.input});
        EXPECT_EQ(show.status, 1);
        EXPECT_NE(show.err.find(c.message), std::string::npos) << show.err;
        EXPECT_EQ(show.out, "");
    }
    EXPECT_FALSE(fs::exists(dir / "new.crd"));
    EXPECT_EQ(Read("old.html"), "an earlier export");
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"Names.dat", "Persons.dat", "Summary.dat", "Values.dat",
                                        "damaged.crd", "fifo.crd", "folder.crd", "good.crd",
                                        "huge.crd", "old.html", "text.crd"}));
}

TEST_F(Cli, UnwritableOutputIsReported) {
    WriteFileBytes(dir / "plain", "a file");
    fs::create_directory(dir / "taken.crd");
    // Three ways to fail: the parent folder is missing, the parent is a plain file, and the target
    // itself is a folder.
    for (const char* output : {"missing/a.crd", "plain/a.rtf", "taken.crd"}) {
        const CliRun run = Run({"new", "--querent", "0", "--name", "A", output});
        EXPECT_EQ(run.status, 1) << output;
        EXPECT_NE(run.err.find(output), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("не удалось записать"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Read("plain"), "a file");
    EXPECT_TRUE(fs::is_empty(dir / "taken.crd"));
}

TEST_F(Cli, ShowPrintsCaptionCardsTextsAndSummaries) {
    // One meaning that serves for each card, so the number of times it is printed can be compared
    // with the number of cards.
    WriteFileBytes(dir / "Values.dat", std::string("?/=Знак\n"_cp));
    ASSERT_EQ(Run({"new", "--querent", "1", "--name", "Пётр", "--seed", "8", "a.crd"}).status, 0);
    const CliRun run = Run({"show", "a.crd"});
    ASSERT_EQ(run.status, 0) << run.err;

    PreparedFortune fortune;
    ASSERT_EQ(ReadLayoutBytes(Read("a.crd"), fortune), OpenResult::Ok);
    std::istringstream namesText(kNames);
    const CardNames names(namesText);
    std::istringstream summaryText(kSummary);
    const SummaryRules summary(summaryText);
    // Builds the line expected for one position: the cards of a row are joined by commas and the
    // rows by bars, as in "a, b | c, d" for two rows of two. At takes the column first. Each cell
    // is dereferenced, so the grid has to be full.
    const auto cards = [&](const CardGrid& rect) {
        std::string line;
        for (int r = 0; r < rect.rows; ++r) {
            if (r > 0)
                line += " | ";
            for (int c = 0; c < rect.cols; ++c)
                line += (c > 0 ? ", " : "") + Utf8(names.DisplayName(*rect.At(c, r), 0));
        }
        return line;
    };

    std::istringstream out(run.out);
    std::string line;
    std::getline(out, line);
    EXPECT_EQ(line, "Король пик Пётр");
    // In the order of the Position values, since the same index picks the heading, the grid and
    // the text.
    const std::string headings[] = {"Минувшее", "Только что минувшее", "Не скоро грядущее",
                                    "Скоро грядущее", "На сердце у гадающего"};
    const char* times[] = {"Прошлое", "Настоящее", "Будущее"};
    // Same order as the words in `times` and as kTimes, which the summary check indexes with t.
    Layout* layouts[] = {&fortune.past, &fortune.present, &fortune.future};
    // From here the output is read line by line in its exact order, so one line too many or too
    // few shifts the comparisons after it.
    for (int t = 0; t < 3; ++t) {
        std::getline(out, line);
        EXPECT_EQ(line, "");
        std::getline(out, line);
        EXPECT_EQ(line, std::string("== ") + times[t] + " ==");
        std::getline(out, line);
        EXPECT_EQ(line, "Карта гадающего: король пик");
        for (int k = 0; k < kPositionCount; ++k) {
            std::getline(out, line);
            EXPECT_EQ(line, headings[k] + ": " + cards(layouts[t]->Grid(Position(k))));
        }
        for (int k = 0; k < kPositionCount; ++k) {
            std::getline(out, line);
            std::getline(out, line);
            EXPECT_EQ(line, headings[k]);
            std::getline(out, line);
            // the saved texts, one meaning for each card, without the blank after the last
            std::string text = Utf8(layouts[t]->interpret.text[static_cast<std::size_t>(k)]);
            // ASSERT stops the test if the final blank is missing; pop_back would otherwise remove
            // a real character, or be undefined on an empty text.
            ASSERT_TRUE(text.ends_with(' '));
            text.pop_back();
            EXPECT_EQ(line, text);
            const CardGrid& rect = layouts[t]->Grid(Position(k));
            std::size_t meanings = 0;
            for (std::size_t at = 0; (at = line.find("Знак", at)) != std::string::npos; ++at)
                ++meanings;
            EXPECT_EQ(meanings, rect.cards.size()) << line;
        }
        // The time's summary, after its texts.
        std::getline(out, line);
        EXPECT_EQ(line, "");
        std::getline(out, line);
        EXPECT_EQ(line, "Итог");
        std::getline(out, line);
        // The expected summary comes from the program's own function with the fixture's rules and
        // names. The two checks after it make sure that the text is not simply empty on both
        // sides.
        EXPECT_EQ(line, Utf8(LayoutSummary(fortune, kTimes[t], summary, names)));
        // the suit, the partner (the queen of spades) and the heart
        EXPECT_TRUE(line.find("Дамы пик нет.") != std::string::npos ||
                    line.find("Дама пик ") != std::string::npos)
            << line;
        EXPECT_NE(line.find(" Сердце "), std::string::npos) << line;
    }
    std::getline(out, line);
    EXPECT_EQ(line, "");
    std::getline(out, line);
    EXPECT_EQ(line, "Итог гадания");
    std::getline(out, line);
    EXPECT_EQ(line, Utf8(WholeSummary(fortune, summary, names)));
    EXPECT_NE(line.find("Конец "), std::string::npos) << line;
    EXPECT_FALSE(std::getline(out, line));
    EXPECT_EQ(run.out.find(" \n"), std::string::npos);
}

TEST_F(Cli, ShowPrintsControlCharactersFromFilesAsEscapes) {
    // A caption that would retitle and clear the terminal, a card name and a
    // meaning that would recolour it, and a line break inside a meaning.
    WriteFileBytes(dir / "Names.dat",
                   std::string("t=треф\x07\nb=бубен\nc=червей\np=пик\n:0\n1=туз\n"
                               "6=шестёрка\n7=семёрка\n8=восьмёрка\n9=девятка\n"
                               "10=десятка\nj=валет\nq=дама\x1b[31m\nk=король\n"_cp));
    // The literal is split after the first escape because a hex escape takes as many hex digits as
    // follow, and the c would be read as part of it.
    WriteFileBytes(dir / "Values.dat", std::string("?/=Знак\x1b"
                                                   "c\x7f\x01\n"_cp));
    ASSERT_EQ(Run({"new", "--querent", "0", "--name", "A", "--seed", "8", "a.crd"}).status, 0);
    PreparedFortune fortune;
    ASSERT_EQ(ReadLayoutBytes(Read("a.crd"), fortune), OpenResult::Ok);
    fortune.caption = "\x1b]0;owned\x07\x1b[2Jcaption\x1b";
    WriteFileBytes(dir / "a.crd", LayoutFileBytes(fortune));
    const CliRun run = Run({"show", "a.crd"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("\\x1B]0;owned\\x07\\x1B[2Jcaption\\x1B\n")) << run.out;
    // An escape is written with two capital hex digits: byte 1B becomes the four characters \x1B.
    // Card names from the dictionary get the same treatment as text from the layout file.
    EXPECT_NE(run.out.find("Знак\\x1Bc\\x7F\\x01"), std::string::npos);
    EXPECT_NE(run.out.find("треф\\x07"), std::string::npos);
    // Line feeds are the tool's own; no other control byte gets through.
    for (char c : run.out) {
        // char may be signed, and the lead bytes of Cyrillic letters would then be negative and
        // fail the test for 0x20; as unsigned they are 0xD0 and 0xD1 and pass.
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\n') << int(byte);
    }
}

TEST_F(Cli, WriteErrorsOnStandardOutputAreReported) {
    ASSERT_EQ(Run({"new", "--querent", "0", "--name", "A", "a.crd"}).status, 0);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"persons"}, std::vector<std::string>{"--help"},
          std::vector<std::string>{"show", "a.crd"}}) {
        // On Linux, /dev/full refuses writes as if the disk were full. Output this short may sit
        // in a buffer until the end, so the error may first appear when it is flushed.
        const CliRun run = Run(args, StdoutTo("/dev/full"));
        EXPECT_EQ(run.status, 1) << args[0];
        EXPECT_NE(run.err.find("не удалось вывести результат"), std::string::npos)
            << args[0] << ": " << run.err;
    }
}

TEST_F(Cli, FileSizeLimitIsReportedAndLeavesTheOldFile) {
    WriteFileBytes(dir / "a.crd", "an earlier fortune");
    WriteFileBytes(dir / "a.html", "an earlier export");
    for (const char* output : {"a.crd", "a.html"}) {
        const CliRun run =
            Run({"new", "--querent", "0", "--name", "A", output}, FileSizeLimit(200));
        // By default a process that grows a file past the limit is killed by SIGXFSZ, signal 25,
        // which a shell reports as 128 + 25 = 153. Status 1 shows that the tool lived on and
        // noticed the failed write.
        EXPECT_EQ(run.status, 1) << output << " (153 is death by SIGXFSZ)";
        EXPECT_NE(run.err.find("не удалось записать " + std::string(output)), std::string::npos)
            << run.err;
        EXPECT_NE(run.err.find(std::make_error_code(std::errc::file_too_large).message()),
                  std::string::npos)
            << run.err;
    }
    EXPECT_EQ(Read("a.crd"), "an earlier fortune");
    EXPECT_EQ(Read("a.html"), "an earlier export");
    // A part-written or temporary file left in the folder would show up in this list.
    EXPECT_EQ(Files(), (std::vector<std::string>{"Names.dat", "Persons.dat", "Summary.dat",
                                                 "Values.dat", "a.crd", "a.html"}));
}

TEST_F(Cli, Utf8DictionariesAreConvertedWithOneNotice) {
    // As a modern editor saves it: UTF-8, with a character the code page lacks.
    WriteFileBytes(dir / "Persons.dat", "Дама червей=qc\nКороль пик ✓=kp\n");
    // Run twice, because the notice must come again: the tool converts what it has read and leaves
    // the file itself in UTF-8.
    for (int run = 0; run < 2; ++run) {
        const CliRun persons = Run({"persons"});
        EXPECT_EQ(persons.status, 0);
        EXPECT_EQ(persons.out, "0\tДама червей\n1\tКороль пик ?\n");
        // One notice, naming the file read.
        EXPECT_EQ(persons.err, (dir / "Persons.dat").string() +
                                   ": словарь в кодировке UTF-8, прочитан с переводом в "
                                   "Windows-1251\n");
    }
    // A byte-order mark alone marks a file as UTF-8.
    WriteFileBytes(dir / "Persons.dat", "\xEF\xBB\xBFKing=kp\n");
    // The text is plain ASCII, so the mark is all that sets it apart, and its three bytes must not
    // end up in the entry's name.
    EXPECT_EQ(Run({"persons"}).out, "0\tKing\n");
}

TEST_F(Cli, DictionaryThatIsNoRegularFileIsNotWaitedFor) {
    fs::remove(dir / "Persons.dat");
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here, so a tool that tried would hang.
    ASSERT_EQ(mkfifo((dir / "Persons.dat").c_str(), 0600), 0);
    // Only regular files count as dictionaries: a FIFO is passed over at once,
    // so the querent list is missing.
    const CliRun run = Run({"persons"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Persons.dat"), std::string::npos) << run.err;
}

#if !defined(__SANITIZE_ADDRESS__) && !defined(__has_feature)
// For compilers that do not know __has_feature; GCC tells of AddressSanitizer through
// __SANITIZE_ADDRESS__.
#define ZORAVIN_CAN_LIMIT_MEMORY 1
#elif defined(__has_feature)
#if !__has_feature(address_sanitizer) && !defined(__SANITIZE_ADDRESS__)
// The use of __has_feature stands in a condition of its own, since a preprocessor without it could
// not parse the line.
#define ZORAVIN_CAN_LIMIT_MEMORY 1
#endif
#endif

#ifdef ZORAVIN_CAN_LIMIT_MEMORY
// (AddressSanitizer reserves far more address space than any limit would allow.)
TEST_F(Cli, RunningOutOfMemoryIsAMessageNotAnAbort) {
    DealtFortune fortune(4);
    // 48 MiB of text: below the 64 MiB above which a layout file is refused for its size, but two
    // copies of it take 96 of the 100 MiB that the run may have.
    const std::string caption(48 << 20, 'c');
    WriteFileBytes(dir / "big.crd", LayoutFileBytes(Named(fortune, caption, "")));
    const CliRun run = Run({"convert", "big.crd", "big.html"}, MemoryLimit(100u << 20));
    // An uncaught std::bad_alloc would normally end in abort, signal 6, which gives 128 + 6 = 134.
    EXPECT_EQ(run.status, 1) << "134 is an abort";
    const bool said = run.err.find("out of memory") != std::string::npos ||
                      run.err.find("Не хватает памяти") != std::string::npos;
    EXPECT_TRUE(said) << run.err;
    EXPECT_FALSE(fs::exists(dir / "big.html"));
}
#endif
