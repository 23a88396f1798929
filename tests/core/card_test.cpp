// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "core/card.h"

namespace {

// Layout files carry any 32-bit card number; evaluating these at compile time
// makes an overflow a build error rather than a sanitizer report.
static_assert(CardSuit(INT32_MIN) == -165191049 && CardRank(INT32_MIN) == -11);
static_assert(CardSuit(INT32_MAX) == 165191049 && CardRank(INT32_MAX) == 10);

TEST(CardArithmetic, SuitAndRankAreDefinedForEveryNumber) {
    struct Case {
        int32_t number;
        int32_t suit;
        int32_t rank;
    };
    // Inside the pack the results are those the dictionaries were written for;
    // outside it they follow the same truncating rule without overflowing.
    const Case cases[] = {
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
    for (const Case& c : cases) {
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

}  // namespace
