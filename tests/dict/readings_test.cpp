// SPDX-License-Identifier: GPL-3.0-or-later
// Whole seeded fortunes read with the shipped dictionaries, as zoravin-cli tells
// them: how often one fortune says the same thing twice, how often one meaning
// comes back across fortunes, and whether the readings keep to plain speech.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1251.h"
#include "core/fortune.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "interpret/interpreter.h"
#include "reading_measures.h"
#include "shipped.h"

namespace {

// The texts of the 15 positions of one fortune: past, present and future, five
// positions each, told as `zoravin-cli new --seed` and the program tell it.
std::array<std::string, 15> TellFortune(const Person& person, unsigned seed) {
    const Fortune fortune = TellNumberedFortune(Shipped(), person, "N", seed);
    std::array<std::string, 15> texts;
    std::size_t i = 0;
    for (Time time : kTimes)
        for (const PositionInfo& info : kPositions)
            texts[i++] = fortune.LayoutFor(time).interpret.text[info.position];
    return texts;
}

// The labelled meanings of a position text; nothing may stand after the last
// of them, each followed by ". ".
std::vector<std::string> MeaningsOfText(const std::string& position) {
    std::vector<std::string> meanings = LabelledMeanings(position);
    std::size_t read = 0;
    for (const std::string& meaning : meanings)
        read += meaning.size() + 2;
    EXPECT_EQ(read, position.size())
        << "text after the last meaning: "
        << cp1251::ToUtf8(position.substr(std::min(read, position.size())));
    return meanings;
}

// Office words: a reading in chancery language sounds like a form to fill in,
// so each of them may stand in only a few fortunes.
constexpr std::array<std::string_view, 3> kOfficeStems = {"казённ"_cp, "подпис"_cp, "чиновни"_cp};

// What a window of seeds shows when every querent has a fortune told on each seed.
struct WindowMeasures {
    unsigned firstSeed = 0;
    int fortunes = 0;
    // A repeated meaning is one labelled meaning, "text (card)", that stands two
    // or more times among the 15 position texts of one fortune; a meaning read
    // three times still counts once, since the reader notices the repeat, not
    // how often it comes back. The same words for two different cards are two
    // meanings: each is a different card's reading.
    int repeated = 0;
    // In how many fortunes each labelled meaning stands at least once.
    std::map<std::string, int> fortunesWith;
    std::array<int, kOfficeStems.size()> fortunesWithOffice{};
    std::vector<std::string> namingTheLayout;

    double RepeatedPerFortune() const {
        return static_cast<double>(repeated) / static_cast<double>(fortunes);
    }
    double Share(int count) const {
        return static_cast<double>(count) / static_cast<double>(fortunes);
    }
};

WindowMeasures MeasureWindow(unsigned firstSeed, unsigned seeds) {
    WindowMeasures m;
    m.firstSeed = firstSeed;
    for (const Person& person : Shipped().persons) {
        for (unsigned seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            ++m.fortunes;
            std::map<std::string, int> seen;
            int meanings = 0;
            for (const std::string& position : TellFortune(person, seed)) {
                for (const std::string& meaning : MeaningsOfText(position)) {
                    ++seen[meaning];
                    ++meanings;
                }
            }
            EXPECT_EQ(meanings, 3 * 23) << "every dealt card is read once";
            std::array<bool, kOfficeStems.size()> office{};
            for (const auto& [meaning, count] : seen) {
                m.repeated += count > 1 ? 1 : 0;
                ++m.fortunesWith[meaning];
                const std::string lower = cp1251::Lowered(meaning);
                for (std::size_t w = 0; w < kOfficeStems.size(); ++w)
                    office[w] = office[w] || lower.find(kOfficeStems[w]) != std::string::npos;
                if (lower.find("в раскладе"_cp) != std::string::npos)
                    m.namingTheLayout.push_back(cp1251::ToUtf8(meaning));
            }
            for (std::size_t w = 0; w < kOfficeStems.size(); ++w)
                m.fortunesWithOffice[w] += office[w] ? 1 : 0;
        }
    }
    return m;
}

// The share of a window's fortunes that one meaning may stand in. A card is
// read about twice a fortune; with some 65-75 meanings a card, each worded
// apart for women and men, a meaning stands in about 3 % of fortunes, and the
// most frequent one of a window lands at 4-6 %.
constexpr double kMostFrequentShare = 0.10;

// How the readings read to someone who has many fortunes told: measured on
// windows of 25 consecutive seeds with every querent, 200 fortunes each, taken
// from far apart in the seeds, so no one lucky range carries the limits.
TEST(SeededFortunes, ReadVariedAndPlain) {
    ASSERT_FALSE(Shipped().values.empty());
    ASSERT_EQ(Shipped().persons.size(), 8u);
    for (unsigned firstSeed : {1u, 1000u, 77777u, 123456u, 4294967000u}) {
        const WindowMeasures m = MeasureWindow(firstSeed, 25);
        SCOPED_TRACE("seeds from " + std::to_string(firstSeed));
        ASSERT_EQ(m.fortunes, 200);

        EXPECT_LE(m.RepeatedPerFortune(), 2.0) << "repeated meanings per fortune";

        std::string mostFrequent;
        int most = 0;
        for (const auto& [meaning, count] : m.fortunesWith) {
            EXPECT_LE(m.Share(count), kMostFrequentShare) << cp1251::ToUtf8(meaning);
            if (count > most) {
                most = count;
                mostFrequent = cp1251::ToUtf8(meaning);
            }
        }
        for (std::size_t w = 0; w < kOfficeStems.size(); ++w)
            EXPECT_LE(m.Share(m.fortunesWithOffice[w]), 0.10) << cp1251::ToUtf8(kOfficeStems[w]);
        EXPECT_TRUE(m.namingTheLayout.empty()) << m.namingTheLayout.front();

        std::cout << "seeds " << firstSeed << "-" << firstSeed + 24 << ": "
                  << m.RepeatedPerFortune() << " repeated meanings a fortune; most frequent "
                  << 100.0 * m.Share(most) << " % (" << mostFrequent << "); office words";
        for (int count : m.fortunesWithOffice)
            std::cout << " " << 100.0 * m.Share(count) << " %";
        std::cout << "\n";
    }
}

// A teller never names the layout itself: no meaning, for either querent and
// whatever card stands beside it, speaks of "the layout".
TEST(ShippedValues, NoMeaningNamesTheLayout) {
    for (const MeaningEntry& entry : Shipped().values) {
        const std::string lower = cp1251::Lowered(entry.text);
        EXPECT_EQ(lower.find("в раскладе"_cp), std::string::npos) << cp1251::ToUtf8(entry.text);
        EXPECT_EQ(lower.find("раскла"_cp), std::string::npos) << cp1251::ToUtf8(entry.text);
    }
}

}  // namespace
