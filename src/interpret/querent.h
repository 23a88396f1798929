// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/card.h"

// What a teller knows of the person the fortune is for, from the querent's card.

// The card of the querent's partner: the king of a queen's suit or the queen
// of a king's. No card (kNoCard) for a querent who is neither.
Card PartnerCard(const Card& querent);

// Whether a querent letter of a meaning's condition holds for the card read:
//   P  the card is the querent's partner;
//   N  it is not (so for a querent without a partner always);
//   S  it is of the querent's own suit.
// 0 holds always; any other letter never.
bool QuerentConditionHolds(char letter, const Card& querent, const Card& card);
