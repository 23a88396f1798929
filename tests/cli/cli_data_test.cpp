// SPDX-License-Identifier: GPL-3.0-or-later
// Where zoravin-cli finds its dictionaries when it runs outside their folder,
// and what it says when one is nowhere.
#include <gtest/gtest.h>

#include <optional>

#include "core/cp1251.h"
#include "fortune.h"
#include "run_cli.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// Runs the tool in `dir` with the user's data folder in `dataHome` and the
// installed data folder `dataDir` (none: the tool's own fallback, beside it).
CliRun RunCli(const fs::path& dir, const fs::path& dataHome, const std::optional<fs::path>& dataDir,
              const std::vector<std::string>& args) {
    RunOptions options;
    options.env = {"XDG_DATA_HOME=" + dataHome.string(), "HOME=" + dataHome.string(),
                   dataDir ? "ZORAVIN_DATA_DIR=" + dataDir->string() : "ZORAVIN_DATA_DIR"};
    return ::RunCli(dir, args, options);
}

const std::string kPersons = std::string("Дама червей=qc\nКороль пик=kp\n"_cp);
const std::string kNames = std::string("t=треф\nb=бубен\nc=червей\np=пик\n:0\nq=дама\n"_cp);

class CliData : public ::testing::Test {
  protected:
    TempFolder root;
    fs::path work = root / "work";
    fs::path home = root / "home";
    fs::path data = root / "data";
    fs::path empty = root / "empty";

    void SetUp() override {
        for (const fs::path& folder : {work, home, data, empty})
            fs::create_directories(folder);
    }
};

}  // namespace

TEST_F(CliData, PersonsWithoutAQuerentListFailsNamingWhatItSearched) {
    const CliRun run = RunCli(work, home, empty, {"persons"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Persons.dat"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Values.dat"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(fs::canonical(work).string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find((home / "zoravin").string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(fs::canonical(empty).string()), std::string::npos) << run.err;
}

TEST_F(CliData, TheDataFolderServesEveryWorkingFolder) {
    WriteFileBytes(data / "Persons.dat", kPersons);
    WriteFileBytes(data / "Names.dat", kNames);
    WriteFileBytes(data / "Values.dat", "");
    WriteFileBytes(data / "Summary.dat", "");
    const CliRun run = RunCli(work, home, data, {"persons"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "0\tДама червей\n1\tКороль пик\n");
    EXPECT_EQ(run.err, "");

    // The user's own querent list comes before the installed one.
    fs::create_directories(home / "zoravin");
    WriteFileBytes(home / "zoravin" / "Persons.dat", std::string("Король пик=kp\n"_cp));
    EXPECT_EQ(RunCli(work, home, data, {"persons"}).out, "0\tКороль пик\n");
}

TEST_F(CliData, AFortuneWithoutMeaningsIsWrittenWithAWarning) {
    WriteFileBytes(data / "Persons.dat", kPersons);
    WriteFileBytes(data / "Names.dat", kNames);
    const CliRun run =
        RunCli(work, home, data, {"new", "--querent", "0", "--name", "Анна", "a.crd"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(fs::exists(work / "a.crd"));
    EXPECT_NE(run.err.find("Values.dat"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Persons.dat"), std::string::npos) << run.err;
}

// In the build tree the converted dictionaries lie beside the tool.
TEST_F(CliData, TheBuiltToolReadsTheDictionariesBesideIt) {
    const CliRun persons = RunCli(work, home, std::nullopt, {"persons"});
    EXPECT_EQ(persons.status, 0);
    EXPECT_EQ(persons.err, "");
    EXPECT_EQ(std::count(persons.out.begin(), persons.out.end(), '\n'), 8) << persons.out;

    const CliRun made = RunCli(work, home, std::nullopt,
                               {"new", "--querent", "0", "--name", "Анна", "--seed", "3", "a.crd"});
    ASSERT_EQ(made.status, 0) << made.err;
    const CliRun shown = RunCli(work, home, std::nullopt, {"show", "a.crd"});
    // Every reading has its text: no heading is followed by an empty line.
    const std::string& text = shown.out;
    EXPECT_NE(text.find("Минувшее\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Минувшее\n\n"), std::string::npos) << text;
    // and every summary too: three «Итог» and the «Итог гадания», each followed by its text
    std::size_t summaries = 0;
    for (std::size_t at = 0; (at = text.find("\nИтог", at)) != std::string::npos; ++at) {
        ++summaries;
        const std::size_t textStart = text.find('\n', at + 1) + 1;
        EXPECT_NE(text[textStart], '\n') << text;
        EXPECT_EQ(text.substr(at + 1, textStart - at - 2).starts_with("Итог"), true);
    }
    EXPECT_EQ(summaries, 4u) << text;
    EXPECT_NE(text.find("\nИтог гадания\n"), std::string::npos) << text;
}
