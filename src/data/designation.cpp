// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/designation.h"

namespace {

// Turns the short text of a card designation into a rank and a suit, and a designation into a
// Card. The constructor reads the rank first and then one suit character, through RankOf and
// SuitOf, which map unknown characters to kUnset.
int32_t SuitOf(char ch) {
    switch (ch) {
        case 't':
            return kClubs;
        case 'b':
            return kDiamonds;
        case 'c':
            return kHearts;
        case 'p':
            return kSpades;
        case '?':
            return CardDesignation::kAny;
        case '/':
            return CardDesignation::kAnySuit;
        default:
            return CardDesignation::kUnset;
    }
}

int32_t RankOf(char ch) {
    if (ch >= '1' && ch <= '9')
        return ch - '0';
    switch (ch) {
        case 'j':
            return kJack;
        case 'q':
            return kQueen;
        case 'k':
            return kKing;
        case '?':
            return CardDesignation::kAny;
        case 'f':
            return CardDesignation::kFaceCard;
        default:
            return CardDesignation::kUnset;
    }
}

}  // namespace

CardDesignation::CardDesignation(std::string_view text) {
    if (text.empty())
        return;  // stays the empty designation
    std::size_t suitAt = 1;
    // Ten is the one rank of two characters and must be tested first: "10t" gives rank 10 and
    // clubs, whereas RankOf alone would see '1' and leave '0' as the suit.
    if (text.starts_with("10")) {
        rank = 10;
        suitAt = 2;
    } else {
        rank = RankOf(text[0]);
    }
    suit = suitAt < text.size() ? SuitOf(text[suitAt]) : kUnset;
}

Card DesignationCard(const CardDesignation& designation) {
    using D = CardDesignation;
    if (designation.suit == D::kNone && designation.rank == D::kNone)
        return {kNoCard, true};
    // One wildcard half is enough: "?t" becomes kAnyCard and its suit is not carried into the
    // Card.
    if (designation.suit == D::kAny || designation.rank == D::kAny)
        return {kAnyCard, true};
    return {CardNumber(designation.suit, designation.rank), true};
}
