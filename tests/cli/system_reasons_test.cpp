// SPDX-License-Identifier: GPL-3.0-or-later
// The system's reason for a failure, as zoravin-cli prints it: in the words of
// the user's locale, and in UTF-8 like everything else the tool prints, whatever
// the locale's own character set.
#include <gtest/gtest.h>

#include <fstream>

#include "core/cp1251.h"
#include "run_program.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// Builds the locales the cases need into a folder of the test's own, so that
// nothing depends on which locales the system has generated.
bool MakeLocale(const fs::path& folder, const std::string& name, const std::string& charset) {
    RunOptions options;
    options.timeoutSeconds = 120;
    RunProgram({"localedef", "-i", "ru_RU", "-f", charset, (folder / name).string()}, options);
    return fs::is_directory(folder / name);
}

}  // namespace

TEST(SystemReasons, AreInTheLocalesWordsAndInUtf8) {
    if (!fs::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "the C library's Russian messages (package locales) are not installed";
    TempFolder root;
    const fs::path locales = root / "locales";
    fs::create_directories(locales);
    if (!MakeLocale(locales, "ru_RU.UTF-8", "UTF-8") ||
        !MakeLocale(locales, "ru_RU.KOI8-R", "KOI8-R"))
        GTEST_SKIP() << "localedef cannot build ru_RU (package locales)";
    const fs::path data = root / "data";
    fs::create_directories(data);
    std::ofstream(data / "Persons.dat") << std::string("Дама червей=qc\n"_cp);

    const struct {
        const char* lang;
        const char* reason;
    } cases[] = {
        {"ru_RU.UTF-8", "Нет такого файла или каталога"},
        // A locale of another character set still gets UTF-8, not its own bytes.
        {"ru_RU.KOI8-R", "Нет такого файла или каталога"},
        {"C", "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        RunOptions options;
        options.workdir = root.Path();
        options.env = {"LOCPATH=" + locales.string(),
                       std::string("LANG=") + c.lang,
                       "LC_ALL",
                       "LC_MESSAGES",
                       "LC_CTYPE",
                       "LANGUAGE",
                       "ZORAVIN_DATA_DIR=" + data.string(),
                       "XDG_DATA_HOME=" + (root / "home").string(),
                       "HOME=" + (root / "home").string()};
        const fs::path target = root / "no-such-folder" / "anna.crd";
        const CliRun run = RunProgram(
            {ZORAVIN_CLI, "new", "--querent", "0", "--name", "Анна", target.string()}, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("не удалось записать " + target.string() + ": " + c.reason),
                  std::string::npos)
            << run.err;
    }
}
