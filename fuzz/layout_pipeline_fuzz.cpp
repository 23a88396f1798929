// SPDX-License-Identifier: GPL-3.0-or-later
// The whole way of an opened file: read it, rebuild every text of a position
// that holds cards with the fuzz meanings, and export the fortune as RTF and
// HTML. Card numbers in a file are any 32-bit value, and every one of them must
// interpret and export.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/export.h"
#include "fixture.h"
#include "interpret/interpreter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static Fortune fortune;
    fortune = PreparedFortune();
    if (ReadLayoutBytes(bytes, fortune) != OpenResult::Ok)
        return 0;

    Random random(1);
    Interpreter(FuzzValues(), FuzzNames(), random).RebuildTexts(fortune);
    for (Time time : kTimes)
        for (const PositionInfo& info : kPositions)
            if (fortune.LayoutFor(time).Grid(info.position).changed)
                std::abort();  // every text is up to date now

    fortune.querentName = "name";
    const std::string rtf = RtfExportBytes(fortune);
    if (!rtf.starts_with("{\\rtf1") || !rtf.ends_with("}"))
        std::abort();
    // Control bytes never reach an RTF document: they would end its groups early.
    for (char c : rtf)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n')
            std::abort();
    const std::string html = HtmlExportBytes(fortune);
    if (!html.starts_with("<HTML>") || !html.ends_with("</HTML>\r\n"))
        std::abort();
    return 0;
}
