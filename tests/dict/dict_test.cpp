// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped dictionaries, read through the program's own readers: their form,
// their counts, and that every card of every fortune gets a readable meaning.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1251.h"
#include "core/deck.h"
#include "core/layout.h"
#include "core/random.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "data/data_file.h"
#include "data/persons.h"
#include "interpret/interpreter.h"
#include "interpret/match.h"
#include "interpret/template.h"
#include "shipped.h"
#include "test_files.h"

namespace {

// The bytes as they stand in the file, not passed through the dictionary readers, so that a test
// can compare what the file holds with what the readers made of it.
std::string ReadRaw(const std::string& name) {
    return ReadFileBytes(kShippedDir + "/" + name);
}

// Read on the first call and shared by all the tests after it. A missing file would give an empty
// dictionary, and loops over its entries would then pass with nothing checked; the tests that
// demand a least number of meanings or pairs fail in that case.
const CardValues& Values() {
    static const CardValues values(kShippedDir + "/Values.dat");
    return values;
}

const CardNames& Names() {
    static const CardNames names(kShippedDir + "/Names.dat");
    return names;
}

// The 36 cards of the pack.
std::vector<Card> Pack() {
    // Nine ranks in four suits, the ace being rank 1 and ranks 2 to 5 left out. The numbers keep
    // their gaps: clubs are 1 and 6 to 13, diamonds 14 and 19 to 26.
    std::vector<Card> pack;
    for (int32_t suit = 0; suit < 4; ++suit)
        for (int32_t rank : {1, 6, 7, 8, 9, 10, 11, 12, 13})
            pack.push_back({CardNumber(suit, rank), true});
    return pack;
}

// Jack, queen and king are 11, 12 and 13. The ace is 1, so it does not count as a face card here.
bool IsFace(const Card& card) {
    return CardRank(card.number) > 10;
}

// The dictionaries hold one byte per letter in code page 1251, while the failure messages and the
// word lists in this file are UTF-8.
std::string Utf8(std::string_view text) {
    return cp1251::ToUtf8(text);
}

// A row of three cards with the card at the middle place A and others on both
// sides, so that every name sequence of a template has a card to name.
CardGrid RowAround(const Card& card) {
    CardGrid rect(3, 1);
    // The neighbours change when the card itself is one of them, so no card stands twice in the
    // row: 52 gets 25 and 37 beside it, 37 gets 52 and 11, and every other card gets 52 and 37.
    const int32_t left = card.number == 52 ? 25 : 52;   // king of spades, or queen of diamonds
    const int32_t right = card.number == 37 ? 11 : 37;  // jack of hearts, or jack of clubs
    rect.cards = {{left, true}, card, {right, true}};
    return rect;
}

// A querent of the sex asked for, when only the sex matters.
Card QuerentOf(bool female) {
    return {CardNumber(kHearts, female ? kQueen : kKing), true};
}

// The card stands at column 1, row 0, and column 0 serves as the place of the second card of a
// pair. Only the template is expanded: whether the entry's condition holds or its second card fits
// is not looked at. An empty result means the entry has nothing to say to this querent.
std::string Expand(const MeaningEntry& entry, const Card& card, bool female) {
    return ExpandTemplate(entry.text, RowAround(card), 1, 0, 0, 0, female, Names());
}

// True when the entry gives text for this card for at least one querent.
bool Speaks(const MeaningEntry& entry, const Card& card, bool female) {
    return !Expand(entry, card, female).empty();
}

// The reverse of parsing a designation: suit 2 and rank 12 give "qc" again.
// EveryKeyIsWrittenExactly compares the result with the key in the file, so the letters here must
// stay in step with those CardDesignation reads.
std::string DesignationText(const CardDesignation& d) {
    std::string text;
    switch (d.rank) {
        case 11:
            text = "j";
            break;
        case 12:
            text = "q";
            break;
        case 13:
            text = "k";
            break;
        case CardDesignation::kAny:
            text = "?";
            break;
        case CardDesignation::kFaceCard:
            text = "f";
            break;
        default:
            text = std::to_string(d.rank);
    }
    // "?" and "/" are kept apart although both leave the suit open, since they are parsed to
    // different values and the rebuilt key must show the mark that was written.
    switch (d.suit) {
        case 0:
            return text + "t";
        case 1:
            return text + "b";
        case 2:
            return text + "c";
        case 3:
            return text + "p";
        case CardDesignation::kAny:
            return text + "?";
        case CardDesignation::kAnySuit:
            return text + "/";
        default:
            return text + "#";
    }
}

// Plain single-card entries of `card` that give text for this querent.
int PlainSinglesSpeaking(const Card& card, bool female) {
    // Zero is the result that matters most: only then can the pair meanings of the card appear for
    // this querent. The tests on variety, on pairs and on cards left without meaning all rest on
    // this count.
    int count = 0;
    for (const MeaningEntry& entry : Values())
        if (!entry.IsPair() && !entry.HasCondition() && MatchesCard(entry.card1, card) &&
            Speaks(entry, card, female))
            ++count;
    return count;
}

TEST(ShippedFiles, KeepTheLineReaderRules) {
    for (const char* name : {"Values.dat", "Names.dat", "Persons.dat"}) {
        SCOPED_TRACE(name);
        const std::string raw = ReadRaw(name);
        ASSERT_FALSE(raw.empty());
        EXPECT_EQ(raw.find('\r'), std::string::npos);
        EXPECT_EQ(raw.find('\x1a'), std::string::npos);
        EXPECT_NE(raw.front(), '\n') << "an empty first line empties the dictionary";
        // Line feeds after the last text are left out of the search, as there is nothing behind
        // them to lose. "a\n\n\n" passes, while "a\n\n\nb" holds three line feeds before its last
        // text, which means two empty lines, and fails.
        std::size_t lastText = raw.find_last_not_of('\n');
        EXPECT_EQ(raw.substr(0, lastText).find("\n\n\n"), std::string::npos)
            << "two empty lines in a row end the reading early";
        std::istringstream lines(raw);
        std::string line;
        int number = 0;
        while (std::getline(lines, line)) {
            ++number;
            // An overlong line costs more than its own tail, because the reader takes nothing
            // after it. The size does not include the line feed, which getline removes.
            EXPECT_LE(line.size(), kMaxDataLine) << "line " << number << " is cut";
        }
    }
}

TEST(ShippedFiles, EveryLineReachesItsDictionary) {
    struct Case {
        const char* name;
        bool commentsAllowed;
        std::size_t read;
    };
    const Case cases[] = {
        {"Values.dat", true, Values().size()},
        {"Persons.dat", false, Persons(kShippedDir + "/Persons.dat").size()},
    };
    for (const Case& c : cases) {
        std::istringstream lines(ReadRaw(c.name));
        std::string line;
        std::size_t entries = 0, comments = 0;
        while (std::getline(lines, line)) {
            // An empty line is neither an entry nor a comment. If one stopped the reader early,
            // the entries counted here would outnumber those read.
            if (line.empty())
                continue;
            if (line[0] == ';')
                ++comments;
            else
                ++entries;
        }
        EXPECT_EQ(c.read, entries) << c.name;
        // The Persons reader knows no comments and would make a querent out of a line that starts
        // with ";", so such a line must not be there at all.
        if (!c.commentsAllowed) {
            EXPECT_EQ(comments, 0u) << c.name << " has no comment lines";
        }
    }
}

TEST(ShippedNames, NameEveryRankInThreeCases) {
    for (const std::string& suit : Names().suitNames)
        EXPECT_FALSE(suit.empty());
    // All ranks are checked, also those the pack lacks: the two of clubs has its name in the table
    // below. Ranks count from 1 and the array from 0, hence rank - 1.
    for (int form = 0; form < CardNames::kForms; ++form)
        for (int rank = 1; rank <= CardNames::kRanks; ++rank)
            EXPECT_FALSE(Names().rankNames[form][rank - 1].empty()) << form << " " << rank;

    struct Case {
        int32_t number;
        int form;
        std::string_view name;
    };
    // The forms are the Russian cases that templates ask for by digit: 0 nominative, 1 genitive, 2
    // instrumental. The numbers follow 13 * suit + rank, so 23 is 13 * 1 + 10, the ten of
    // diamonds.
    const Case cases[] = {
        {52, 0, "король пик"_cp},     {52, 1, "короля пик"_cp},     {52, 2, "королём пик"_cp},
        {38, 0, "дама червей"_cp},    {38, 2, "дамой червей"_cp},   {1, 1, "туза треф"_cp},
        {1, 2, "тузом треф"_cp},      {19, 0, "шестёрка бубен"_cp}, {19, 1, "шестёрки бубен"_cp},
        {23, 2, "десяткой бубен"_cp}, {11, 1, "валета треф"_cp},    {2, 0, "двойка треф"_cp},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names().DisplayName({c.number, true}, c.form), c.name)
            << c.number << " form " << c.form;

    for (int form = 0; form < CardNames::kForms; ++form) {
        // Equal names would merge in the set and leave fewer than 36, and a reader could no longer
        // tell two cards apart by name.
        std::set<std::string> distinct;
        for (const Card& card : Pack())
            distinct.insert(Names().DisplayName(card, form));
        EXPECT_EQ(distinct.size(), 36u) << "form " << form;
    }
}

TEST(ShippedPersons, AreTheEightKingsAndQueensNamedAsCards) {
    const Persons persons(kShippedDir + "/Persons.dat");
    ASSERT_EQ(persons.size(), 8u);
    std::set<int32_t> cards;
    for (const Person& person : persons) {
        const int32_t rank = CardRank(person.card.number);
        EXPECT_TRUE(IsPlayingCard(person.card.number) && (rank == kQueen || rank == kKing))
            << Utf8(person.displayName);
        cards.insert(person.card.number);
        // The menu shows the card's own name, with a capital letter.
        std::string name = Names().DisplayName(person.card, 0);
        // This must stop the test before the next line touches the first character of the name.
        ASSERT_FALSE(name.empty());
        // In code page 1251 the capitals from 0xC0 to 0xDF stand 0x20 below their small letters:
        // 0xEA, the first letter of "король", becomes 0xCA. The one letter outside this rule, "ё"
        // at 0xB8, begins no king's or queen's name.
        name[0] = static_cast<char>(static_cast<unsigned char>(name[0]) - 0x20);
        EXPECT_EQ(person.displayName, name);
    }
    // Eight entries with eight different cards, all kings or queens, can only be the two ranks in
    // four suits.
    EXPECT_EQ(cards.size(), 8u) << "every king and queen once";
}

TEST(ShippedValues, EveryKeyIsWrittenExactly) {
    std::istringstream in(ReadRaw("Values.dat"));
    std::size_t index = 0;
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        if (line[0] == ';')
            continue;
        ASSERT_LT(index, Values().size());
        const MeaningEntry& entry = Values()[index++];
        const std::string key = SplitAtFirst(line, '=').before;
        SCOPED_TRACE(Utf8(line));

        // Every meaning names its own card, so its label names it too.
        EXPECT_TRUE(entry.card1.IsExact());
        std::string written = DesignationText(entry.card1);
        if (entry.IsPair()) {
            int partners = 0;
            for (const Card& card : Pack())
                if (MatchesCard(entry.card2, card) &&
                    card.number != DesignationCard(entry.card1).number)
                    ++partners;
            EXPECT_GT(partners, 0) << "the second card fits no card";
            written += "+" + DesignationText(entry.card2);
        }
        if (entry.HasCondition()) {
            written += '$';
            if (entry.querentCondition != 0)
                written += entry.querentCondition;
            if (entry.condition != 0)
                written += entry.condition;
        }
        EXPECT_EQ(key, written) << "nothing in the key is ignored or misread";
        // D never holds in the positions of a layout; other letters never hold at all.
        EXPECT_TRUE(entry.condition == 0 ||
                    std::string_view("BCEFGHI").find(entry.condition) != std::string_view::npos);
    }
    EXPECT_EQ(index, Values().size());
}

