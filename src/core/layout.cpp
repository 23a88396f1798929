#include "core/layout.h"

TCardRect::TCardRect(int32_t columns, int32_t rowCount)
    : cols(columns), rows(rowCount), cards(static_cast<std::size_t>(columns * rowCount)) {}

void TCardRect::Put(int32_t col, int32_t row, const TCard& card) {
    TCard* place = At(col, row);
    if (place == nullptr)
        return;
    if (*place != card)
        changed = true;
    *place = card;
}

TRasclad::TRasclad(const TCard& querentCard, TRandom& random) : querent(querentCard) {
    deck.Fill(random);
    deck.Shuffle(1000, random);
    deck.DealLayout(querent, *this, random);
}

TCardRect& TRasclad::Position(TPosition position) {
    return const_cast<TCardRect&>(static_cast<const TRasclad*>(this)->Position(position));
}

const TCardRect& TRasclad::Position(TPosition position) const {
    switch (position) {
        case kPast:
            return past;
        case kNearPast:
            return near_past;
        case kFarFuture:
            return far_future;
        case kNearFuture:
            return near_future;
        case kFortune:
            break;
    }
    return fortune;
}

bool TRasclad::FemaleQuerent() const {
    return CardRank(querent.number) == kQueen;
}
