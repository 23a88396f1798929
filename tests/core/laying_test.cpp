// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/laying.h"
#include "layout_cards.h"

namespace {

// Exercises laying cards by hand: a layout starts empty around its querent, is filled place by
// place in the teller's order, and can have cards replaced or taken back. LayInOrder drives most
// tests, asking NextPlaceToLay for the place and laying the deck's front card. Querent, laid cards
// and deck together stay one whole pack, because a card leaves the deck when laid and returns to
// it when replaced or taken back. Positions are marked as changed only while the whole layout is
// full. The later tests check the texts naming empty places and foreign cards.
constexpr Card kQueenOfHearts{38, true};

bool AnyChanged(const Layout& layout) {
    return std::any_of(kPositions.begin(), kPositions.end(), [&](const PositionInfo& info) {
        return layout.Grid(info.position).changed;
    });
}

// Lays the first `count` places in the teller's order with the deck's first cards.
void LayInOrder(Layout& layout, int count) {
    // The place is asked for anew each round, since LayCard changes the answer. A failed ASSERT
    // leaves only this helper; the calling test goes on.
    for (int k = 0; k < count; ++k) {
        const auto place = NextPlaceToLay(layout);
        ASSERT_TRUE(place.has_value());
        ASSERT_TRUE(LayCard(layout, *place, layout.deck.front().number));
    }
}

// The texts come in Windows-1251 while the literals here are UTF-8, so they are converted before
// comparing.
std::string Utf8(const std::string& cp1251Text) {
    return cp1251::ToUtf8(cp1251Text);
}

}  // namespace

// The order the table turns the cards over in, and laying fills them in.
TEST(TellerOrder, PastNearPastNearFutureFarFutureHeartEachLeftToRight) {
    const std::vector<LayoutPlace> expected = {
        {kPast, 0},       {kPast, 1},       {kPast, 2},       {kNearPast, 0},   {kNearPast, 1},
        {kNearPast, 2},   {kNearPast, 3},   {kNearPast, 4},   {kNearPast, 5},   {kNearFuture, 0},
        {kNearFuture, 1}, {kNearFuture, 2}, {kNearFuture, 3}, {kNearFuture, 4}, {kNearFuture, 5},
        {kFarFuture, 0},  {kFarFuture, 1},  {kFarFuture, 2},  {kHeart, 0},      {kHeart, 1},
        {kHeart, 2},      {kHeart, 3},      {kHeart, 4},
    };
    const auto order = TellerOrder();
    EXPECT_EQ(std::vector<LayoutPlace>(order.begin(), order.end()), expected);
    // Three places of the past and six of the near past come first, so index 3 of the near future
    // has rank 3 + 6 + 3 = 12. The heart ends at index 4, and index 5 gets -1.
    EXPECT_EQ(TellerRank({kNearFuture, 3}), 12);
    EXPECT_EQ(TellerRank({kHeart, 5}), -1);
}

TEST(Laying, FillsInTellersOrderAndReadsOnlyWhenFull) {
    Layout layout = LayoutToLay(kQueenOfHearts);
    EXPECT_EQ(layout.querent, kQueenOfHearts);
    EXPECT_EQ(layout.deck.size(), 35u);
    EXPECT_EQ(EmptyPlaces(layout).size(), 23u);
    EXPECT_EQ(NextPlaceToLay(layout), (LayoutPlace{kPast, 0}));

    // One short of the 23 places, to show that no position is marked before the last card is down.
    LayInOrder(layout, 22);
    EXPECT_FALSE(IsFull(layout));
    EXPECT_EQ(NextPlaceToLay(layout), (LayoutPlace{kHeart, 4}));
    EXPECT_FALSE(AnyChanged(layout)) << "a layout that is not full has nothing to read";
    EXPECT_EQ(CardsOfLayout(layout), PackNumbers());

    LayInOrder(layout, 1);
    EXPECT_TRUE(IsFull(layout));
    EXPECT_FALSE(NextPlaceToLay(layout).has_value());
    for (const PositionInfo& info : kPositions)
        EXPECT_TRUE(layout.Grid(info.position).changed) << info.position;
    // 36 cards less the querent and 23 laid ones leave 12.
    EXPECT_EQ(layout.deck.size(), 12u);
    EXPECT_EQ(CardsOfLayout(layout), PackNumbers());
}

