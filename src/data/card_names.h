// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <istream>
#include <string>

#include "core/card.h"

// Card names from Names.dat: a suit name each, and three grammatical forms of
// every rank name (0 nominative, 1 genitive, 2 instrumental in our files).
class CardNames {
  public:
    static constexpr int kForms = 3;
    static constexpr int kRanks = 13;

    std::array<std::string, 4> suitNames;
    std::array<std::array<std::string, kRanks>, kForms> rankNames;

    CardNames() = default;
    explicit CardNames(const std::string& fileName);
    explicit CardNames(std::istream& in);

    // Rank name in `form`, one blank, suit name. Cards 1..52 and the empty place 0
    // have names; any other number, and any form outside 0..2, give the empty text.
    std::string DisplayName(const Card& card, int form) const;

  private:
    void Read(std::istream& in);
};
