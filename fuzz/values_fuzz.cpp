// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as Values.dat and interprets a dealt layout with the
// entries read, so that every entry is matched and expanded.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "data/card_values.h"
#include "data/data_file.h"
#include "fixture.h"
#include "interpret/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(
        DictionaryText(std::string_view(reinterpret_cast<const char*>(data), size)));
    const CardValues values(in);
    Random random(5);
    for (const PositionInfo& info : kPositions) {
        // A man and a woman: their partners and suits decide the querent conditions.
        for (const Card querent : {Card{13, true}, Card{38, true}}) {
            const std::string text = PositionText(FuzzLayout().Grid(info.position), querent, values,
                                                  FuzzNames(), random);
            // A position text is empty or a run of meanings each ended by ". ".
            if (!text.empty() && !text.ends_with(". "))
                std::abort();
        }
    }
    return 0;
}
