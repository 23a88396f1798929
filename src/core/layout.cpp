#include "core/layout.h"

#include "core/interpret.h"

TCardRect::TCardRect(int32_t columns, int32_t rowCount)
    : cols(columns), rows(rowCount), cards(static_cast<std::size_t>(columns * rowCount)) {}

const TCard* TCardRect::At(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= cols || row >= rows) return nullptr;
    const auto index = static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                       static_cast<std::size_t>(col);
    return index < cards.size() ? &cards[index] : nullptr;
}

TCard* TCardRect::At(int32_t col, int32_t row) {
    return const_cast<TCard*>(static_cast<const TCardRect*>(this)->At(col, row));
}

void TCardRect::Put(int32_t col, int32_t row, const TCard& card) {
    TCard* place = At(col, row);
    if (place == nullptr) return;
    if (*place != card) changed = true;
    *place = card;
}

TRasclad::TRasclad(const TCard& querentCard) : querent(querentCard) {
    deck.Fill();
    deck.Shuffle(1000);
    deck.DealLayout(querent, *this);
    UpdateTexts();
}

TCardRect& TRasclad::Position(int k) {
    return const_cast<TCardRect&>(static_cast<const TRasclad*>(this)->Position(k));
}

const TCardRect& TRasclad::Position(int k) const {
    switch (k) {
        case 0: return past;
        case 1: return near_past;
        case 2: return far_future;
        case 3: return near_future;
        default: return fortune;
    }
}

bool TRasclad::FemaleQuerent() const { return CardRank(querent.number) == kQueen; }

void TRasclad::UpdateTexts() { UpdateTexts(CardValues, CardNames); }

void TRasclad::UpdateTexts(const TCardValues& values, const TCardNames& names) {
    const bool female = FemaleQuerent();
    // This visiting order fixes the order of random draws, so it must not change.
    for (int k : {2, 3, 0, 1, 4}) {
        TCardRect& rect = Position(k);
        if (!rect.changed) continue;
        interpret.text[k] = PositionText(rect, female, values, names);
        rect.changed = false;
    }
}

TInterpret TRasclad::GetInterpret() {
    UpdateTexts();
    return interpret;
}
