// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded fortunes told with the shipped dictionaries hold the goals a reader
// judges them by (reading_measure prints the same figures for any range):
// runs of 200 fortunes, every querent with 25 numbers, near and far.
#include <gtest/gtest.h>

#include "core/cp1251.h"
#include "reading_measures.h"
#include "shipped.h"

namespace {

TEST(SeededFortunes, HoldTheReadingGoals) {
    ASSERT_EQ(Shipped().persons.size(), 8u);
    using G = ReadingGoals;
    for (uint32_t first : {1u, 77777u, 4294967000u}) {
        SCOPED_TRACE("numbers from " + std::to_string(first));
        const ReadingMeasures m = MeasureReadings(Shipped(), first, 25);
        ASSERT_EQ(m.fortunes, 200);
        ASSERT_EQ(m.layoutSummaries, 600);
        EXPECT_LE(m.AnotherBelovedShare(), G::kAnotherBeloved)
            << "a king or queen other than the partner called the beloved";
        EXPECT_LE(m.SentencesElsewhereShare(), G::kSentencesElsewhere)
            << "«Итог» sentences found word for word in another fortune; the most common: "
            << cp1251::ToUtf8(m.commonSentences.empty() ? "" : m.commonSentences.front());
        EXPECT_LE(m.FourShare(), G::kFour) << "«Итог» naming a group of four";
        EXPECT_GE(m.WholeNamingACardShare(), G::kWholeNamingACard)
            << "«Итог гадания» naming a card";
        EXPECT_LE(m.PastAheadShare(), G::kPastAhead)
            << "past «Итог» speaking of what is ahead: "
            << cp1251::ToUtf8(m.pastAhead.empty() ? "" : m.pastAhead.front());
        EXPECT_LE(m.RepeatedPerFortune(), G::kRepeatedPerFortune) << "repeated meanings a fortune";
        EXPECT_LE(m.MostFrequentShare(), G::kMostFrequent) << cp1251::ToUtf8(m.mostFrequentMeaning);
    }
}

}  // namespace
