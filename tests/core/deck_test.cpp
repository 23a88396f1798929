// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/deck.h"
#include "core/layout.h"
#include "core/random.h"

namespace {

// Exercises a deck of cards: filling, shuffling, finding, taking one out and dealing into a grid.
// Where the outcome depends on the draws, the generator has a fixed seed, so a failure repeats
// exactly. Numbers strips cards to their numbers for a comparison in which the drawn flags must
// not count.
std::vector<int32_t> Numbers(const std::vector<Card>& cards) {
    std::vector<int32_t> numbers;
    for (const Card& card : cards)
        numbers.push_back(card.number);
    return numbers;
}

TEST(Deck, FillGivesThe36CardPackInSuitOrder) {
    Random random(1);
    Deck deck;
    deck.Fill(random);
    std::vector<int32_t> expected;
    for (int suit = 0; suit < 4; ++suit) {
        // Each suit spans 13 numbers, so rank 12 of suit 2 is 2 * 13 + 12 = 38. Without ranks 2 to
        // 5 there are 4 * 9 = 36 cards.
        for (int rank : {1, 6, 7, 8, 9, 10, 11, 12, 13})
            expected.push_back(suit * 13 + rank);
    }
    EXPECT_EQ(Numbers(deck), expected);
}

TEST(Deck, FillDrawsUprightFlagsAtEvenOdds) {
    Random random(7);
    int upright = 0;
    for (int k = 0; k < 200; ++k) {
        Deck deck;
        deck.Fill(random);
        upright += static_cast<int>(
            std::count_if(deck.begin(), deck.end(), [](const Card& c) { return c.upright; }));
    }
    // Of 7200 flags, roughly 3384 to 3816 may be upright.
    EXPECT_NEAR(upright / (200.0 * 36), 0.5, 0.03);
}

TEST(Deck, ShuffleKeepsEveryCardWithItsFlag) {
    Random random(3);
    Deck deck;
    deck.Fill(random);
    Deck before = deck;
    deck.Shuffle(1000, random);
    EXPECT_NE(deck, before);
    // Ordering by number and then flag makes both decks comparable, so a lost card or a flag moved
    // to another card shows up.
    auto byValue = [](const Card& a, const Card& b) {
        return a.number != b.number ? a.number < b.number : a.upright < b.upright;
    };
    std::sort(before.begin(), before.end(), byValue);
    std::sort(deck.begin(), deck.end(), byValue);
    EXPECT_EQ(deck, before);
}

TEST(Deck, ShuffleOfFewerThanTwoCardsDoesNothing) {
    Random random;
    Deck empty;
    empty.Shuffle(1000, random);
    EXPECT_TRUE(empty.empty());
    Deck one{Card{5, false}};
    one.Shuffle(1000, random);
    EXPECT_EQ(one, (Deck{Card{5, false}}));
}

TEST(Deck, FindGivesTheFirstIndexWhateverTheFlag) {
    const Deck deck{{7, true}, {9, false}, {9, true}};
    EXPECT_EQ(deck.Find(9), 1);
    EXPECT_EQ(deck.Find(7), 0);
    EXPECT_EQ(deck.Find(kNoCard), -1);
}

TEST(Deck, TakeAtKeepsTheOrderOfTheRest) {
    Random random(1);
    Deck deck;
    deck.Fill(random);
    const Deck before = deck;
    EXPECT_EQ(deck.TakeAt(0), before[0]);
    ASSERT_EQ(deck.size(), 35u);
    EXPECT_TRUE(std::equal(deck.begin(), deck.end(), before.begin() + 1));
}

TEST(Deck, DealRectGoesColumnByColumn) {
    Random random;
    Deck two{{40, true}, {41, false}};
    CardGrid rect(3, 2);
    EXPECT_EQ(two.DealGrid(rect, random), 2);  // stops when the deck runs out
    EXPECT_TRUE(two.empty());
    EXPECT_TRUE(rect.changed);
    EXPECT_NE(rect.cards[0].number, 0);
    // Places are stored row by row: column 0, row 1 of three columns is index 1 * 3 + 0 = 3.
    EXPECT_NE(rect.cards[3].number, 0);  // the second card lands in column 0, row 1
    for (int place : {1, 2, 4, 5})
        EXPECT_EQ(rect.cards[place], Card{}) << place;

    Deck six{{1, true}, {6, true}, {7, true}, {8, true}, {9, true}, {10, true}};
    CardGrid full(3, 2);
    EXPECT_EQ(six.DealGrid(full, random), 6);
    EXPECT_TRUE(six.empty());
}

TEST(Deck, DealRectLeavesTheChangedFlagWhenTheSameCardLands) {
    Random random;
    Deck deck{{0, true}};
    CardGrid rect(1, 1);
    // The card dealt equals the default one already in the place, so it counts as dealt without
    // marking the grid.
    EXPECT_EQ(deck.DealGrid(rect, random), 1);
    EXPECT_FALSE(rect.changed);
}

}  // namespace
