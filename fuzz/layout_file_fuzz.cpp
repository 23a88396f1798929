// Opens arbitrary bytes as a layout file. A refusal must leave the prepared
// fortune alone; an accepted file must write back to bytes that read the same,
// and its cards, whatever numbers they hold, must interpret and export.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "files/export.h"
#include "files/layout_file.h"

namespace {

struct TFortune {
    TRasclad past{TCard{kNoCard, true}};
    TRasclad present{TCard{kNoCard, true}};
    TRasclad future{TCard{kNoCard, true}};

    std::string Bytes(std::string_view caption) const {
        return LayoutFileBytes(caption, past, present, future);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::srand(1);
    TFortune fortune;
    const std::string prepared = fortune.Bytes("");
    std::string caption = "prepared";

    const TOpenResult result =
        ReadLayoutBytes(bytes, caption, fortune.past, fortune.present, fortune.future);
    if (result != TOpenResult::Ok) {
        if (caption != "prepared" || fortune.Bytes("") != prepared)
            std::abort();
        return 0;
    }

    const std::string written = fortune.Bytes(caption);
    std::srand(1);
    TFortune again;
    std::string captionAgain;
    if (ReadLayoutBytes(written, captionAgain, again.past, again.present, again.future) !=
            TOpenResult::Ok ||
        captionAgain != caption || again.Bytes(captionAgain) != written)
        std::abort();

    RtfExportBytes("name", fortune.past, fortune.present, fortune.future);
    HtmlExportBytes(caption, "name", fortune.past, fortune.present, fortune.future);
    return 0;
}
