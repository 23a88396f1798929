// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/cp1251.h"

// The five positions of a layout, numbered as their texts are.
enum Position : int { kPast, kNearPast, kFarFuture, kNearFuture, kHeart };

inline constexpr int kPositionCount = 5;

// Everything the program says or decides about one position.
struct PositionInfo {
    Position position;
    int32_t cols, rows;
    std::string_view heading;      // Windows-1251, as the exports and the table show it
    std::string_view fullHeading;  // Windows-1251, as the interpretation window shows it
    int16_t fileTag;               // its tag in a layout file, and its text's tag
    int dealRank;                  // when the deck deals it
    int rebuildRank;               // when its text is built
    int fileRank;                  // where a layout tag holds its cards
    int fileTextRank;              // where the texts tag holds its text
    int readingRank;               // where the documents and the window list its text
};

// The order of dealing and of building texts fixes the order of the random
// draws, and the file ranks fix the layout file's bytes: none of them may change.
inline constexpr std::array<PositionInfo, kPositionCount> kPositions = {{
    {kPast, 3, 1, "Минувшее"_cp, "Минувшее"_cp, 7, 0, 2, 2, 1, 3},
    {kNearPast, 3, 2, "Только что минувшее"_cp, "Только что минувшее"_cp, 3, 2, 3, 3, 3, 4},
    {kFarFuture, 3, 1, "Не скоро грядущее"_cp, "Не скоро грядущее"_cp, 1, 1, 0, 0, 2, 1},
    {kNearFuture, 3, 2, "Скоро грядущее"_cp, "Скоро грядущее"_cp, 2, 3, 1, 1, 4, 2},
    {kHeart, 5, 1, "На сердце"_cp, "На сердце у гадающего"_cp, 4, 4, 4, 4, 0, 0},
}};

inline constexpr const PositionInfo& InfoOf(Position position) {
    return kPositions[static_cast<std::size_t>(position)];
}

// The positions sorted by one of the ranks above, e.g. PositionsBy(&PositionInfo::dealRank).
constexpr std::array<Position, kPositionCount> PositionsBy(int PositionInfo::*rank) {
    std::array<Position, kPositionCount> order{};
    for (const PositionInfo& info : kPositions)
        order[static_cast<std::size_t>(info.*rank)] = info.position;
    return order;
}

inline constexpr auto kDealOrder = PositionsBy(&PositionInfo::dealRank);
inline constexpr auto kRebuildOrder = PositionsBy(&PositionInfo::rebuildRank);
inline constexpr auto kFileOrder = PositionsBy(&PositionInfo::fileRank);
inline constexpr auto kFileTextOrder = PositionsBy(&PositionInfo::fileTextRank);
inline constexpr auto kReadingOrder = PositionsBy(&PositionInfo::readingRank);