TEST(Laying, RefusesACardTheDeckDoesNotHold) {
    Layout layout = LayoutToLay(kQueenOfHearts);
    // Card 1 is laid beforehand so that the case of a card laid already has one to refuse.
    ASSERT_TRUE(LayCard(layout, {kPast, 0}, 1));
    // A refused call must leave deck and places as they were, which also keeps the cases
    // independent of each other.
    const Layout before = layout;
    const struct {
        const char* what;
        LayoutPlace place;
        int32_t number;
    } cases[] = {
        {"the querent's card", {kPast, 1}, kQueenOfHearts.number},
        {"a card laid already", {kPast, 1}, 1},
        {"the two of clubs, not in the pack", {kPast, 1}, 2},
        {"a number of no card", {kPast, 1}, 99},
        {"the empty place", {kPast, 1}, kEmptyPlace},
        {"a place the position lacks", {kPast, 3}, 6},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(LayCard(layout, c.place, c.number)) << c.what;
        EXPECT_EQ(layout.deck, before.deck) << c.what;
        EXPECT_EQ(layout.past.cards, before.past.cards) << c.what;
    }
}

TEST(Laying, TakingBackReturnsTheCardInPackOrderAndDropsTheReading) {
    Layout layout = LayoutToLay(kQueenOfHearts);
    LayInOrder(layout, 23);
    // The texts are put in by hand to see which are dropped. Index 5 belongs to none of the five
    // positions, which take 0 to 4, so it must survive.
    layout.interpret.text[kHeart] = "read";
    layout.interpret.text[5] = "kept";
    const Card last = layout.heart.cards[4];

    EXPECT_EQ(TakeBackLast(layout), (LayoutPlace{kHeart, 4}));
    EXPECT_EQ(layout.heart.cards[4], Card{});
    // The returned card has to go back to its sorted place; appending it to the deck would fail
    // here.
    EXPECT_EQ(UnlaidCards(layout), layout.deck) << "the deck stays in the pack's order";
    EXPECT_GE(layout.deck.Find(last.number), 0);
    // One empty place is enough to lower the flags of all positions, including those still
    // complete.
    EXPECT_FALSE(AnyChanged(layout));
    EXPECT_EQ(layout.interpret.text[kHeart], "");
    EXPECT_EQ(layout.interpret.text[5], "kept");

    // Filled out of order: the place latest in the teller's order goes first.
    Layout apart = LayoutToLay(kQueenOfHearts);
    ASSERT_TRUE(LayCard(apart, {kFarFuture, 1}, 1));
    ASSERT_TRUE(LayCard(apart, {kPast, 0}, 6));
    // The far future's index 1 has rank 3 + 6 + 6 + 1 = 16 against 0 for the past, so it goes
    // first although it was laid first.
    EXPECT_EQ(TakeBackLast(apart), (LayoutPlace{kFarFuture, 1}));
    EXPECT_EQ(TakeBackLast(apart), (LayoutPlace{kPast, 0}));
    EXPECT_FALSE(TakeBackLast(apart).has_value());
    EXPECT_EQ(apart.deck, LayoutToLay(kQueenOfHearts).deck);
}

TEST(Laying, ReplacingACardOfAFullLayoutMarksOnlyItsPosition) {
    Layout layout = LayoutToLay(kQueenOfHearts);
    LayInOrder(layout, 23);
    // Filling the layout raised every flag; they are lowered so that only the replacement can
    // raise one.
    for (const PositionInfo& info : kPositions)
        layout.Grid(info.position).changed = false;
    const Card old = layout.near_future.cards[2];
    const int32_t fresh = layout.deck.back().number;

    ASSERT_TRUE(LayCard(layout, {kNearFuture, 2}, fresh));
    EXPECT_EQ(layout.near_future.cards[2].number, fresh);
    // The replaced card returns to the deck, so the pack stays whole.
    EXPECT_GE(layout.deck.Find(old.number), 0);
    EXPECT_TRUE(IsFull(layout));
    for (const PositionInfo& info : kPositions)
        EXPECT_EQ(layout.Grid(info.position).changed, info.position == kNearFuture)
            << info.position;
}

TEST(Laying, AHalfLaidFortuneGoesOnInTheFirstTimeNotFull) {
    Fortune fortune = FortuneToLay(kQueenOfHearts);
    EXPECT_EQ(TimeToLay(fortune), Time::Past);
    LayInOrder(fortune.past, 23);
    LayInOrder(fortune.present, 4);
    EXPECT_EQ(TimeToLay(fortune), Time::Present);
    // Four cards cover the three places of the past and index 0 of the near past.
    EXPECT_EQ(NextPlaceToLay(fortune.present), (LayoutPlace{kNearPast, 1}));
    EXPECT_FALSE(IsFull(fortune));
}

