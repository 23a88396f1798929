// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/card.h"
#include "core/deal_order.h"
#include "core/layout.h"
#include "core/positions.h"
#include "geometry/table_geometry.h"

// One card place of the layout window: where its view lies, which card of the
// layout it shows and when the deal reveals it.
struct CardPlace {
    const char* viewName;  // the view's object name, as the accessibility tree and tests know it
    int left;
    int top;
    std::optional<Position> position;  // none for the querent's card
    // The card's index in its position, by the designed grid of three columns
    // a row, whatever shape a layout file gave the position.
    int cell;
    int dealRank;  // 0 for the first view the deal reveals

    constexpr bool IsQuerent() const { return !position.has_value(); }

    // The card the place shows in `layout`; nullptr where the position has no such cell.
    const Card* CardIn(const Layout& layout) const;
    Card* CardIn(Layout& layout) const;
};

inline constexpr int kCardPlaceCount = 24;

// The places in creation order, which is stacking order: where views overlap,
// a later one lies above an earlier one. Each entry: view name, left, top,
// position, cell, deal rank.
// The places in creation order, which is stacking order: where views overlap,
// a later one lies above an earlier one. The geometry is the table the printed
// document draws too (geometry/table_geometry.h), so window and page cannot drift apart.
inline constexpr std::array<CardPlace, kCardPlaceCount> kCardPlaces = [] {
    static_assert(kTablePlaces.size() == kCardPlaceCount);
    std::array<CardPlace, kCardPlaceCount> places{};
    for (std::size_t i = 0; i < places.size(); ++i) {
        const TablePlace& table = kTablePlaces[i];
        places[i] = {table.viewName.data(),
                     table.left,
                     table.top,
                     table.querent ? std::nullopt : std::optional<Position>(table.position),
                     table.cell,
                     table.querent ? 0 : 1 + TellerRank({table.position, table.cell})};
    }
    return places;
}();

// The indices of kCardPlaces in the order the deal reveals them: the querent's
// card, then past, near past, near future, far future and the heart, each left to right.
inline constexpr std::array<std::size_t, kCardPlaceCount> kCardDealOrder = [] {
    std::array<std::size_t, kCardPlaceCount> order{};
    std::array<bool, kCardPlaceCount> taken{};
    for (std::size_t i = 0; i < kCardPlaces.size(); ++i) {
        const auto rank = static_cast<std::size_t>(kCardPlaces[i].dealRank);
        // A rank out of range or given twice stops the build here.
        if (rank >= order.size() || taken[rank])
            throw "each place needs its own deal rank";
        taken[rank] = true;
        order[rank] = i;
    }
    return order;
}();
