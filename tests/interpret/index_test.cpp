// SPDX-License-Identifier: GPL-3.0-or-later
// The meanings found through the dictionary's index by card are exactly those a
// plain scan of every entry finds, in the same order, so every fortune stays
// the same however large the dictionary grows.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/random.h"
#include "interpret/interpreter.h"
#include "interpret/match.h"
#include "interpret/template.h"

namespace {

// What the builder did before the index: every entry, in file order.
CandidateLists LinearCandidates(const CardValues& values, const CardGrid& rect, int colA, int rowA,
                                const Card& querent, const CardNames& names) {
    const bool female = FemaleQuerent(querent);
    CandidateLists lists;
    for (const MeaningEntry& entry : values) {
        for (int colB = 0; colB < rect.cols; ++colB) {
            for (int rowB = 0; rowB < rect.rows; ++rowB) {
                if ((colB == colA && rowB == rowA) ||
                    !EntryMatches(entry, rect, querent, colA, rowA, colB, rowB) ||
                    !TemplateHasText(entry.text, rect, colA, rowA, colB, rowB, female, names))
                    continue;
                const int list = entry.PreferenceList();
                lists[static_cast<std::size_t>(list)].push_back({&entry, colB, rowB});
            }
        }
    }
    return lists;
}

std::string RandomDesignation(Random& random) {
    static const char* const kRanks[] = {"1", "6", "7", "9", "10", "j",
                                         "q", "k", "?", "f", "x",  ""};
    static const char* const kSuits[] = {"t", "b", "c", "p", "?", "/", "z", ""};
    return std::string(kRanks[random.Below(12)]) + kSuits[random.Below(8)];
}

CardValues RandomValues(Random& random, int count) {
    static const char* const kConditions[] = {"",    "",    "$B",  "$C",  "$D", "$E", "$F",
                                              "$G",  "$H",  "$I",  "$Z",  "$P", "$N", "$S",
                                              "$PG", "$NB", "$SC", "$GP", "$PZ"};
    static const char* const kTemplates[] = {"plain", "{she}", "[he]", "with $O0", "$L1 and $R2"};
    std::string file;
    for (int k = 0; k < count; ++k) {
        file += RandomDesignation(random);
        if (random.Below(3) == 0)
            file += "+" + RandomDesignation(random);
        file += kConditions[random.Below(std::size(kConditions))];
        file += std::string("=") + kTemplates[random.Below(5)] + "\n";
    }
    std::istringstream in(file);
    return CardValues(in);
}

TEST(MeaningIndex, FindsWhatAPlainScanFinds) {
    std::istringstream namesFile(
        "t=T\nb=B\nc=C\np=P\n:0\n1=A\n6=6\n7=7\n9=9\n10=10\nj=J\nq=Q\nk=K\n"
        ":1\nq=Q1\n:2\nk=K2\n");
    const CardNames names(namesFile);
    Random random(2026);
    // Cards of the pack, and the other numbers a position can hold: an empty
    // place, no card, and numbers that only a file can bring.
    const int32_t odd[] = {kEmptyPlace, kNoCard, kAnyCard, 53, -7, 2147483647};
    for (int round = 0; round < 60; ++round) {
        const CardValues values = RandomValues(random, 40 + random.Below(200));
        CardGrid rect(random.Below(2) == 0 ? 3 : 5, 1 + random.Below(2));
        for (Card& card : rect.cards) {
            card.number = random.Below(5) == 0 ? odd[random.Below(6)] : 1 + random.Below(52);
            card.upright = random.Below(2) == 0;
        }
        for (int col = 0; col < rect.cols; ++col) {
            for (int row = 0; row < rect.rows; ++row) {
                // A man and a woman, whose partners are among the cards dealt.
                for (const Card querent : {Card{13, true}, Card{38, true}}) {
                    EXPECT_EQ(CardCandidates(values, rect, col, row, querent, names),
                              LinearCandidates(values, rect, col, row, querent, names))
                        << "round " << round << " place " << col << "," << row;
                }
            }
        }
    }
}

}  // namespace
