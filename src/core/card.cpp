// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/card.h"

// Everything about a card is constexpr in the header; this unit keeps the
// header's compile-time checks close to the rules they guard.
static_assert(CardNumber(kHearts, kQueen) == 38);
static_assert(CardSuit(52) == kSpades && CardRank(52) == kKing);
static_assert(CardSuit(kNoCard) == 0 && CardRank(kNoCard) == -2);
static_assert(CardRank(0) == 13 && CardSuit(0) == 0);
