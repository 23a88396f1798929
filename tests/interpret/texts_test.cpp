// Texts built with the dictionaries they are given: a small fixture folder,
// or none at all.
#include <gtest/gtest.h>

#include <string>

#include "data/dictionaries.h"
#include "interpret/interpret.h"

namespace {

const std::string kFixture = ZORAVIN_TEST_FIXTURE;

TEST(Dictionaries, AreReadFromTheFolderGiven) {
    const TDictionaries dictionaries = TDictionaries::ReadFrom(kFixture);
    EXPECT_EQ(dictionaries.values.size(), 3u);
    ASSERT_EQ(dictionaries.persons.size(), 3u);
    EXPECT_EQ(dictionaries.persons[1].displayName, "Queen");
    EXPECT_EQ(dictionaries.persons[1].card.number, 38);
    EXPECT_EQ(dictionaries.names.DisplayName({38, true}, 0), "queen hearts");
}

TEST(Dictionaries, MissingFilesGiveEmptyDictionaries) {
    const TDictionaries dictionaries = TDictionaries::ReadFrom(kFixture + "/no-such-folder");
    EXPECT_TRUE(dictionaries.values.empty());
    EXPECT_TRUE(dictionaries.persons.empty());
    EXPECT_EQ(dictionaries.names.DisplayName({38, true}, 0), " ");

    TRandom random(1);
    const TFortune fortune =
        TInterpreter(dictionaries, random).NewFortune(TPerson{"K", {39, true}}, "N");
    for (TTime time : kTimes)
        EXPECT_EQ(fortune.Layout(time).interpret, TInterpret{});
}

TEST(NewFortune, DealsAndReadsEachTimeBeforeTheNext) {
    const TDictionaries dictionaries = TDictionaries::ReadFrom(kFixture);
    TRandom random(1);
    const TFortune fortune =
        TInterpreter(dictionaries, random).NewFortune(dictionaries.persons[1], "Anna");
    EXPECT_EQ(fortune.caption, "Queen Anna");
    EXPECT_EQ(fortune.querentName, "Anna");

    // The same draws, made by hand: deal and read the past, then the present, then the future.
    TRandom model(1);
    const TInterpreter interpreter(dictionaries, model);
    bool anyText = false;
    for (TTime time : kTimes) {
        TRasclad layout(TCard{38, true}, model);
        interpreter.UpdateTexts(layout);
        const TRasclad& told = fortune.Layout(time);
        EXPECT_EQ(told.interpret, layout.interpret);
        EXPECT_EQ(told.deck, layout.deck);
        for (const TPositionInfo& info : kPositions) {
            EXPECT_EQ(told.Position(info.position).cards, layout.Position(info.position).cards);
            EXPECT_FALSE(told.Position(info.position).changed);
            anyText |= !told.interpret.text[info.position].empty();
        }
    }
    EXPECT_TRUE(anyText);
}

TEST(UpdateTexts, RebuildsOnlyChangedPositions) {
    const TDictionaries dictionaries = TDictionaries::ReadFrom(kFixture);
    TRandom random(21);
    const TInterpreter interpreter(dictionaries, random);
    TRasclad layout = interpreter.NewLayout(TCard{39, true});
    // The seven of hearts has a meaning in the fixture: put it into the past by hand.
    layout.past.cards[1] = TCard{33, true};
    layout.past.changed = true;
    const TInterpret before = layout.interpret;

    random.Seed(99);
    const TInterpret after = interpreter.Texts(layout);
    EXPECT_NE(after.text[kPast], "");
    for (TPosition other : {kNearPast, kFarFuture, kNearFuture, kFortune})
        EXPECT_EQ(after.text[other], before.text[other]) << other;
    EXPECT_FALSE(layout.past.changed);

    random.Seed(99);
    EXPECT_EQ(interpreter.Texts(layout), after);   // nothing changed: nothing rebuilt
    EXPECT_EQ(random.Next(), TRandom(99).Next());  // and no number drawn
}

TEST(UpdateTexts, QueenSelectsFemaleVariants) {
    TRasclad layout;
    layout.querent = TCard{39, true};
    EXPECT_FALSE(layout.FemaleQuerent());
    layout.querent = TCard{38, false};
    EXPECT_TRUE(layout.FemaleQuerent());
    layout.querent = TCard{12, true};
    EXPECT_TRUE(layout.FemaleQuerent());
}

}  // namespace
