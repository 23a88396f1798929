// SPDX-License-Identifier: GPL-3.0-or-later
// reading_measure: tells runs of seeded fortunes and prints how they read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1251.h"
#include "data/dictionaries.h"
#include "reading_measures.h"

namespace {

// Reads the command line, loads the dictionaries, measures one run of fortunes per --seed and
// prints each run as a table row checked against fixed goals. main passes each seed with the
// shared count to MeasureReadings, gives the result to PrintRow and, with --details, to
// PrintDetails, then sums it into a total through Add. The total gets its own row once there are
// two runs or more. The exit code is 0 when the printed figures meet their goals, 1 when one
// misses, and 2 when the arguments or dictionaries are unusable. Measured texts stay in
// Windows-1251 until printing turns them into UTF-8.
constexpr std::string_view kHelp =
    R"(Usage: reading_measure [--data DIR] [--count C] [--details] --seed N [--seed N ...]

Tells, for every querent of Persons.dat, the fortunes numbered N .. N+C-1
(C is 25 unless given; 8 querents x 25 numbers make the 200 fortunes of one
run), exactly as `zoravin-cli new --querent Q --seed N` tells them, and prints
for each run, and for all runs together, how the fortunes read:

  beloved    fortunes in which a king or queen other than the querent's partner
             is called «любимый/любимая» in its own meaning      (goal 0 %)
  repeats    «Итог» sentences that stand word for word in another
             fortune of the run                                    (goal <= 30 %)
  four       «Итог» texts naming a group of four                   (goal <= 35 %)
  whole      «Итог гадания» texts naming a card                    (goal >= 90 %)
  ahead      past «Итог» texts speaking of what is ahead, in their
             own words (a meaning they quote in «» is left out)   (goal 0 %)
  rep/f      repeated meanings per fortune                         (goal <= 0.8)
  top        the most frequent meaning's share of the fortunes     (goal <= 8 %)

A figure that misses its goal is marked with "!". The process exits with 1
when any figure of any run misses.

  --data DIR   the folder of Values.dat, Persons.dat, Names.dat and Summary.dat
               (by default the folder of this program: build/bin)
  --count C    numbers per querent in a run (default 25)
  --details    also print, per run, the meanings that call another person
               beloved, the most common «Итог» sentences, the past «Итог»
               texts that speak of what is ahead, the fortunes that repeat the
               partner's own meaning and the cards and meanings that repeat most

Example, on three ranges near and far:
  build/bin/reading_measure --seed 1 --seed 5000 --seed 2000000000
)";

// Takes a share as a fraction, so 0.075 becomes "  7.5 %". The fixed width of five keeps the
// columns aligned up to 100.0.
std::string Percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%5.1f %%", 100.0 * share);
    return text;
}

// Both endings are two characters wide, so a marked figure does not shift the columns after it.
std::string Figure(std::string text, bool missed) {
    return text + (missed ? " !" : "  ");
}

// Prints one table row and returns true when no figure misses its goal. The shares are compared
// unrounded, so 0.3004 against a goal of 0.30 prints as 30.0 % and is still marked.
bool PrintRow(const std::string& label, const ReadingMeasures& m) {
    using G = ReadingGoals;
    const bool beloved = m.AnotherBelovedShare() > G::kAnotherBeloved;
    const bool repeats = m.SentencesElsewhereShare() > G::kSentencesElsewhere;
    const bool four = m.FourShare() > G::kFour;
    // The one goal that is a lower bound. Share gives 0 for an empty group, so a run without any
    // whole summary misses here, while the upper bounds are met by a 0.
    const bool whole = m.WholeNamingACardShare() < G::kWholeNamingACard;
    const bool ahead = m.PastAheadShare() > G::kPastAhead;
    const bool repeated = m.RepeatedPerFortune() > G::kRepeatedPerFortune;
    const bool top = m.MostFrequentShare() > G::kMostFrequent;
    char perFortune[32];
    std::snprintf(perFortune, sizeof perFortune, "%5.2f", m.RepeatedPerFortune());
    std::cout << label << "  " << Figure(Percent(m.AnotherBelovedShare()), beloved) << "  "
              << Figure(Percent(m.SentencesElsewhereShare()), repeats) << "  "
              << Figure(Percent(m.FourShare()), four) << "  "
              << Figure(Percent(m.WholeNamingACardShare()), whole) << "  "
              << Figure(Percent(m.PastAheadShare()), ahead) << "  " << Figure(perFortune, repeated)
              << "  " << Figure(Percent(m.MostFrequentShare()), top) << "\n";
    return !(beloved || repeats || four || whole || ahead || repeated || top);
}

