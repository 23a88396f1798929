/*
 * Cuts a line at the first '=' before looking for '$' and '+', so the meaning text may hold those
 * characters without being split.
 */
#include "data/comb_info.h"

#include "data/data_file.h"

TCardCombInfo::TCardCombInfo(std::string_view line) {
    const TSplit keyAndText = SplitAtFirst(line, '=');
    text = keyAndText.after;
    const TSplit cardsAndCondition = SplitAtFirst(keyAndText.before, '$');
    const TSplit cards = SplitAtFirst(cardsAndCondition.before, '+');
    card1 = TCardDesignation(cards.before);
    card2 = TCardDesignation(cards.after);
    condition = cardsAndCondition.after.empty() ? 0 : cardsAndCondition.after[0];
}
