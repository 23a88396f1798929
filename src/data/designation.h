// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

#include "core/card.h"

// The short text by which the data files name a card or a set of cards (qc, 10t, ?b, f/).
struct CardDesignation {
    static constexpr int32_t kAny = -1;       // "?" as rank or suit
    static constexpr int32_t kNone = -2;      // the empty designation
    static constexpr int32_t kAnySuit = -3;   // "/" as suit
    static constexpr int32_t kFaceCard = -4;  // "f" as rank
    // What a character outside the syntax gives: a value that fits no card.
    static constexpr int32_t kUnset = -100;

    int32_t suit = kNone;
    int32_t rank = kNone;

    CardDesignation() = default;
    explicit CardDesignation(std::string_view text);

    // A single card: suit 0..3 and rank 1..13.
    bool IsExact() const { return suit >= 0 && suit <= 3 && rank >= 1 && rank <= 13; }

    friend bool operator==(const CardDesignation&, const CardDesignation&) = default;
};

Card DesignationCard(const CardDesignation& designation);

// Whether the designation names this card (or special number). Inline: the
// interpretation asks it for every entry that might apply to every place.
inline bool MatchesCard(const CardDesignation& designation, const Card& card) {
    using D = CardDesignation;
    if (designation.suit == D::kUnset || designation.rank == D::kUnset)
        return false;
    const int32_t suit = CardSuit(card.number);
    const int32_t rank = CardRank(card.number);
    const bool suitFits = designation.suit == D::kAny || designation.suit == suit ||
                          (designation.suit == D::kAnySuit && suit != D::kAnySuit);
    const bool rankFits = designation.rank == rank || designation.rank == D::kAny ||
                          (designation.rank == D::kFaceCard && rank > 10);
    return suitFits && rankFits;
}
