// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/card_values.h"

#include "data/data_file.h"

CardValues::CardValues(const std::string& fileName) {
    std::istringstream in = OpenDataFile(fileName);
    Read(in);
}

CardValues::CardValues(std::istream& in) {
    Read(in);
}

void CardValues::Read(std::istream& in) {
    // Counted first, so that the list is made once at its size: grown by
    // copies, a dictionary of thousands of meanings leaves each earlier copy
    // behind in the heap as a hole.
    entries_.reserve(CountEntries(in));
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        if (line[0] == ';')
            continue;
        entries_.emplace_back(line);
    }
    BuildIndex();
}

std::size_t CardValues::CountEntries(std::istream& in) {
    if (!in.good())
        return 0;
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1))
        return 0;
    std::size_t count = 0;
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in))
        count += line[0] == ';' ? 0 : 1;
    in.clear();
    in.seekg(start);
    return count;
}

void CardValues::BuildIndex() {
    for (int32_t number = kFirstIndexed; number <= kLastIndexed; ++number) {
        Lists& lists = byCard_[static_cast<std::size_t>(number - kFirstIndexed)];
        for (std::vector<uint32_t>& list : lists)
            list.clear();
        // Upright or not, a card matches the same designations.
        const Card card{number, true};
        for (std::size_t k = 0; k < size(); ++k) {
            const MeaningEntry& entry = (*this)[k];
            if (MatchesCard(entry.card1, card))
                lists[static_cast<std::size_t>(entry.PreferenceList())].push_back(
                    static_cast<uint32_t>(k));
        }
    }
}

const std::vector<uint32_t>* CardValues::IndexOf(int32_t number, int list) const {
    if (number < kFirstIndexed || number > kLastIndexed)
        return nullptr;
    return &byCard_[static_cast<std::size_t>(number - kFirstIndexed)]
                   [static_cast<std::size_t>(list)];
}