TEST(Laying, NamesTheEmptyPlaces) {
    constexpr auto kOrder = TellerOrder();
    // Texts count places from 1, LayoutPlace from 0. Eleven cards fill 3 + 6 places and two of the
    // near future, leaving its indexes 2 to 5, named as places 3–6.
    const struct {
        std::vector<LayoutPlace> laid;  // every other place stays empty
        const char* layoutReason;
    } cases[] = {
        {{}, "В раскладе ещё нет ни одной карты."},
        {std::vector<LayoutPlace>(kOrder.begin(), kOrder.end() - 1),
         "Расклад разложен не до конца, пустые места: На сердце, место 5."},
        {std::vector<LayoutPlace>(kOrder.begin(), kOrder.begin() + 11),
         "Расклад разложен не до конца, пустые места: Скоро грядущее, места 3–6; "
         "Не скоро грядущее, места 1–3; На сердце, места 1–5."},
    };
    for (const auto& c : cases) {
        Layout layout = LayoutToLay(kQueenOfHearts);
        for (const LayoutPlace& place : c.laid)
            ASSERT_TRUE(LayCard(layout, place, layout.deck.front().number));
        EXPECT_EQ(Utf8(NotFullReason(layout)), c.layoutReason);
    }

    // Gaps inside a position: single places and pairs are listed, longer runs joined.
    Layout gaps = LayoutToLay(kQueenOfHearts);
    for (const LayoutPlace& place : TellerOrder()) {
        // Indexes 0, 2 and 3 of the near past and the whole heart stay empty. The pair 2 and 3 is
        // listed as "3, 4", while the heart's run of five becomes "1–5".
        if (place != LayoutPlace{kNearPast, 0} && place != LayoutPlace{kNearPast, 2} &&
            place != LayoutPlace{kNearPast, 3} && place.position != kHeart) {
            ASSERT_TRUE(LayCard(gaps, place, gaps.deck.front().number));
        }
    }
    EXPECT_EQ(Utf8(EmptyPlacesText(gaps)),
              "Только что минувшее, места 1, 3, 4; На сердце, места 1–5");
    EXPECT_EQ(Utf8(PlaceName({kNearFuture, 2})), "Скоро грядущее, место 3");

    Fortune fortune = FortuneToLay(kQueenOfHearts);
    // The three layouts now cover three wordings: gaps are listed for the past, the full present
    // is left out, and the untouched future is summed up as all 23.
    fortune.past = gaps;
    LayInOrder(fortune.present, 23);
    EXPECT_EQ(Utf8(NotFullReason(fortune)),
              "Гадание разложено не до конца, пустые места. Прошлое: Только что минувшее, "
              "места 1, 3, 4; На сердце, места 1–5. Будущее: все 23.");
    // The past lacks three places of the near past and five of the heart, so eight cards complete
    // it.
    LayInOrder(fortune.past, 8);
    LayInOrder(fortune.future, 23);
    EXPECT_EQ(NotFullReason(fortune), "");
}

TEST(ForeignCards, NamesEachPlaceHoldingNoCardOfThePackOnce) {
    Fortune fortune = FortuneToLay(kQueenOfHearts);
    for (Time time : kTimes) {
        LayInOrder(fortune.LayoutFor(time), 23);
    }
    EXPECT_TRUE(ForeignCards(fortune).empty());
    EXPECT_EQ(ForeignCardsText({}), "");

    // Numbers are written straight into the layout because LayCard would refuse them.
    fortune.past.past.cards[1].number = 99;
    fortune.future.querent.number = 0x7FFFFFFF;
    fortune.future.heart.cards[0].number = 2;                 // a card, but not of the 36
    fortune.present.near_past.cards[3].number = kEmptyPlace;  // empty, not foreign
    const std::vector<ForeignCard> expected = {
        {Time::Past, LayoutPlace{kPast, 1}, 99},
        {Time::Future, std::nullopt, 0x7FFFFFFF},
        {Time::Future, LayoutPlace{kHeart, 0}, 2},
    };
    // Entries come in order of time, with the querent ahead of the places of the same layout. The
    // querent has no place, hence the nullopt.
    EXPECT_EQ(ForeignCards(fortune), expected);
    EXPECT_EQ(
        Utf8(ForeignCardsText(expected)),
        "Места, где лежит не карта колоды: Прошлое, Минувшее, место 2 (номер 99); "
        "Будущее, карта гадающего (номер 2147483647); Будущее, На сердце, место 1 (номер 2).");
}
