/*
 * Checks how the journal is loaded from a shared library looked for in a list of folders.
 * LoadJournal always has to give a store here: with no usable module it gives one that explains
 * itself in Problem, refuses Open and Add and counts nothing. With the built module the same calls
 * record a fortune and read it back.
 */
#include "journal/module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "fortune.h"
#include "test_files.h"

namespace fs = std::filesystem;
using journal::State;

namespace {

// Without its module the program still runs: the journal it gets says why it
// cannot be opened, and nothing is written anywhere.
TEST(JournalModule, WhatCannotBeLoadedGivesAJournalThatSaysWhy) {
    TempFolder dir;
    const fs::path empty = dir / "empty";
    const fs::path foreign = dir / "foreign";
    fs::create_directories(empty);
    fs::create_directories(foreign);
    // The right file name with the wrong content: the module is found, but loading it fails.
    std::ofstream(foreign / ZORAVIN_JOURNAL_MODULE_FILE) << "not a shared library\n";

    struct Case {
        const char* name;
        std::vector<fs::path> folders;
        std::string problem;
    };
    const Case cases[] = {
        {"NoFolders", {}, "не найден модуль zoravin-journal.so"},
        {"NotFound", {empty}, "не найден модуль zoravin-journal.so (искали в " + empty.string()},
        {"NotAModule", {foreign}, "не загружается модуль " + foreign.string()},
    };
    // A vector, so that the case below can be added where the build provides another module.
    std::vector<Case> all(std::begin(cases), std::end(cases));
#ifdef ZORAVIN_OTHER_MODULE
    // A shared library that is not this journal's: another module of ours.
    const fs::path other = dir / "other";
    fs::create_directories(other);
    // This one loads as a library but must still be refused, since only its file name is the
    // journal's.
    fs::copy_file(ZORAVIN_OTHER_MODULE, other / ZORAVIN_JOURNAL_MODULE_FILE);
    all.push_back({"OtherModule", {other}, "— от другой версии Зоравина"});
#endif
    for (const Case& c : all) {
        const std::unique_ptr<journal::Store> store = journal::LoadJournal(c.folders);
        ASSERT_NE(store, nullptr) << c.name;
        EXPECT_NE(store->Problem().find(c.problem), std::string::npos)
            << c.name << ": " << store->Problem();
        const fs::path file = dir / c.name / "journal.sqlite";
        EXPECT_FALSE(store->Open(file)) << c.name;
        EXPECT_EQ(store->GetState(), State::CannotOpen) << c.name;
        EXPECT_FALSE(store->Add(DealtFortune(1), 0, 0)) << c.name;
        EXPECT_EQ(store->Count({}), 0) << c.name;
        // Even the folder must not appear, so the failed Open touched nothing on disk.
        EXPECT_FALSE(fs::exists(file.parent_path())) << c.name;
    }
}

TEST(JournalModule, TheBuiltModuleKeepsFortunes) {
#ifndef ZORAVIN_JOURNAL_MODULE_DIR
    GTEST_SKIP() << "built without the desktop program, which alone has the module";
#else
    TempFolder dir;
    // The first folder does not exist; the search must pass over it and go on to the next.
    const std::unique_ptr<journal::Store> store =
        journal::LoadJournal({dir / "nothing here", ZORAVIN_JOURNAL_MODULE_DIR});
    ASSERT_TRUE(store->Problem().empty()) << store->Problem();
    ASSERT_TRUE(store->Open(dir / "journal.sqlite")) << store->Problem();
    const std::optional<int64_t> id = store->Add(DealtFortune(5), 0, 1700000000);
    ASSERT_TRUE(id);
    EXPECT_EQ(store->Count({}), 1);
    EXPECT_EQ(store->Get(*id)->toldAt, 1700000000);
#endif
}

}  // namespace
