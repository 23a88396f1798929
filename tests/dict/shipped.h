// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "data/dictionaries.h"

// The folder of the dictionaries the build ships.
inline const std::string kShippedDir = ZORAVIN_SHIPPED_DIR;

// The shipped dictionaries, read once for all the tests of the program.
inline const Dictionaries& Shipped() {
    static const Dictionaries dictionaries = Dictionaries::ReadFrom(kShippedDir);
    return dictionaries;
}