TEST(ShippedValues, TemplatesUseOnlyKnownMarksAndCloseTheirBlocks) {
    for (const MeaningEntry& entry : Values()) {
        const std::string& text = entry.text;
        SCOPED_TRACE(Utf8(text));
        // The two kinds of block are followed separately: a second "{" before "}" is an error, but
        // a "[" inside a female block is not one here.
        bool inFemale = false, inMale = false;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '$') {
                ASSERT_LT(i + 1, text.size()) << "a lone $ at the end";
                const char d = text[i + 1];
                if (d == 'L' || d == 'R' || d == 'O') {
                    // A name takes three characters, the mark, the side and the form digit, as in
                    // "$L1". Adding 2 here and 1 in the loop header moves past all of them.
                    ASSERT_LT(i + 2, text.size()) << "name without a form digit";
                    EXPECT_TRUE(text[i + 2] >= '0' && text[i + 2] <= '2') << "form digit";
                    i += 2;
                } else {
                    // A mark followed by "$" or a bracket is one sequence of two characters.
                    // Stepping over the second keeps that bracket from being counted as the start
                    // or end of a block.
                    EXPECT_NE(std::string_view("${}[]").find(d), std::string_view::npos)
                        << "unknown $ sequence";
                    i += 1;
                }
            } else if (c == '{') {
                EXPECT_FALSE(inFemale) << "female block opened twice";
                inFemale = true;
            } else if (c == '}') {
                EXPECT_TRUE(inFemale) << "female block closed without being opened";
                inFemale = false;
            } else if (c == '[') {
                EXPECT_FALSE(inMale) << "male block opened twice";
                inMale = true;
            } else if (c == ']') {
                EXPECT_TRUE(inMale) << "male block closed without being opened";
                inMale = false;
            }
        }
        EXPECT_FALSE(inFemale || inMale) << "block left open";
        // A neighbour is named only where the condition makes sure there is one.
        const bool left = text.find("$L") != std::string::npos;
        const bool right = text.find("$R") != std::string::npos;
        if (left) {
            EXPECT_TRUE(std::string_view("CIF").find(entry.condition) != std::string_view::npos);
        }
        if (right) {
            EXPECT_TRUE(std::string_view("CIG").find(entry.condition) != std::string_view::npos);
        }
    }
}

