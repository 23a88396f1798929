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

// An entry that applies to place A with place B and gives text there.
struct TCandidate {
    const TCardCombInfo* entry;
    int colB, rowB;

    friend bool operator==(const TCandidate&, const TCandidate&) = default;
};
// The candidates in four lists, in order of preference: a card's own meanings
// with a condition, its plain meanings, then meanings of pairs with and without
// a condition. Each list is in file order, and for one entry in the order of
// the places B, column by column.
using TCandidateLists = std::array<std::vector<TCandidate>, 4>;

// One of the lists: the entries of preference list `list` that apply.
std::vector<TCandidate> CandidateList(const TCardValues& values, const TCardRect& rect, int colA,
                                      int rowA, bool female, const TCardNames& names, int list);
TCandidateLists CardCandidates(const TCardValues& values, const TCardRect& rect, int colA, int rowA,
                               bool female, const TCardNames& names);

// The labelled meaning of the card at (colA, rowA), chosen with one draw from
// `random` among the applicable entries of the most preferred kind, or empty
// (and nothing drawn) when none applies.
std::string CardText(const TCardValues& values, const TCardRect& rect, int colA, int rowA,
                     bool female, const TCardNames& names, TRandom& random);

// The meanings of every card of the position, column by column, each ended by ". ".
std::string PositionText(const TCardRect& rect, bool female, const TCardValues& values,
                         const TCardNames& names, TRandom& random);

// Tells fortunes and keeps their texts up to date: the meanings and card names
// it reads, and the generator it draws from, are given to it.
class TInterpreter {
  public:
    TInterpreter(const TCardValues& values, const TCardNames& names, TRandom& random)
        : values_(values), names_(names), random_(random) {}
    TInterpreter(const TDictionaries& dictionaries, TRandom& random)
        : TInterpreter(dictionaries.values, dictionaries.names, random) {}

    // Rebuilds the text of every position marked changed, in the fixed
    // rebuilding order, and marks them up to date.
    void UpdateTexts(TRasclad& layout) const;
    // The layout's texts, stale ones rebuilt first.
    const TInterpret& Texts(TRasclad& layout) const;
    void UpdateTexts(TFortune& fortune) const;
    // Builds anew the text of every position that holds any card, as when the
    // fortune was dealt: for reading an old fortune with a new dictionary.
    void RebuildTexts(TFortune& fortune) const;

    // A layout dealt for `querent`, with its texts.
    TRasclad NewLayout(const TCard& querent) const;
    // The three layouts for `person`, each dealt and read before the next is
    // dealt; the caption is the person's display name, a blank and the name.
    TFortune NewFortune(const TPerson& person, const std::string& name) const;

    const TCardNames& Names() const { return names_; }
    TRandom& Random() const { return random_; }

  private:
    const TCardValues& values_;
    const TCardNames& names_;
    TRandom& random_;
};
