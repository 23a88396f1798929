// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/meaning_entry.h"

#include "data/data_file.h"

#include <utility>

// Cuts a line at the first '=', then its key at '$' and '+', so a later '=' stays in the text.
// "qc+10t$PB=..." gives cards qc and 10t, querentCondition 'P' and condition 'B'.
MeaningEntry::MeaningEntry(std::string_view line) {
    Split keyAndText = SplitAtFirst(line, '=');
    text = std::move(keyAndText.after);
    const Split cardsAndCondition = SplitAtFirst(keyAndText.before, '$');
    const Split cards = SplitAtFirst(cardsAndCondition.before, '+');
    card1 = CardDesignation(cards.before);
    card2 = CardDesignation(cards.after);
    std::string_view conditions = cardsAndCondition.after;
    // P, N and S lie outside the place letters B..I, so "$B" skips this branch and "$P" leaves
    // condition 0.
    if (!conditions.empty() &&
        (conditions[0] == 'P' || conditions[0] == 'N' || conditions[0] == 'S')) {
        querentCondition = conditions[0];
        conditions.remove_prefix(1);
    }
    condition = conditions.empty() ? 0 : conditions[0];
}