TEST(ShippedValues, ExpansionsReadAsSentenceBodies) {
    for (const MeaningEntry& entry : Values()) {
        const Card card = DesignationCard(entry.card1);
        // An entry may be silent for one sex, when its whole text is in the other's block, but not
        // for both: such an entry could never show anything.
        bool someText = false;
        for (bool female : {true, false}) {
            const std::string text = Expand(entry, card, female);
            if (text.empty())
                continue;
            someText = true;
            SCOPED_TRACE(Utf8(text));
            const auto first = static_cast<unsigned char>(text.front());
            // The capital letters of code page 1251: 0xC0 to 0xDF are "А" to "Я", and "Ё" stands
            // apart at 0xA8.
            EXPECT_TRUE((first >= 0xC0 && first <= 0xDF) || first == 0xA8) << "capital letter";
            EXPECT_EQ(std::string_view(".!?,;: -").find(text.back()), std::string_view::npos)
                << "the program adds the card's name and the full stop";
            // Checked on the expanded text, because leaving out one sex's block can bring two
            // blanks together or put a blank before a comma that the template itself does not
            // show.
            EXPECT_EQ(text.find("  "), std::string::npos);
            EXPECT_EQ(text.find(" ,"), std::string::npos);
        }
        EXPECT_TRUE(someText) << Utf8(entry.text);
    }
}

