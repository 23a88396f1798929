// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/card.h"

class Random;

// The ranks of the 36-card pack, in the pack's order within a suit.
inline constexpr std::array<int32_t, 9> kPackRanks = {1, 6, 7, 8, 9, 10, 11, 12, 13};

struct CardGrid;
class Layout;

// The deck: an ordered sequence of cards with value semantics.
class Deck : public std::vector<Card> {
  public:
    using std::vector<Card>::vector;

    static constexpr int kPackSize = 36;

    // The 36-card pack in suit order, each card upright or not at even odds.
    void Fill(Random& random);
    // `count` exchanges of two distinct random places; a deck of fewer than
    // two cards has no two distinct places and stays as it is.
    void Shuffle(int count, Random& random);
    // Index of the first card with this number, or -1.
    int Find(int32_t number) const;
    Card TakeAt(std::size_t index);

    // Deals into `rect` column by column; returns how many cards were dealt.
    int DealGrid(CardGrid& rect, Random& random);
    // Takes the querent's card out of the deck and deals the five positions.
    bool DealLayout(const Card& querent, Layout& layout, Random& random);
};
