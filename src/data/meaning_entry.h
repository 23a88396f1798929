// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/designation.h"

// One line of Values.dat: a card, optionally a second card and a condition,
// and the meaning template.
//
// The condition part after "$" may begin with a querent letter: P (the card
// read is the querent's partner), N (it is not) or S (it is of the querent's
// own suit), followed by an optional place condition (B..I). Any other first
// character is the place condition itself, and the rest of the part is
// ignored. Older dictionaries never had an entry that applies with P, N or S
// first (an unknown condition never applies), so they read as they always did.
struct MeaningEntry {
    CardDesignation card1;
    CardDesignation card2;
    std::string text;
    char condition = 0;         // the place condition, or 0 for none
    char querentCondition = 0;  // P, N, S, or 0 for none

    MeaningEntry() = default;
    explicit MeaningEntry(std::string_view line);

    bool IsPair() const { return DesignationCard(card2).number != kNoCard; }
    bool HasCondition() const { return condition != 0 || querentCondition != 0; }

    // Which list of candidates the entry's meanings join, in order of
    // preference: own meanings with a condition (0), plain own meanings (1),
    // meanings of pairs with a condition (2), plain meanings of pairs (3).
    static constexpr int kPreferenceLists = 4;
    int PreferenceList() const { return (IsPair() ? 2 : 0) + (HasCondition() ? 0 : 1); }
};
