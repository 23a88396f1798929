#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/card.h"
#include "core/coloda.h"

class TCardValues;
class TCardNames;

// One position of a layout: a grid of places stored row by row.
struct TCardRect {
    int32_t cols = 0;
    int32_t rows = 0;
    std::vector<TCard> cards;
    bool changed = false;

    TCardRect() = default;
    TCardRect(int32_t columns, int32_t rowCount);

    // The place at (col, row), or nullptr when the grid or the card list has no such place.
    const TCard* At(int32_t col, int32_t row) const;
    TCard* At(int32_t col, int32_t row);
    // Puts `card` into the place and marks the text stale when the place held another card.
    void Put(int32_t col, int32_t row, const TCard& card);
};

// The texts of a layout: one per position, in position order, and a sixth
// text that only the layout file carries.
struct TInterpret {
    std::array<std::string, 6> text;

    friend bool operator==(const TInterpret&, const TInterpret&) = default;
};

inline constexpr int kPositionCount = 5;

// One deal for one time of a fortune.
class TRasclad {
public:
    TInterpret interpret;
    TColoda deck;
    TCardRect past{3, 1};
    TCardRect near_past{3, 2};
    TCardRect far_future{3, 1};
    TCardRect near_future{3, 2};
    TCardRect fortune{5, 1};
    TCard querent;

    // Fills and shuffles the deck, deals around `querentCard` and builds the texts.
    explicit TRasclad(const TCard& querentCard);
    TRasclad(const TRasclad&) = delete;
    TRasclad& operator=(const TRasclad&) = delete;

    // Position k in text order: past, near_past, far_future, near_future, fortune.
    TCardRect& Position(int k);
    const TCardRect& Position(int k) const;

    bool FemaleQuerent() const;
    // Rebuilds the text of every position marked changed, from the program's
    // dictionaries or from the given ones.
    void UpdateTexts();
    void UpdateTexts(const TCardValues& values, const TCardNames& names);
    TInterpret GetInterpret();
};
