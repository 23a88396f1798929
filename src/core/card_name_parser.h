// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Cards of the pack named as a person types them (Windows-1251 text): the
// designations of the dictionaries («9c», «qp», «1b», «10t») and the Russian
// names, short and long («дама пик», «9 ч», «10 треф», «валет бубен»,
// «пиковая дама»). Case, «ё» against «е» and the blanks around and between the
// words do not matter.

// The text as the names are compared: lower case, «ё» as «е», a no-break space
// as a blank, one blank between words and none around them.
std::string FoldCardText(std::string_view cp1251Text);

// The card of the pack the text names, or nothing for a text that names no
// card of the pack or more than one.
std::optional<int32_t> ParseCardName(std::string_view cp1251Text);

// The cards of the pack, in the pack's order, that the text may be the
// beginning of a name of: «туз» gives the four aces, «дама п» the queen of
// spades, «пик» every spade, an empty text the whole pack.
std::vector<int32_t> CardsNamedFrom(std::string_view cp1251Text);
