// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as Persons.dat and deals a layout for the first entry,
// whatever card it names.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string_view>

#include "core/layout.h"
#include "core/random.h"
#include "data/data_file.h"
#include "data/persons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(
        DictionaryText(std::string_view(reinterpret_cast<const char*>(data), size)));
    const Persons persons(in);
    for (const Person& person : persons)
        if (person.displayName.size() > kMaxDataLine || !person.card.upright)
            std::abort();
    if (!persons.empty()) {
        Random random(7);
        const Layout layout(persons.front().card, random);
        if (layout.querent.number != persons.front().card.number)
            std::abort();
    }
    return 0;
}
