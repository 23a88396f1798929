// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "data/designation.h"

namespace {

// The rank is read first, and "10" is the one rank here that takes two characters, so "10t" gives
// rank 10 with suit 0 while "1c" stops at rank 1. What follows the suit is ignored, as "qcx"
// shows. "7?" leaves the suit at kAny, but "/" has a value of its own, kAnySuit.
TEST(CardDesignation, ParsesRankThenSuit) {
    using D = CardDesignation;
    struct Case {
        const char* text;
        int32_t suit, rank;
    };
    for (const Case& c : {Case{"qc", 2, 12}, Case{"10t", 0, 10}, Case{"1c", 2, 1},
                          Case{"f/", D::kAnySuit, D::kFaceCard}, Case{"??", D::kAny, D::kAny},
                          Case{"", D::kNone, D::kNone}, Case{"qcx", 2, 12}, Case{"kb", 1, 13},
                          Case{"jp", 3, 11}, Case{"7?", D::kAny, 7}, Case{"9b", 1, 9}}) {
        const D d(c.text);
        EXPECT_EQ(d.suit, c.suit) << c.text;
        EXPECT_EQ(d.rank, c.rank) << c.text;
    }
}

// Letters count only in lower case, so "Qc" is refused. A lone "q" differs from the empty text: it
// must leave a field at kUnset, where "" gives kNone for both.
TEST(CardDesignation, CharactersOutsideTheSyntaxFitNoCard) {
    for (const char* text : {"Qc", "0t", "q", "qx", "xc"}) {
        const CardDesignation d(text);
        EXPECT_FALSE(d.IsExact()) << text;
        EXPECT_TRUE(d.suit == CardDesignation::kUnset || d.rank == CardDesignation::kUnset) << text;
    }
}

TEST(DesignationCard, GivesTheCardOrASpecialNumber) {
    struct Case {
        const char* text;
        int32_t number;
    };
    // An exact card is numbered suit * 13 + rank: "qc" is 2 * 13 + 12 = 38 and "1p" is 3 * 13 + 1
    // = 40. One wildcard in either place is enough to give kAnyCard.
    for (const Case& c :
         {Case{"qc", 38}, Case{"10t", 10}, Case{"1p", 40}, Case{"kb", 26}, Case{"jp", 50},
          Case{"?b", kAnyCard}, Case{"k?", kAnyCard}, Case{"?c", kAnyCard}, Case{"", kNoCard}}) {
        const Card card = DesignationCard(CardDesignation(c.text));
        EXPECT_EQ(card.number, c.number) << c.text;
        EXPECT_TRUE(card.upright) << c.text;
    }
}

Card CardOf(int suit, int rank, bool upright = true) {
    return {CardNumber(suit, rank), upright};
}

// Every card in this table is upright, so it settles nothing about reversed ones.
TEST(MatchesCard, WildcardsFitTheirSets) {
    struct Case {
        const char* designation;
        Card card;
        bool fits;
    };
    const Case cases[] = {
        {"f?", CardOf(kClubs, kJack), true}, {"f?", CardOf(kHearts, kKing), true},
        {"f?", CardOf(kHearts, 10), false},  {"?p", CardOf(kSpades, 6), true},
        {"?p", CardOf(kHearts, 6), false},   {"7/", CardOf(kDiamonds, 7), true},
        {"7?", CardOf(kDiamonds, 7), true},  {"7/", CardOf(kDiamonds, 8), false},
        {"1t", CardOf(kClubs, kAce), true},  {"", CardOf(kClubs, kAce), false},
        {"??", {kNoCard, true}, true},       {"?t", {kNoCard, true}, true},
        {"?/", {kNoCard, true}, true},       {"?b", {kNoCard, true}, false},
        {"kt", {kNoCard, true}, false},      {"Qc", CardOf(kHearts, kQueen), false},
        {"kx", {-1300, true}, false},  // an unset suit fits nothing, not even its own arithmetic
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchesCard(CardDesignation(c.designation), c.card), c.fits)
            << c.designation << " / " << c.card.number;
    }
}

}  // namespace
