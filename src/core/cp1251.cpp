// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/cp1251.h"

namespace cp1251 {

// Three ranges cover every byte: ASCII maps to itself, 0xC0 to 0xFF are the 64 letters А to я,
// which Unicode keeps in the same order from U+0410, and the 64 bytes between come from a table.
// Byte 0xE0 gives 0x0410 + 0x20 = U+0430, «а».
char32_t ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return 0x0410 + (byte - 0xC0);
    return detail::kHigh[byte - 0x80];
}

std::string ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const char32_t cp = ToUnicode(static_cast<unsigned char>(ch));
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            // «А» is U+0410: 0x0410 >> 6 is 0x10 and its low six bits are 0x10, so the bytes are
            // D0 90.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            // «№» is U+2116 and becomes E2 84 96. No four-byte form is needed, since the table
            // holds 16-bit values.
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

std::string FromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // The loop has no step of its own: DecodeUtf8 moves i on by at least one byte, even over
    // malformed input.
    for (std::size_t i = 0; i < utf8.size();)
        out += ToByte(detail::DecodeUtf8(utf8, i));
    return out;
}

std::vector<std::string> Unkept(std::string_view utf8) {
    std::vector<std::string> unkept;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        const char32_t cp = detail::DecodeUtf8(utf8, i);
        // A typed question mark converts to itself, so it must be told apart from the '?' that
        // stands for a lost character.
        if (cp == U'?' || ToByte(cp) != '?')
            continue;
        // A well-formed sequence is shown as typed; a broken one as the replacement character.
        const std::string shown =
            cp == 0xFFFD ? std::string("\xEF\xBF\xBD") : std::string(utf8.substr(start, i - start));
        bool seen = false;
        for (const std::string& earlier : unkept)
            seen = seen || earlier == shown;
        if (!seen)
            unkept.push_back(shown);
    }
    return unkept;
}

char ToLower(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    if ((code >= 'A' && code <= 'Z') || (code >= 0xC0 && code <= 0xDF))  // and А..Я
        return static_cast<char>(code + 0x20);
    if (code == 0xA8)  // Ё
        return static_cast<char>(0xB8);
    return byte;
}

char ToUpper(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    // No upper bound is needed, as 0xFF («я») is the last byte value.
    if ((code >= 'a' && code <= 'z') || code >= 0xE0)  // and а..я
        return static_cast<char>(code - 0x20);
    if (code == 0xB8)  // ё
        return static_cast<char>(0xA8);
    return byte;
}

std::string Lowered(std::string_view text) {
    std::string lower(text);
    for (char& byte : lower)
        byte = ToLower(byte);
    return lower;
}

}  // namespace cp1251
