#pragma once

#include <string>

#include "core/layout.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "data/dictionaries.h"

// The labelled meaning of the card at (colA, rowA), chosen at random among the
// applicable entries of the most preferred kind, or empty when none applies.
std::string CardText(const TCardValues& values, const TCardRect& rect, int colA, int rowA,
                     bool female, const TCardNames& names = CardNames);

// The meanings of every card of the position, column by column, each ended by ". ".
std::string PositionText(const TCardRect& rect, bool female,
                         const TCardValues& values = CardValues,
                         const TCardNames& names = CardNames);
