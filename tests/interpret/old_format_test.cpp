// SPDX-License-Identifier: GPL-3.0-or-later
// A dictionary written before meanings could name the querent's partner or
// suit tells exactly the fortunes it told then: the layout files below were
// written by the program of that time, from the dictionary beside them, with
// `zoravin-cli new --querent Q --name N --seed S`.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "data/dictionaries.h"
#include "files/layout_file.h"
#include "interpret/interpreter.h"

namespace {

const std::string kFolder = ZORAVIN_TEST_OLD_FORMAT;

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(OldDictionary, TellsTheSameFortunesByteForByte) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(kFolder);
    ASSERT_EQ(dictionaries.persons.size(), 8u);
    struct Told {
        std::size_t querent;
        uint32_t number;
    };
    const Told told[] = {{0, 1},      {1, 7},          {2, 25},         {3, 5000},
                         {4, 123456}, {5, 2000000000}, {6, 4294967295}, {7, 42}};
    for (const Told& t : told) {
        const std::string file = kFolder + "/told-" + std::to_string(t.querent) + "-" +
                                 std::to_string(t.number) + ".crd";
        const std::string before = FileBytes(file);
        ASSERT_FALSE(before.empty()) << file;
        const Fortune now =
            TellNumberedFortune(dictionaries, dictionaries.persons[t.querent], "N", t.number);
        EXPECT_EQ(LayoutFileBytes(now), before) << file;
    }
}

}  // namespace
