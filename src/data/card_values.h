// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "data/entry_list.h"
#include "data/meaning_entry.h"

// The card meanings of Values.dat, in file order.
class CardValues : public EntryList<MeaningEntry> {
  public:
    CardValues() = default;
    explicit CardValues(const std::string& fileName);
    explicit CardValues(std::istream& in);

    // Calls visit(entry) for every entry of preference list `list` whose first
    // card can be `card`, in file order. The cards a layout holds are found in
    // an index made when the file was read, so a large dictionary costs only
    // the entries that can apply.
    template <typename Visit>
    void ForEachEntryOf(const Card& card, int list, Visit visit) const {
        if (const std::vector<uint32_t>* indexed = IndexOf(card.number, list)) {
            for (uint32_t k : *indexed)
                visit((*this)[k]);
            return;
        }
        for (const MeaningEntry& entry : *this)
            if (entry.PreferenceList() == list && MatchesCard(entry.card1, card))
                visit(entry);
    }

  private:
    // The numbers a layout can hold without a file forcing others on it:
    // no card (-2), any card (-1), an empty place (0) and the 52 cards.
    static constexpr int32_t kFirstIndexed = kNoCard;
    static constexpr int32_t kLastIndexed = 52;

    void Read(std::istream& in);
    // The number of meanings left in the stream, which is put back where it
    // was; 0 for a stream that cannot go back.
    static std::size_t CountEntries(std::istream& in);
    void BuildIndex();
    // The entries of `list` for `number`, or nullptr when it is not indexed.
    const std::vector<uint32_t>* IndexOf(int32_t number, int list) const;

    using Lists = std::array<std::vector<uint32_t>, MeaningEntry::kPreferenceLists>;
    std::array<Lists, kLastIndexed - kFirstIndexed + 1> byCard_;
};
