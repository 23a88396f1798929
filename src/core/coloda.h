#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/card.h"

class TRandom;
struct TCardRect;
class TRasclad;

// The deck: an ordered sequence of cards with value semantics.
class TColoda : public std::vector<TCard> {
  public:
    using std::vector<TCard>::vector;

    static constexpr int kPackSize = 36;

    // The 36-card pack in suit order, each card upright or not at even odds.
    void Fill(TRandom& random);
    // `count` exchanges of two distinct random places; a deck of fewer than
    // two cards has no two distinct places and stays as it is.
    void Shuffle(int count, TRandom& random);
    // Index of the first card with this number, or -1.
    int Find(int32_t number) const;
    TCard TakeAt(std::size_t index);

    // Deals into `rect` column by column; returns how many cards were dealt.
    int DealRect(TCardRect& rect, TRandom& random);
    // Takes the querent's card out of the deck and deals the five positions.
    bool DealLayout(const TCard& querent, TRasclad& layout, TRandom& random);
};
