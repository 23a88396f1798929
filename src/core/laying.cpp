// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/laying.h"

#include <algorithm>
#include <array>

#include "core/cp1251.h"

namespace {

// Where a card comes in the ordered pack, or -1 for a number the pack lacks.
int PackIndex(int32_t number) {
    if (!IsPlayingCard(number))
        return -1;
    // A playing card may still have a rank that the 36-card pack lacks; it gets -1 as well.
    const auto rank = std::find(kPackRanks.begin(), kPackRanks.end(), CardRank(number));
    if (rank == kPackRanks.end())
        return -1;
    // Nine ranks to a suit: rank 10 stands at place 5 of kPackRanks, so in suit 2 it gives 2 * 9 +
    // 5 = 23.
    return CardSuit(number) * static_cast<int>(kPackRanks.size()) +
           static_cast<int>(rank - kPackRanks.begin());
}

// A card back into the deck, before the first card that comes later in the
// pack: the deck of a laid layout stays in the pack's order.
void ReturnToDeck(Deck& deck, const Card& card) {
    // With cards of index 0, 2 and 5 in the deck, index 3 goes in before 5; when no later card is
    // found, the card is appended. Held cards outside the pack have index -1 and are passed over.
    // A returned card outside the pack also has -1 and so lands before the first card of the pack.
    const int index = PackIndex(card.number);
    const auto later = std::find_if(
        deck.begin(), deck.end(), [&](const Card& held) { return PackIndex(held.number) > index; });
    deck.insert(later, card);
}

// How two of the sentences begin. (Kept out here: clang 14 crashes on a local
// variable initialised from a long _cp literal.)
constexpr std::string_view kFortuneNotFull = "Гадание разложено не до конца, пустые места."_cp;
constexpr std::string_view kForeignCards = "Места, где лежит не карта колоды: "_cp;

// Shares the bounds check of CardAt. Casting the const away is allowed because the layout itself
// is passed as non-const.
Card* PlaceIn(Layout& layout, const LayoutPlace& place) {
    return const_cast<Card*>(CardAt(layout, place));
}

std::string Number(long long value) {
    return std::to_string(value);
}

// Place numbers as one reads them: three or more in a row as «3–5», two
// neighbours as «3, 4».
std::string NumberRuns(const std::vector<int>& numbers) {
    // Expects ascending numbers. For 1, 2, 3, 5, 6, 9 the runs are 1 to 3, 5 to 6 and 9 alone,
    // which gives «1–3, 5, 6, 9».
    std::string text;
    for (std::size_t run = 0; run < numbers.size();) {
        std::size_t last = run;
        // Stops with last on the final member of the run, so last - run is 2 for three numbers,
        // the shortest run written with a dash.
        while (last + 1 < numbers.size() && numbers[last + 1] == numbers[last] + 1)
            ++last;
        if (run > 0)
            text += ", ";
        text += Number(numbers[run]);
        if (last - run >= 2)
            text += std::string("–"_cp) + Number(numbers[last]);
        else if (last > run)
            text += ", " + Number(numbers[last]);
        run = last + 1;
    }
    return text;
}

}  // namespace

bool InPack(int32_t number) {
    return PackIndex(number) >= 0;
}

Deck OrderedPack() {
    Deck pack;
    for (int32_t suit = kClubs; suit <= kSpades; ++suit)
        for (int32_t rank : kPackRanks)
            pack.push_back(Card{CardNumber(suit, rank), true});
    return pack;
}

Layout LayoutToLay(const Card& querent) {
    Layout layout;
    // The querent's card is laid upright too, whichever way the given one was turned.
    layout.querent = Card{querent.number, true};
    layout.deck = OrderedPack();
    const int at = layout.deck.Find(querent.number);
    // A querent outside the pack is not found, and the deck then keeps all 36 cards.
    if (at >= 0)
        layout.deck.TakeAt(static_cast<std::size_t>(at));
    return layout;
}

Fortune FortuneToLay(const Card& querent) {
    Fortune fortune;
    // Each time gets a deck of its own, so a card laid in the past can be laid again in the
    // present or the future.
    for (Time time : kTimes)
        fortune.LayoutFor(time) = LayoutToLay(querent);
    return fortune;
}

const Card* CardAt(const Layout& layout, const LayoutPlace& place) {
    const std::vector<Card>& cards = layout.Grid(place.position).cards;
    // The negative test comes first, so the cast to an unsigned type only sees valid values. The
    // upper bound is the number of cards the grid really stores.
    if (place.cell < 0 || static_cast<std::size_t>(place.cell) >= cards.size())
        return nullptr;
    return &cards[static_cast<std::size_t>(place.cell)];
}

