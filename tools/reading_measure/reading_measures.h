// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/dictionaries.h"

// How whole fortunes read to someone who has many of them told: every querent
// of the dictionaries, each with a run of consecutive fortune numbers, told as
// `zoravin-cli new --seed N` tells them and read from their texts and
// summaries. Texts are Windows-1251, as the engine keeps them.
struct ReadingMeasures {
    int fortunes = 0;

    // Fortunes in which a king or queen other than the querent's partner is
    // called beloved («любим…») in its own meaning.
    int fortunesWithAnotherBeloved = 0;
    std::vector<std::string> anotherBeloved;  // the meanings, one per fortune

    // «Итог» sentences (every layout's) that stand word for word in another
    // fortune of the run.
    int summarySentences = 0;
    int summarySentencesElsewhere = 0;
    std::vector<std::string> commonSentences;  // the most common ones, most common first

    // «Итог» texts naming a group of four cards of one rank.
    int layoutSummaries = 0;
    int layoutSummariesWithFour = 0;

    // «Итог гадания» texts naming a card by its name.
    int wholeSummaries = 0;
    int wholeSummariesNamingACard = 0;

    // Past «Итог» texts that speak of what is ahead (a meeting to come).
    int pastSummaries = 0;
    int pastSummariesAhead = 0;
    std::vector<std::string> pastAhead;

    // Labelled meanings, "text (card)", standing twice or more in one fortune,
    // each counted once per fortune.
    int repeatedMeanings = 0;
    // Fortunes in which the querent's partner's own meaning stands twice or more.
    int fortunesWithPartnerRepeat = 0;
    // Repeated meanings as above, by the card they are about, and the meanings
    // themselves with the number of fortunes each repeats in.
    std::map<std::string, int> repeatsByCard;
    std::map<std::string, int> repeatedMeaningFortunes;

    // The labelled meaning that stands in the most fortunes, and in how many.
    std::string mostFrequentMeaning;
    int mostFrequentFortunes = 0;

    double Share(int count, int of) const { return of == 0 ? 0.0 : double(count) / double(of); }
    double AnotherBelovedShare() const { return Share(fortunesWithAnotherBeloved, fortunes); }
    double SentencesElsewhereShare() const {
        return Share(summarySentencesElsewhere, summarySentences);
    }
    double FourShare() const { return Share(layoutSummariesWithFour, layoutSummaries); }
    double WholeNamingACardShare() const {
        return Share(wholeSummariesNamingACard, wholeSummaries);
    }
    double PastAheadShare() const { return Share(pastSummariesAhead, pastSummaries); }
    double RepeatedPerFortune() const { return Share(repeatedMeanings, fortunes); }
    double PartnerRepeatShare() const { return Share(fortunesWithPartnerRepeat, fortunes); }
    double MostFrequentShare() const { return Share(mostFrequentFortunes, fortunes); }
};

// The goals a run of 200 fortunes (8 querents, 25 numbers) should meet.
struct ReadingGoals {
    static constexpr double kAnotherBeloved = 0.0;
    static constexpr double kSentencesElsewhere = 0.30;
    static constexpr double kFour = 0.35;
    static constexpr double kWholeNamingACard = 0.90;  // at least
    static constexpr double kPastAhead = 0.0;
    static constexpr double kRepeatedPerFortune = 0.8;
    static constexpr double kMostFrequent = 0.08;
};

// Tells the fortunes numbered first .. first + count - 1 for every querent of
// `dictionaries` and measures them.
ReadingMeasures MeasureReadings(const Dictionaries& dictionaries, uint32_t first, uint32_t count);

// The sentences of a summary text: each ends in ".", "!", "?" or "…" before a
// blank or the end.
std::vector<std::string> SummarySentences(const std::string& text);

// The labelled meanings of a position text, "… (card)" each.
std::vector<std::string> LabelledMeanings(const std::string& position);
