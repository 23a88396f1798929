// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/card_places.h"

const Card* CardPlace::CardIn(const Layout& layout) const {
    if (!position)
        return &layout.querent;
    const std::vector<Card>& cards = layout.Grid(*position).cards;
    // A negative cell would wrap to a huge index and so also give nullptr.
    const auto index = static_cast<std::size_t>(cell);
    return index < cards.size() ? &cards[index] : nullptr;
}

Card* CardPlace::CardIn(Layout& layout) const {
    // The cast to const picks the other overload; without it this would call itself endlessly.
    return const_cast<Card*>(CardIn(static_cast<const Layout&>(layout)));
}
