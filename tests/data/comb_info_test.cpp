#include <gtest/gtest.h>

#include "data/comb_info.h"

namespace {

TEST(CardCombInfo, ParsesDesignationsConditionAndTemplate) {
    const TCardCombInfo pair("7c+8b$F=x = y ");
    EXPECT_EQ(pair.card1, TCardDesignation("7c"));
    EXPECT_EQ(pair.card2, TCardDesignation("8b"));
    EXPECT_EQ(pair.condition, 'F');
    EXPECT_EQ(pair.text, "x = y ");
    EXPECT_TRUE(pair.IsPair());

    const TCardCombInfo single("kt$BF=t");
    EXPECT_EQ(single.condition, 'B');  // only the first condition character counts
    EXPECT_FALSE(single.IsPair());

    EXPECT_EQ(TCardCombInfo("kt$=t").condition, 0);
    EXPECT_EQ(TCardCombInfo("kt").text, "");
    // "$" before "+" leaves the second card in the ignored rest of the condition part.
    const TCardCombInfo dollarFirst("kt$B+qc=t");
    EXPECT_FALSE(dollarFirst.IsPair());
    EXPECT_EQ(dollarFirst.condition, 'B');
}

}  // namespace
