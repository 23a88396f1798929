#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "core/layout.h"

namespace {

std::multiset<int32_t> AllCards(const TRasclad& layout) {
    std::multiset<int32_t> cards{layout.querent.number};
    for (int k = 0; k < kPositionCount; ++k) {
        for (const TCard& card : layout.Position(k).cards) cards.insert(card.number);
    }
    for (const TCard& card : layout.deck) cards.insert(card.number);
    return cards;
}

std::multiset<int32_t> Pack() {
    std::multiset<int32_t> pack;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank : {1, 6, 7, 8, 9, 10, 11, 12, 13}) pack.insert(suit * 13 + rank);
    }
    return pack;
}

TEST(Rasclad, DealsAroundTheQuerentKeepingEveryCardOnce) {
    std::srand(11);
    TRasclad layout(TCard{39, true});
    EXPECT_EQ(layout.querent.number, 39);
    EXPECT_EQ(layout.deck.size(), 12u);
    EXPECT_EQ(AllCards(layout), Pack());
    for (int k = 0; k < kPositionCount; ++k) {
        EXPECT_FALSE(layout.Position(k).changed) << k;
        for (const TCard& card : layout.Position(k).cards) EXPECT_NE(card.number, 39);
    }
}

TEST(Rasclad, PositionsHaveTheirShapesInTextOrder) {
    TRasclad layout(TCard{kNoCard, true});
    const std::pair<int, int> shapes[] = {{3, 1}, {3, 2}, {3, 1}, {3, 2}, {5, 1}};
    for (int k = 0; k < kPositionCount; ++k) {
        EXPECT_EQ(layout.Position(k).cols, shapes[k].first);
        EXPECT_EQ(layout.Position(k).rows, shapes[k].second);
    }
    EXPECT_EQ(&layout.Position(0), &layout.past);
    EXPECT_EQ(&layout.Position(2), &layout.far_future);
    EXPECT_EQ(&layout.Position(4), &layout.fortune);
}

TEST(Rasclad, QuerentOutsideThePackLeavesTheLayoutUndealt) {
    for (int32_t number : {kNoCard, 2}) {
        TRasclad layout(TCard{number, true});
        EXPECT_EQ(layout.querent.number, number);
        EXPECT_EQ(layout.deck.size(), 36u);
        for (int k = 0; k < kPositionCount; ++k) {
            EXPECT_FALSE(layout.Position(k).changed);
            EXPECT_EQ(layout.interpret.text[k], "");
            for (const TCard& card : layout.Position(k).cards) EXPECT_EQ(card, TCard{});
        }
    }
}

TEST(Rasclad, QuerentKeepsTheFlagDrawnForItInTheDeck) {
    std::srand(5);
    int upright = 0;
    for (int k = 0; k < 300; ++k) upright += TRasclad(TCard{39, true}).querent.upright ? 1 : 0;
    EXPECT_GT(upright, 100);
    EXPECT_LT(upright, 200);
}

TEST(Rasclad, SameSeedGivesTheSameFortune) {
    struct Snapshot {
        std::vector<TCard> cards;
        TInterpret texts;
        bool operator==(const Snapshot&) const = default;
    };
    auto deal = [] {
        std::srand(2024);
        Snapshot snapshot;
        for (int time = 0; time < 3; ++time) {
            TRasclad layout(TCard{38, true});
            snapshot.cards.push_back(layout.querent);
            for (int k = 0; k < kPositionCount; ++k) {
                const auto& cards = layout.Position(k).cards;
                snapshot.cards.insert(snapshot.cards.end(), cards.begin(), cards.end());
            }
            snapshot.cards.insert(snapshot.cards.end(), layout.deck.begin(), layout.deck.end());
            snapshot.texts = layout.GetInterpret();
        }
        return snapshot;
    };
    const Snapshot first = deal();
    EXPECT_EQ(first, deal());
    EXPECT_EQ(first.cards.size(), 3u * 36u);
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
