#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "core/layout.h"
#include "core/positions.h"

// The table of a layout as the layout window shows it: 24 card places of
// 71 x 96 pixels on a 667 pixel wide window, the querent's card in the middle.
// The printed document draws this table, and the window's card views are made
// from it (ui/card_places.h), scaled with the window.

inline constexpr int kTableCardWidth = 71;
inline constexpr int kTableCardHeight = 96;

struct TTablePlace {
    std::string_view viewName;  // the name of the window's card view
    int left, top;              // in window pixels
    bool querent;               // the querent's card; position and cell are unused
    TPosition position;
    int cell;  // index into the position's cards, row by row
};

// In stacking order: a later place covers an earlier one where they overlap
// (the fan of "on the heart", and the two rows of the near past and future).
inline constexpr std::array<TTablePlace, 24> kTablePlaces = {{
    {"C8", 296, 240, false, kNearPast, 1},   {"C13", 216, 8, false, kNearFuture, 0},
    {"C14", 296, 8, false, kNearFuture, 1},  {"C15", 376, 8, false, kNearFuture, 2},
    {"C16", 40, 136, false, kPast, 0},       {"C5", 120, 136, false, kPast, 1},
    {"C3", 200, 136, false, kPast, 2},       {"C1", 296, 139, true, kFortune, 0},
    {"C4", 392, 136, false, kFarFuture, 0},  {"C6", 472, 136, false, kFarFuture, 1},
    {"C17", 553, 136, false, kFarFuture, 2}, {"C11", 216, 240, false, kNearPast, 0},
    {"C12", 376, 240, false, kNearPast, 2},  {"ztn1", 456, 248, false, kFortune, 0},
    {"C18", 216, 264, false, kNearPast, 3},  {"C20", 376, 264, false, kNearPast, 5},
    {"C7", 296, 32, false, kNearFuture, 4},  {"C10", 376, 32, false, kNearFuture, 5},
    {"C19", 296, 264, false, kNearPast, 4},  {"C9", 216, 32, false, kNearFuture, 3},
    {"ztn2", 528, 248, false, kFortune, 1},  {"ztn3", 544, 248, false, kFortune, 2},
    {"ztn4", 560, 248, false, kFortune, 3},  {"ztn5", 576, 248, false, kFortune, 4},
}};

// The smallest rectangle holding every place, in window pixels.
struct TTableBounds {
    int left, top, right, bottom;
};

constexpr TTableBounds TableBounds() {
    TTableBounds bounds{kTablePlaces[0].left, kTablePlaces[0].top,
                        kTablePlaces[0].left + kTableCardWidth,
                        kTablePlaces[0].top + kTableCardHeight};
    for (const TTablePlace& place : kTablePlaces) {
        bounds.left = place.left < bounds.left ? place.left : bounds.left;
        bounds.top = place.top < bounds.top ? place.top : bounds.top;
        const int right = place.left + kTableCardWidth;
        const int bottom = place.top + kTableCardHeight;
        bounds.right = right > bounds.right ? right : bounds.right;
        bounds.bottom = bottom > bounds.bottom ? bottom : bounds.bottom;
    }
    return bounds;
}

inline constexpr TTableBounds kTableBounds = TableBounds();

// The card a place shows in `layout`: the querent's card, or the place's card;
// an empty place (kEmptyPlace) where the position holds fewer cards.
inline TCard TablePlaceCard(const TRasclad& layout, const TTablePlace& place) {
    if (place.querent)
        return layout.querent;
    const std::vector<TCard>& cards = layout.Position(place.position).cards;
    const auto cell = static_cast<std::size_t>(place.cell);
    return cell < cards.size() ? cards[cell] : TCard{kEmptyPlace, true};
}
