// SPDX-License-Identifier: GPL-3.0-or-later
// The layout file reader alone, kept lean so that it runs fast. A refusal must
// leave the prepared fortune exactly as it was; an accepted file must write back
// to bytes that read the same and write back the same again.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Fortune& prepared = PreparedFortune();
    static Fortune fortune;
    static Fortune again;
    fortune = prepared;

    const OpenResult result = ReadLayoutBytes(bytes, fortune);
    if (result != OpenResult::Ok) {
        if (result != OpenResult::WrongFormat && result != OpenResult::Damaged)
            std::abort();  // bytes in memory can only be foreign or damaged
        if (!SameFortune(fortune, prepared))
            std::abort();
        return 0;
    }

    const std::string written = LayoutFileBytes(fortune);
    again = prepared;
    if (ReadLayoutBytes(written, again) != OpenResult::Ok || again.caption != fortune.caption ||
        LayoutFileBytes(again) != written)
        std::abort();
    return 0;
}
