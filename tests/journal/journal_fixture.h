// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the journal's tests share: fortunes to keep, and SQL run on a file
// as another program (or an earlier version) would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp1251.h"
#include "fortune.h"
#include "journal/journal.h"
#include "run_sql.h"
#include "test_files.h"

namespace {

namespace fs = std::filesystem;

// A dealt fortune with a caption, a name, a number and one reading text.
Fortune Told(unsigned seed, std::string_view name = "Анна", int32_t querent = 39) {
    Fortune fortune =
        Named(DealtFortune(seed, querent), std::string("Дама червей "_cp) + cp1251::FromUtf8(name),
              cp1251::FromUtf8(name));
    fortune.number = seed;
    fortune.present.interpret.text[kHeart] = "Дальняя дорога и казённый дом. "_cp;
    return fortune;
}

int64_t UserVersion(const fs::path& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr);
    const int64_t version = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

std::vector<int64_t> Ids(const std::vector<journal::Entry>& entries) {
    std::vector<int64_t> ids;
    for (const auto& entry : entries)
        ids.push_back(entry.id);
    return ids;
}

journal::Filter ByQuerent(int32_t querent) {
    journal::Filter filter;
    filter.querent = querent;
    return filter;
}
journal::Filter ByName(const std::string& name) {
    journal::Filter filter;
    filter.name = name;
    return filter;
}
journal::Filter BySearch(const std::string& words) {
    journal::Filter filter;
    filter.search = words;
    return filter;
}

// Bytes as an SQL blob literal's hex digits.
inline std::string Hex(std::string_view bytes) {
    std::string hex;
    for (unsigned char byte : bytes) {
        constexpr char kHex[] = "0123456789abcdef";
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

}  // namespace
