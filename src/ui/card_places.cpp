#include "ui/card_places.h"

const TCard* TCardPlace::Card(const TRasclad& layout) const {
    if (!position)
        return &layout.querent;
    const std::vector<TCard>& cards = layout.Position(*position).cards;
    const auto index = static_cast<std::size_t>(cell);
    return index < cards.size() ? &cards[index] : nullptr;
}

TCard* TCardPlace::Card(TRasclad& layout) const {
    return const_cast<TCard*>(Card(static_cast<const TRasclad&>(layout)));
}
