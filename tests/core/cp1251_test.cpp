// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <iconv.h>

#include <cstring>
#include <string>

#include "core/cp1251.h"

namespace {

// The code point the system's iconv gives for one Windows-1251 byte, or
// U+FFFD where it has none.
char32_t IconvCodePoint(iconv_t converter, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    char out[4] = {};
    char* inPtr = in;
    char* outPtr = out;
    std::size_t inLeft = 1, outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1))
        return 0xFFFD;
    char32_t codePoint = 0;
    std::memcpy(&codePoint, out, sizeof codePoint);
    return codePoint;
}

TEST(Cp1251, TableAgreesWithTheSystemsConverterForEveryByte) {
    const iconv_t converter = iconv_open("UTF-32LE", "WINDOWS-1251");
    ASSERT_NE(converter, reinterpret_cast<iconv_t>(-1));
    for (int byte = 0; byte < 256; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        EXPECT_EQ(cp1251::ToUnicode(b), IconvCodePoint(converter, b)) << "byte " << byte;
        if (cp1251::ToUnicode(b) != 0xFFFD) {
            EXPECT_EQ(cp1251::ToByte(cp1251::ToUnicode(b)), static_cast<char>(b)) << byte;
        }
    }
    iconv_close(converter);
}

TEST(Cp1251, LiteralConvertsAtCompileTime) {
    constexpr std::string_view text = "Минувшее"_cp;
    static_assert(text.size() == 8);
    EXPECT_EQ(text, "\xCC\xE8\xED\xF3\xE2\xF8\xE5\xE5");
    EXPECT_EQ("ёЁ№ «»"_cp, "\xB8\xA8\xB9\x20\xAB\xBB");
}

TEST(Cp1251, RoundTripsEveryAssignedByte) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != 0x98)
            all += static_cast<char>(byte);
    }
    EXPECT_EQ(cp1251::FromUtf8(cp1251::ToUtf8(all)), all);
}

TEST(Cp1251, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(cp1251::FromUtf8("a\xE2\x82\xBF"), "a?");    // bitcoin sign
    EXPECT_EQ(cp1251::FromUtf8("\xF0\x9F\x83\x8F"), "?");  // a playing-card emoji
    EXPECT_EQ(cp1251::FromUtf8("\xC3"), "?");              // cut-off sequence
    EXPECT_EQ(cp1251::FromUtf8("\xFF\x41"), "?A");         // invalid lead byte
    EXPECT_EQ(cp1251::ToUtf8("\x98"), "\xEF\xBF\xBD");     // the unassigned byte
}

// What a name loses in a layout file is told before it is lost: each
// character once, as typed, and nothing for a name the code page keeps.
TEST(Cp1251, UnkeptCharactersAreListedOnceInOrder) {
    const struct {
        const char* utf8;
        std::vector<std::string> unkept;
    } cases[] = {
        {"Анна Ёлкина, №5 «до» — €", {}}, {"?", {}},
        {"Zoë Łucja", {"ë", "Ł"}},        {"Zoë 🌹 Łucja ë", {"ë", "🌹", "Ł"}},
        {"a\xC3", {"\xEF\xBF\xBD"}},      {"\xFF\xFE", {"\xEF\xBF\xBD"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cp1251::Unkept(c.utf8), c.unkept) << c.utf8;
}

// Every letter of both alphabets has its other case, Ё and ё among them, and
// the two cases undo each other; every other byte (digits, signs, the letters
// of other languages the code page holds) stays as it is.
TEST(Cp1251, ChangesTheCaseOfLatinAndRussianLettersOnly) {
    EXPECT_EQ(cp1251::Lowered("ЁЛКА Ёлка, Zoë AZ az 09 «№»"_cp), "ёлка ёлка, zoë az az 09 «№»"_cp);
    EXPECT_EQ(cp1251::ToUpper("я"_cp[0]), "Я"_cp[0]);
    EXPECT_EQ(cp1251::ToUpper("ё"_cp[0]), "Ё"_cp[0]);
    for (int code = 0; code < 256; ++code) {
        const char byte = static_cast<char>(code);
        const std::string utf8 = cp1251::ToUtf8(std::string(1, byte));
        const bool latin = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
        const bool russian = code >= 0xC0 || code == 0xA8 || code == 0xB8;
        if (!latin && !russian) {
            EXPECT_EQ(cp1251::ToLower(byte), byte) << code;
            EXPECT_EQ(cp1251::ToUpper(byte), byte) << code;
            continue;
        }
        const char other =
            cp1251::ToLower(byte) == byte ? cp1251::ToUpper(byte) : cp1251::ToLower(byte);
        EXPECT_NE(other, byte) << utf8;
        EXPECT_EQ(cp1251::ToLower(cp1251::ToUpper(byte)), cp1251::ToLower(byte)) << utf8;
        EXPECT_EQ(cp1251::ToUpper(cp1251::ToLower(byte)), cp1251::ToUpper(byte)) << utf8;
    }
}

}  // namespace
