// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpret/summary_sentences.h"

#include <algorithm>
#include <iterator>

#include "core/cp1251.h"

namespace {

// Turns the rules' texts for a key into one finished sentence and joins finished sentences
// together. A text must first have something for its marks to name; the remaining ones are
// narrowed by the wish for a quotation and by what was already said, and a hash of the key and the
// table picks one. The set of said wordings belongs to the caller and is shared by reference, so
// the order in which sentences are asked for affects which wording comes out. That set holds
// views, not copies: the texts behind them must stay in place as long as it is used.
bool QuotesAMeaning(std::string_view text) {
    return text.find("$M") != std::string_view::npos;
}

// Null means that the letter is no card mark at all; a card mark whose card is missing still gives
// a pointer, to a card that fails IsPlayingCard.
const Card* CardMark(char mark, const SentenceMarks& marks) {
    switch (mark) {
        case 'P':
            return &marks.partner;
        case 'Q':
            return &marks.querent;
        case 'B':
            return &marks.beside;
        case 'H':
            return &marks.heart;
        default:
            return nullptr;
    }
}

// 'C' is in neither this table nor CardMark's: it names a list and takes a digit, so its users
// handle it themselves.
const std::string* TextMark(char mark, const SentenceMarks& marks) {
    switch (mark) {
        case 'M':
            return &marks.meaning;
        case 'A':
            return &marks.partnerInThePast;
        case 'F':
            return &marks.partnerInTheFuture;
        case 'W':
            return &marks.groupPlace;
        default:
            return nullptr;
    }
}

// Whether every mark of `text` names something.
bool MarksAllName(std::string_view text, const SentenceMarks& marks) {
    // Blocks are not told apart here: a mark inside a {…} or […] that will be left out must name
    // something too. A '$' that ends the text is no mark.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '$')
            continue;
        // Stepping over the mark keeps "$$P" an escaped dollar and a plain P, not a partner's
        // name.
        const char mark = text[++i];
        if (const Card* card = CardMark(mark, marks); card && !IsPlayingCard(card->number))
            return false;
        if (const std::string* words = TextMark(mark, marks); words && words->empty())
            return false;
        if (mark == 'C' && marks.cards.empty())
            return false;
    }
    return true;
}

}  // namespace

// Mixes as FNV-1a does, xor before multiply, and relies on unsigned wraparound. A card goes in as
// one whole number, and the order of the cards counts.
uint32_t WordingHash(std::string_view key, const std::vector<int32_t>& cards) {
    uint32_t hash = 2166136261u;
    const auto mix = [&](uint32_t value) {
        hash ^= value;
        hash *= 16777619u;
    };
    // Through unsigned char, so that Windows-1251 letters above 127 hash alike whether char is
    // signed or not.
    for (char c : key)
        mix(static_cast<unsigned char>(c));
    for (int32_t number : cards)
        mix(static_cast<uint32_t>(number));
    return hash;
}

std::string SentenceWriter::Sentence(const std::string& key, const SentenceMarks& marks,
                                     Quoting quoting, bool* quoted) const {
    std::vector<std::string_view> fit;
    std::vector<std::string_view> preferred;
    for (std::string_view text : rules_.TextsOf(key)) {
        if (!MarksAllName(text, marks))
            continue;
        fit.push_back(text);
        const bool quotes = QuotesAMeaning(text);
        if ((quoting == Quoting::Wanted && quotes) || (quoting == Quoting::Avoided && !quotes))
            preferred.push_back(text);
    }
    // The wish about quoting gives way when no fitting text meets it. For Quoting::Either
    // `preferred` stays empty, so this takes every fitting text.
    std::vector<std::string_view> from = preferred.empty() ? fit : preferred;
    if (from.empty())
        return {};
    std::vector<std::string_view> unheard;
    std::copy_if(from.begin(), from.end(), std::back_inserter(unheard),
                 [&](std::string_view text) { return !heard_.contains(text); });
    // When all candidates were already said, they all stay in: a repeat is better than silence.
    if (!unheard.empty())
        from = std::move(unheard);
    // The index counts within the narrowed list: a hash of 17 over 3 candidates takes index 2. The
    // list cannot be empty here, so the remainder is defined.
    const std::string_view text = from[WordingHash(key, table_) % from.size()];
    // The unexpanded text is remembered, so the same wording about another card counts as said.
    heard_.insert(text);
    std::string sentence = Expand(text, marks);
    // Blocks left out can leave spaces at either end; without trimming, the capital below would
    // fall on a space.
    const std::size_t start = sentence.find_first_not_of(' ');
    if (start == std::string::npos)
        return {};
    sentence = sentence.substr(start, sentence.find_last_not_of(' ') - start + 1);
    sentence[0] = cp1251::ToUpper(sentence[0]);
    // Written only when a sentence is returned; on an empty result the caller's value stays as it
    // was.
    if (quoted != nullptr)
        *quoted = QuotesAMeaning(text);
    return sentence;
}

