#pragma once

// What went wrong, told in the user's words.
#include <string>

#include "journal/statement.h"

namespace journal {

// Whether SQLite's code says the file is damaged.
bool IsDamage(int code);
// SQLite's account of a damaged file, on one line.
std::string DamageWords(std::string text);
// What a fault means for the user, in their words; SQLite's own English only
// after them, where nothing plainer says it.
std::string FaultWords(const Fault& fault);

}  // namespace journal
