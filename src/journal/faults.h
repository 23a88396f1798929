// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What went wrong, told in the user's words.
#include <filesystem>
#include <string>

#include "journal/statement.h"

namespace journal {

// Whether SQLite's code says the file is damaged.
bool IsDamage(int code);
// SQLite's account of a damaged file, on one line.
std::string DamageWords(std::string text);
// What a fault means for the user, in their words; SQLite's own English only
// after them, where nothing plainer says it. `written` is the file being
// written, where there is one: SQLite loses the errno of a write refused for
// the file-size limit, so a write fault next to that limit is told as one.
std::string FaultWords(const Fault& fault, const std::filesystem::path& written = {});

}  // namespace journal
