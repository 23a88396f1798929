// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "interpret/template.h"

namespace {

// Checks how a template becomes text. ExpandTemplate runs over a table of short templates with a
// one-row grid of three cards, and TemplateHasText must agree on whether anything comes out. Names
// are read from memory, suit letters first and then a section per form, so form 1 of the six is
// "six1".
CardNames NamesInThreeForms() {
    std::istringstream in(
        "t=clubs\nb=diamonds\nc=hearts\np=spades\n"
        ":0\n6=six\n7=seven\n8=eight\n"
        ":1\n6=six1\n7=seven1\n8=eight1\n"
        ":2\n6=six2\n7=seven2\n8=eight2\n");
    return CardNames(in);
}

// A row of six of clubs, seven of diamonds, eight of hearts.
CardGrid ClubsDiamondsHeartsRow() {
    CardGrid rect(3, 1);
    // A number is 13 for each suit before the card's own, plus its rank: 6 is 0 + 6, 20 is 13 + 7,
    // 34 is 26 + 8.
    rect.cards = {{6, true}, {20, true}, {34, true}};
    return rect;
}

struct TemplateCase {
    const char* text;
    bool female;
    // $L and $R name the neighbours of colA, $O the card at colB: with 2 and 0, $L is column 1,
    // the seven.
    int colA, colB;
    const char* expected;
};

TEST(ExpandTemplate, Language) {
    const CardNames names = NamesInThreeForms();
    const CardGrid rect = ClubsDiamondsHeartsRow();
    // Braces hold female text, brackets male text, and they do not nest: for a man "{a[b}c]d"
    // skips to the first "}", so "[" is not seen and the stray "]" is dropped, giving "cd".
    const TemplateCase cases[] = {
        {"a{b}c", false, 1, 0, "ac"},
        {"a{b}c", true, 1, 0, "abc"},
        {"a[b]c", false, 1, 0, "abc"},
        {"a[b]c", true, 1, 0, "ac"},
        {"{x}[y]", false, 1, 0, "y"},
        {"{x}[y]", true, 1, 0, "x"},
        {"a{b", false, 1, 0, "a"},
        {"a}b", false, 1, 0, "ab"},
        {"$$5", false, 1, 0, "$5"},
        {"end$", false, 1, 0, "end$"},
        {"${x$}", false, 1, 0, "{x}"},
        {"${x$}", true, 1, 0, "{x}"},
        {"$[y$]", true, 1, 0, "[y]"},
        {"$Zx", false, 1, 0, "x"},
        {"$l0x", false, 1, 0, "0x"},  // lower-case letters are not sequences
        {"{a$}b}c", false, 1, 0, "bc"},
        {"{a$}b}c", true, 1, 0, "a}bc"},
        {"{a[b}c]d", false, 1, 0, "cd"},
        {"{a[b}c]d", true, 1, 0, "ad"},
        {"<$L0>", false, 0, 1, "<>"},
        {"<$L0>", false, 1, 0, "<six clubs>"},
        {"<$L1>", false, 2, 0, "<seven1 diamonds>"},
        {"<$R2>", false, 2, 0, "<>"},
        {"<$R2>", false, 0, 1, "<seven2 diamonds>"},
        {"<$O0>", false, 1, 2, "<eight hearts>"},
        {"<$O1>", false, 1, 0, "<six1 clubs>"},
        {"<$O7>", false, 1, 0, "<>"},  // a form the names do not have
        {"<$L9>", false, 1, 0, "<>"},
        {"<$O", false, 1, 0, "<"},  // cut off by the end of the template
        {"<$R", false, 0, 1, "<"},
        {"<$L", false, 1, 0, "<"},
        {"", false, 1, 0, ""},
    };
    for (const TemplateCase& c : cases) {
        EXPECT_EQ(ExpandTemplate(c.text, rect, c.colA, 0, c.colB, 0, c.female, names), c.expected)
            << c.text << (c.female ? " (female)" : " (male)");
        EXPECT_EQ(TemplateHasText(c.text, rect, c.colA, 0, c.colB, 0, c.female, names),
                  std::string(c.expected) != "")
            << c.text;
    }
}

TEST(ExpandTemplate, NamesOnlyPlacesThatExist) {
    const CardNames names = NamesInThreeForms();
    CardGrid rect = ClubsDiamondsHeartsRow();
    // Only the six in column 0 is left, so columns 1 and 2 must give no name.
    rect.cards.resize(1);  // a damaged position: the grid claims more places than it has
    EXPECT_EQ(ExpandTemplate("$R0|$O0", rect, 0, 0, 2, 0, false, names), "|");
}

}  // namespace
