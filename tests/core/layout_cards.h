// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <set>

#include "core/layout.h"

// Every card a layout holds: the querent's, those in its places (an empty
// place holds none) and those left in its deck; a whole pack once each.
inline std::multiset<int32_t> CardsOfLayout(const Layout& layout) {
    std::multiset<int32_t> cards{layout.querent.number};
    for (const PositionInfo& info : kPositions)
        for (const Card& card : layout.Grid(info.position).cards)
            if (card.number != kEmptyPlace)
                cards.insert(card.number);
    for (const Card& card : layout.deck)
        cards.insert(card.number);
    return cards;
}

// The numbers of the 36-card pack, written out here rather than taken from
// the code under test: aces and six to king of each suit.
inline std::multiset<int32_t> PackNumbers() {
    std::multiset<int32_t> pack;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank : {1, 6, 7, 8, 9, 10, 11, 12, 13})
            pack.insert(suit * 13 + rank);
    return pack;
}
