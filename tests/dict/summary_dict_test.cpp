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

std::string Raw() {
    return ReadFileBytes(kShippedDir + "/Summary.dat");
}

// Sentences end in a full stop, an exclamation mark or an ellipsis followed by
// a blank or the end of the text.
int Sentences(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The text is Windows-1251, where the ellipsis is one byte, so comparing a single char is
        // enough.
        const bool end = c == '.' || c == '!' || c == '?' || c == "…"_cp[0];
        if (end && (i + 1 == text.size() || text[i + 1] == ' '))
            ++count;
    }
    return count;
}

TEST(ShippedSummary, KeepsTheLineRulesAndEveryLineIsARule) {
    const std::string raw = Raw();
    // This has to stop the test, since front() below is undefined on an empty string.
    ASSERT_FALSE(raw.empty());
    EXPECT_EQ(raw.find('\r'), std::string::npos);
    EXPECT_NE(raw.front(), '\n');
    // Cutting at the last character that is not a newline leaves the newlines at the end of the
    // file out of the check. Elsewhere one blank line may separate rules, two in a row may not.
    EXPECT_EQ(raw.substr(0, raw.find_last_not_of('\n')).find("\n\n\n"), std::string::npos);
    std::istringstream lines(raw);
    std::size_t rules = 0;
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        EXPECT_LE(line.size(), kMaxDataLine) << "line " << number << " is cut";
        if (line.empty() || line[0] == ';')
            continue;
        ++rules;
        // A line without '=' gives its whole text as the key.
        const std::string key = line.substr(0, line.find('='));
        EXPECT_EQ(SummaryRules::CanonicalKey(key), key) << "line " << number << ": " << line;
    }
    // Blank lines and lines starting with ';' were not counted, so a smaller size here means the
    // reader dropped a rule.
    EXPECT_EQ(Shipped().summary.size(), rules) << "a line the reader passes over";
}

TEST(ShippedSummary, HasASentenceForEveryTable) {
    std::vector<std::string> keys;
    for (const char* suit : {"t", "b", "c", "p", "-"})
        for (const char* topic : {"suit:", "heart:", "end:"})
            keys.push_back(topic + std::string(suit));
    for (const char* place : {"heart", "past", "near_past", "near_future", "far_future", "absent"})
        keys.push_back("partner:" + std::string(place));
    for (const char* suit : {"t", "b", "c", "p"})
        for (const char* way : {"+", "-"})
            keys.push_back("trend:" + std::string(suit) + way);
    keys.push_back("trend:-");
    for (const char* rank : {"1", "6", "7", "8", "9", "10", "j", "q", "k"})
        for (const char* count : {"3", "4"})
            keys.push_back("group:" + std::string(count) + ":" + rank);
    // The list holds 48 keys: 15 by suit, 6 for the partner, 9 trends and 18 groups. EXPECT lets
    // one run report every key that has no text.
    for (const std::string& key : keys)
        EXPECT_FALSE(Shipped().summary.TextsOf(key).empty()) << key;
}

TEST(ShippedSummary, SentencesAreWholeForWomenAndMen) {
    for (const SummaryRule& rule : Shipped().summary) {
        const std::string text = cp1251::ToUtf8(rule.text);
        SCOPED_TRACE(rule.key + "=" + text);
        int depth = 0;
        for (std::size_t i = 0; i < rule.text.size(); ++i) {
            const char c = rule.text[i];
            if (c == '$') {
                // A '$' needs at least one character after it. For "ab$" i is 2 and the size 3, so
                // 4 < 4 fails and the test ends before text[i + 1] is looked at.
                ASSERT_LT(i + 2, rule.text.size() + 1);
                const char what = rule.text[i + 1];
                if (what == 'P' || what == 'Q') {
                    EXPECT_TRUE(i + 2 < rule.text.size() && rule.text[i + 2] >= '0' &&
                                rule.text[i + 2] <= '2');
                    // Moves to the digit, and the loop's own ++i then steps past it.
                    i += 2;
                } else {
                    ADD_FAILURE() << "unknown mark $" << what;
                    // Skips the character after '$', so a bracket there does not change the depth.
                    ++i;
                }
            } else if (c == '{' || c == '[') {
                // One counter serves both kinds of bracket, so [ ] inside { } is refused as well.
                EXPECT_EQ(depth, 0) << "a block inside a block";
                ++depth;
            } else if (c == '}' || c == ']') {
                EXPECT_EQ(depth, 1) << "a block closed that was not open";
                --depth;
            }
        }
        EXPECT_EQ(depth, 0) << "a block left open";
        EXPECT_EQ(Sentences(rule.text), 1) << "one sentence a line, ended";
        // The search runs on the UTF-8 copy because the literal is UTF-8 too.
        EXPECT_EQ(text.find("в раскладе"), std::string::npos)
            << "a teller does not name the layout";
        EXPECT_EQ(text.find("  "), std::string::npos);
    }
}

TEST(ShippedSummary, EveryFortuneSumsUpInTwoToFourAndOneToTwoSentences) {
    const Dictionaries& d = Shipped();
    ASSERT_EQ(d.persons.size(), 8u);
    std::set<std::string> said;
    int partnerSpoken = 0;
    // Ends at 600: 8 persons, 25 seeds and 3 times. The closing checks therefore ask for more than
    // 540 different texts and more than 300 that name the partner.
    int layouts = 0;
    for (const Person& person : d.persons) {
        for (uint32_t seed = 1; seed <= 25; ++seed) {
            // A fresh generator for each fortune makes it depend only on the person and the seed,
            // so a failure can be told again alone.
            Random random(seed);
            const Fortune fortune = Interpreter(d, random).NewFortune(person, "N");
            const FortuneSummary summary = SummarizeFortune(fortune, d.summary, d.names);
            for (Time time : kTimes) {
                const std::string& text = summary.Of(time);
                ++layouts;
                const int sentences = Sentences(text);
                EXPECT_GE(sentences, 2) << cp1251::ToUtf8(text);
                EXPECT_LE(sentences, 4) << cp1251::ToUtf8(text);
                // Card names are spelled out, and nothing is left of the marks.
                EXPECT_EQ(text.find_first_of("${}[]"), std::string::npos) << cp1251::ToUtf8(text);
                // Dropping the first letter, one byte in Windows-1251, lets the name match whether
                // or not it is capitalised in the sentence.
                const std::string partner =
                    d.names.DisplayName(PartnerCard(person.card), 0).substr(1);
                partnerSpoken += text.find(partner) != std::string::npos;
                said.insert(text);
            }
            const int sentences = Sentences(summary.whole);
            EXPECT_GE(sentences, 1) << cp1251::ToUtf8(summary.whole);
            EXPECT_LE(sentences, 2) << cp1251::ToUtf8(summary.whole);
            // The same cards sum up the same way, whatever was drawn since.
            EXPECT_EQ(SummarizeFortune(fortune, d.summary, d.names).whole, summary.whole);
        }
    }
    // The summaries differ from one table to the next, and name the partner
    // in most of them (the other phrasings use other cases).
    EXPECT_GT(said.size(), static_cast<std::size_t>(layouts) * 9 / 10);
    EXPECT_GT(partnerSpoken, layouts / 2);
}

}  // namespace
