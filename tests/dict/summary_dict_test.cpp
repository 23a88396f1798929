// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped Summary.dat, read through the program's own reader: its form,
// that every table it can meet has a sentence, and how its summaries read.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/data_file.h"
#include "data/dictionaries.h"
#include "interpret/interpreter.h"
#include "interpret/summary.h"
#include "shipped.h"
#include "test_files.h"

namespace {

// Gives the bytes as they lie on disk, so the form of the lines can be judged and compared with
// the rules that Shipped() kept after reading.
std::string Raw() {
    return ReadFileBytes(kShippedDir + "/Summary.dat");
}

// Sentences end in a full stop, an exclamation mark or an ellipsis followed by
// a blank or the end of the text.
int Sentences(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A question mark ends a sentence too. In cp1251 the ellipsis is a single byte, so
        // comparing the first char of the literal is enough.
        const bool end = c == '.' || c == '!' || c == '?' || c == "…"_cp[0];
        // Asking for a blank or the end after the mark makes three dots in a row count once: in
        // "a... b." only the third dot and the last one count, which gives 2. A stop directly
        // before a closing bracket or quote is not counted.
        if (end && (i + 1 == text.size() || text[i + 1] == ' '))
            ++count;
    }
    return count;
}

// Goes through the raw lines, counts those that should be rules and at the end compares that count
// with the number of rules the reader kept.
TEST(ShippedSummary, KeepsTheLineRulesAndEveryLineIsARule) {
    const std::string raw = Raw();
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.find('\r'), std::string::npos);
    EXPECT_NE(raw.front(), '\n');
    // Three line ends in a row are two blank lines. The text is cut at its last character that is
    // not a line end, so blank lines at the very end of the file are not judged here.
    EXPECT_EQ(raw.substr(0, raw.find_last_not_of('\n')).find("\n\n\n"), std::string::npos);
    std::istringstream lines(raw);
    std::size_t rules = 0;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // The length is in bytes without the line end, and comment lines are held to the limit as
        // well, since they are skipped only after this check.
        EXPECT_LE(line.size(), kMaxDataLine) << "line " << number << " is cut";
        if (line.empty() || line[0] == ';')
            continue;
        ++rules;
        // A line without "=" gives npos here, so the whole line is taken as the key.
        const std::string key = line.substr(0, line.find('='));
        // Keys must already stand in the form CanonicalKey gives, so a key spelled another way
        // fails even if the reader would take it.
        EXPECT_EQ(SummaryRules::CanonicalKey(key), key) << "line " << number << ": " << line;
    }
    EXPECT_EQ(Shipped().summary.size(), rules) << "a line the reader passes over";
}

// Words a summary of the past never says in its own voice: the past layout
// has happened, nothing in it is still ahead.
bool SpeaksOfWhatIsAhead(std::string text) {
    // The text is taken by value, so lowering it here leaves the caller's rule as it was.
    for (char& c : text) {
        // Where char is signed, cp1251 letters are negative and would never fall in the range
        // below without this cast.
        const auto u = static_cast<unsigned char>(c);
        // The capitals А to Я fill 0xC0 to 0xDF and their small letters lie 0x20 higher: В is 0xC2
        // and becomes 0xE2.
        if (u >= 0xC0 && u <= 0xDF)
            c = static_cast<char>(u + 0x20);
    }
    // The stems match anywhere in the text, inside longer words too: "забудет" counts as "будет".
    for (std::string_view stem : {"впереди"_cp, "скоро"_cp, "предстоит"_cp, "будет"_cp, "ждёт"_cp,
                                  "ожидает"_cp, "на пороге"_cp, "окажется"_cp, "встретитесь"_cp})
        if (text.find(stem) != std::string::npos)
            return true;
    return false;
}

TEST(ShippedSummary, HasASentenceForEveryTable) {
    const SummaryRules& rules = Shipped().summary;
    // True when at least one sentence of the key has no $M. A key without any sentence gives
    // false, so this check also proves that the key is there.
    const auto plain = [&](const std::string& key) {
        for (std::string_view text : rules.TextsOf(key))
            if (text.find("$M") == std::string_view::npos)
                return true;
        return false;
    };
    const char* const places[] = {"heart", "past", "near_past", "near_future", "far_future"};
    // Every sentence a table can call for, and for those that may quote, one
    // that does not: a card may have no meaning read (an empty Values.dat).
    for (const char* suit : {"t", "b", "c", "p"})
        for (const char* topic : {"suit:", "was.suit:"})
            EXPECT_FALSE(rules.TextsOf(topic + std::string(suit)).empty()) << topic << suit;
    for (const char* suit : {"t", "b", "c", "p", "-"})
        for (const char* topic : {"heart:", "was.heart:", "end:"})
            EXPECT_TRUE(plain(topic + std::string(suit))) << topic << suit;
    for (const char* topic : {"partner:", "was.partner:"}) {
        for (const char* place : places)
            EXPECT_TRUE(plain(topic + std::string(place))) << topic << place;
        // "absent" is asked for apart from the places, because the place: keys below have no such
        // form.
        EXPECT_TRUE(plain(topic + std::string("absent"))) << topic;
    }
    for (const char* topic : {"place:", "was.place:"})
        for (const char* place : places)
            EXPECT_FALSE(rules.TextsOf(topic + std::string(place)).empty()) << topic << place;
    for (const char* way : {"heart", "near", "far", "absent"})
        EXPECT_FALSE(rules.TextsOf("way:" + std::string(way)).empty()) << way;
    for (const char* path : {"closer", "away", "steady", "passing", "never"})
        EXPECT_FALSE(rules.TextsOf("path:" + std::string(path)).empty()) << path;
    for (const char* suit : {"t", "b", "c", "p"})
        for (const char* way : {"+", "-"})
            EXPECT_FALSE(rules.TextsOf("trend:" + std::string(suit) + way).empty()) << suit << way;
    // Nine ranks by two counts make 18 keys, such as "group:3:10". They have no "was." twin, so
    // the same sentences must serve the past as well.
    for (const char* rank : {"1", "6", "7", "8", "9", "10", "j", "q", "k"})
        for (const char* count : {"3", "4"})
            EXPECT_FALSE(rules.TextsOf("group:" + std::string(count) + ":" + rank).empty())
                << count << rank;
    for (const char* join : {"and", "but", "while"})
        EXPECT_FALSE(rules.TextsOf("join:" + std::string(join)).empty()) << join;
}

