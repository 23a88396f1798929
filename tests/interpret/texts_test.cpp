// SPDX-License-Identifier: GPL-3.0-or-later
// Texts built with the dictionaries they are given: a small fixture folder,
// or none at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/dictionaries.h"
#include "interpret/interpreter.h"

namespace {

const std::string kFixture = ZORAVIN_TEST_FIXTURE;

TEST(Dictionaries, AreReadFromTheFolderGiven) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(kFixture);
    EXPECT_EQ(dictionaries.values.size(), 3u);
    ASSERT_EQ(dictionaries.persons.size(), 3u);
    EXPECT_EQ(dictionaries.persons[1].displayName, "Queen");
    EXPECT_EQ(dictionaries.persons[1].card.number, 38);
    EXPECT_EQ(dictionaries.names.DisplayName({38, true}, 0), "queen hearts");
}

TEST(Dictionaries, MissingFilesGiveEmptyDictionaries) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(kFixture + "/no-such-folder");
    EXPECT_TRUE(dictionaries.values.empty());
    EXPECT_TRUE(dictionaries.persons.empty());
    EXPECT_EQ(dictionaries.names.DisplayName({38, true}, 0), " ");

    Random random(1);
    const Fortune fortune =
        Interpreter(dictionaries, random).NewFortune(Person{"K", {39, true}}, "N");
    for (Time time : kTimes)
        EXPECT_EQ(fortune.LayoutFor(time).interpret, LayoutTexts{});
}

TEST(NewFortune, DealsAndReadsEachTimeBeforeTheNext) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(kFixture);
    Random random(1);
    const Fortune fortune =
        Interpreter(dictionaries, random).NewFortune(dictionaries.persons[1], "Anna");
    EXPECT_EQ(fortune.caption, "Queen Anna");
    EXPECT_EQ(fortune.querentName, "Anna");

    // The same draws, made by hand: deal and read the past, then the present, then the future.
    Random model(1);
    const Interpreter interpreter(dictionaries, model);
    bool anyText = false;
    for (Time time : kTimes) {
        Layout layout(Card{38, true}, model);
        interpreter.UpdateTexts(layout);
        const Layout& told = fortune.LayoutFor(time);
        EXPECT_EQ(told.interpret, layout.interpret);
        EXPECT_EQ(told.deck, layout.deck);
        for (const PositionInfo& info : kPositions) {
            EXPECT_EQ(told.Grid(info.position).cards, layout.Grid(info.position).cards);
            EXPECT_FALSE(told.Grid(info.position).changed);
            anyText |= !told.interpret.text[info.position].empty();
        }
    }
    EXPECT_TRUE(anyText);
}

TEST(UpdateTexts, RebuildsOnlyChangedPositions) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(kFixture);
    Random random(21);
    const Interpreter interpreter(dictionaries, random);
    Layout layout = interpreter.NewLayout(Card{39, true});
    // The seven of hearts has a meaning in the fixture: put it into the past by hand.
    layout.past.cards[1] = Card{33, true};
    layout.past.changed = true;
    const LayoutTexts before = layout.interpret;

    random.Seed(99);
    const LayoutTexts after = interpreter.Texts(layout);
    EXPECT_NE(after.text[kPast], "");
    for (Position other : {kNearPast, kFarFuture, kNearFuture, kHeart})
        EXPECT_EQ(after.text[other], before.text[other]) << other;
    EXPECT_FALSE(layout.past.changed);

    random.Seed(99);
    EXPECT_EQ(interpreter.Texts(layout), after);  // nothing changed: nothing rebuilt
    EXPECT_EQ(random.Next(), Random(99).Next());  // and no number drawn
}

TEST(UpdateTexts, QueenSelectsFemaleVariants) {
    Layout layout;
    layout.querent = Card{39, true};
    EXPECT_FALSE(layout.FemaleQuerent());
    layout.querent = Card{38, false};
    EXPECT_TRUE(layout.FemaleQuerent());
    layout.querent = Card{12, true};
    EXPECT_TRUE(layout.FemaleQuerent());
}

// Every card of the three layouts, querents included, and every text.
void ExpectSameFortune(const Fortune& a, const Fortune& b) {
    EXPECT_EQ(a.caption, b.caption);
    for (Time time : kTimes) {
        const Layout& x = a.LayoutFor(time);
        const Layout& y = b.LayoutFor(time);
        EXPECT_EQ(x.querent, y.querent);
        for (const PositionInfo& info : kPositions)
            EXPECT_EQ(x.Grid(info.position).cards, y.Grid(info.position).cards);
        EXPECT_EQ(x.interpret, y.interpret);
    }
}

TEST(NumberedFortune, IsTheDealOfTheGeneratorSeededFromTheNumberAndTheQuerent) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(kFixture);
    const Person& queen = dictionaries.persons[1];
    for (uint32_t number : {0u, 1u, 77u, 2147483648u, 4294967295u}) {
        // Whatever the generator drew before, the number alone decides.
        Random used(12345);
        used.Next();
        const Fortune told = Interpreter(dictionaries, used).NumberedFortune(queen, "Anna", number);
        ASSERT_EQ(told.number, std::optional<uint32_t>(number));

        Random seeded(FortuneSeed(number, queen.card));
        ExpectSameFortune(told, Interpreter(dictionaries, seeded).NewFortune(queen, "Anna"));
        // The generator goes on from the deal, for the edits that follow.
        EXPECT_EQ(used.Next(), seeded.Next()) << number;

        const Fortune again = TellNumberedFortune(dictionaries, queen, "Anna", number);
        EXPECT_EQ(again.number, told.number);
        ExpectSameFortune(again, told);
    }
    EXPECT_NE(TellNumberedFortune(dictionaries, queen, "Anna", 5).past.past.cards,
              TellNumberedFortune(dictionaries, queen, "Anna", 6).past.past.cards);
    // Two querents share every card but their own; one number still gives
    // them deals of their own, not one deal with a card swapped.
    const Person& king = dictionaries.persons[0];
    EXPECT_NE(TellNumberedFortune(dictionaries, queen, "Anna", 5).past.heart.cards,
              TellNumberedFortune(dictionaries, king, "Anna", 5).past.heart.cards);
}

TEST(NewFortuneNumber, DrawsDifferentNumbers) {
    // 32 draws from a real entropy source are never all alike.
    const uint32_t first = NewFortuneNumber();
    bool other = false;
    for (int i = 0; i < 32 && !other; ++i)
        other = NewFortuneNumber() != first;
    EXPECT_TRUE(other);
}

}  // namespace
