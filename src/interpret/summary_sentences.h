// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/card.h"
#include "data/card_names.h"
#include "data/summary_rules.h"

// The sentences of a summary as Summary.dat words them: which of a key's
// sentences is said, and what its marks (see summary.h) expand to.

// What the marks of a sentence name; a mark whose card or words are missing
// keeps its sentence from being said.
struct SentenceMarks {
    bool female = false;             // {…} is said, not […]
    Card partner{kNoCard, true};     // $P
    Card querent{kNoCard, true};     // $Q
    Card beside{kNoCard, true};      // $B
    Card heart{kNoCard, true};       // $H
    std::vector<Card> cards;         // $C
    std::string meaning;             // $M
    std::string partnerInThePast;    // $A
    std::string partnerInTheFuture;  // $F
    std::string groupPlace;          // $W
};

// Whether a sentence that quotes a meaning ($M) is wanted, is avoided, or
// either will do.
enum class Quoting { Wanted, Avoided, Either };

// The wordings already said in one fortune, so that its layouts, summed up one
// after another, never say one twice while the rules have another.
using HeardWordings = std::set<std::string_view>;

// A number that stands for a key and the cards of a table: which of several
// wordings or cards is taken follows from the cards, never from chance.
uint32_t WordingHash(std::string_view key, const std::vector<int32_t>& cards);

// Puts sentences together from the rules, for one layout or the whole fortune
// whose cards are `table`.
class SentenceWriter {
  public:
    SentenceWriter(const SummaryRules& rules, const CardNames& names, std::vector<int32_t> table,
                   HeardWordings& heard)
        : rules_(rules), names_(names), table_(std::move(table)), heard_(heard) {}

    // One of the sentences of `key` whose marks all name something, a quoted
    // one first when one is wanted and a plain one first when not; empty when
    // the rules have none. `quoted` tells whether the sentence quotes.
    std::string Sentence(const std::string& key, const SentenceMarks& marks, Quoting quoting,
                         bool* quoted = nullptr) const;

    // Two sentences made one, "a, word b", with the word of "join:`how`".
    std::string Joined(const std::string& a, const std::string& b, const std::string& how) const;

    // The words of a key, empty when the rules have none.
    std::string Words(const std::string& key) const;

  private:
    std::string Name(const Card& card, char digit) const;
    std::string List(const std::vector<Card>& cards, char digit) const;
    std::string Expand(std::string_view text, const SentenceMarks& marks) const;

    const SummaryRules& rules_;
    const CardNames& names_;
    std::vector<int32_t> table_;
    HeardWordings& heard_;
};

// Sentences said one after another; one the rules had nothing for is left out.
std::string Paragraph(const std::vector<std::string>& sentences);
