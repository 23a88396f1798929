// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/card_name_parser.h"
#include "core/cp1251.h"

namespace {

// The parser takes Windows-1251, so the UTF-8 literal is converted first. An empty result means
// that the text does not name exactly one card.
std::optional<int32_t> Parse(const char* utf8) {
    return ParseCardName(cp1251::FromUtf8(utf8));
}

std::vector<int32_t> Narrow(const char* utf8) {
    return CardsNamedFrom(cp1251::FromUtf8(utf8));
}

}  // namespace

TEST(CardNameParser, NamesOneCardByDesignationOrRussianName) {
    const struct {
        const char* text;
        // The number is suit × 13 + rank, with suits t, b, c, p as 0 to 3: "9c" gives 2 × 13 + 9 =
        // 35 and "qp" gives 3 × 13 + 12 = 51.
        std::optional<int32_t> card;
    } cases[] = {
        {"9c", 35},
        {"qp", 51},
        {"1b", 14},
        {"10t", 10},
        {"QP", 51},
        {" kt ", 13},
        {"дама пик", 51},
        {"Дама  Пик", 51},
        {"9 ч", 35},
        {"9ч", 35},
        {"10 треф", 10},
        {"валет бубен", 24},
        {"шестёрка червей", 32},
        {"ШЕСТЕРКА ЧЕРВЕЙ", 32},
        {"пиковая дама", 51},
        {"червонный туз", 27},
        {"туз\xC2\xA0п", 40},
        {"король крестей", 13},
        // Nothing, more than one card, or no card of the pack.
        {"", std::nullopt},
        {"туз", std::nullopt},
        {"дама", std::nullopt},
        {"2c", std::nullopt},
        {"5 пик", std::nullopt},
        {"дама пек", std::nullopt},
        {"qx", std::nullopt},
        {"дама пик пик", std::nullopt},
        {"9", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.text), c.card) << c.text;
}

TEST(CardNameParser, APrefixNarrowsThePackInItsOrder) {
    const struct {
        const char* text;
        // Compared in order, so the numbers must ascend. A prefix may begin the rank or the suit:
        // "пик" gives the nine spades, skipping 41 to 44, which the pack lacks.
        std::vector<int32_t> cards;
    } cases[] = {
        {"туз", {1, 14, 27, 40}},
        {"ТУЗ ", {1, 14, 27, 40}},
        {"дама п", {51}},
        {"дам", {12, 25, 38, 51}},
        {"пик", {40, 45, 46, 47, 48, 49, 50, 51, 52}},
        {"10", {10, 23, 36, 49}},
        {"в", {8, 11, 21, 24, 34, 37, 47, 50}},  // восьмёрки и валеты
        {"ё", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(c.text), c.cards) << c.text;
    // An empty prefix leaves the whole pack, whereas `ParseCardName` finds no card in an empty
    // text.
    EXPECT_EQ(Narrow("").size(), 36u);
}
