// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "core/cp1251.h"
#include "data/dictionaries.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    WriteFileBytes(path, text);
}

// Sets or clears an environment variable for the life of the object.
class Environment {
  public:
    Environment(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~Environment() { Set(old_); }
    Environment(const Environment&) = delete;
    Environment& operator=(const Environment&) = delete;

  private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            setenv(name_, value->c_str(), 1);
        else
            unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The working directory for the life of the object.
class WorkingDirectory {
  public:
    explicit WorkingDirectory(const fs::path& folder) : old_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingDirectory() { fs::current_path(old_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

  private:
    fs::path old_;
};

std::string PersonsFile(const std::string& name) {
    return cp1251::FromUtf8(name) + "=qc\n";
}

// A home, a working folder and an installed prefix, all empty, with the
// environment pointed at them for the test's life and nothing of the user's seen.
class DictionarySearchTest : public ::testing::Test {
  protected:
    // The test may use its folders as working, home or data folder.
    TempFolder root;
    const fs::path home = root / "home";
    const fs::path work = root / "work";
    const fs::path prefix = root / "prefix";
    const fs::path bin = prefix / "bin";
    const fs::path installed = prefix / "share" / "zoravin";
    const fs::path userData = home / ".local" / "share" / "zoravin";

    void SetUp() override {
        for (const fs::path& folder : {home, work, bin})
            fs::create_directories(folder);
    }

    Environment homeVariable{"HOME", home.string()};
    Environment dataHome{"XDG_DATA_HOME", std::nullopt};
    Environment dataDir{"ZORAVIN_DATA_DIR", std::nullopt};

    Dictionaries Find(DictionarySearch& search) {
        WorkingDirectory here(work);
        return Dictionaries::Find(DataSearchFolders(bin), search);
    }
};

}  // namespace

TEST_F(DictionarySearchTest, FoldersComeInOrderWorkingUserInstalledBuild) {
    WorkingDirectory here(work);
    EXPECT_EQ(DataSearchFolders(bin),
              (std::vector<fs::path>{work, userData, installed.lexically_normal(), bin}));
    EXPECT_EQ(DataSearchFolders({}), (std::vector<fs::path>{work, userData}));
}

TEST_F(DictionarySearchTest, DataHomeAndDataDirReplaceTheirDefaults) {
    WorkingDirectory here(work);
    {
        Environment absolute("XDG_DATA_HOME", (root / "data").string());
        EXPECT_EQ(DataSearchFolders(bin)[1], root / "data" / "zoravin");
    }
    {
        // A relative XDG_DATA_HOME is invalid and ignored, as the base directory rules ask.
        Environment relative("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DataSearchFolders(bin)[1], userData);
    }
    Environment replaced("ZORAVIN_DATA_DIR", (root / "elsewhere").string());
    EXPECT_EQ(DataSearchFolders(bin), (std::vector<fs::path>{work, userData, root / "elsewhere"}));
}

TEST_F(DictionarySearchTest, WithoutAHomeThereIsNoUserFolder) {
    WorkingDirectory here(work);
    Environment noHome("HOME", std::nullopt);
    EXPECT_EQ(UserDataFolder(), fs::path());
    EXPECT_EQ(DataSearchFolders(bin),
              (std::vector<fs::path>{work, installed.lexically_normal(), bin}));
    Environment ownDataHome("XDG_DATA_HOME", (root / "data").string());
    EXPECT_EQ(UserDataFolder(), root / "data" / "zoravin");
}

TEST_F(DictionarySearchTest, TheWorkingFolderIsSearchedOnceWhenItIsTheProgramFolder) {
    WorkingDirectory here(bin);
    const std::vector<fs::path> folders = DataSearchFolders(bin);
    EXPECT_EQ(std::count(folders.begin(), folders.end(), bin), 1);
    EXPECT_EQ(folders.front(), bin);
}

TEST_F(DictionarySearchTest, EachFileComesFromTheFirstFolderThatHoldsIt) {
    Write(installed / "Persons.dat", PersonsFile("Установленная"));
    Write(installed / "Names.dat", "t=треф\n"_cp);
    Write(installed / "Values.dat", "");
    Write(userData / "Persons.dat", PersonsFile("Своя"));
    Write(bin / "Values.dat", "");
    // The user's own summaries take the place of the shipped ones.
    Write(installed / "Summary.dat", "suit:c=Установленный итог.\n"_cp);
    Write(userData / "Summary.dat", "suit:c=Свой итог.\n"_cp);

    DictionarySearch search;
    Dictionaries dictionaries = Find(search);
    EXPECT_TRUE(search.Complete()) << search.MissingMessage();
    EXPECT_EQ(search.MissingMessage(), "");
    ASSERT_EQ(dictionaries.persons.size(), 1u);
    EXPECT_EQ(dictionaries.persons[0].displayName, "Своя"_cp);
    ASSERT_EQ(dictionaries.summary.size(), 1u);
    EXPECT_EQ(dictionaries.summary[0].text, "Свой итог."_cp);
    EXPECT_EQ(search.found,
              (std::vector<fs::path>{
                  installed.lexically_normal() / "Values.dat", userData / "Persons.dat",
                  installed.lexically_normal() / "Names.dat", userData / "Summary.dat"}));

    // A working folder with its own querents still wins over the user's.
    Write(work / "Persons.dat", PersonsFile("Здешняя"));
    dictionaries = Find(search);
    ASSERT_EQ(dictionaries.persons.size(), 1u);
    EXPECT_EQ(dictionaries.persons[0].displayName, "Здешняя"_cp);
}

TEST_F(DictionarySearchTest, TheBuildTreeReadsBesideTheProgram) {
    Write(bin / "Persons.dat", PersonsFile("Сборка"));
    DictionarySearch search;
    const Dictionaries dictionaries = Find(search);
    ASSERT_EQ(dictionaries.persons.size(), 1u);
    EXPECT_EQ(search.missing, (std::vector<std::string>{"Values.dat", "Names.dat", "Summary.dat"}));
}

TEST_F(DictionarySearchTest, DataDirTakesThePlaceOfTheInstalledFolder) {
    Write(installed / "Persons.dat", PersonsFile("Установленная"));
    Write(root / "elsewhere" / "Persons.dat", PersonsFile("Другая"));
    Environment replaced("ZORAVIN_DATA_DIR", (root / "elsewhere").string());
    DictionarySearch search;
    const Dictionaries dictionaries = Find(search);
    ASSERT_EQ(dictionaries.persons.size(), 1u);
    EXPECT_EQ(dictionaries.persons[0].displayName, "Другая"_cp);
}

TEST_F(DictionarySearchTest, FilesFoundNowhereAreNamedWithTheFoldersSearched) {
    // A folder of that name is no dictionary.
    fs::create_directories(work / "Values.dat");
    Write(installed / "Names.dat", "t=треф\n"_cp);
    Write(installed / "Summary.dat", "");

    DictionarySearch search;
    const Dictionaries dictionaries = Find(search);
    EXPECT_TRUE(dictionaries.persons.empty());
    EXPECT_FALSE(search.Complete());
    EXPECT_EQ(search.missing, (std::vector<std::string>{"Values.dat", "Persons.dat"}));
    const std::string message = search.MissingMessage();
    EXPECT_NE(message.find("Не найдены словари Values.dat и Persons.dat"), std::string::npos)
        << message;
    for (const fs::path& folder : {work, userData, bin})
        EXPECT_NE(message.find("\n  " + folder.string()), std::string::npos) << message;
    EXPECT_EQ(message.find("Names.dat"), std::string::npos) << message;

    fs::remove_all(installed);
    Find(search);
    EXPECT_NE(search.MissingMessage().find("Values.dat, Persons.dat, Names.dat и Summary.dat"),
              std::string::npos)
        << search.MissingMessage();

    Write(work / "Persons.dat", PersonsFile("Здешняя"));
    fs::remove(work / "Values.dat");
    Write(work / "Values.dat", "");
    Write(work / "Summary.dat", "");
    Find(search);
    EXPECT_NE(search.MissingMessage().find("Не найден словарь Names.dat."), std::string::npos)
        << search.MissingMessage();
}

TEST(DictionaryFingerprint, IsAStableHashOfMarkedLengthsAndBytes) {
    // Pinned: a number must tell the same fortune with the same files in every
    // version, so the fingerprint that says so may never change its reckoning.
    // Summary.dat joined the files it covers when the summaries came, since a
    // fortune's «Итог» is read from it: the pinned values were taken anew then.
    // FNV-1a 64 over 01 <length 1, 8 bytes LE> "a", 00 (not read), 01 <length 0>,
    // then 00 or 01 <length 1> "s" for Summary.dat.
    const std::string a = "a";
    const std::string empty;
    const std::string s = "s";
    EXPECT_EQ(DictionaryFingerprint(&a, nullptr, &empty, nullptr), 0x6c5484312f30a635ull);
    EXPECT_EQ(DictionaryFingerprint(&a, nullptr, &empty, &s), 0x3dbe71f4f17f8ab0ull);
    EXPECT_EQ(DictionaryFingerprint(nullptr, nullptr, nullptr, nullptr), 0x4d25767f9dce13f5ull);

    // A file not read, an empty file, and a byte moved from one file to the next all differ.
    const std::string ab = "ab", b = "b";
    const std::vector<uint64_t> prints = {DictionaryFingerprint(&a, nullptr, &empty, nullptr),
                                          DictionaryFingerprint(&a, &empty, &empty, nullptr),
                                          DictionaryFingerprint(&ab, &empty, &empty, nullptr),
                                          DictionaryFingerprint(&a, &b, &empty, nullptr),
                                          DictionaryFingerprint(&empty, &a, &empty, nullptr),
                                          DictionaryFingerprint(&a, nullptr, &empty, &empty),
                                          DictionaryFingerprint(&a, nullptr, nullptr, &empty),
                                          DictionaryFingerprint(&a, nullptr, &b, &empty),
                                          DictionaryFingerprint(&a, nullptr, &empty, &b)};
    for (std::size_t i = 0; i < prints.size(); ++i)
        for (std::size_t j = i + 1; j < prints.size(); ++j)
            EXPECT_NE(prints[i], prints[j]) << i << " " << j;

    EXPECT_EQ(FingerprintText(0x0123456789abcdefull), "0123456789abcdef");
    EXPECT_EQ(FingerprintText(0xfull), "000000000000000f");
    EXPECT_EQ(FingerprintText(~0ull), "ffffffffffffffff");
}

TEST_F(DictionarySearchTest, TheFingerprintIsOfTheFilesFound) {
    const std::string values = "values\r\n", persons = PersonsFile("Здешняя"),
                      names = std::string("t=треф\n"_cp), summary = "# rules\n";
    Write(work / "Values.dat", values);
    Write(installed / "Persons.dat", persons);
    DictionarySearch search;
    // Names.dat and Summary.dat are found nowhere.
    EXPECT_EQ(Find(search).fingerprint, DictionaryFingerprint(&values, &persons, nullptr, nullptr));

    Write(userData / "Names.dat", names);
    EXPECT_EQ(Find(search).fingerprint, DictionaryFingerprint(&values, &persons, &names, nullptr));
    // The summaries depend on Summary.dat, so it tells the dictionaries apart too.
    Write(installed / "Summary.dat", summary);
    const uint64_t whole = Find(search).fingerprint;
    EXPECT_EQ(whole, DictionaryFingerprint(&values, &persons, &names, &summary));
    Write(work / "Persons.dat", persons);
    Write(work / "Names.dat", names);
    Write(work / "Summary.dat", summary);
    EXPECT_EQ(Dictionaries::ReadFrom(work).fingerprint, whole);

    // One byte more in a dictionary, and the numbers may tell other texts.
    Write(work / "Values.dat", values + " ");
    EXPECT_NE(Find(search).fingerprint, whole);
    Write(work / "Values.dat", values);
    Write(work / "Summary.dat", summary + " ");
    EXPECT_NE(Find(search).fingerprint, whole);
}

TEST(ExecutableFolder, IsTheFolderOfTheRunningTest) {
    const fs::path folder = ExecutableFolder(nullptr);
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(fs::exists(folder / "data_tests"));
}
