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

}  // namespace
