#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/designation.h"

struct TCardRect;

bool MatchesCard(const TCardDesignation& designation, const TCard& card);

// One line of Values.dat: a card, optionally a second card and a condition,
// and the meaning template.
struct TCardCombInfo {
    TCardDesignation card1;
    TCardDesignation card2;
    std::string text;
    char condition = 0;

    TCardCombInfo() = default;
    explicit TCardCombInfo(std::string_view line);

    bool IsPair() const { return DesignationCard(card2).number != kNoCard; }
    bool HasCondition() const { return condition != 0; }

    // Does the entry apply to place A (its card) with place B (the other place)?
    bool Matches(const TCardRect& rect, int colA, int rowA, int colB, int rowB) const;
};
