#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/layout.h"
#include "data/dictionaries.h"

namespace {

// The test runs twice: beside a small fixture and in a folder without dictionaries.
bool FixturePresent() {
    const char* setting = std::getenv("ZORAVIN_TEST_DICTIONARIES");
    return setting != nullptr && std::string(setting) == "fixture";
}

TEST(GlobalDictionaries, AreReadFromTheWorkingDirectory) {
    if (!FixturePresent()) {
        EXPECT_TRUE(CardValues.empty());
        EXPECT_TRUE(Persons.empty());
        EXPECT_EQ(CardDisplayName({38, true}, 0), " ");
        return;
    }
    EXPECT_EQ(CardValues.size(), 3u);
    ASSERT_EQ(Persons.size(), 3u);
    EXPECT_EQ(Persons[1].displayName, "Queen");
    EXPECT_EQ(Persons[1].card.number, 38);
    EXPECT_EQ(CardDisplayName({38, true}, 0), "queen hearts");
}

TEST(GlobalDictionaries, BuildTheTextsOfAFortune) {
    std::srand(1);
    TRasclad layout(TCard{39, true});
    bool anyText = false;
    for (int k = 0; k < kPositionCount; ++k) anyText |= !layout.interpret.text[k].empty();
    EXPECT_EQ(anyText, FixturePresent());
}

}  // namespace

// Lazy rebuilding needs a dictionary that gives every card a text.
namespace {

TEST(UpdateTexts, RebuildsOnlyChangedPositions) {
    if (!FixturePresent()) GTEST_SKIP() << "needs the fixture dictionaries";
    std::srand(21);
    TRasclad layout(TCard{39, true});
    // The seven of hearts has a meaning in the fixture: put it into the past by hand.
    layout.past.cards[1] = TCard{33, true};
    layout.past.changed = true;
    const TInterpret before = layout.interpret;
    std::srand(99);
    const int firstDraw = std::rand();
    std::srand(99);
    const TInterpret after = layout.GetInterpret();
    EXPECT_NE(after.text[0], "");
    for (int k = 1; k < kPositionCount; ++k) EXPECT_EQ(after.text[k], before.text[k]) << k;
    EXPECT_FALSE(layout.past.changed);

    std::srand(99);
    EXPECT_EQ(layout.GetInterpret(), after);  // nothing changed: nothing rebuilt
    EXPECT_EQ(std::rand(), firstDraw);        // and no number drawn
}

TEST(UpdateTexts, QueenSelectsFemaleVariants) {
    TRasclad king(TCard{kNoCard, true});
    king.querent = TCard{39, true};
    EXPECT_FALSE(king.FemaleQuerent());
    king.querent = TCard{38, false};
    EXPECT_TRUE(king.FemaleQuerent());
    king.querent = TCard{12, true};
    EXPECT_TRUE(king.FemaleQuerent());
}

}  // namespace
