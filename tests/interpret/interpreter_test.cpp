// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "interpret/interpreter.h"

namespace {

// Tests how the text of a card is chosen and written, using a row of three cards and small
// hand-written tables of meanings. Names and meanings are parsed from strings, so each expected
// text can be traced to the entry that produced it. A generator is passed by reference through the
// calls, and two tests check how many numbers a call takes from it.
const Card kMan{13, true};    // the king of clubs
const Card kWoman{12, true};  // the queen of clubs

CardNames PlainNames() {
    // Ranks six to eight cover the cards laid in these grids; a test that lays another rank needs
    // its name added here.
    std::istringstream in("t=clubs\nb=diamonds\nc=hearts\np=spades\n:0\n6=six\n7=seven\n8=eight\n");
    return CardNames(in);
}

CardValues ValuesFrom(const std::string& text) {
    std::istringstream in(text);
    return CardValues(in);
}

// Six of clubs, seven of hearts, eight of diamonds.
CardGrid ClubsHeartsDiamondsRow() {
    CardGrid rect(3, 1);
    // Numbers run suit by suit, thirteen to a suit: 33 is 2 * 13 + 7, the seven of hearts, and 21
    // is 13 + 8, the eight of diamonds.
    rect.cards = {{6, true}, {33, true}, {21, true}};
    return rect;
}

TEST(CardText, LabelsTheMeaningWithTheCardName) {
    const CardNames names = PlainNames();
    Random random;
    const CardValues values = ValuesFrom("7c=x\n");
    EXPECT_EQ(CardText(values, ClubsHeartsDiamondsRow(), 1, 0, kMan, names, random),
              "x (seven hearts)");
    // The six and the eight have no entry here, so they add nothing, not even the ". " that
    // follows a told card.
    EXPECT_EQ(PositionText(ClubsHeartsDiamondsRow(), kMan, values, names, random),
              "x (seven hearts). ");
}

// Place A is column 1, the seven of hearts, and the eight of diamonds beside it can complete a
// pair. The querent is a king, so "{only women}" expands to nothing and the plain entry is told
// instead.
TEST(CardText, PrefersConditionalSinglesThenSinglesThenPairs) {
    const CardNames names = PlainNames();
    Random random;
    struct Case {
        const char* name;
        std::string values;
        std::string expected;
    };
    const Case cases[] = {
        {"SingleHidesPair", "7c+8b=pair\n7c=single\n", "single (seven hearts)"},
        {"PairWhenNoSingleFits", "7c+8b=pair\n7t=other\n", "pair (seven hearts)"},
        {"ConditionalSingleFirst", "7c=plain\n7c$G=cond\n", "cond (seven hearts)"},
        {"ConditionalPairBeforePlainPair", "7c+8b=plain\n7c+8b$G=cond\n", "cond (seven hearts)"},
        {"EmptyExpansionIsNoCandidate", "7c$G={only women}\n7c=plain\n", "plain (seven hearts)"},
        {"PairWithAbsentCardDoesNotApply", "7c+1p=pair\n", ""},
        {"NoEntryApplies", "8c=other\n", ""},
        {"WildcardLabelNamesTheCardAtA", "?c=any heart\n", "any heart (seven hearts)"},
        {"FaceWildcardDoesNotFit", "f?=face\n", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            CardText(ValuesFrom(c.values), ClubsHeartsDiamondsRow(), 1, 0, kMan, names, random),
            c.expected)
            << c.name;
    }
}

TEST(CardText, DrawsOnceAmongEqualWeightCandidates) {
    const CardNames names = PlainNames();
    // $O0 names the other place, so each try against another place is its own candidate.
    const CardValues values = ValuesFrom("7c=with $O0\n");
    // A second generator with the same seed foretells the draws: an even first number picks the
    // six at column 0, an odd one the eight at column 2.
    Random model(9);
    const int first = model.Next();
    const int second = model.Next();
    Random random(9);
    const std::string text = CardText(values, ClubsHeartsDiamondsRow(), 1, 0, kMan, names, random);
    const std::string expected =
        first % 2 == 0 ? "with six clubs (seven hearts)" : "with eight diamonds (seven hearts)";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(random.Next(), second);  // exactly one number was drawn
}

TEST(CardText, NoCandidateDrawsNoNumber) {
    const CardNames names = PlainNames();
    Random random(4);
    EXPECT_EQ(CardText(ValuesFrom("8c=x\n"), ClubsHeartsDiamondsRow(), 1, 0, kMan, names, random),
              "");
    // A fresh generator with the same seed gives the same number only if the call took none.
    EXPECT_EQ(random.Next(), Random(4).Next());
}

TEST(CardText, FemaleQuerentGetsTheFemaleVariant) {
    const CardNames names = PlainNames();
    Random random;
    const CardValues values = ValuesFrom("7c={she}[he]\n");
    EXPECT_EQ(CardText(values, ClubsHeartsDiamondsRow(), 1, 0, kWoman, names, random),
              "she (seven hearts)");
    EXPECT_EQ(CardText(values, ClubsHeartsDiamondsRow(), 1, 0, kMan, names, random),
              "he (seven hearts)");
}

TEST(PositionText, JoinsCardsColumnByColumn) {
    const CardNames names = PlainNames();
    Random random;
    CardGrid rect(2, 2);
    // Cards are stored row by row but told column by column, so indexes 0, 2, 1, 3 give a, c, b,
    // d.
    rect.cards = {{6, true}, {33, true}, {21, true}, {7, true}};  // 6t 7c / 8b 7t
    const CardValues values = ValuesFrom("6t=a\n7c=b\n8b=c\n7t=d\n");
    EXPECT_EQ(PositionText(rect, kMan, values, names, random),
              "a (six clubs). c (eight diamonds). b (seven hearts). d (seven clubs). ");
}

}  // namespace