TEST(ShippedValues, EveryCardHasVariedSingleMeanings) {
    for (const Card& card : Pack()) {
        SCOPED_TRACE(Utf8(Names().DisplayName(card, 0)));
        // These two counts take in meanings that speak to at least one sex, so they can be reached
        // even when a given querent hears fewer. The loop further down asks about each querent
        // separately.
        int plain = 0, conditional = 0;
        for (const MeaningEntry& entry : Values()) {
            if (entry.IsPair() || !MatchesCard(entry.card1, card))
                continue;
            if (!Speaks(entry, card, true) && !Speaks(entry, card, false))
                continue;
            (entry.HasCondition() ? conditional : plain)++;
        }
        EXPECT_GE(plain, 3);
        EXPECT_GE(conditional, 1);
        // A querent who hears the card on its own hears it in many ways, so one
        // fortune seldom says the same thing twice. Kings speak for themselves to
        // men and queens to women; the other sex reads them through their pairs.
        const int32_t rank = CardRank(card.number);
        for (bool female : {true, false}) {
            const int speaking = PlainSinglesSpeaking(card, female);
            // False in just two cases, a king read for a woman and a queen read for a man. All
            // other cards, jacks included, must have at least 10 plain meanings for both sexes.
            const bool ownVoice = (rank != kKing || !female) && (rank != kQueen || female);
            if (ownVoice) {
                EXPECT_GE(speaking, 10) << "female " << female;
            } else {
                EXPECT_EQ(speaking, 0) << "female " << female << ": it would hide every pair";
            }
        }
    }
}

