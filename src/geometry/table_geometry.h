// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/layout.h"
#include "core/positions.h"
#include "geometry/table_size.h"

// The table of a layout as the layout window shows it at its designed size:
// 24 card places, the querent's card in the middle. The layout window scales
// it with the window and the printed document maps it onto a page.

struct TablePlace {
    std::string_view viewName;  // the name of the window's card view
    int left, top;              // in designed window pixels
    bool querent;               // the querent's card; position and cell are unused
    Position position;
    int cell;  // index into the position's cards, row by row
};

// In stacking order: a later place covers an earlier one where they overlap
// (the fan of "on the heart", and the two rows of the near past and future).
inline constexpr std::array<TablePlace, 24> kTablePlaces = {{
    {"nearPastCard2", 296, 240, false, kNearPast, 1},
    {"nearFutureCard1", 216, 8, false, kNearFuture, 0},
    {"nearFutureCard2", 296, 8, false, kNearFuture, 1},
    {"nearFutureCard3", 376, 8, false, kNearFuture, 2},
    {"pastCard1", 40, 136, false, kPast, 0},
    {"pastCard2", 120, 136, false, kPast, 1},
    {"pastCard3", 200, 136, false, kPast, 2},
    {"querentCard", 296, 139, true, kHeart, 0},
    {"farFutureCard1", 392, 136, false, kFarFuture, 0},
    {"farFutureCard2", 472, 136, false, kFarFuture, 1},
    {"farFutureCard3", 553, 136, false, kFarFuture, 2},
    {"nearPastCard1", 216, 240, false, kNearPast, 0},
    {"nearPastCard3", 376, 240, false, kNearPast, 2},
    {"heartCard1", 456, 248, false, kHeart, 0},
    {"nearPastCard4", 216, 264, false, kNearPast, 3},
    {"nearPastCard6", 376, 264, false, kNearPast, 5},
    {"nearFutureCard5", 296, 32, false, kNearFuture, 4},
    {"nearFutureCard6", 376, 32, false, kNearFuture, 5},
    {"nearPastCard5", 296, 264, false, kNearPast, 4},
    {"nearFutureCard4", 216, 32, false, kNearFuture, 3},
    {"heartCard2", 528, 248, false, kHeart, 1},
    {"heartCard3", 544, 248, false, kHeart, 2},
    {"heartCard4", 560, 248, false, kHeart, 3},
    {"heartCard5", 576, 248, false, kHeart, 4},
}};

// The smallest rectangle holding every place, in window pixels.
struct TableBounds {
    int left, top, right, bottom;
};

constexpr TableBounds MeasureTableBounds() {
    TableBounds bounds{kTablePlaces[0].left, kTablePlaces[0].top, kTablePlaces[0].left + kCardWidth,
                       kTablePlaces[0].top + kCardHeight};
    for (const TablePlace& place : kTablePlaces) {
        bounds.left = place.left < bounds.left ? place.left : bounds.left;
        bounds.top = place.top < bounds.top ? place.top : bounds.top;
        const int right = place.left + kCardWidth;
        const int bottom = place.top + kCardHeight;
        bounds.right = right > bounds.right ? right : bounds.right;
        bounds.bottom = bottom > bounds.bottom ? bottom : bounds.bottom;
    }
    return bounds;
}

inline constexpr TableBounds kTableBounds = MeasureTableBounds();

// The card a place shows in `layout`: the querent's card, or the place's card;
// an empty place (kEmptyPlace) where the position holds fewer cards.
inline Card TablePlaceCard(const Layout& layout, const TablePlace& place) {
    if (place.querent)
        return layout.querent;
    const std::vector<Card>& cards = layout.Grid(place.position).cards;
    const auto cell = static_cast<std::size_t>(place.cell);
    return cell < cards.size() ? cards[cell] : Card{kEmptyPlace, true};
}
