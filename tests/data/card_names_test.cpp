// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/cp1251.h"
#include "data/card_names.h"

namespace {

// Exercises reading a names file and building a card's name from it. Suit keys stand at the top,
// and a colon with a number opens the rank names of one form. DisplayName joins rank, blank and
// suit; a name the file lacks counts as empty, so the blank remains, whereas a number or form out
// of range gives no text at all.
CardNames NamesFrom(const std::string& text) {
    std::istringstream in(text);
    return CardNames(in);
}

// Forms 1 and 2 name only the queen, which leaves the other ranks there without a name.
const std::string kTypicalFile =
    "; card names\n"
    "t=clubs\nb=diamonds\nc=hearts\np=spades\n"
    ":0\n1=ace\n2=two\n6=six\n10=ten\nj=jack\nq=queen\nk=king\n"
    ":1\nq=queen1\n"
    ":2\nq=queen2\n";

TEST(CardNames, NamesACardByRankFormAndSuit) {
    const CardNames names = NamesFrom(kTypicalFile);
    // 38 = 2 * 13 + 12 is rank 12, key q, of the suit with key c.
    EXPECT_EQ(names.DisplayName({38, true}, 0), "queen hearts");
    EXPECT_EQ(names.DisplayName({38, false}, 1), "queen1 hearts");
    EXPECT_EQ(names.DisplayName({38, true}, 2), "queen2 hearts");
    EXPECT_EQ(names.DisplayName({10, true}, 0), "ten clubs");
    EXPECT_EQ(names.DisplayName({2, true}, 0),
              "two clubs");                                // ranks outside the pack have names too
    EXPECT_EQ(names.DisplayName({6, true}, 2), " clubs");  // a form the file does not give
}

TEST(CardNames, EmptyPlaceIsNamedByTheFormula) {
    const CardNames names = NamesFrom(kTypicalFile);
    // Number 0 is not treated as out of range: it comes out as rank 13 of the first suit. Code
    // showing an empty place cannot rely on an empty text here.
    EXPECT_EQ(names.DisplayName({0, true}, 0), "king clubs");
}

TEST(CardNames, NumbersAndFormsWithoutANameGiveEmptyText) {
    const CardNames names = NamesFrom(kTypicalFile);
    // The last card is 3 * 13 + 13 = 52, so 53 is the first number too high.
    for (int32_t number : {-1, -2, -100, 53, 1000}) {
        EXPECT_EQ(names.DisplayName({number, true}, 0), "") << number;
    }
    for (int form : {-1, 3, 9, 100})
        EXPECT_EQ(names.DisplayName({38, true}, form), "") << form;
}

TEST(CardNames, ReaderFollowsSectionsAndKeys) {
    struct Case {
        const char* name;
        std::string file;
        Card card;
        int form;
        std::string expected;
    };
    // A trailing blank in the expected text means the suit has no name, a leading one that the
    // rank has none, and a lone blank that both are missing.
    const Case cases[] = {
        {"SuitKeysInARankSectionNameNothing", ":0\nt=clubs\n1=ace\n", {1, true}, 0, "ace "},
        {"ColonAloneReturnsToSuits", ":0\n:\nt=clubs\n", {1, true}, 0, " clubs"},
        {"BlankAfterColonReturnsToSuits", ":1\n: x\nt=clubs\n", {1, true}, 0, " clubs"},
        {"Key12IsTheQueen", ":1\n12=queen1\n", {12, true}, 1, "queen1 "},
        {"LeadingBlankBeforeNumber", ":0\n 7=seven\n", {7, true}, 0, "seven "},
        {"DigitsThenOtherCharacters", ":0\n7x=seven\n", {7, true}, 0, "seven "},
        {"LetterBeforeDigitNamesNothing", ":0\nx7=seven\n", {7, true}, 0, " "},
        {"NegativeKeyNamesNothing", ":0\n-3=three\n", {3, true}, 0, " "},
        {"EmptyKeyNamesNothing", ":0\n=nothing\n", {13, true}, 0, " "},
        {"LaterEntryWins", "c=hearts\nc=heart\n", {27, true}, 0, " heart"},
        {"KeyWithoutEqualsSetsEmptyName", "t=clubs\nt\n", {1, true}, 0, " "},
        {"SectionAboveTwoIsIgnored", ":0\n1=ace\n:5\n1=other\n", {1, true}, 0, "ace "},
        {"RankZeroAndAbove13AreIgnored", ":0\n0=zero\n14=big\n1=ace\n", {1, true}, 0, "ace "},
        {"CommentLinesAreSkipped", ";t=no\n:0\n;1=no\n", {1, true}, 0, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NamesFrom(c.file).DisplayName(c.card, c.form), c.expected) << c.name;
    }
}

TEST(CardNames, MissingFileGivesABlankForEveryName) {
    const CardNames names("/nonexistent/zoravin/Names.dat");
    EXPECT_EQ(names.DisplayName({38, true}, 0), " ");
}

TEST(CardNames, KeepsWindows1251BytesAsTheyStand) {
    // The _cp literals hold Windows-1251 bytes, so file and result are compared without any
    // conversion between them.
    const std::string file =
        std::string("c=") + std::string("червей"_cp) + "\n:0\nq=" + std::string("дама"_cp) + "\n";
    EXPECT_EQ(NamesFrom(file).DisplayName({38, true}, 0), std::string("дама червей"_cp));
}

}  // namespace
