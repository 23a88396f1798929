// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "data/meaning_entry.h"

namespace {

TEST(CardCombInfo, ParsesDesignationsConditionAndTemplate) {
    const MeaningEntry pair("7c+8b$F=x = y ");
    EXPECT_EQ(pair.card1, CardDesignation("7c"));
    EXPECT_EQ(pair.card2, CardDesignation("8b"));
    EXPECT_EQ(pair.condition, 'F');
    EXPECT_EQ(pair.text, "x = y ");
    EXPECT_TRUE(pair.IsPair());

    const MeaningEntry single("kt$BF=t");
    EXPECT_EQ(single.condition, 'B');  // only the first condition character counts
    EXPECT_FALSE(single.IsPair());

    EXPECT_EQ(MeaningEntry("kt$=t").condition, 0);
    EXPECT_EQ(MeaningEntry("kt").text, "");
    // "$" before "+" leaves the second card in the ignored rest of the condition part.
    const MeaningEntry dollarFirst("kt$B+qc=t");
    EXPECT_FALSE(dollarFirst.IsPair());
    EXPECT_EQ(dollarFirst.condition, 'B');
}

// A querent letter (P, N, S) may open the condition part, before a place
// condition; a place condition first keeps the rest of the part ignored.
TEST(CardCombInfo, ReadsAQuerentLetterBeforeThePlaceCondition) {
    struct Case {
        const char* line;
        char querent;
        char place;
        int list;
    };
    const Case cases[] = {
        {"kc+?t$P=x", 'P', 0, 2}, {"kc+?t$PG=x", 'P', 'G', 2}, {"kc+?t$NG=x", 'N', 'G', 2},
        {"qc$S=x", 'S', 0, 0},    {"qc$SC=x", 'S', 'C', 0},    {"qc$GP=x", 0, 'G', 0},
        {"qc$BN=x", 0, 'B', 0},   {"qc$PP=x", 'P', 'P', 0},    {"qc$p=x", 0, 'p', 0},
        {"qc$=x", 0, 0, 1},       {"qc+?t=x", 0, 0, 3},        {"qc$P+kc=x", 'P', '+', 0},
    };
    for (const Case& c : cases) {
        const MeaningEntry entry(c.line);
        EXPECT_EQ(entry.querentCondition, c.querent) << c.line;
        EXPECT_EQ(entry.condition, c.place) << c.line;
        EXPECT_EQ(entry.PreferenceList(), c.list) << c.line;
    }
}

}  // namespace
