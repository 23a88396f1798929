// Opens arbitrary bytes as a layout file. A refusal must leave the prepared
// fortune alone; an accepted file must write back to bytes that read the same,
// and its cards, whatever numbers they hold, must export.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/random.h"
#include "files/export.h"
#include "files/layout_file.h"

namespace {

TFortune Prepared() {
    TRandom random(1);
    return TFortune::Prepared(random);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    TFortune fortune = Prepared();
    fortune.caption = "prepared";
    const std::string prepared = LayoutFileBytes(fortune);
    const TOpenResult result = ReadLayoutBytes(bytes, fortune);
    if (result != TOpenResult::Ok) {
        if (LayoutFileBytes(fortune) != prepared)
            std::abort();
        return 0;
    }

    const std::string written = LayoutFileBytes(fortune);
    TFortune again = Prepared();
    if (ReadLayoutBytes(written, again) != TOpenResult::Ok || again.caption != fortune.caption ||
        LayoutFileBytes(again) != written)
        std::abort();

    fortune.querentName = "name";
    RtfExportBytes(fortune);
    HtmlExportBytes(fortune);
    return 0;
}
