// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "core/layout.h"
#include "data/card_names.h"

// Expands a meaning template for place A (the card interpreted) and place B
// (the other place of the match): {female} and [male] blocks, $L/$R/$O card
// names with a form digit, $$ and $-escaped brackets.
std::string ExpandTemplate(std::string_view text, const CardGrid& rect, int colA, int rowA,
                           int colB, int rowB, bool female, const CardNames& names);

// Whether ExpandTemplate would give any text, found without building it.
bool TemplateHasText(std::string_view text, const CardGrid& rect, int colA, int rowA, int colB,
                     int rowB, bool female, const CardNames& names);
