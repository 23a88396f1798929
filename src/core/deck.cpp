// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/deck.h"

#include <array>

#include "core/layout.h"
#include "core/positions.h"
#include "core/random.h"

// Each card takes one draw, in pack order, so a fill consumes 36 draws; whatever the deck held
// before is overwritten.
void Deck::Fill(Random& random) {
    resize(kPackSize);
    std::size_t place = 0;
    for (int32_t suit = 0; suit < 4; ++suit) {
        for (int32_t rank : kPackRanks) {
            (*this)[place++] = Card{CardNumber(suit, rank), random.Below(2) == 1};
        }
    }
}

void Deck::Shuffle(int count, Random& random) {
    const int n = static_cast<int>(size());
    if (n < 2)
        return;
    for (int k = 0; k < count; ++k) {
        int i = 0, j = 0;
        // Both places are drawn again when they coincide, so a rejected pair uses up draws too.
        // With a single card the two could never differ, hence the return above.
        do {
            i = random.Below(n);
            j = random.Below(n);
        } while (i == j);
        std::swap((*this)[i], (*this)[j]);
    }
}

int Deck::Find(int32_t number) const {
    for (std::size_t i = 0; i < size(); ++i) {
        if ((*this)[i].number == number)
            return static_cast<int>(i);
    }
    return -1;
}

// The index must be below size(). The card is copied first because erase shifts the later cards
// down over its slot.
Card Deck::TakeAt(std::size_t index) {
    const Card card = (*this)[index];
    erase(begin() + static_cast<std::ptrdiff_t>(index));
    return card;
}

int Deck::DealGrid(CardGrid& rect, Random& random) {
    int dealt = 0;
    for (int32_t c = 0; c < rect.cols && !empty(); ++c) {
        for (int32_t r = 0; r < rect.rows && !empty(); ++r) {
            // A missing cell ends the whole deal, and does so before a card is drawn, so no card
            // leaves the deck without a place.
            if (rect.At(c, r) == nullptr)
                return dealt;
            const int k = random.Below(static_cast<int>(size()));
            rect.Put(c, r, TakeAt(static_cast<std::size_t>(k)));
            ++dealt;
        }
    }
    return dealt;
}

bool Deck::DealLayout(const Card& querent, Layout& layout, Random& random) {
    const int i = Find(querent.number);
    // Both conditions are tested before anything is taken, so a false result leaves the deck and
    // the layout as they were.
    if (i < 0 || size() < 20)
        return false;
    layout.querent = TakeAt(static_cast<std::size_t>(i));
    for (Position position : kDealOrder)
        DealGrid(layout.Grid(position), random);
    return true;
}
