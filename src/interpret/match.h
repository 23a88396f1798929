// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/card.h"
#include "core/layout.h"
#include "data/designation.h"
#include "data/meaning_entry.h"
#include "interpret/querent.h"

// The rules by which a meaning entry applies to the cards of a position.

// Whether a condition letter holds for places A and B, holding cards a and b.
bool ConditionHolds(char condition, const CardGrid& rect, const Card& a, const Card& b, int colA,
                    int rowA, int colB, int rowB);

// EntryMatches for an entry whose first card is known to fit card `a` at place
// A, whose querent letter is known to hold for it, and whose pairing is known:
// the builder asks this for every place B.
inline bool EntryMatchesAt(const MeaningEntry& entry, bool pair, const CardGrid& rect,
                           const Card& a, int colA, int rowA, int colB, int rowB) {
    const Card* b = rect.At(colB, rowB);
    if (b == nullptr || (pair && !MatchesCard(entry.card2, *b)))
        return false;
    return entry.condition == 0 ||
           ConditionHolds(entry.condition, rect, a, *b, colA, rowA, colB, rowB);
}

// Does the entry apply to place A (its card) with place B (the other place),
// in a fortune told for `querent`?
bool EntryMatches(const MeaningEntry& entry, const CardGrid& rect, const Card& querent, int colA,
                  int rowA, int colB, int rowB);
