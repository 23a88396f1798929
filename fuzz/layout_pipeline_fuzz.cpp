// The whole way of an opened file: read it, rebuild every text a changed card
// calls for with the fuzz meanings, and export the fortune as RTF and HTML.
// Card numbers in a file are any 32-bit value, and every one of them must
// interpret and export.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/export.h"
#include "fixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static TFuzzFortune fortune;
    fortune.Reset(PreparedFortune());
    std::string caption;
    if (fortune.Read(bytes, caption) != TOpenResult::Ok)
        return 0;

    std::srand(1);
    for (int k = 0; k < 3; ++k) {
        fortune[k].UpdateTexts(FuzzValues(), FuzzNames());
        // Every text is rebuilt now, so the exports use these, not the program's dictionary.
        for (int p = 0; p < kPositionCount; ++p)
            if (fortune[k].Position(p).changed)
                std::abort();
    }

    const std::string rtf = RtfExportBytes("name", fortune.past, fortune.present, fortune.future);
    if (!rtf.starts_with("{\\rtf1") || !rtf.ends_with("}"))
        std::abort();
    // Control bytes never reach an RTF document: they would end its groups early.
    for (char c : rtf)
        if (static_cast<unsigned char>(c) < 0x20 && c != '\r' && c != '\n')
            std::abort();
    const std::string html =
        HtmlExportBytes(caption, "name", fortune.past, fortune.present, fortune.future);
    if (!html.starts_with("<HTML>") || !html.ends_with("</HTML>\r\n"))
        std::abort();
    return 0;
}
