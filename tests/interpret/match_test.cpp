// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>

#include "core/layout.h"
#include "data/meaning_entry.h"
#include "interpret/match.h"

namespace {

// The querent of the tests that do not depend on who the fortune is for.
const Card kQuerent{CardNumber(kClubs, kKing), true};

Card CardOf(int suit, int rank, bool upright = true) {
    return {CardNumber(suit, rank), upright};
}

CardGrid Row(std::initializer_list<Card> cards) {
    CardGrid rect(static_cast<int32_t>(cards.size()), 1);
    rect.cards = cards;
    return rect;
}

TEST(Matches, PairNeedsTheSecondCardAtPlaceB) {
    const MeaningEntry entry("7c+8b$F=x");
    CardGrid rect(3, 2);
    rect.cards = {CardOf(kDiamonds, 8), CardOf(kHearts, 7), CardOf(kClubs, 6),
                  CardOf(kClubs, 9),    CardOf(kClubs, 10), CardOf(kDiamonds, 8)};
    EXPECT_TRUE(EntryMatches(entry, rect, kQuerent, 1, 0, 0, 0));   // B just left, same row
    EXPECT_FALSE(EntryMatches(entry, rect, kQuerent, 1, 0, 2, 1));  // B to the right
    rect.cards[3] = CardOf(kDiamonds, 8);
    EXPECT_TRUE(EntryMatches(entry, rect, kQuerent, 1, 0, 0, 1));   // rows are not compared
    EXPECT_FALSE(EntryMatches(entry, rect, kQuerent, 0, 0, 1, 0));  // cards exchanged
}

TEST(Matches, Conditions) {
    const Card jack = CardOf(kClubs, kJack), queen = CardOf(kHearts, kQueen),
               six = CardOf(kSpades, 6);
    const Card down = CardOf(kDiamonds, 9, false);
    struct Case {
        const char* name;
        const char* entry;
        CardGrid rect;
        int colA, colB;
        bool applies;
    };
    const Case cases[] = {
        {"B both upright", "?/$B=x", Row({six, jack, queen}), 0, 1, true},
        {"B one down", "?/$B=x", Row({six, down, queen}), 0, 1, false},
        {"C between faces", "6p$C=x", Row({jack, six, queen}), 1, 0, true},
        {"C first column", "jt$C=x", Row({jack, six, queen}), 0, 1, false},
        {"C one side plain", "6p$C=x", Row({jack, six, down}), 1, 0, false},
        {"D never on one row", "6p$D=x", Row({six, jack, queen, down, jack}), 0, 1, false},
        {"E B upright", "6p$E=x", Row({six, jack}), 0, 1, true},
        {"E B down", "6p$E=x", Row({six, down}), 0, 1, false},
        {"F B left", "jt$F=x", Row({six, jack}), 1, 0, true},
        {"F B right", "6p$F=x", Row({six, jack}), 0, 1, false},
        {"G B right", "6p$G=x", Row({six, jack}), 0, 1, true},
        {"G B far right", "6p$G=x", Row({six, jack, queen}), 0, 2, false},
        {"H B down", "6p$H=x", Row({six, down}), 0, 1, true},
        {"H B upright", "6p$H=x", Row({six, jack}), 0, 1, false},
        {"I between jacks", "6p$I=x", Row({jack, six, jack}), 1, 0, true},
        {"I queen on one side", "6p$I=x", Row({jack, six, queen}), 1, 0, false},
        {"unknown condition", "6p$Z=x", Row({six, jack}), 0, 1, false},
        {"lower-case condition", "6p$b=x", Row({six, jack}), 0, 1, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EntryMatches(MeaningEntry(c.entry), c.rect, kQuerent, c.colA, 0, c.colB, 0),
                  c.applies)
            << c.name;
    }
}

TEST(Matches, ConditionEReadsPlaceAWhenBHoldsNoCard) {
    CardGrid rect = Row({CardOf(kSpades, 6, false), {kNoCard, true}});
    EXPECT_FALSE(EntryMatches(MeaningEntry("6p$E=x"), rect, kQuerent, 0, 0, 1, 0));
    EXPECT_TRUE(EntryMatches(MeaningEntry("6p$H=x"), rect, kQuerent, 0, 0, 1, 0));
    rect.cards[0].upright = true;
    EXPECT_TRUE(EntryMatches(MeaningEntry("6p$E=x"), rect, kQuerent, 0, 0, 1, 0));
}

TEST(Matches, ConditionDIsNeverTrueForTheLayoutShapes) {
    const MeaningEntry entry("??$D=x");
    for (CardGrid rect : {CardGrid(3, 1), CardGrid(3, 2), CardGrid(5, 1)}) {
        for (Card& card : rect.cards)
            card = CardOf(kSpades, 6);
        for (int a = 0; a < rect.cols * rect.rows; ++a) {
            for (int b = 0; b < rect.cols * rect.rows; ++b) {
                if (a == b)
                    continue;
                EXPECT_FALSE(EntryMatches(entry, rect, kQuerent, a % rect.cols, a / rect.cols,
                                          b % rect.cols, b / rect.cols));
            }
        }
    }
    CardGrid big(4, 4);  // a grid where four places lie apart from A and B
    for (Card& card : big.cards)
        card = CardOf(kSpades, 6);
    EXPECT_TRUE(EntryMatches(entry, big, kQuerent, 0, 0, 1, 1));
}

TEST(Matches, PlacesOutsideTheGridNeverMatch) {
    CardGrid rect = Row({CardOf(kSpades, 6), CardOf(kSpades, 7)});
    rect.cards.pop_back();  // fewer cards than the grid claims
    EXPECT_FALSE(EntryMatches(MeaningEntry("?/=x"), rect, kQuerent, 0, 0, 1, 0));
    EXPECT_FALSE(EntryMatches(MeaningEntry("?/=x"), rect, kQuerent, 0, 0, 5, 0));
}

TEST(CardArithmetic, MatchingConditionsTakeExtremeCards) {
    // Every place of the position holds an extreme number; no designation may
    // match it by accident, and the neighbour conditions must evaluate cleanly.
    CardGrid rect(3, 2);
    const int32_t extremes[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, -3, 53, INT32_MAX - 1};
    for (int k = 0; k < 6; ++k)
        rect.cards[static_cast<std::size_t>(k)] = Card{extremes[k], k % 2 == 0};

    for (const char* line : {"qc=a", "?c=a", "q?=a", "f/=a", "?\?=a", "1t+?\?$C=a", "?\?+?\?$I=a",
                             "?\?+?\?$D=a", "?\?+?\?$B=a", "?\?+?\?$H=a", "?\?+?\?$F=a"}) {
        const MeaningEntry entry(line);
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 2; ++row)
                EntryMatches(entry, rect, kQuerent, col, row, (col + 1) % 3, 1 - row);
    }
    EXPECT_FALSE(EntryMatches(MeaningEntry("qc=a"), rect, kQuerent, 0, 0, 1, 0));
    EXPECT_FALSE(EntryMatches(MeaningEntry("f/=a"), rect, kQuerent, 0, 0, 1,
                              0));  // rank -11 is no face card
    EXPECT_TRUE(EntryMatches(MeaningEntry("?\?=a"), rect, kQuerent, 0, 0, 1, 0));
    // INT32_MAX has rank 10.
    EXPECT_FALSE(EntryMatches(MeaningEntry("1?=a"), rect, kQuerent, 1, 0, 0, 0));
    EXPECT_TRUE(EntryMatches(MeaningEntry("10?=a"), rect, kQuerent, 1, 0, 0, 0));
}