// The `limit` keys of `counts` with the highest counts, highest first.
std::vector<std::pair<int, std::string>> MostFirst(const std::map<std::string, int>& counts,
                                                   std::size_t limit) {
    std::vector<std::pair<int, std::string>> sorted;
    for (const auto& [key, count] : counts)
        sorted.emplace_back(count, key);
    // Pairs compare by count first and then by key, both descending, and the sort has to come
    // before the cut. With a:2, b:5, c:2 and a limit of 2 the result is b:5, c:2.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    if (sorted.size() > limit)
        sorted.resize(limit);
    return sorted;
}

void PrintDetails(const ReadingMeasures& m) {
    std::cout << "    most frequent meaning (" << m.mostFrequentFortunes
              << " fortunes): " << cp1251::ToUtf8(m.mostFrequentMeaning) << "\n";
    for (const std::string& meaning : m.anotherBeloved)
        std::cout << "    beloved: " << cp1251::ToUtf8(meaning) << "\n";
    // Each entry already starts with its number of fortunes and a tab, put there by
    // MeasureReadings.
    for (const std::string& sentence : m.commonSentences)
        std::cout << "    repeated sentence: " << cp1251::ToUtf8(sentence) << "\n";
    for (const std::string& text : m.pastAhead)
        std::cout << "    past ahead: " << cp1251::ToUtf8(text) << "\n";
    std::cout << "    fortunes repeating the partner's meaning: " << m.fortunesWithPartnerRepeat
              << " of " << m.fortunes << " (" << Percent(m.PartnerRepeatShare()) << ")\n";
    std::cout << "    repeated meanings by card:";
    for (const auto& [count, card] : MostFirst(m.repeatsByCard, 36))
        std::cout << " " << cp1251::ToUtf8(card) << " " << count << ";";
    std::cout << "\n";
    for (const auto& [count, meaning] : MostFirst(m.repeatedMeaningFortunes, 10))
        std::cout << "    repeated meaning (" << count << "): " << cp1251::ToUtf8(meaning) << "\n";
}

// Sums the counts, not the shares, so each run weighs by its size: 10 of 600 and 20 of 600 give 30
// of 1200, or 2.5 %. The lists of texts (anotherBeloved, commonSentences, pastAhead) are not
// merged and stay with their runs. A new counter in ReadingMeasures must be added here as well, or
// it stays 0 in the total.
void Add(ReadingMeasures& total, const ReadingMeasures& m) {
    total.fortunes += m.fortunes;
    total.fortunesWithAnotherBeloved += m.fortunesWithAnotherBeloved;
    total.summarySentences += m.summarySentences;
    // Counted within each run beforehand, so a sentence that stands once in each of two runs does
    // not count as repeated.
    total.summarySentencesElsewhere += m.summarySentencesElsewhere;
    total.layoutSummaries += m.layoutSummaries;
    total.layoutSummariesWithFour += m.layoutSummariesWithFour;
    total.wholeSummaries += m.wholeSummaries;
    total.wholeSummariesNamingACard += m.wholeSummariesNamingACard;
    total.pastSummaries += m.pastSummaries;
    total.pastSummariesAhead += m.pastSummariesAhead;
    total.repeatedMeanings += m.repeatedMeanings;
    total.fortunesWithPartnerRepeat += m.fortunesWithPartnerRepeat;
    for (const auto& [card, count] : m.repeatsByCard)
        total.repeatsByCard[card] += count;
    for (const auto& [meaning, count] : m.repeatedMeaningFortunes)
        total.repeatedMeaningFortunes[meaning] += count;
    // Shares of separate runs do not add up: the total keeps the worst run's.
    if (m.MostFrequentShare() > total.MostFrequentShare()) {
        total.mostFrequentFortunes = m.mostFrequentFortunes * total.fortunes / m.fortunes;
        total.mostFrequentMeaning = m.mostFrequentMeaning;
    }
}

