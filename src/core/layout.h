#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/card.h"
#include "core/coloda.h"
#include "core/positions.h"

class TRandom;

// One position of a layout: a grid of places stored row by row.
struct TCardRect {
    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<TCard> cards;
    bool changed = false;

    TCardRect() = default;
    TCardRect(int32_t columns, int32_t rowCount);
    explicit TCardRect(TPosition position)
        : TCardRect(PositionInfo(position).cols, PositionInfo(position).rows) {}

    // The place at (col, row), or nullptr when the grid or the card list has no such place.
    const TCard* At(int32_t col, int32_t row) const {
        if (col < 0 || row < 0 || col >= cols || row >= rows)
            return nullptr;
        const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                           static_cast<std::size_t>(col);
        return index < cards.size() ? &cards[index] : nullptr;
    }
    TCard* At(int32_t col, int32_t row) {
        return const_cast<TCard*>(static_cast<const TCardRect*>(this)->At(col, row));
    }
    // Puts `card` into the place and marks the text stale when the place held another card.
    void Put(int32_t col, int32_t row, const TCard& card);
};

// The texts of a layout: one per position, in position order, and a sixth
// text that only the layout file carries.
struct TInterpret {
    std::array<std::string, 6> text;

    friend bool operator==(const TInterpret&, const TInterpret&) = default;
};

// One deal for one time of a fortune. Its texts are built by the interpretation,
// which knows the dictionaries; the layout itself knows only cards.
class TRasclad {
  public:
    TInterpret interpret;
    TColoda deck;
    TCardRect past{kPast};
    TCardRect near_past{kNearPast};
    TCardRect far_future{kFarFuture};
    TCardRect near_future{kNearFuture};
    TCardRect fortune{kFortune};
    TCard querent;

    // Empty positions, an empty deck and no querent.
    TRasclad() = default;
    // Fills and shuffles the deck and deals around `querentCard`. A card the
    // pack lacks (kNoCard) deals nothing: such a layout is ready to be read into.
    TRasclad(const TCard& querentCard, TRandom& random);

    TCardRect& Position(TPosition position);
    const TCardRect& Position(TPosition position) const;

    bool FemaleQuerent() const;
};
