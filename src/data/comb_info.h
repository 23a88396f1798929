#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "data/designation.h"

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
};
