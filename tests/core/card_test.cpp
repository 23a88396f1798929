#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/card.h"
#include "core/layout.h"
#include "data/comb_info.h"

namespace {

// Layout files carry any 32-bit card number; evaluating these at compile time
// makes an overflow a build error rather than a sanitizer report.
static_assert(CardSuit(INT32_MIN) == -165191049 && CardRank(INT32_MIN) == -11);
static_assert(CardSuit(INT32_MAX) == 165191049 && CardRank(INT32_MAX) == 10);

TEST(CardArithmetic, SuitAndRankAreDefinedForEveryNumber) {
    struct TCase {
        int32_t number;
        int32_t suit;
        int32_t rank;
    };
    // Inside the pack the results are those the dictionaries were written for;
    // outside it they follow the same truncating rule without overflowing.
    const TCase cases[] = {
        {INT32_MIN, -165191049, -11},
        {INT32_MIN + 1, -165191049, -10},
        {-14, -1, -1},
        {-13, -1, 13},
        {-2, 0, -2},
        {-1, 0, -1},
        {0, 0, 13},
        {1, kClubs, kAce},
        {13, kClubs, kKing},
        {14, kDiamonds, kAce},
        {38, kHearts, kQueen},
        {52, kSpades, kKing},
        {53, 4, 1},
        {INT32_MAX - 1, 165191049, 9},
        {INT32_MAX, 165191049, 10},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(CardSuit(c.number), c.suit) << c.number;
        EXPECT_EQ(CardRank(c.number), c.rank) << c.number;
    }
}

TEST(CardArithmetic, NumbersOfThePackRoundTrip) {
    for (int32_t number = 1; number <= 52; ++number)
        EXPECT_EQ(CardNumber(CardSuit(number), CardRank(number)), number);
    // Far outside the pack the number wraps instead of overflowing.
    EXPECT_EQ(CardNumber(INT32_MAX, 1), static_cast<int32_t>(0x7FFFFFFFu * 13u + 1u));
}

TEST(CardArithmetic, MatchingConditionsTakeExtremeCards) {
    // Every place of the position holds an extreme number; no designation may
    // match it by accident, and the neighbour conditions must evaluate cleanly.
    TCardRect rect(3, 2);
    const int32_t extremes[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, -3, 53, INT32_MAX - 1};
    for (int k = 0; k < 6; ++k)
        rect.cards[static_cast<std::size_t>(k)] = TCard{extremes[k], k % 2 == 0};

    for (const char* line : {"qc=a", "?c=a", "q?=a", "f/=a", "??=a", "1t+??$C=a", "??+??$I=a",
                             "??+??$D=a", "??+??$B=a", "??+??$H=a", "??+??$F=a"}) {
        const TCardCombInfo entry(line);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 2; ++row)
                entry.Matches(rect, col, row, (col + 1) % 3, 1 - row);
    }
    EXPECT_FALSE(TCardCombInfo("qc=a").Matches(rect, 0, 0, 1, 0));
    EXPECT_FALSE(TCardCombInfo("f/=a").Matches(rect, 0, 0, 1, 0));  // rank -11 is no face card
    EXPECT_TRUE(TCardCombInfo("??=a").Matches(rect, 0, 0, 1, 0));
    // INT32_MAX has rank 10.
    EXPECT_FALSE(TCardCombInfo("1?=a").Matches(rect, 1, 0, 0, 0));
    EXPECT_TRUE(TCardCombInfo("10?=a").Matches(rect, 1, 0, 0, 0));
}

}  // namespace
