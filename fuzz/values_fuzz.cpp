// Reads arbitrary bytes as Values.dat and interprets a dealt layout with the
// entries read, so that every entry is matched and expanded.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "core/interpret.h"
#include "data/card_values.h"
#include "data/data_file.h"

namespace {

const TCardNames& Names() {
    static const TCardNames names = [] {
        std::istringstream in(
            "t=clubs\nb=diamonds\nc=hearts\np=spades\n:0\n1=ace\n6=six\n7=seven\n8=eight\n"
            "9=nine\n10=ten\nj=jack\nq=queen\nk=king\n:1\n1=ace1\nq=queen1\n:2\nk=king2\n");
        return TCardNames(in);
    }();
    return names;
}

const TRasclad& Layout() {
    static const TRasclad layout = (std::srand(3), TRasclad(TCard{38, true}));
    return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(
        TextModeBytes(std::string_view(reinterpret_cast<const char*>(data), size)));
    const TCardValues values(in);
    std::srand(5);
    for (int k = 0; k < kPositionCount; ++k) {
        for (bool female : {false, true}) {
            const std::string text = PositionText(Layout().Position(k), female, values, Names());
            // A position text is empty or a run of meanings each ended by ". ".
            if (!text.empty() && !text.ends_with(". "))
                std::abort();
        }
    }
    return 0;
}
