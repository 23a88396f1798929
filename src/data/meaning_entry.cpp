/*
 * Parses a line from the outside in: "qc+10t$x=text" gives qc, 10t, condition 'x' and "text";
 * without '+', card2 stays empty and IsPair() is false.
 */
#include "data/meaning_entry.h"

#include "data/data_file.h"

#include <utility>

MeaningEntry::MeaningEntry(std::string_view line) {
    Split keyAndText = SplitAtFirst(line, '=');
    text = std::move(keyAndText.after);
    const Split cardsAndCondition = SplitAtFirst(keyAndText.before, '$');
    const Split cards = SplitAtFirst(cardsAndCondition.before, '+');
    card1 = CardDesignation(cards.before);
    card2 = CardDesignation(cards.after);
    condition = cardsAndCondition.after.empty() ? 0 : cardsAndCondition.after[0];
}
