// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/card.h"
#include "core/deal_order.h"
#include "core/deck.h"
#include "core/fortune.h"
#include "core/layout.h"

// A fortune laid from the user's own cards: its layouts start with empty
// places and take their cards one by one, in the teller's order, from a deck
// that holds the cards not yet laid. A layout that is not full has no reading:
// its texts stay empty and no position is marked stale until its last place is
// filled, so whatever brings texts up to date leaves it alone.

// Whether `number` is one of the 36 cards of the pack.
bool InPack(int32_t number);
// The 36-card pack in its order (clubs, diamonds, hearts, spades; ace, six to
// king), every card upright: a real card on the table shows no such flag.
Deck OrderedPack();

// A layout to lay by hand for `querent` (a card of the pack): every place
// empty, the deck the pack without the querent's card, no text.
Layout LayoutToLay(const Card& querent);
// A fortune whose three layouts are to be laid for `querent`; caption and
// name as the caller gives them.
Fortune FortuneToLay(const Card& querent);

// The card in `place`, or nullptr where the layout has no such place.
const Card* CardAt(const Layout& layout, const LayoutPlace& place);

// Whether every one of the 23 places holds a card (any card but the empty place).
bool IsFull(const Layout& layout);
bool IsFull(const Fortune& fortune);
// The empty places, in the teller's order.
std::vector<LayoutPlace> EmptyPlaces(const Layout& layout);
// The first empty place in the teller's order: where the next card goes.
std::optional<LayoutPlace> NextPlaceToLay(const Layout& layout);
// The first time whose layout is not full, where laying goes on.
std::optional<Time> TimeToLay(const Fortune& fortune);

// The cards of the pack still in the deck, in the pack's order, each once:
// what may still be laid in this layout.
Deck UnlaidCards(const Layout& layout);

// Puts the deck's card `number` into `place`; a card the place held goes back
// into the deck. False, and nothing changed, when the deck does not hold the
// card or the layout has no such place. The card that fills the layout marks
// every position stale, so that the whole layout is read as a dealt one is; a
// card replaced in a full layout marks its own position.
bool LayCard(Layout& layout, const LayoutPlace& place, int32_t number);
// Takes the card in `place` back into the deck and gives it; nothing for an
// empty place. A layout that stops being full loses its texts with it.
std::optional<Card> TakeBack(Layout& layout, const LayoutPlace& place);
// Takes back the card of the filled place that comes last in the teller's
// order (the last one laid, when the cards were laid in order) and gives
// that place; nothing for a layout without cards.
std::optional<LayoutPlace> TakeBackLast(Layout& layout);

// ---- What the user is told (Windows-1251) ----

// «Прошлое», «Настоящее», «Будущее».
std::string TimeName(Time time);
// «Скоро грядущее, место 3»: the position and the place's number in it, in
// the teller's order (the first row left to right, then the second).
std::string PlaceName(const LayoutPlace& place);
// The empty places of a layout, position by position, runs of places joined:
// «Минувшее, место 3; На сердце, места 1–5»; empty for a full layout.
std::string EmptyPlacesText(const Layout& layout);
// Why a layout cannot be read (its texts, its «Итог», its print) yet: one
// sentence naming its empty places; empty for a full layout.
std::string NotFullReason(const Layout& layout);
// The same for a whole fortune, naming the times; empty when all three are full.
std::string NotFullReason(const Fortune& fortune);

// ---- Numbers that are no card of the pack ----

// A place of a fortune that holds a number no card of the pack has (a layout
// file may hold any number); `place` is empty for the querent's card.
struct ForeignCard {
    Time time;
    std::optional<LayoutPlace> place;
    int32_t number;

    friend bool operator==(const ForeignCard&, const ForeignCard&) = default;
};

// Every such place, time by time, the querent's card first, then in the
// teller's order. Empty places are no such places.
std::vector<ForeignCard> ForeignCards(const Fortune& fortune);
// One sentence naming them with their numbers; empty when there are none.
std::string ForeignCardsText(const std::vector<ForeignCard>& foreign);
