// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as Names.dat and names every card number around the
// pack, in every form and a few that do not exist.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "data/card_names.h"
#include "data/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(
        DictionaryText(std::string_view(reinterpret_cast<const char*>(data), size)));
    const CardNames names(in);
    for (int32_t number = -60; number <= 60; ++number)
        for (int form = -1; form <= CardNames::kForms; ++form)
            names.DisplayName(Card{number, true}, form);
    for (int32_t number : {INT32_MIN, INT32_MIN + 1, INT32_MAX})
        names.DisplayName(Card{number, true}, 0);
    return 0;
}
