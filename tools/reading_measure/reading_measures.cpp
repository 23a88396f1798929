// SPDX-License-Identifier: GPL-3.0-or-later
#include "reading_measures.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>

#include "core/cp1251.h"
#include "interpret/interpreter.h"
#include "interpret/querent.h"
#include "interpret/summary.h"

namespace {

// The words the measures look for, in Windows-1251 and lower case.
constexpr std::string_view kBeloved = "любим"_cp;
constexpr std::string_view kFour = "четыр"_cp;
// Matched as substrings, so "будет" also finds "будете".
constexpr std::array<std::string_view, 10> kAhead = {
    "впереди"_cp, "скоро"_cp,     "предстоит"_cp, "будет"_cp,       "ждёт"_cp,
    "ожидает"_cp, "на пороге"_cp, "окажется"_cp,  "встретитесь"_cp, "увидитесь"_cp};
// Windows-1251 keeps each of these marks in one byte, which is why a single char is enough to
// compare them.
constexpr char kOpenQuote = "«"_cp[0];
constexpr char kCloseQuote = "»"_cp[0];
constexpr char kEllipsis = "…"_cp[0];

// Expects text that is already lowered, since find is case-sensitive and the stems are in lower
// case.
template <typename Stems>
bool HasAny(const std::string& lower, const Stems& stems) {
    return std::any_of(stems.begin(), stems.end(), [&](std::string_view stem) {
        return lower.find(stem) != std::string::npos;
    });
}

// The words of a summary, without the meanings it quotes in «»: a quoted
// meaning is what the table said, not what the summary promises.
std::string OwnWords(const std::string& text) {
    std::string own;
    // Counts open quotes, so nested ones are dropped whole: "a «b «c» d» e" leaves "a  e". A
    // closing quote with none open is kept as text, and an opening quote never closed drops the
    // rest.
    int depth = 0;
    for (char c : text) {
        if (c == kOpenQuote)
            ++depth;
        else if (c == kCloseQuote && depth > 0)
            --depth;
        else if (depth == 0)
            own += c;
    }
    return own;
}

// Looks for the display names of the 36 cards in forms 0 to 2 and stops at the first hit. The
// search is case-sensitive, so the text must be passed unlowered.
bool NamesACard(const std::string& text, const CardNames& names) {
    for (int32_t number = 1; number <= 52; ++number) {
        const int32_t rank = CardRank(number);
        if (rank >= 2 && rank <= 5)
            continue;  // not in the 36-card pack
        for (int form = 0; form <= 2; ++form) {
            const std::string name = names.DisplayName(Card{number, true}, form);
            // The length check comes first because find reports an empty name as found in any
            // text.
            if (name.size() > 2 && text.find(name) != std::string::npos)
                return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> SummarySentences(const std::string& text) {
    std::vector<std::string> sentences;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool end = c == '.' || c == '!' || c == '?' || c == kEllipsis;
        // The blank or end of text after the mark is required, so "1.5" is not split and "..."
        // ends a sentence only at its last dot.
        if (end && (i + 1 == text.size() || text[i + 1] == ' ')) {
            sentences.push_back(text.substr(start, i + 1 - start));
            // Skips the mark and the blank. For "A. B!" the first sentence ends at index 1 and the
            // next starts at 3.
            start = i + 2;
        }
    }
    // Text left without an end mark still counts as a sentence.
    if (start < text.size())
        sentences.push_back(text.substr(start));
    return sentences;
}

std::vector<std::string> LabelledMeanings(const std::string& position) {
    std::vector<std::string> meanings;
    const std::string end = "). ";
    std::size_t start = 0;
    for (std::size_t at = position.find(end); at != std::string::npos;
         at = position.find(end, start)) {
        // Keeps the closing bracket and drops the dot and blank: "x (A). y (B). " gives "x (A)"
        // and "y (B)". Text after the last "). " is not returned.
        meanings.push_back(position.substr(start, at + 1 - start));
        start = at + end.size();
    }
    return meanings;
}

// Works in two stages. The loops tell each fortune once and count what can be judged from it
// alone, and the steps after them settle what needs the whole run: sentences shared between
// fortunes and the most frequent meaning.
ReadingMeasures MeasureReadings(const Dictionaries& dictionaries, uint32_t first, uint32_t count) {
    ReadingMeasures m;
    std::map<std::string, std::set<int>> sentenceFortunes;
    std::vector<std::vector<std::string>> sentencesOf;
    std::map<std::string, int> meaningFortunes;
    for (const Person& person : dictionaries.persons) {
        const Card partner = PartnerCard(person.card);
        for (uint32_t k = 0; k < count; ++k) {
            const uint32_t number = first + k;
            const Fortune fortune = TellNumberedFortune(dictionaries, person, "N", number);
            Random unused;
            const FortuneSummary summary = Interpreter(dictionaries, unused).Summarize(fortune);
            // Numbers the fortunes across all querents, so the same fortune number told to two
            // querents counts as two fortunes.
            const int index = m.fortunes++;

            // Counts each labelled meaning over all layouts and positions of this one fortune, so
            // it must start empty for each fortune.
            std::map<std::string, int> seen;
            std::string beloved;
            for (Time time : kTimes) {
                const Layout& layout = fortune.LayoutFor(time);
                for (const PositionInfo& info : kPositions) {
                    const std::string& text = layout.interpret.text[info.position];
                    for (const std::string& meaning : LabelledMeanings(text))
                        ++seen[meaning];
                    for (const CardMeaning& read :
                         MeaningsOf(layout, info.position, dictionaries.names)) {
                        const int32_t rank = CardRank(read.card.number);
                        // Only the first match is kept, so a fortune adds at most one entry to
                        // anotherBeloved however many cards qualify.
                        if ((rank == kKing || rank == kQueen) &&
                            read.card.number != partner.number && beloved.empty() &&
                            cp1251::Lowered(read.meaning).find(kBeloved) != std::string::npos)
                            beloved = read.meaning + read.label;
                    }
                }
                const std::string& told = summary.Of(time);
                // Layouts without a summary stay out of layoutSummaries and pastSummaries, the
                // numbers their shares are divided by.
                if (told.empty())
                    continue;
                ++m.layoutSummaries;
                std::vector<std::string> sentences = SummarySentences(told);
                for (const std::string& s : sentences)
                    sentenceFortunes[s].insert(index);
                // Moves the sentences away, so it has to follow the loop that records them.
                sentencesOf.push_back(std::move(sentences));
                const std::string lower = cp1251::Lowered(told);
                if (lower.find(kFour) != std::string::npos)
                    ++m.layoutSummariesWithFour;
                if (time == Time::Past) {
                    ++m.pastSummaries;
                    if (HasAny(cp1251::Lowered(OwnWords(told)), kAhead)) {
                        ++m.pastSummariesAhead;
                        m.pastAhead.push_back(told);
                    }
                }
            }
            if (!beloved.empty()) {
                ++m.fortunesWithAnotherBeloved;
                m.anotherBeloved.push_back(person.displayName + ": " + beloved);
            }
            if (!summary.whole.empty()) {
                ++m.wholeSummaries;
                if (NamesACard(summary.whole, dictionaries.names))
                    ++m.wholeSummariesNamingACard;
            }
            const std::string partnerLabel =
                " (" + dictionaries.names.DisplayName(partner, 0) + ")";
            bool partnerRepeated = false;
            // Each distinct meaning counts once per fortune: with a three times, b once and c
            // twice, meaningFortunes rises for all three and repeatedMeanings by 2.
            for (const auto& [meaning, times] : seen) {
                ++meaningFortunes[meaning];
                if (times < 2)
                    continue;
                ++m.repeatedMeanings;
                ++m.repeatedMeaningFortunes[meaning];
                // Searches from the end because the meaning may hold brackets of its own. For
                // "text (K)" the label opens at 4, and the substring of length 8 - 4 - 3 = 1 from
                // 6 is "K".
                const std::size_t open = meaning.rfind(" (");
                if (open != std::string::npos)
                    ++m.repeatsByCard[meaning.substr(open + 2, meaning.size() - open - 3)];
                // The label includes its opening bracket, so a longer card name that merely ends
                // in the partner's name does not match.
                partnerRepeated = partnerRepeated || meaning.ends_with(partnerLabel);
            }
            m.fortunesWithPartnerRepeat += partnerRepeated ? 1 : 0;
        }
    }
    // Needs the finished sentenceFortunes. The sets hold fortune indexes, so a repeat inside one
    // fortune alone does not count, but a sentence twice in fortune 3 and once in fortune 7 adds
    // 3.
    for (const std::vector<std::string>& sentences : sentencesOf) {
        for (const std::string& s : sentences) {
            ++m.summarySentences;
            m.summarySentencesElsewhere += sentenceFortunes[s].size() > 1 ? 1 : 0;
        }
    }
    std::vector<std::pair<std::size_t, std::string>> common;
    for (const auto& [sentence, fortunes] : sentenceFortunes)
        if (fortunes.size() > 1)
            common.emplace_back(fortunes.size(), sentence);
    // Puts the highest number of fortunes first, with ties in descending order of the sentence's
    // bytes, before the first 15 are taken.
    std::sort(common.begin(), common.end(), std::greater<>());
    for (std::size_t k = 0; k < common.size() && k < 15; ++k)
        m.commonSentences.push_back(std::to_string(common[k].first) + "\t" + common[k].second);
    for (const auto& [meaning, fortunes] : meaningFortunes) {
        // The strict comparison leaves a tie with the meaning that comes first in the map's order,
        // so the result is the same on each run.
        if (fortunes > m.mostFrequentFortunes) {
            m.mostFrequentFortunes = fortunes;
            m.mostFrequentMeaning = meaning;
        }
    }
    return m;
}
