// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/fortune.h"
#include "core/layout.h"
#include "data/card_names.h"
#include "data/summary_rules.h"
#include "interpret/querent.h"

// What a layout's cards add up to, and the whole fortune's: the «Итог» a teller
// says after reading the positions. Built from the cards and the meanings read
// for them, with no random draw, so a fortune dealt from a seed or read from a
// file always sums up the same way; which of several wordings is said follows
// from the cards. The texts are Windows-1251, like every other text of the
// engine.
//
// A sentence of Summary.dat may name, with a form digit 0..2 after the mark:
//   $P the querent's partner, $Q the querent,
//   $B the card beside the partner (with the partner absent, the card nearest the heart),
//   $H the heart card spoken of,
//   $C the cards of the suit that grows or fades ("A и B");
// and, without a digit: $M the meaning read for the card spoken of (the
// partner, or the heart card), $A and $F the partner's place in the past and
// in the future, $W where most cards of a group lie. $$, ${, $}, $[ and $]
// stand for the characters themselves. A sentence whose marks have nothing to
// name is not said.

struct FortuneSummary {
    std::array<std::string, 3> times;  // «Итог» of the past, the present and the future
    std::string whole;                 // «Итог гадания»

    const std::string& Of(Time time) const { return times[static_cast<std::size_t>(time)]; }
    bool Empty() const {
        return whole.empty() && times[0].empty() && times[1].empty() && times[2].empty();
    }
};

// How many of a layout's dealt cards (the querent's card left out) are of each suit.
std::array<int, 4> SuitCounts(const Layout& layout);

// The suit that rules a set of suit counts: at least `least` cards and `lead`
// more than any other suit; none when no suit does.
std::optional<int> RulingSuit(const std::array<int, 4>& counts, int least, int lead);

// The suit that leads a layout: at least 7 of its 23 cards and two more than
// any other suit. One card more is chance, not a lead.
std::optional<int> LeadingSuit(const Layout& layout);

// Where the partner card lies: the key word of Summary.dat's partner rules
// (heart, past, near_past, near_future, far_future, absent), or empty for a
// querent without a partner.
std::string PartnerPlace(const Layout& layout);

// A card's meaning as the layout's text reads it: the meaning, then its label,
// the card's name in brackets, " (name). ".
struct CardMeaning {
    Card card;
    std::string meaning;
    std::string label;
};

// The meanings the layout's text gives the cards of `position`, in the order
// they are read; a card the text holds no meaning for is left out.
std::vector<CardMeaning> MeaningsOf(const Layout& layout, Position position,
                                    const CardNames& names);

// The meaning the layout's text gives `card` in `position`, without the card's
// name after it; empty when the text holds none for it.
std::string MeaningOf(const Layout& layout, Position position, const Card& card,
                      const CardNames& names);

// The «Итог» of the layout of `time`: the partner, the leading suit joined to
// what is on the heart, and a group of one rank when one stands out; said in
// the past tense for the past. Empty for a layout without cards or when the
// rules hold nothing that fits.
std::string LayoutSummary(const Layout& layout, Time time, const SummaryRules& rules,
                          const CardNames& names);
// The same for the fortune's layout of `time`, worded so that the fortune's
// layouts, summed up from the past on, never say one sentence twice while the
// rules have another: what SummarizeFortune gives for that time.
std::string LayoutSummary(const Fortune& fortune, Time time, const SummaryRules& rules,
                          const CardNames& names);

// The «Итог гадания»: the partner's path from the past to the future, the suit
// that grows or fades, and what is on the heart at the end.
std::string WholeSummary(const Fortune& fortune, const SummaryRules& rules, const CardNames& names);

// Every «Итог» and the «Итог гадания», no wording said twice.
FortuneSummary SummarizeFortune(const Fortune& fortune, const SummaryRules& rules,
                                const CardNames& names);
