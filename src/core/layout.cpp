// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/layout.h"

// Stores cards in a layout's grids and reads them back. Constructing a Layout from a querent runs
// the whole deal, and the deck receives the layout itself to deal into. Grid then picks the grid
// of one position, and PlayingCards flattens a grid into a list.
CardGrid::CardGrid(int32_t columns, int32_t rowCount)
    : cols(columns), rows(rowCount), cards(static_cast<std::size_t>(columns * rowCount)) {}

void CardGrid::Put(int32_t col, int32_t row, const Card& card) {
    Card* place = At(col, row);
    if (place == nullptr)
        return;
    // An equal card leaves the flag as it was; nothing here clears it.
    if (*place != card)
        changed = true;
    *place = card;
}

std::vector<Card> PlayingCards(const CardGrid& grid) {
    std::vector<Card> cards;
    // Storage is row by row, so a 3 by 2 grid is visited at indexes 0, 3, 1, 4, 2, 5.
    for (int32_t col = 0; col < grid.cols; ++col)
        for (int32_t row = 0; row < grid.rows; ++row)
            if (const Card* card = grid.At(col, row);
                card != nullptr && IsPlayingCard(card->number))
                cards.push_back(*card);
    return cards;
}

Layout::Layout(const Card& querentCard, Random& random) : querent(querentCard) {
    // Each step takes the same generator, so reordering them would change the deal a seed gives.
    deck.Fill(random);
    deck.Shuffle(1000, random);
    deck.DealLayout(querent, *this, random);
}

CardGrid& Layout::Grid(Position position) {
    return const_cast<CardGrid&>(static_cast<const Layout*>(this)->Grid(position));
}

const CardGrid& Layout::Grid(Position position) const {
    switch (position) {
        case kPast:
            return past;
        case kNearPast:
            return near_past;
        case kFarFuture:
            return far_future;
        case kNearFuture:
            return near_future;
        // The heart leaves the switch, so a value outside the enum also gets this grid.
        case kHeart:
            break;
    }
    return heart;
}

bool Layout::FemaleQuerent() const {
    return ::FemaleQuerent(querent);
}
