// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpret/querent.h"

// Derives the partner from the querent's suit and rank, then matches cards by number alone, so
// upright or reversed makes no difference.
Card PartnerCard(const Card& querent) {
    if (!IsPlayingCard(querent.number))
        return Card{kNoCard, true};
    const int32_t rank = CardRank(querent.number);
    const int32_t suit = CardSuit(querent.number);
    if (rank == kQueen)
        return Card{CardNumber(suit, kKing), true};
    if (rank == kKing)
        return Card{CardNumber(suit, kQueen), true};
    return Card{kNoCard, true};
}

bool QuerentConditionHolds(char letter, const Card& querent, const Card& card) {
    switch (letter) {
        case 0:
            return true;
        case 'P':
        case 'N': {
            const Card partner = PartnerCard(querent);
            // Without the kNoCard test, an empty card would pass as the partner of a querent who
            // has none.
            const bool isPartner = partner.number != kNoCard && card.number == partner.number;
            // For a card that isn't the partner, 'P' gives true == false and fails; 'N' gives
            // false == false and holds.
            return (letter == 'P') == isPartner;
        }
        case 'S':
            return IsPlayingCard(querent.number) && IsPlayingCard(card.number) &&
                   CardSuit(card.number) == CardSuit(querent.number);
        default:
            return false;
    }
}