// Accepts a whole decimal number from 0 to 4294967295 and gives nullopt for anything it rejects,
// such as "", "12x" or "4294967296".
std::optional<uint32_t> Number(const char* text) {
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text, &end, 10);
    // strtoull reads a minus sign and negates the value, so "-0" would pass as 0 without the check
    // of the first character. On overflow it returns its largest value, which the range check
    // turns away.
    if (end == text || *end != '\0' || text[0] == '-' || value > 0xFFFFFFFFull)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

// Returns 2 so that callers can tell a usage error from a missed goal, which exits with 1.
int Usage(const std::string& error) {
    std::cerr << "reading_measure: " << error << "\n(see reading_measure --help)\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path data;
    uint32_t count = 25;
    bool details = false;
    std::vector<uint32_t> seeds;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << kHelp;
            return 0;
        }
        // Handled before the check for a following value because this option takes none.
        if (arg == "--details") {
            details = true;
            continue;
        }
        if (i + 1 >= argc)
            return Usage("unknown option or missing value: " + std::string(arg));
        // Steps over the value so that the loop does not read it as an option. Whatever follows is
        // taken, so "--seed --details" fails as a bad number.
        const char* value = argv[++i];
        if (arg == "--data") {
            data = value;
        } else if (arg == "--seed" || arg == "--count") {
            const std::optional<uint32_t> number = Number(value);
            // A seed of 0 is allowed, but a count of 0 is refused because it would tell no
            // fortunes.
            if (!number || (arg == "--count" && *number == 0))
                return Usage("not a number for " + std::string(arg) + ": " + value);
            if (arg == "--seed")
                seeds.push_back(*number);
            else
                count = *number;
        } else {
            return Usage("unknown option: " + std::string(arg));
        }
    }
    if (seeds.empty())
        return Usage("no --seed given");
    if (data.empty()) {
        std::error_code error;
        // Linux links /proc/self/exe to the running program. With the error_code overload a
        // failure does not throw but leaves the path empty.
        data = std::filesystem::canonical("/proc/self/exe", error).parent_path();
    }
    const Dictionaries dictionaries = Dictionaries::ReadFrom(data);
    if (dictionaries.persons.empty() || dictionaries.values.empty())
        return Usage("no dictionaries in " + data.string());

    std::cout << "numbers                  beloved    repeats      four       whole      ahead"
                 "      rep/f     top\n";
    bool met = true;
    ReadingMeasures total;
    for (uint32_t seed : seeds) {
        const ReadingMeasures m = MeasureReadings(dictionaries, seed, count);
        char label[40];
        // The range includes both ends: seed 5000 with a count of 25 reads 5000-5024.
        std::snprintf(label, sizeof label, "%10u-%-10u", seed, seed + count - 1);
        // PrintRow must stand left of &&. The other way round, the first missed goal would stop
        // all later rows from being printed.
        met = PrintRow(std::string(label) + " ", m) && met;
        if (details)
            PrintDetails(m);
        Add(total, m);
    }
    // With a single seed the total would only repeat that run's row.
    if (seeds.size() > 1) {
        met = PrintRow("all runs              ", total) && met;
        if (details)
            PrintDetails(total);
    }
    return met ? 0 : 1;
}
