#pragma once

#include "core/card.h"
#include "core/layout.h"
#include "data/comb_info.h"
#include "data/designation.h"

// The rules by which a meaning entry applies to the cards of a position.

bool MatchesCard(const TCardDesignation& designation, const TCard& card);

// Does the entry apply to place A (its card) with place B (the other place)?
bool EntryMatches(const TCardCombInfo& entry, const TCardRect& rect, int colA, int rowA, int colB,
                  int rowB);
