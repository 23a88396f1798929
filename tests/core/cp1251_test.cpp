#include <gtest/gtest.h>

#include <string>

#include "core/cp1251.h"

namespace {

TEST(Cp1251, LiteralConvertsAtCompileTime) {
    constexpr std::string_view text = "Минувшее"_cp;
    static_assert(text.size() == 8);
    EXPECT_EQ(text, "\xCC\xE8\xED\xF3\xE2\xF8\xE5\xE5");
    EXPECT_EQ("ёЁ№ «»"_cp, "\xB8\xA8\xB9\x20\xAB\xBB");
}

TEST(Cp1251, RoundTripsEveryAssignedByte) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != 0x98) all += static_cast<char>(byte);
    }
    EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(all)), all);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(cp1251::FromUtf8("a\xE2\x82\xBF"), "a?");     // bitcoin sign
    EXPECT_EQ(cp1251::FromUtf8("\xF0\x9F\x83\x8F"), "?");  // a playing-card emoji
    EXPECT_EQ(cp1251::FromUtf8("\xC3"), "?");              // cut-off sequence
    EXPECT_EQ(cp1251::FromUtf8("\xFF\x41"), "?A");         // invalid lead byte
    EXPECT_EQ(cp1251::ToUtf8("\x98"), "\xEF\xBF\xBD");     // the unassigned byte
}

}  // namespace
