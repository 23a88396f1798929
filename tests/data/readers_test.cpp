// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/cp1251.h"
#include "data/card_values.h"
#include "data/persons.h"

namespace {

// The dictionary is built from a stream in memory, so each case can spell out its exact line
// feeds.
CardValues ValuesFrom(const std::string& text) {
    std::istringstream in(text);
    return CardValues(in);
}

Persons PersonsFrom(const std::string& text) {
    std::istringstream in(text);
    return Persons(in);
}

// One empty line is passed over, but two in a row end the reading, and so does an empty first
// line. A comment counts as a line with text, so an empty line after it does no harm.
TEST(CardValues, ReadsEntriesInFileOrderAndSkipsComments) {
    struct Case {
        const char* name;
        std::string file;
        std::size_t entries;
    };
    const Case cases[] = {
        {"OnlyComments", ";a\n;b\n", 0},
        {"OneEmptyLineBetween", "7c=x\n\n8c=y\n", 2},
        {"TwoEmptyLinesBetween", "7c=x\n\n\n8c=y\n", 1},
        {"EmptyFirstLine", "\n7c=x\n8c=y\n", 0},
        {"CommentThenEmptyLineThenEntry", ";c\n\n7c=x\n", 1},
        {"NoFinalLineFeed", "7c=x\n8c=y", 2},
        {"LongLineEndsTheFile", "7c=" + std::string(297, 'x') + "\n8c=y\n", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValuesFrom(c.file).size(), c.entries) << c.name;

    const CardValues values = ValuesFrom("7c=x\n;c\nqp+?b$B=y\n");
    ASSERT_EQ(values.size(), 2u);
    EXPECT_EQ(values[0].text, "x");
    EXPECT_EQ(values[1].card2, CardDesignation("?b"));
    EXPECT_EQ(values[1].condition, 'B');
    // The line has 300 characters and is cut to 254; "7c=" takes 3 of them, which leaves 251 for
    // the text.
    EXPECT_EQ(ValuesFrom("7c=" + std::string(297, 'x') + "\n")[0].text.size(), 251u);
}

// The entries are counted in a first pass and stored in a second, which must return to where the
// stream stood, not to its beginning. Both passes must stop at the two empty lines, or "9c=after"
// would be counted too.
TEST(CardValues, CountsBeforeReadingAndReadsFromWhereTheStreamIs) {
    std::istringstream in("skipped\n6c=v\n7c=w\n;c\n8c=x\n9c=y\n10c=z\n\n\n9c=after\n");
    std::string first;
    // Takes the first line off, so that the reader starts at a position other than zero.
    std::getline(in, first);
    const CardValues values(in);
    ASSERT_EQ(values.size(), 5u);
    EXPECT_EQ(values[0].text, "v");
    EXPECT_EQ(values[4].text, "z");
    // Made once at its size: a list grown entry by entry would hold room for 8.
    EXPECT_EQ(values.capacity(), values.size());
}

TEST(CardValues, MissingFileIsAnEmptyDictionary) {
    EXPECT_TRUE(CardValues("/nonexistent/zoravin/Values.dat").empty());
}

TEST(Persons, OneEntryPerLineWithItsCard) {
    const std::string king = std::string("Король пик"_cp);
    const std::string queen = std::string("Дама бубен"_cp);
    const Persons persons = PersonsFrom(king + "=kp\n" + queen + "=qb\n");
    ASSERT_EQ(persons.size(), 2u);
    // "kp" is 3 * 13 + 13 = 52 and "qb" is 1 * 13 + 12 = 25.
    EXPECT_EQ(persons[0], (Person{king, {52, true}}));
    EXPECT_EQ(persons[1], (Person{queen, {25, true}}));
}

// Unlike the card values, this dictionary has no comments: a line opening with ";" becomes a
// person, and having no "=" it gets kNoCard. Repeated lines are not merged.
TEST(Persons, EveryLineIsAnEntry) {
    const Persons persons = PersonsFrom("a=b=qc\n;comment\n  x  =kc\n  x  =kc\n");
    ASSERT_EQ(persons.size(), 4u);
    EXPECT_EQ(persons[0].displayName, "a");
    // The line splits at its first "=", so "b=qc" is left as the designation, and it names no
    // single card.
    EXPECT_FALSE(CardDesignation("b=qc").IsExact());
    EXPECT_EQ(persons[1].displayName, ";comment");
    EXPECT_EQ(persons[1].card.number, kNoCard);
    EXPECT_EQ(persons[2].displayName, "  x  ");  // blanks are kept
    EXPECT_EQ(persons[2], persons[3]);
}

// A caption matches when it opens with the display name of an entry for the querent's card,
// followed by one blank; the rest is the name. An entry that does not fit must not stop the
// search, since "Hearts queen" comes after "Queen" for the same card 38.
TEST(Persons, NameInCaptionFollowsTheQuerentsEntry) {
    const Persons persons = PersonsFrom("Queen=qc\nKing=kp\nHearts queen=qc\n");
    struct Case {
        std::string_view caption;
        int32_t querent;
        std::string_view name;
    };
    const Case cases[] = {
        {"Queen Anna", 38, "Anna"},
        {"Queen  Anna Maria ", 38, " Anna Maria "},  // kept byte for byte
        {"Hearts queen Olga", 38, "Olga"},           // a later entry for the same card
        {"King Anna", 38, ""},                       // another querent's entry
        {"Queen Anna", 52, ""},
        {"QueenAnna", 38, ""},  // the blank is part of the prefix
        {"Queen ", 38, ""},
        {"ChildForm", 38, ""},
        {"", 38, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(persons.NameInCaption(c.caption, {c.querent, true}), c.name) << c.caption;
}

TEST(Persons, EmptyLinesFollowTheLineReader) {
    // The single empty line is skipped and adds no nameless person.
    EXPECT_EQ(PersonsFrom("a=kp\n\nb=qb\n").size(), 2u);
    EXPECT_EQ(PersonsFrom("a=kp\n\n\nb=qb\n").size(), 1u);
    EXPECT_TRUE(Persons("/nonexistent/zoravin/Persons.dat").empty());
}

}  // namespace
