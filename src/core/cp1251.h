// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Windows-1251, the code page of every text the program keeps, reads and writes.
namespace cp1251 {

// The Unicode code point of a byte (0x98, unassigned, gives U+FFFD).
char32_t ToUnicode(unsigned char byte);
// The byte of a code point, or '?' for a character outside the code page.
constexpr char ToByte(char32_t codePoint);

std::string ToUtf8(std::string_view text);
// Malformed UTF-8 and characters outside the code page become '?'.
std::string FromUtf8(std::string_view utf8);
// The characters of a UTF-8 text that FromUtf8 would turn into '?', each once,
// in the order they first appear, as UTF-8 (a malformed sequence as U+FFFD).
std::vector<std::string> Unkept(std::string_view utf8);

// A letter in the other case: Latin and Russian, Ё and ё included; any other
// byte as it is.
char ToLower(char byte);
char ToUpper(char byte);
// A text in lower case, letter by letter, for looking up words in it.
std::string Lowered(std::string_view text);

namespace detail {
inline constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Decodes one UTF-8 sequence at `i`, advancing it; malformed input gives U+FFFD.
constexpr char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = lead < 0x80             ? 0
                : (lead & 0xE0) == 0xC0 ? 1
                : (lead & 0xF0) == 0xE0 ? 2
                : (lead & 0xF8) == 0xF0 ? 3
                                        : -1;
    const bool truncated = extra > 0 && i + extra >= s.size();
    if (extra < 0 || truncated) {
        ++i;
        return 0xFFFD;
    }
    char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    // An overlong form ("\xC0\xAF" for '/'), a surrogate or a code point past
    // Unicode's end is malformed too, not the character it seems to spell.
    constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

template <std::size_t N>
struct Utf8Literal {
    char text[N]{};
    constexpr Utf8Literal(const char (&s)[N]) {
        for (std::size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
};

template <std::size_t N>
struct Converted {
    char bytes[N]{};
    std::size_t size = 0;
};

template <Utf8Literal S>
constexpr auto Convert() {
    constexpr std::size_t n = sizeof(S.text);
    Converted<n> out;
    const std::string_view in(S.text, n - 1);
    for (std::size_t i = 0; i < in.size();)
        out.bytes[out.size++] = ToByte(DecodeUtf8(in, i));
    return out;
}

template <Utf8Literal S>
inline constexpr auto kConverted = Convert<S>();
}  // namespace detail

constexpr char ToByte(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<char>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<char>(0xC0 + (codePoint - 0x0410));
    for (std::size_t k = 0; k < detail::kHigh.size(); ++k)
        if (detail::kHigh[k] == codePoint && codePoint != 0xFFFD)
            return static_cast<char>(0x80 + k);
    return '?';
}

}  // namespace cp1251

// A Russian text written readably in the source, as Windows-1251 bytes at compile time.
template <cp1251::detail::Utf8Literal S>
constexpr std::string_view operator""_cp() {
    const auto& c = cp1251::detail::kConverted<S>;
    return {c.bytes, c.size};
}
