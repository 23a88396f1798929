#include "platform/text.h"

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
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (QChar ch : text) result += cp1251::ToByte(ch.unicode());
    return result;
}