std::vector<LayoutPlace> EmptyPlaces(const Layout& layout) {
    std::vector<LayoutPlace> empty;
    for (const LayoutPlace& place : TellerOrder()) {
        // A place the grid does not store is not reported as empty, so it does not keep the layout
        // from being full.
        const Card* card = CardAt(layout, place);
        if (card != nullptr && card->number == kEmptyPlace)
            empty.push_back(place);
    }
    return empty;
}

bool IsFull(const Layout& layout) {
    return EmptyPlaces(layout).empty();
}

bool IsFull(const Fortune& fortune) {
    // Fullness of a fortune is defined through TimeToLay, which asks the Layout overload of
    // IsFull, so the two do not call each other in a circle.
    return !TimeToLay(fortune).has_value();
}

std::optional<LayoutPlace> NextPlaceToLay(const Layout& layout) {
    const std::vector<LayoutPlace> empty = EmptyPlaces(layout);
    if (empty.empty())
        return std::nullopt;
    return empty.front();
}

std::optional<Time> TimeToLay(const Fortune& fortune) {
    for (Time time : kTimes)
        if (!IsFull(fortune.LayoutFor(time)))
            return time;
    return std::nullopt;
}

// Works on a copy, leaving the layout's deck as it is. Numbers outside the pack and repeats are
// dropped here, and the sort restores the pack's order even if the deck was shuffled.
Deck UnlaidCards(const Layout& layout) {
    Deck unlaid;
    for (const Card& card : layout.deck)
        if (InPack(card.number) && unlaid.Find(card.number) < 0)
            unlaid.push_back(card);
    std::sort(unlaid.begin(), unlaid.end(), [](const Card& a, const Card& b) {
        return PackIndex(a.number) < PackIndex(b.number);
    });
    return unlaid;
}

bool LayCard(Layout& layout, const LayoutPlace& place, int32_t number) {
    Card* target = PlaceIn(layout, place);
    const int inDeck = layout.deck.Find(number);
    // All refusals are decided before the first change, which is what lets a false result promise
    // an untouched layout.
    if (target == nullptr || inDeck < 0 || !InPack(number))
        return false;
    // Must be read before the card goes in: afterwards a layout just filled looks the same as one
    // that was full already.
    const bool wasFull = IsFull(layout);
    const Card held = *target;
    *target = layout.deck.TakeAt(static_cast<std::size_t>(inDeck));
    // The held card goes back only after the new one has left the deck; inserting it earlier could
    // shift the card that inDeck points at.
    if (held.number != kEmptyPlace)
        ReturnToDeck(layout.deck, held);
    if (wasFull) {
        // Replacing a card by an equal one changes nothing in the reading, so the position is not
        // marked.
        if (held != *target)
            layout.Grid(place.position).changed = true;
    } else if (IsFull(layout)) {
        // Reached only when this card filled the last empty place. While other places are still
        // empty, neither branch marks anything.
        for (const PositionInfo& info : kPositions)
            layout.Grid(info.position).changed = true;
    }
    return true;
}

std::optional<Card> TakeBack(Layout& layout, const LayoutPlace& place) {
    Card* target = PlaceIn(layout, place);
    // An empty or missing place returns before any change; TakeBackLast relies on this to probe
    // places one after another.
    if (target == nullptr || target->number == kEmptyPlace)
        return std::nullopt;
    const bool wasFull = IsFull(layout);
    const Card taken = *target;
    *target = Card{};
    // A number that is no card of the pack has nowhere to go back to.
    if (InPack(taken.number))
        ReturnToDeck(layout.deck, taken);
    // The emptied place ends a full layout, so texts and stale marks of every position go, not
    // only those of the position touched. A layout that was already incomplete skips this.
    if (wasFull) {
        for (const PositionInfo& info : kPositions) {
            layout.interpret.text[info.position].clear();
            layout.Grid(info.position).changed = false;
        }
    }
    return taken;
}

std::optional<LayoutPlace> TakeBackLast(Layout& layout) {
    const auto order = TellerOrder();
    // Walks the teller's order from its end, the last cell of the heart first. TakeBack is both
    // the test and the action: the first place that yields a card stops the search.
    for (auto place = order.rbegin(); place != order.rend(); ++place) {
        if (TakeBack(layout, *place))
            return *place;
    }
    return std::nullopt;
}

