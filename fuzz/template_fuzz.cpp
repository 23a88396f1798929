// SPDX-License-Identifier: GPL-3.0-or-later
// Expands arbitrary templates. The first two bytes choose the position, places
// A and B and whether the querent is female; the rest is the template.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fixture.h"
#include "interpret/template.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const CardGrid& rect = FuzzLayout().Grid(Position(data[0] % kPositionCount));
    const int places = rect.cols * rect.rows;
    const int a = (data[0] / kPositionCount) % places;
    int b = data[1] % places;
    if (b == a)
        b = (b + 1) % places;  // the builder never pairs a place with itself
    const bool female = (data[1] & 0x80) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string result = ExpandTemplate(text, rect, a % rect.cols, a / rect.cols,
                                              b % rect.cols, b / rect.cols, female, FuzzNames());
    // Names are the only text a template can add.
    if (text.find('$') == std::string_view::npos && result.size() > text.size())
        std::abort();
    return 0;
}
