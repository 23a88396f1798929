// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "core/positions.h"

// One of the 23 places a layout deals cards into: a cell of a position,
// counted row by row as the position's cards are stored.
struct LayoutPlace {
    Position position = kPast;
    int cell = 0;

    friend constexpr bool operator==(const LayoutPlace&, const LayoutPlace&) = default;
};

inline constexpr int kDealtPlaceCount = 23;

// The order in which a teller lays the cards out, and in which the table turns
// them over as they are dealt (after the querent's card): the past, the near
// past, the near future, the far future and the heart, each position left to
// right, its first row before its second. Laying one's own cards follows it.
// (The deck draws its random cards in another order, which fixes the random
// draws and has nothing to do with this one.)
constexpr std::array<LayoutPlace, kDealtPlaceCount> TellerOrder() {
    constexpr Position kPositionOrder[] = {kPast, kNearPast, kNearFuture, kFarFuture, kHeart};
    std::array<LayoutPlace, kDealtPlaceCount> order{};
    std::size_t next = 0;
    for (Position position : kPositionOrder) {
        const int places = InfoOf(position).cols * InfoOf(position).rows;
        for (int cell = 0; cell < places; ++cell)
            order[next++] = {position, cell};
    }
    return order;
}

// Where `place` comes in TellerOrder (0 for the first), or -1 for a place no
// layout has.
constexpr int TellerRank(const LayoutPlace& place) {
    const auto order = TellerOrder();
    for (std::size_t k = 0; k < order.size(); ++k)
        if (order[k] == place)
            return static_cast<int>(k);
    return -1;
}
