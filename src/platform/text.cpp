// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <QList>

#include "core/cp1251.h"

QString ToQString(std::string_view cp1251Text) {
    QString result;
    result.reserve(static_cast<qsizetype>(cp1251Text.size()));
    for (char ch : cp1251Text) {
        result += QChar(static_cast<char16_t>(cp1251::ToUnicode(static_cast<unsigned char>(ch))));
    }
    return result;
}

std::string FromQString(const QString& text) {
    // By code point, not by UTF-16 unit: a character beyond the first 65536
    // (an emoji) is one character, and one "?", as the command-line tool reads it.
    // A lone surrogate half comes out of toUcs4() as U+FFFD, so also one "?".
    const auto codePoints = text.toUcs4();
    std::string result;
    result.reserve(static_cast<std::size_t>(codePoints.size()));
    for (const auto codePoint : codePoints)
        result += cp1251::ToByte(static_cast<char32_t>(codePoint));
    return result;
}
