// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/layout.h"
#include "core/random.h"
#include "layout_cards.h"

namespace {

// Exercises a dealt Layout: the querent's card is taken out of the pack, 23 cards go to the five
// positions and 12 stay in the deck. A querent who is not in the pack leaves everything undealt.
// The remaining tests cover the shapes of the positions, copying, and when a grid marks its text
// as stale.
TEST(Layout, DealsAroundTheQuerentKeepingEveryCardOnce) {
    Random random(11);
    Layout layout(Card{39, true}, random);
    EXPECT_EQ(layout.querent.number, 39);
    EXPECT_EQ(layout.deck.size(), 12u);
    EXPECT_EQ(CardsOfLayout(layout), PackNumbers());
    for (const PositionInfo& info : kPositions) {
        // Dealt, and so waiting for its text.
        EXPECT_TRUE(layout.Grid(info.position).changed) << info.position;
        for (const Card& card : layout.Grid(info.position).cards)
            EXPECT_NE(card.number, 39);
    }
}

TEST(Layout, PositionsHaveTheirShapesInTextOrder) {
    const Layout layout;
    // Columns, then rows; together 3 + 6 + 3 + 6 + 5 = 23 places.
    const std::pair<int, int> shapes[] = {{3, 1}, {3, 2}, {3, 1}, {3, 2}, {5, 1}};
    for (int k = 0; k < kPositionCount; ++k) {
        EXPECT_EQ(layout.Grid(Position(k)).cols, shapes[k].first);
        EXPECT_EQ(layout.Grid(Position(k)).rows, shapes[k].second);
    }
    // Comparing addresses proves that Grid gives the member itself, so a write through it reaches
    // the layout.
    EXPECT_EQ(&layout.Grid(kPast), &layout.past);
    EXPECT_EQ(&layout.Grid(kNearPast), &layout.near_past);
    EXPECT_EQ(&layout.Grid(kFarFuture), &layout.far_future);
    EXPECT_EQ(&layout.Grid(kNearFuture), &layout.near_future);
    EXPECT_EQ(&layout.Grid(kHeart), &layout.heart);
}

TEST(Layout, QuerentOutsideThePackLeavesTheLayoutUndealt) {
    Random random;
    // 2 is a well-formed card number, the two of clubs, but the pack leaves it out.
    for (int32_t number : {kNoCard, 2}) {
        Layout layout(Card{number, true}, random);
        EXPECT_EQ(layout.querent.number, number);
        EXPECT_EQ(layout.deck.size(), 36u);
        for (const PositionInfo& info : kPositions) {
            EXPECT_FALSE(layout.Grid(info.position).changed);
            EXPECT_EQ(layout.interpret.text[info.position], "");
            for (const Card& card : layout.Grid(info.position).cards)
                EXPECT_EQ(card, Card{});
        }
    }
}

TEST(Layout, QuerentKeepsTheFlagDrawnForItInTheDeck) {
    Random random(5);
    int upright = 0;
    // The caller passes an upright card each time, yet about half come out reversed, because the
    // flag drawn in the deck replaces the one given.
    for (int k = 0; k < 300; ++k)
        upright += Layout(Card{39, true}, random).querent.upright ? 1 : 0;
    EXPECT_GT(upright, 100);
    EXPECT_LT(upright, 200);
}

TEST(Layout, CopiesAreWholeAndIndependent) {
    Random random(8);
    const Layout dealt(Card{38, true}, random);
    Layout copy = dealt;
    EXPECT_EQ(CardsOfLayout(copy), CardsOfLayout(dealt));
    EXPECT_EQ(copy.heart.cards, dealt.heart.cards);
    copy.heart.Put(0, 0, Card{kEmptyPlace, true});
    EXPECT_NE(copy.heart.cards, dealt.heart.cards);
}

TEST(CardRect, PutMarksTheTextStaleOnlyForAnotherCard) {
    CardGrid rect(3, 1);
    rect.Put(1, 0, Card{});
    EXPECT_FALSE(rect.changed);
    // Only the flag differs from the card already there, and that is enough.
    rect.Put(1, 0, Card{0, false});
    EXPECT_TRUE(rect.changed);
    rect.changed = false;
    rect.Put(3, 0, Card{5, true});  // no such place: nothing happens
    rect.Put(-1, 0, Card{5, true});
    EXPECT_FALSE(rect.changed);
    // The grid has a single row, so row 1 gives a null pointer.
    EXPECT_EQ(rect.At(0, 1), nullptr);
}

}  // namespace