// Walks each text byte by byte in cp1251, stepping over whole marks. The UTF-8 copy serves the
// messages and the searches with plain literals.
TEST(ShippedSummary, SentencesAreWholeForWomenAndMen) {
    for (const SummaryRule& rule : Shipped().summary) {
        const std::string text = cp1251::ToUtf8(rule.text);
        SCOPED_TRACE(rule.key + "=" + text);
        int depth = 0;
        for (std::size_t i = 0; i < rule.text.size(); ++i) {
            const char c = rule.text[i];
            if (c == '$') {
                // Must be an ASSERT: the next line reads the character after the "$".
                ASSERT_LT(i + 1, rule.text.size()) << "a lone $ at the end";
                const char what = rule.text[i + 1];
                // These marks take a digit from 0 to 2 and are three characters long, as in "$P1".
                // The others are two long, so the index moves by 2 or by 1 here and the loop adds
                // the last step.
                if (std::string_view("PQBHC").find(what) != std::string_view::npos) {
                    EXPECT_TRUE(i + 2 < rule.text.size() && rule.text[i + 2] >= '0' &&
                                rule.text[i + 2] <= '2')
                        << "a card without its form";
                    i += 2;
                } else {
                    EXPECT_NE(std::string_view("MAFW").find(what), std::string_view::npos)
                        << "unknown mark $" << what;
                    ++i;
                }
            } else if (c == '{' || c == '[') {
                // Blocks may not nest, so the depth is only ever 0 or 1 in a well-formed text.
                EXPECT_EQ(depth, 0) << "a block inside a block";
                ++depth;
            } else if (c == '}' || c == ']') {
                EXPECT_EQ(depth, 1) << "a block closed that was not open";
                --depth;
            }
        }
        EXPECT_EQ(depth, 0) << "a block left open";
        // Texts under these keys are phrases without a sentence end of their own, so they must
        // count 0 sentences. Every other key, such as "end:" or "path:", must count exactly 1.
        const bool words = rule.key.starts_with("place:") || rule.key.starts_with("was.place:") ||
                           rule.key.starts_with("way:") || rule.key.starts_with("join:");
        EXPECT_EQ(Sentences(rule.text), words ? 0 : 1) << "one sentence a line, ended";
        EXPECT_EQ(text.find("в раскладе"), std::string::npos)
            << "a teller does not name the layout";
        EXPECT_EQ(text.find("  "), std::string::npos);
        // What the past and every group say is said of the past too.
        if (rule.key.starts_with("was.") || rule.key.starts_with("group:")) {
            // The text goes in as cp1251, since the stems it is searched for are cp1251 too.
            EXPECT_FALSE(SpeaksOfWhatIsAhead(rule.text)) << "the past has no future";
        }
    }
}

// Tells 8 querents by 25 seeds, 200 fortunes, and checks the finished summaries rather than the
// rules they are built from.
TEST(ShippedSummary, EveryFortuneSumsUpInTwoToFourAndTwoToThreeSentences) {
    const Dictionaries& d = Shipped();
    ASSERT_EQ(d.persons.size(), 8u);
    for (const Person& person : d.persons) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            // A new generator for each querent and seed keeps every fortune independent of those
            // told before it, so a failing one can be told again alone.
            Random random(seed);
            const Fortune fortune = Interpreter(d, random).NewFortune(person, "N");
            const FortuneSummary summary = SummarizeFortune(fortune, d.summary, d.names);
            const std::string partner = d.names.DisplayName(PartnerCard(person.card), 0);
            for (Time time : kTimes) {
                const std::string& text = summary.Of(time);
                // The count relies on each sentence being followed by a blank or the end, so
                // sentences joined without a blank would be counted as too few.
                const int sentences = Sentences(text);
                EXPECT_GE(sentences, 2) << cp1251::ToUtf8(text);
                EXPECT_LE(sentences, 4) << cp1251::ToUtf8(text);
                // Card names are spelled out, and nothing is left of the marks.
                EXPECT_EQ(text.find_first_of("${}[]"), std::string::npos) << cp1251::ToUtf8(text);
            }
            const int sentences = Sentences(summary.whole);
            EXPECT_GE(sentences, 2) << cp1251::ToUtf8(summary.whole);
            EXPECT_LE(sentences, 3) << cp1251::ToUtf8(summary.whole);
            EXPECT_EQ(summary.whole.find_first_of("${}[]"), std::string::npos);
            // The same cards sum up the same way, whatever was drawn since.
            EXPECT_EQ(SummarizeFortune(fortune, d.summary, d.names).whole, summary.whole);
        }
    }
}

}  // namespace
