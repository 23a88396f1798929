// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/card.h"
#include "core/deck.h"
#include "core/positions.h"

class Random;

// One position of a layout: a grid of places stored row by row.
struct CardGrid {
    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<Card> cards;
    bool changed = false;

    CardGrid() = default;
    CardGrid(int32_t columns, int32_t rowCount);
    explicit CardGrid(Position position) : CardGrid(InfoOf(position).cols, InfoOf(position).rows) {}

    // The place at (col, row), or nullptr when the grid or the card list has no such place.
    const Card* At(int32_t col, int32_t row) const {
        if (col < 0 || row < 0 || col >= cols || row >= rows)
            return nullptr;
        const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                           static_cast<std::size_t>(col);
        return index < cards.size() ? &cards[index] : nullptr;
    }
    Card* At(int32_t col, int32_t row) {
        return const_cast<Card*>(static_cast<const CardGrid*>(this)->At(col, row));
    }
    // Puts `card` into the place and marks the text stale when the place held another card.
    void Put(int32_t col, int32_t row, const Card& card);
};

// The cards of the pack in `grid`, column by column and each column from the
// top: the order the interpretation reads them in, which its texts keep.
std::vector<Card> PlayingCards(const CardGrid& grid);

// The texts of a layout: one per position, in position order, and a sixth
// text that only the layout file carries.
struct LayoutTexts {
    std::array<std::string, 6> text;

    friend bool operator==(const LayoutTexts&, const LayoutTexts&) = default;
};

// One deal for one time of a fortune. Its texts are built by the interpretation,
// which knows the dictionaries; the layout itself knows only cards.
class Layout {
  public:
    LayoutTexts interpret;
    Deck deck;
    CardGrid past{kPast};
    CardGrid near_past{kNearPast};
    CardGrid far_future{kFarFuture};
    CardGrid near_future{kNearFuture};
    CardGrid heart{kHeart};
    Card querent;

    // Empty positions, an empty deck and no querent.
    Layout() = default;
    // Fills and shuffles the deck and deals around `querentCard`. A card the
    // pack lacks (kNoCard) deals nothing: such a layout is ready to be read into.
    Layout(const Card& querentCard, Random& random);

    CardGrid& Grid(Position position);
    const CardGrid& Grid(Position position) const;

    bool FemaleQuerent() const;
};
