#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/layout.h"
#include "core/random.h"

namespace {

std::multiset<int32_t> AllCards(const TRasclad& layout) {
    std::multiset<int32_t> cards{layout.querent.number};
    for (const TPositionInfo& info : kPositions)
        for (const TCard& card : layout.Position(info.position).cards)
            cards.insert(card.number);
    for (const TCard& card : layout.deck)
        cards.insert(card.number);
    return cards;
}

std::multiset<int32_t> Pack() {
    std::multiset<int32_t> pack;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank : {1, 6, 7, 8, 9, 10, 11, 12, 13})
            pack.insert(suit * 13 + rank);
    }
    return pack;
}

TEST(Rasclad, DealsAroundTheQuerentKeepingEveryCardOnce) {
    TRandom random(11);
    TRasclad layout(TCard{39, true}, random);
    EXPECT_EQ(layout.querent.number, 39);
    EXPECT_EQ(layout.deck.size(), 12u);
    EXPECT_EQ(AllCards(layout), Pack());
    for (const TPositionInfo& info : kPositions) {
        // Dealt, and so waiting for its text.
        EXPECT_TRUE(layout.Position(info.position).changed) << info.position;
        for (const TCard& card : layout.Position(info.position).cards)
            EXPECT_NE(card.number, 39);
    }
}

TEST(Rasclad, PositionsHaveTheirShapesInTextOrder) {
    const TRasclad layout;
    const std::pair<int, int> shapes[] = {{3, 1}, {3, 2}, {3, 1}, {3, 2}, {5, 1}};
    for (int k = 0; k < kPositionCount; ++k) {
        EXPECT_EQ(layout.Position(TPosition(k)).cols, shapes[k].first);
        EXPECT_EQ(layout.Position(TPosition(k)).rows, shapes[k].second);
    }
    EXPECT_EQ(&layout.Position(kPast), &layout.past);
    EXPECT_EQ(&layout.Position(kNearPast), &layout.near_past);
    EXPECT_EQ(&layout.Position(kFarFuture), &layout.far_future);
    EXPECT_EQ(&layout.Position(kNearFuture), &layout.near_future);
    EXPECT_EQ(&layout.Position(kFortune), &layout.fortune);
}

TEST(Rasclad, QuerentOutsideThePackLeavesTheLayoutUndealt) {
    TRandom random;
    for (int32_t number : {kNoCard, 2}) {
        TRasclad layout(TCard{number, true}, random);
        EXPECT_EQ(layout.querent.number, number);
        EXPECT_EQ(layout.deck.size(), 36u);
        for (const TPositionInfo& info : kPositions) {
            EXPECT_FALSE(layout.Position(info.position).changed);
            EXPECT_EQ(layout.interpret.text[info.position], "");
            for (const TCard& card : layout.Position(info.position).cards)
                EXPECT_EQ(card, TCard{});
        }
    }
}

TEST(Rasclad, QuerentKeepsTheFlagDrawnForItInTheDeck) {
    TRandom random(5);
    int upright = 0;
    for (int k = 0; k < 300; ++k)
        upright += TRasclad(TCard{39, true}, random).querent.upright ? 1 : 0;
    EXPECT_GT(upright, 100);
    EXPECT_LT(upright, 200);
}

TEST(Rasclad, CopiesAreWholeAndIndependent) {
    TRandom random(8);
    const TRasclad dealt(TCard{38, true}, random);
    TRasclad copy = dealt;
    EXPECT_EQ(AllCards(copy), AllCards(dealt));
    EXPECT_EQ(copy.fortune.cards, dealt.fortune.cards);
    copy.fortune.Put(0, 0, TCard{kEmptyPlace, true});
    EXPECT_NE(copy.fortune.cards, dealt.fortune.cards);
}

TEST(CardRect, PutMarksTheTextStaleOnlyForAnotherCard) {
    TCardRect rect(3, 1);
    rect.Put(1, 0, TCard{});
    EXPECT_FALSE(rect.changed);
    rect.Put(1, 0, TCard{0, false});
    EXPECT_TRUE(rect.changed);
    rect.changed = false;
    rect.Put(3, 0, TCard{5, true});  // no such place: nothing happens
    rect.Put(-1, 0, TCard{5, true});
    EXPECT_FALSE(rect.changed);
    EXPECT_EQ(rect.At(0, 1), nullptr);
}

}  // namespace