// ---- Texts ----

std::string TimeName(Time time) {
    switch (time) {
        case Time::Past:
            return std::string("Прошлое"_cp);
        case Time::Present:
            return std::string("Настоящее"_cp);
        case Time::Future:
            // The future leaves the switch and is named by the final return, so every path returns
            // a text.
            break;
    }
    return std::string("Будущее"_cp);
}

std::string PlaceName(const LayoutPlace& place) {
    // Cells count from 0 but are told from 1: cell 2 is «место 3».
    return std::string(InfoOf(place.position).heading) + std::string(", место "_cp) +
           Number(place.cell + 1);
}

std::string EmptyPlacesText(const Layout& layout) {
    const std::vector<LayoutPlace> empty = EmptyPlaces(layout);
    std::string text;
    // The inner loop does the advancing, and its first test holds by construction, so each pass
    // consumes at least one place. One entry per position relies on EmptyPlaces listing the places
    // of a position together.
    for (std::size_t k = 0; k < empty.size();) {
        const Position position = empty[k].position;
        std::vector<int> numbers;
        for (; k < empty.size() && empty[k].position == position; ++k)
            numbers.push_back(empty[k].cell + 1);
        if (!text.empty())
            text += "; ";
        // Empty cells 0, 1, 2 and 4 of a position become the numbers 1, 2, 3, 5 and read «места
        // 1–3, 5»; a single one takes the singular «место».
        text += std::string(InfoOf(position).heading) +
                std::string(numbers.size() == 1 ? ", место "_cp : ", места "_cp) +
                NumberRuns(numbers);
    }
    return text;
}

std::string NotFullReason(const Layout& layout) {
    if (IsFull(layout))
        return {};
    // When all 23 places are empty, a short sentence replaces the list of every position.
    if (EmptyPlaces(layout).size() == static_cast<std::size_t>(kDealtPlaceCount))
        return std::string("В раскладе ещё нет ни одной карты."_cp);
    return std::string("Расклад разложен не до конца, пустые места: "_cp) +
           EmptyPlacesText(layout) + ".";
}

std::string NotFullReason(const Fortune& fortune) {
    if (IsFull(fortune))
        return {};
    std::string reason(kFortuneNotFull);
    for (Time time : kTimes) {
        const Layout& layout = fortune.LayoutFor(time);
        // Full times are left out. At least one time remains, since a full fortune has returned
        // already, so the opening sentence is always followed by a reason.
        if (IsFull(layout))
            continue;
        reason += " " + TimeName(time) + ": ";
        if (EmptyPlaces(layout).size() == static_cast<std::size_t>(kDealtPlaceCount))
            reason += std::string("все 23."_cp);
        else
            reason += EmptyPlacesText(layout) + ".";
    }
    return reason;
}

// ---- Numbers that are no card of the pack ----

std::vector<ForeignCard> ForeignCards(const Fortune& fortune) {
    std::vector<ForeignCard> foreign;
    for (Time time : kTimes) {
        const Layout& layout = fortune.LayoutFor(time);
        // The querent's card lies in no LayoutPlace, so it is recorded without one, and
        // ForeignCardsText names it as «карта гадающего» instead.
        if (!InPack(layout.querent.number))
            foreign.push_back({time, std::nullopt, layout.querent.number});
        for (const LayoutPlace& place : TellerOrder()) {
            const Card* card = CardAt(layout, place);
            // An empty place is only waiting for its card, so it is excluded before the pack is
            // asked.
            if (card != nullptr && card->number != kEmptyPlace && !InPack(card->number))
                foreign.push_back({time, place, card->number});
        }
    }
    return foreign;
}

std::string ForeignCardsText(const std::vector<ForeignCard>& foreign) {
    if (foreign.empty())
        return {};
    std::string sentence(kForeignCards);
    for (std::size_t k = 0; k < foreign.size(); ++k) {
        const ForeignCard& card = foreign[k];
        if (k > 0)
            sentence += "; ";
        // A card numbered 99 in cell 2 of a position in the past reads «Прошлое», the position's
        // heading, «место 3 (номер 99)».
        sentence += TimeName(card.time) + ", " +
                    (card.place ? PlaceName(*card.place) : std::string("карта гадающего"_cp)) +
                    std::string(" (номер "_cp) + Number(card.number) + ")";
    }
    return sentence + ".";
}
