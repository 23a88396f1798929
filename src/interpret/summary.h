#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/fortune.h"
#include "core/layout.h"
#include "data/card_names.h"
#include "data/summary_rules.h"
#include "interpret/querent.h"

// What a layout's cards add up to, and the whole fortune's: the «Итог» a teller
// says after reading the positions. Built from the cards alone, with no random
// draw, so a fortune dealt from a seed or read from a file always sums up the
// same way. The texts are Windows-1251, like every other text of the engine.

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

// The suit that rules a layout: at least 7 of its 23 cards and more than any
// other suit.
std::optional<int> DominantSuit(const Layout& layout);

// Where the partner card lies: the key word of Summary.dat's partner rules
// (heart, past, near_past, near_future, far_future, absent), or empty for a
// querent without a partner.
std::string PartnerPlace(const Layout& layout);

// The «Итог» of one layout: two to four sentences, or empty for a layout
// without cards or when the rules hold nothing that fits.
std::string LayoutSummary(const Layout& layout, const SummaryRules& rules, const CardNames& names);

// The «Итог гадания»: one or two sentences on how the three times differ.
std::string WholeSummary(const Fortune& fortune, const SummaryRules& rules, const CardNames& names);

FortuneSummary SummarizeFortune(const Fortune& fortune, const SummaryRules& rules,
                                const CardNames& names);
