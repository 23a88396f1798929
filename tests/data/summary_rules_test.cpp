// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/cp1251.h"
#include "data/summary_rules.h"

namespace {

SummaryRules RulesFrom(const std::string& text) {
    std::istringstream in(text);
    return SummaryRules(in);
}

// An accepted key comes back with the blanks around it removed, and a refused one comes back
// empty. Keys have one spelling only: capitals, a leading zero as in "group:4:01", or 11 in place
// of "j" are refused.
TEST(SummaryRules, KeysInTheirCanonicalForm) {
    struct Case {
        std::string_view key;
        std::string_view canonical;  // empty: not a key
    };
    // A group's count runs from 2 to 4, and the suit ending is taken in "group:3:7:p" but not with
    // a count of 4. The "was." prefix goes with partner, suit, heart and place keys, but not with
    // group or trend. A trend for a suit needs its sign, while "trend:-" stands alone.
    const Case cases[] = {
        {"suit:c", "suit:c"},
        {"suit:-", "suit:-"},
        {" heart:p\t", "heart:p"},
        {"end:t", "end:t"},
        {"suit:x", ""},
        {"suit:", ""},
        {"suit", ""},
        {"Suit:c", ""},
        {"group:4:1", "group:4:1"},
        {"group:3:10", "group:3:10"},
        {"group:2:k", "group:2:k"},
        {"group:4:01", ""},
        {"group:5:1", ""},
        {"group:1:1", ""},
        {"group:4:11", ""},
        {"group:4:x", ""},
        {"group:4:", ""},
        {"group:41", ""},
        {"group:3:7:p", "group:3:7:p"},
        {"group:3:j:-", ""},
        {"group:4:7:p", ""},
        {"group:3:7:x", ""},
        {"partner:heart", "partner:heart"},
        {"partner:near_future", "partner:near_future"},
        {"partner:absent", "partner:absent"},
        {"partner:future", ""},
        {"trend:p-", "trend:p-"},
        {"trend:c+", "trend:c+"},
        {"trend:-", "trend:-"},
        {"trend:c", ""},
        {"trend:-+", ""},
        {"", ""},
        {":", ""},
        {"was.partner:heart", "was.partner:heart"},
        {"was.suit:p", "was.suit:p"},
        {"was.heart:-", "was.heart:-"},
        {"was.group:3:6", ""},
        {"was.trend:-", ""},
        {"place:near_past", "place:near_past"},
        {"was.place:far_future", "was.place:far_future"},
        {"place:absent", "place:absent"},
        {"path:closer", "path:closer"},
        {"path:passing", "path:passing"},
        {"path:near", ""},
        {"way:near", "way:near"},
        {"way:past", ""},
        {"join:but", "join:but"},
        {"join:or", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SummaryRules::CanonicalKey(c.key), c.canonical) << c.key;
}

// Of the seven lines with text, three become rules. A comment, an unknown key, a line without "="
// and a key without a sentence are each dropped without ending the reading, and the single empty
// line is skipped.
TEST(SummaryRules, ReadsSentencesInFileOrderUnderTheLineRules) {
    const SummaryRules rules =
        RulesFrom(std::string("; заметка=не правило\n"
                              "suit:c=Черви.\n"
                              "unknown:x=Пропущено.\n"
                              "без знака равенства\n"
                              "suit:b=\n"
                              "suit:c=Снова черви = любовь.\n"
                              "\n"
                              " group:4:1 =Тузы.\n"_cp));
    ASSERT_EQ(rules.size(), 3u);
    EXPECT_EQ(rules[0], (SummaryRule{"suit:c", std::string("Черви."_cp)}));
    // Index 2 is the last line of the file, because dropped lines take no place; its key is stored
    // without the blanks around it.
    EXPECT_EQ(rules[2].key, "group:4:1");
    const auto hearts = rules.TextsOf("suit:c");
    ASSERT_EQ(hearts.size(), 2u);
    // Only the first "=" divides the line, so a sentence may hold another. Both sentences under
    // the same key are kept, in file order.
    EXPECT_EQ(hearts[1], "Снова черви = любовь."_cp);
    // "suit:b" is a valid key, but its line has no text, so it yields no sentence at all and not
    // one empty sentence.
    EXPECT_TRUE(rules.TextsOf("suit:b").empty());

    struct Case {
        const char* name;
        std::string file;
        std::size_t rules;
    };
    // The binary case passes its length of 5, because the text opens with a zero byte and would
    // otherwise end there as an empty string.
    const Case cases[] = {
        {"TwoEmptyLinesEndTheFile", "suit:c=a\n\n\nsuit:b=b\n", 1},
        {"EmptyFirstLine", "\nsuit:c=a\n", 0},
        {"LongLineEndsTheFile", "suit:c=" + std::string(300, 'x') + "\nsuit:b=b\n", 1},
        {"NoFinalLineFeed", "suit:c=a\nsuit:b=b", 2},
        {"Binary", std::string("\0\xff=\x01\n", 5), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RulesFrom(c.file).size(), c.rules) << c.name;
    // A cut line still gives its rule, though nothing after it is read. Of the 254 characters
    // kept, "suit:c=" takes 7, so 247 remain.
    EXPECT_EQ(RulesFrom("suit:c=" + std::string(300, 'x') + "\n")[0].text.size(), 254u - 7u);
}

TEST(SummaryRules, MissingFileIsAnEmptyDictionary) {
    EXPECT_TRUE(SummaryRules("/nonexistent/zoravin/Summary.dat").empty());
}

}  // namespace
