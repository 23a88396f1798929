#pragma once

#include <QString>
#include <string>
#include <string_view>

// The engine keeps Windows-1251 bytes; Qt shows and reads Unicode. These are
// the only crossings between the two.
QString ToQString(std::string_view cp1251Text);
// Characters outside Windows-1251 become "?".
std::string FromQString(const QString& text);