// Whether `words` stand in `text` as whole words: not inside a longer word
// ("нужно" is not found in "нужному"). Both are UTF-8.
bool HasWords(std::string_view text, std::string_view words) {
    // In UTF-8 every byte of a Cyrillic letter has its high bit set, while blanks and ASCII
    // punctuation do not, so one byte on each side is enough to see whether the word goes on.
    const auto letterByte = [](char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; };
    // The search goes on after a find that is part of a longer word, since the same words may
    // stand alone later. Moving by one byte may land inside a letter, but the words begin with a
    // byte that no letter has in its middle.
    for (std::size_t at = text.find(words); at != std::string_view::npos;
         at = text.find(words, at + 1)) {
        const std::size_t end = at + words.size();
        if ((at == 0 || !letterByte(text[at - 1])) &&
            (end == text.size() || !letterByte(text[end])))
            return true;
    }
    return false;
}

// What a reading must not say, in any meaning, for either querent: a meaning
// may land in the past as well as in the future, so it tells what happens and
// never advises or warns; a card is never the one who speaks.
TEST(ShippedValues, MeaningsTellAndNeverAdviseOrLetACardSpeak) {
    struct Banned {
        std::string_view words;
        std::string_view why;
    };
    const Banned banned[] = {
        {"нельзя", "a duty"},
        {"лучше не", "advice"},
        {"не стоит", "advice"},
        {"следует", "advice"},
        {"нужно", "a duty"},
        {"придётся", "a duty"},
        {"берегите", "a warning"},
        {"будьте", "a warning"},
        {"подумайте", "advice"},
        {"держитесь подальше", "a warning"},
        {"подтверждает", "a card as a witness"},
        {"сулит", "a card as a speaker"},
        {"намекает", "a card as a speaker"},
        {"предупреждает", "a card as a speaker"},
        {"подсказывает", "a card as a speaker"},
        {"указывает на", "a card as a speaker"},
        {"людей", "filler"},
    };
    for (const MeaningEntry& entry : Values()) {
        const Card card = DesignationCard(entry.card1);
        // Both querents are tried because the blocks for women and men can hold different words,
        // and a banned one may stand in only one of them.
        for (bool female : {true, false}) {
            const std::string text = Utf8(Expand(entry, card, female));
            for (const Banned& b : banned)
                EXPECT_FALSE(HasWords(text, b.words)) << b.why << ": " << text;
            // "Beside" only where the condition makes the cards neighbours.
            if (text.find("рядом") != std::string::npos) {
                // A plain meaning has condition 0, which is not in the list, so it may not say
                // "рядом" at all.
                EXPECT_NE(std::string_view("CFGI").find(entry.condition), std::string_view::npos)
                    << "not neighbours: " << text;
            }
        }
    }
}

// A meaning in lower case, UTF-8; only its first `words` words when that is not 0:
// who or what the meaning is about.
std::string Lowered(const std::string& text, int words) {
    std::string lower;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Lowering is done before the change to UTF-8, while each letter is still one byte: 0x20
        // is added to the main range, and "Ё" is handled on its own.
        if (u >= 0xC0 && u <= 0xDF)
            c = static_cast<char>(u + 0x20);
        else if (u == 0xA8)
            c = static_cast<char>(0xB8);
        // With words = 2 the first blank lowers the count to 1 and is kept, and the second brings
        // it to 0 and ends the text before it is added. With words = 0 the count is never touched
        // and the whole text is taken.
        if (c == ' ' && words > 0 && --words == 0)
            break;
        lower += c;
    }
    return Utf8(lower);
}

