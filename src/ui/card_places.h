#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/card.h"
#include "core/layout.h"
#include "core/positions.h"

// One card place of the layout window: where its view lies, which card of the
// layout it shows and when the deal reveals it.
struct TCardPlace {
    const char* viewName;  // the view's object name, as the accessibility tree and tests know it
    int left;
    int top;
    std::optional<TPosition> position;  // none for the querent's card
    // The card's index in its position, by the designed grid of three columns
    // a row, whatever shape a layout file gave the position.
    int cell;
    int dealRank;  // 0 for the first view the deal reveals

    constexpr bool IsQuerent() const { return !position.has_value(); }

    // The card the place shows in `layout`; nullptr where the position has no such cell.
    const TCard* Card(const TRasclad& layout) const;
    TCard* Card(TRasclad& layout) const;
};

inline constexpr int kCardPlaceCount = 24;

// The places in creation order, which is stacking order: where views overlap,
// a later one lies above an earlier one. Each entry: view name, left, top,
// position, cell, deal rank.
inline constexpr std::array<TCardPlace, kCardPlaceCount> kCardPlaces = {{
    {"C8", 296, 240, kNearPast, 1, 5},    {"C13", 216, 8, kNearFuture, 0, 10},
    {"C14", 296, 8, kNearFuture, 1, 11},  {"C15", 376, 8, kNearFuture, 2, 12},
    {"C16", 40, 136, kPast, 0, 1},        {"C5", 120, 136, kPast, 1, 2},
    {"C3", 200, 136, kPast, 2, 3},        {"C1", 296, 139, std::nullopt, 0, 0},
    {"C4", 392, 136, kFarFuture, 0, 16},  {"C6", 472, 136, kFarFuture, 1, 17},
    {"C17", 553, 136, kFarFuture, 2, 18}, {"C11", 216, 240, kNearPast, 0, 4},
    {"C12", 376, 240, kNearPast, 2, 6},   {"ztn1", 456, 248, kFortune, 0, 19},
    {"C18", 216, 264, kNearPast, 3, 7},   {"C20", 376, 264, kNearPast, 5, 9},
    {"C7", 296, 32, kNearFuture, 4, 14},  {"C10", 376, 32, kNearFuture, 5, 15},
    {"C19", 296, 264, kNearPast, 4, 8},   {"C9", 216, 32, kNearFuture, 3, 13},
    {"ztn2", 528, 248, kFortune, 1, 20},  {"ztn3", 544, 248, kFortune, 2, 21},
    {"ztn4", 560, 248, kFortune, 3, 22},  {"ztn5", 576, 248, kFortune, 4, 23},
}};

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
