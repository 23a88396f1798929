// Whole seeded fortunes read with the shipped dictionaries, as zoravin-cli tells
// them: how often one fortune says the same thing twice.
#include <gtest/gtest.h>

#include <array>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/fortune.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "interpret/interpreter.h"

namespace {

const std::string kDir = ZORAVIN_SHIPPED_DIR;

const Dictionaries& Shipped() {
    static const Dictionaries dictionaries = Dictionaries::ReadFrom(kDir);
    return dictionaries;
}

// The texts of the 15 positions of one fortune: past, present and future, five
// positions each. The one place that makes a fortune, as `zoravin-cli new --seed`
// does: the generator seeded, then the three layouts dealt and read in order.
std::array<std::string, 15> TellFortune(const Person& person, unsigned seed) {
    Random random(seed);
    const Fortune fortune = Interpreter(Shipped(), random).NewFortune(person, "N");
    std::array<std::string, 15> texts;
    std::size_t i = 0;
    for (Time time : kTimes)
        for (const PositionInfo& info : kPositions)
            texts[i++] = fortune.LayoutFor(time).interpret.text[info.position];
    return texts;
}

// The labelled meanings of a position text, "… (имя карты)" each; every one of
// them is followed by ". ".
std::vector<std::string> LabelledMeanings(const std::string& position) {
    std::vector<std::string> meanings;
    const std::string end = "). ";
    std::size_t start = 0;
    for (std::size_t at = position.find(end); at != std::string::npos;
         at = position.find(end, start)) {
        meanings.push_back(position.substr(start, at + 1 - start));
        start = at + end.size();
    }
    EXPECT_EQ(start, position.size())
        << "text after the last meaning: " << cp1251::ToUtf8(position.substr(start));
    return meanings;
}

struct Sample {
    std::string person;
    unsigned seed;
    int repeated;
};

// The sample the readings are judged on: every querent, seeds 1 to 12.
std::vector<Sample> RepeatsInSample() {
    std::vector<Sample> sample;
    for (const Person& person : Shipped().persons) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            std::map<std::string, int> seen;
            int meanings = 0;
            for (const std::string& position : TellFortune(person, seed)) {
                for (const std::string& meaning : LabelledMeanings(position)) {
                    ++seen[meaning];
                    ++meanings;
                }
            }
            EXPECT_EQ(meanings, 3 * 23) << "every dealt card is read once";
            int repeated = 0;
            for (const auto& [meaning, count] : seen)
                repeated += count > 1 ? 1 : 0;
            sample.push_back({cp1251::ToUtf8(person.displayName), seed, repeated});
        }
    }
    return sample;
}

// A repeat is one labelled meaning that stands two or more times among the 15
// texts of a fortune; the sample averages at most 2.5 of them a fortune.
TEST(SeededFortunes, RarelyRepeatAMeaning) {
    ASSERT_FALSE(Shipped().values.empty());
    const std::vector<Sample> sample = RepeatsInSample();
    ASSERT_EQ(sample.size(), 8u * 12u);
    int total = 0;
    const Sample* worst = &sample.front();
    for (const Sample& s : sample) {
        total += s.repeated;
        if (s.repeated > worst->repeated)
            worst = &s;
    }
    const double average = static_cast<double>(total) / static_cast<double>(sample.size());
    std::cout << "repeated labelled meanings per fortune: " << average << " on average, at most "
              << worst->repeated << " (" << worst->person << ", seed " << worst->seed << ")\n";
    EXPECT_LE(average, 2.5);
}

}  // namespace