// Who a figure is does not change from one meaning to another: the jacks are men,
// the diamonds young and unmarried, the clubs married; and the querent, who may be
// married or not, is never given a husband, a wife or a proposal.
TEST(ShippedValues, FiguresAndTheQuerentKeepTheirStatus) {
    constexpr int32_t kClubs = 0, kDiamonds = 1, kAnySuit = -1;
    struct Rule {
        int32_t rank;  // 0 for any card
        int32_t suit;
        bool opening;  // only the first two words, the one the meaning is about
        std::vector<std::string_view> words;
        std::string_view why;
    };
    // HasWords finds whole words only, so each grammatical form has to be listed: "муж" alone
    // would not catch "мужа". The last rule has rank 0 and no suit, so it is applied to the
    // meanings of every card.
    const Rule rules[] = {
        {kJack,
         kAnySuit,
         true,
         {"подруга", "приятельница", "женщина", "девушка", "особа", "сплетница", "завистница",
          "соседка", "кокетка"},
         "the jacks are men"},
        {kQueen,
         kDiamonds,
         false,
         {"муж", "мужа", "мужем", "мужу", "замужем", "замужняя"},
         "the queen of diamonds is unmarried"},
        {kKing,
         kDiamonds,
         false,
         {"жена", "жены", "женой", "жене", "женат", "женатый"},
         "the king of diamonds is unmarried"},
        {kQueen,
         kClubs,
         false,
         {"свадьба", "свадьбу", "помолвка", "жених", "жениха", "сватовство"},
         "the queen of clubs is married"},
        {kKing,
         kClubs,
         false,
         {"свадьба", "свадьбу", "помолвка", "невеста", "невесту", "сватовство", "предложение"},
         "the king of clubs is married"},
        {0,
         kAnySuit,
         false,
         {"ваш муж", "вашего мужа", "вашим мужем", "ваша жена", "вашей жены", "вашей женой",
          "ваше предложение", "ваш жених", "ваша невеста", "без мужского плеча",
          "без женской заботы"},
         "the querent may be married or not"},
    };
    for (const MeaningEntry& entry : Values()) {
        const Card card = DesignationCard(entry.card1);
        for (const Rule& rule : rules) {
            // A rule is passed over when it names a rank or a suit and the card has another; 0 and
            // kAnySuit match all.
            if ((rule.rank != 0 && CardRank(card.number) != rule.rank) ||
                (rule.suit != kAnySuit && CardSuit(card.number) != rule.suit))
                continue;
            for (bool female : {true, false}) {
                // The full text is kept for the failure message, since the lowered one may hold
                // just two words.
                const std::string raw = Expand(entry, card, female);
                const std::string text = Lowered(raw, rule.opening ? 2 : 0);
                for (std::string_view words : rule.words)
                    EXPECT_FALSE(HasWords(text, words)) << rule.why << ": " << Utf8(raw);
            }
        }
    }
}

// Single meanings hide every pair meaning of a card, so a pair is shown only
// for a card that has no plain single meaning for that querent.
TEST(ShippedValues, PairMeaningsAreNumerousAndCanAppear) {
    int pairs = 0;
    for (const MeaningEntry& entry : Values()) {
        if (!entry.IsPair())
            continue;
        ++pairs;
        const Card card = DesignationCard(entry.card1);
        // Both halves must hold for the same querent. A pair for a king that speaks only to men
        // would not do, as men already hear his plain meanings; a pair for a seven could not
        // appear for anyone.
        bool shown = false;
        for (bool female : {true, false})
            shown =
                shown || (PlainSinglesSpeaking(card, female) == 0 && Speaks(entry, card, female));
        EXPECT_TRUE(shown) << Utf8(entry.text);
    }
    EXPECT_GE(pairs, 80);
}