// The querent letters read the card at place A against the querent's card:
// P its partner (the card of the other sex in the querent's suit), N any
// other card, S a card of the querent's suit; a place condition after the
// letter must hold too.
TEST(Matches, QuerentConditions) {
    const Card kingOfHearts = CardOf(kHearts, kKing), queenOfHearts = CardOf(kHearts, kQueen),
               kingOfClubs = CardOf(kClubs, kKing), sevenOfHearts = CardOf(kHearts, 7),
               jackOfClubs = CardOf(kClubs, kJack), sixOfSpades = CardOf(kSpades, 6);
    struct Case {
        const char* entry;
        Card querent;
        Card a;
        bool applies;
    };
    const Case cases[] = {
        {"kc$P=x", queenOfHearts, kingOfHearts, true},
        {"kc$P=x", CardOf(kClubs, kQueen), kingOfHearts, false},  // another woman's partner
        {"kc$P=x", kingOfClubs, kingOfHearts, false},             // a man has a queen
        {"kc$N=x", CardOf(kDiamonds, kQueen), kingOfHearts, true},
        {"kc$N=x", queenOfHearts, kingOfHearts, false},
        {"?c$N=x", jackOfClubs, kingOfHearts, true},  // a jack has no partner
        {"?c$P=x", jackOfClubs, kingOfHearts, false},
        {"qc$P=x", CardOf(kHearts, kKing), queenOfHearts, true},
        {"qc$P=x", CardOf(kHearts, kKing, false), queenOfHearts, true},  // the way it lies
        {"7c$S=x", queenOfHearts, sevenOfHearts, true},
        {"7c$S=x", kingOfClubs, sevenOfHearts, false},
        {"kc$PG=x", queenOfHearts, kingOfHearts, true},  // B to the right
        {"kc$PF=x", queenOfHearts, kingOfHearts, false},
        {"kc$NG=x", queenOfHearts, kingOfHearts, false},
        {"kc$PZ=x", queenOfHearts, kingOfHearts, false},  // an unknown place condition
        {"kc$GP=x", kingOfClubs, kingOfHearts, true},     // G first: plain G
        {"kc+6p$P=x", queenOfHearts, kingOfHearts, true},
        {"kc+7c$P=x", queenOfHearts, kingOfHearts, false},  // no seven of hearts at B
    };
    for (const Case& c : cases) {
        const CardGrid rect = Row({c.a, sixOfSpades, jackOfClubs});
        EXPECT_EQ(EntryMatches(MeaningEntry(c.entry), rect, c.querent, 0, 0, 1, 0), c.applies)
            << c.entry << " querent " << c.querent.number;
    }
}

}  // namespace