// With the word "w", "A b." and "C d." become "A b, w c d.".
std::string SentenceWriter::Joined(const std::string& a, const std::string& b,
                                   const std::string& how) const {
    if (a.empty() || b.empty())
        return a.empty() ? b : a;
    const std::vector<std::string_view> words = rules_.TextsOf("join:" + how);
    // Without a joining word the two stay separate sentences.
    if (words.empty())
        return a + ' ' + b;
    std::string first = a;
    if (first.back() == '.')
        first.pop_back();
    std::string second = b;
    // Undoes the capital that Sentence gives; `b` is known not to be empty by now.
    second[0] = cp1251::ToLower(second[0]);
    return first + ", " + std::string(words.front()) + ' ' + second;
}

std::string SentenceWriter::Words(const std::string& key) const {
    const std::vector<std::string_view> texts = rules_.TextsOf(key);
    return texts.empty() ? std::string() : std::string(texts.front());
}

// The digit may be '\0' when the text ends right after the mark; such a mark gives no name.
std::string SentenceWriter::Name(const Card& card, char digit) const {
    if (digit < '0' || digit > '2' || !IsPlayingCard(card.number))
        return {};
    return names_.DisplayName(card, digit - '0');
}

std::string SentenceWriter::List(const std::vector<Card>& cards, char digit) const {
    std::string out;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        // Commas separate all but the last two cards: three come out as "A, B и C" when "join:and"
        // is "и".
        if (k > 0)
            out += k + 1 == cards.size() ? ' ' + Words("join:and") + ' ' : std::string(", ");
        out += Name(cards[k], digit);
    }
    return out;
}

// Expands {female} and [male] blocks and the marks.
std::string SentenceWriter::Expand(std::string_view text, const SentenceMarks& marks) const {
    std::string out;
    bool inFemale = false;
    bool inMale = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Checked before '$', so marks inside a left-out block are dropped unread.
        if (inFemale && !marks.female) {
            inFemale = c != '}';
            continue;
        }
        if (inMale && marks.female) {
            inMale = c != ']';
            continue;
        }
        if (c == '$' && i + 1 < text.size()) {
            const char mark = text[++i];
            const char digit = i + 1 < text.size() ? text[i + 1] : '\0';
            if (const Card* card = CardMark(mark, marks)) {
                out += Name(*card, digit);
                // Steps over the form digit; the loop's own step then passes on to the text after
                // it.
                ++i;
            } else if (mark == 'C') {
                out += List(marks.cards, digit);
                ++i;
            } else if (const std::string* words = TextMark(mark, marks)) {
                // These marks take no digit, so the character after them remains ordinary text.
                out += *words;
            } else if (mark == '$' || mark == '{' || mark == '}' || mark == '[' || mark == ']') {
                out += mark;
            }
            continue;
        }
        if (c == '{')
            inFemale = true;
        else if (c == '}')
            inFemale = false;
        else if (c == '[')
            inMale = true;
        else if (c == ']')
            inMale = false;
        else
            out += c;
    }
    return out;
}

std::string Paragraph(const std::vector<std::string>& sentences) {
    std::string text;
    for (const std::string& sentence : sentences) {
        if (sentence.empty())
            continue;
        // Tests the text built so far, not the position, so empty sentences at the front leave no
        // leading space.
        if (!text.empty())
            text += ' ';
        text += sentence;
    }
    return text;
}