// A card without its own meanings for a querent is read through any card beside it.
TEST(ShippedValues, NoCardIsLeftWithoutMeaning) {
    for (const Card& card : Pack()) {
        for (bool female : {true, false}) {
            if (PlainSinglesSpeaking(card, female) > 0)
                continue;
            for (const Card& other : Pack()) {
                if (other.number == card.number)
                    continue;
                CardGrid rect(2, 1);
                rect.cards = {card, other};
                bool covered = false;
                for (const MeaningEntry& entry : Values())
                    covered =
                        covered ||
                        (entry.IsPair() && !entry.HasCondition() &&
                         EntryMatches(entry, rect, QuerentOf(female), 0, 0, 1, 0) &&
                         !ExpandTemplate(entry.text, rect, 0, 0, 1, 0, female, Names()).empty());
                EXPECT_TRUE(covered)
                    << Utf8(Names().DisplayName(card, 0)) << " with "
                    << Utf8(Names().DisplayName(other, 0)) << ", female " << female;
            }
        }
    }
}

TEST(ShippedValues, AThirdOfTheEntriesSpeakToWomenAndMenDifferently) {
    int gendered = 0;
    for (const MeaningEntry& entry : Values()) {
        const Card card = DesignationCard(entry.card1);
        // An entry that speaks to one sex only counts as well, since its other expansion is empty.
        if (Expand(entry, card, true) != Expand(entry, card, false))
            ++gendered;
    }
    // Multiplying avoids rounding a third down: 200 entries would need 67 that differ, because 3 *
    // 66 = 198 is still too few.
    EXPECT_GE(3 * gendered, static_cast<int>(Values().size()));
}

// Whole positions dealt at random, as the program deals them: every card gets
// a meaning labelled with its own name.
TEST(ShippedValues, EveryDealtCardIsInterpreted) {
    Random random(20240601);
    for (const Card& querent : Pack()) {
        if (!IsFace(querent) || CardRank(querent.number) == kJack)
            continue;
        for (int deal = 0; deal < 40; ++deal) {
            Deck deck;
            deck.Fill(random);
            deck.Shuffle(1000, random);
            deck.TakeAt(static_cast<std::size_t>(deck.Find(querent.number)));
            for (auto [cols, rows] : {std::pair{3, 2}, std::pair{5, 1}, std::pair{3, 1}}) {
                CardGrid rect(cols, rows);
                deck.DealGrid(rect, random);
                for (int col = 0; col < cols; ++col) {
                    for (int row = 0; row < rows; ++row) {
                        const std::string text =
                            CardText(Values(), rect, col, row, querent, Names(), random);
                        const std::string label =
                            " (" + Names().DisplayName(*rect.At(col, row), 0) + ")";
                        ASSERT_GT(text.size(), label.size());
                        EXPECT_EQ(text.substr(text.size() - label.size()), label) << Utf8(text);
                    }
                }
            }
        }
    }
}

TEST(ShippedHelp, IsSelfContainedWithWorkingContents) {
    const std::string html = ReadFileBytes(kShippedDir + "/Zoravin.html");
    ASSERT_FALSE(html.empty());
    EXPECT_NE(html.find("<meta charset=\"utf-8\">"), std::string::npos);
    EXPECT_EQ(html.find("<script"), std::string::npos);
    // Pictures are files shipped beside the document, never fetched from elsewhere.
    const std::regex sourcePattern("src=\"([^\"]*)\"");
    for (std::sregex_iterator it(html.begin(), html.end(), sourcePattern), end; it != end; ++it) {
        const std::string picture = (*it)[1];
        EXPECT_EQ(picture.find_first_of(":/\\"), std::string::npos) << picture;
        EXPECT_FALSE(ReadFileBytes(kShippedDir + "/" + picture).empty()) << picture;
    }
    for (std::size_t i = 0; i < html.size();)
        ASSERT_NE(cp1251::detail::DecodeUtf8(html, i), U'\uFFFD') << "malformed UTF-8 at " << i;

    std::set<std::string> ids;
    const std::regex idPattern("id=\"([^\"]+)\"");
    for (std::sregex_iterator it(html.begin(), html.end(), idPattern), end; it != end; ++it)
        EXPECT_TRUE(ids.insert((*it)[1]).second) << "duplicate id " << (*it)[1];
    int links = 0;
    const std::regex linkPattern("href=\"#([^\"]+)\"");
    for (std::sregex_iterator it(html.begin(), html.end(), linkPattern), end; it != end; ++it) {
        ++links;
        EXPECT_TRUE(ids.count((*it)[1])) << "contents link to a missing section " << (*it)[1];
    }
    EXPECT_GE(links, 8) << "a table of contents";
}

}  // namespace
