// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/fortune.h"
#include "core/layout.h"
#include "core/random.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "data/summary_rules.h"
#include "interpret/summary.h"

// An entry that applies to place A with place B and gives text there.
struct Candidate {
    const MeaningEntry* entry;
    int colB, rowB;

    friend bool operator==(const Candidate&, const Candidate&) = default;
};
// The candidates in four lists, in order of preference: a card's own meanings
// with a condition, its plain meanings, then meanings of pairs with and without
// a condition. Each list is in file order, and for one entry in the order of
// the places B, column by column.
using CandidateLists = std::array<std::vector<Candidate>, 4>;

// One of the lists: the entries of preference list `list` that apply, in a
// fortune told for `querent` (whose card picks the female or male variants
// and decides the querent conditions).
std::vector<Candidate> CandidateList(const CardValues& values, const CardGrid& rect, int colA,
                                     int rowA, const Card& querent, const CardNames& names,
                                     int list);
CandidateLists CardCandidates(const CardValues& values, const CardGrid& rect, int colA, int rowA,
                              const Card& querent, const CardNames& names);

// The labelled meaning of the card at (colA, rowA), chosen with one draw from
// `random` among the applicable entries of the most preferred kind, or empty
// (and nothing drawn) when none applies.
std::string CardText(const CardValues& values, const CardGrid& rect, int colA, int rowA,
                     const Card& querent, const CardNames& names, Random& random);

// The meanings of every card of the position, column by column, each ended by ". ".
std::string PositionText(const CardGrid& rect, const Card& querent, const CardValues& values,
                         const CardNames& names, Random& random);

// Tells fortunes and keeps their texts up to date: the meanings and card names
// it reads, and the generator it draws from, are given to it.
class Interpreter {
  public:
    Interpreter(const CardValues& values, const CardNames& names, Random& random)
        : values_(values), names_(names), random_(random) {}
    Interpreter(const Dictionaries& dictionaries, Random& random)
        : values_(dictionaries.values),
          names_(dictionaries.names),
          summary_(&dictionaries.summary),
          random_(random) {}

    // Rebuilds the text of every position marked changed, in the fixed
    // rebuilding order, and marks them up to date.
    void UpdateTexts(Layout& layout) const;
    // The layout's texts, stale ones rebuilt first.
    const LayoutTexts& Texts(Layout& layout) const;
    void UpdateTexts(Fortune& fortune) const;
    // Builds anew the text of every position that holds any card, as when the
    // fortune was dealt: for reading an old fortune with a new dictionary.
    void RebuildTexts(Fortune& fortune) const;

    // A layout dealt for `querent`, with its texts.
    Layout NewLayout(const Card& querent) const;
    // The three layouts for `person`, each dealt and read before the next is
    // dealt; the caption is the person's display name, a blank and the name.
    Fortune NewFortune(const Person& person, const std::string& name) const;
    // The fortune numbered `number`: the generator is seeded with
    // FortuneSeed(number, querent) right before the deal, so the fortune
    // depends on nothing else than the querent, the name, the number and the
    // dictionaries. The generator goes on from there for whatever is drawn
    // later (edited cards).
    Fortune NumberedFortune(const Person& person, const std::string& name, uint32_t number) const;

    // The «Итог» of each time and the «Итог гадания», from the cards alone
    // (nothing is drawn); empty without the summary rules of the dictionaries.
    FortuneSummary Summarize(const Fortune& fortune) const;

    const CardNames& Names() const { return names_; }
    Random& Generator() const { return random_; }

  private:
    const CardValues& values_;
    const CardNames& names_;
    const SummaryRules* summary_ = nullptr;
    Random& random_;
};

// What the generator is seeded with for the fortune numbered `number`. The
// number alone would give every querent of one sex the same deal and the same
// meanings (only the querent's own card is left out of the deck), and numbers
// next to each other would start the generator from near-alike states; mixing
// the two makes each (querent, number) a fortune of its own.
uint32_t FortuneSeed(uint32_t number, const Card& querent);

// The fortune numbered `number` for `person` and `name`, on a generator of its
// own: what the program's new-fortune commands and zoravin-cli's `new` deal.
Fortune TellNumberedFortune(const Dictionaries& dictionaries, const Person& person,
                            const std::string& name, uint32_t number);
