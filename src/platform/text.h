// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The engine keeps Windows-1251 bytes; Qt shows and reads Unicode. These are
// the only crossings between the two.
QString ToQString(std::string_view cp1251Text);
// Each character (code point) outside Windows-1251 becomes one "?".
std::string FromQString(const QString& text);
