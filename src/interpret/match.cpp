// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpret/match.h"

#include "core/layout.h"

namespace {

// The cards on both sides of place A in its row, when it has two neighbours.
bool NeighboursBoth(const CardGrid& rect, int colA, int rowA, bool (*fits)(int32_t rank)) {
    if (colA == 0 || colA == rect.cols - 1)
        return false;
    const Card* left = rect.At(colA - 1, rowA);
    const Card* right = rect.At(colA + 1, rowA);
    return left != nullptr && right != nullptr && fits(CardRank(left->number)) &&
           fits(CardRank(right->number));
}

// Places that share neither a column nor a row with A or B.
int PlacesApart(const CardGrid& rect, int colA, int rowA, int colB, int rowB) {
    int count = 0;
    for (int c = 0; c < rect.cols; ++c) {
        for (int r = 0; r < rect.rows; ++r) {
            if (c != colA && c != colB && r != rowA && r != rowB)
                ++count;
        }
    }
    return count;
}

// B upright, or A upright when B holds no card.
bool OtherUpright(const Card& a, const Card& b) {
    return b.number == kNoCard ? a.upright : b.upright;
}

}  // namespace

bool ConditionHolds(char condition, const CardGrid& rect, const Card& a, const Card& b, int colA,
                    int rowA, int colB, int rowB) {
    switch (condition) {
        case 0:
            return true;
        case 'B':
            return a.upright && b.upright;
        case 'C':
            return NeighboursBoth(rect, colA, rowA, [](int32_t r) { return r > 10; });
        case 'D':
            return PlacesApart(rect, colA, rowA, colB, rowB) == 4;
        case 'E':
            return OtherUpright(a, b);
        case 'F':
            return colA == colB + 1;
        case 'G':
            return colA + 1 == colB;
        case 'H':
            return !OtherUpright(a, b);
        case 'I':
            return NeighboursBoth(rect, colA, rowA, [](int32_t r) { return r == kJack; });
        default:
            return false;
    }
}

bool EntryMatches(const MeaningEntry& entry, const CardGrid& rect, const Card& querent, int colA,
                  int rowA, int colB, int rowB) {
    const Card* a = rect.At(colA, rowA);
    return a != nullptr && MatchesCard(entry.card1, *a) &&
           QuerentConditionHolds(entry.querentCondition, querent, *a) &&
           EntryMatchesAt(entry, entry.IsPair(), rect, *a, colA, rowA, colB, rowB);
}
