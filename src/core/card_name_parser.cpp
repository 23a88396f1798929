// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/card_name_parser.h"

#include <array>
#include <string_view>

#include "core/card.h"
#include "core/cp1251.h"

namespace {

// The ways a rank is named, folded. The first word of a name; adjectives of the
// suit agree with it, so each rank says which of their forms it takes.
struct RankWords {
    int32_t rank;
    std::array<std::string_view, 2> words;
    bool feminine;
};

struct SuitWords {
    int32_t suit;
    std::array<std::string_view, 6> words;  // after the rank: «дама пик», «9 ч», «qp»
    std::string_view masculine;             // before it: «пиковый туз»
    std::string_view feminine;              // «пиковая дама»
};

constexpr std::array<RankWords, 9> kRanks = {{
    {kAce, {"1", "туз"_cp}, false},
    {6, {"6", "шестерка"_cp}, true},
    {7, {"7", "семерка"_cp}, true},
    {8, {"8", "восьмерка"_cp}, true},
    {9, {"9", "девятка"_cp}, true},
    {10, {"10", "десятка"_cp}, true},
    {kJack, {"j", "валет"_cp}, false},
    {kQueen, {"q", "дама"_cp}, true},
    {kKing, {"k", "король"_cp}, false},
}};

// Fewer words than the array holds leave the rest empty.
constexpr std::array<SuitWords, 4> kSuits = {{
    {kClubs,
     {"t", "т"_cp, "треф"_cp, "трефы"_cp, "крести"_cp, "крестей"_cp},
     "трефовый"_cp,
     "трефовая"_cp},
    {kDiamonds, {"b", "б"_cp, "бубен"_cp, "бубны"_cp, "буби"_cp}, "бубновый"_cp, "бубновая"_cp},
    {kHearts, {"c", "ч"_cp, "червей"_cp, "черви"_cp, "червы"_cp}, "червонный"_cp, "червонная"_cp},
    {kSpades, {"p", "п"_cp, "пик"_cp, "пики"_cp}, "пиковый"_cp, "пиковая"_cp},
}};

bool IsDigits(std::string_view word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
}

// Every name of a card, folded.
std::vector<std::string> NamesOf(const RankWords& rank, const SuitWords& suit) {
    std::vector<std::string> names;
    for (std::string_view rankWord : rank.words) {
        const std::string folded = FoldCardText(rankWord);
        for (std::string_view suitWord : suit.words) {
            if (suitWord.empty())
                continue;
            names.push_back(folded + " " + std::string(suitWord));
            // A designation, and a number with a suit letter, are written as one word.
            const bool letter = suitWord.size() == 1;
            if (letter && (IsDigits(folded) || folded.size() == 1))
                names.push_back(folded + std::string(suitWord));
        }
        if (!IsDigits(folded) && folded.size() > 1)
            names.push_back(std::string(rank.feminine ? suit.feminine : suit.masculine) + " " +
                            folded);
    }
    return names;
}

struct NamedCard {
    int32_t number;
    std::vector<std::string> names;
};

// The pack in its order with every name of every card.
const std::vector<NamedCard>& NamedPack() {
    static const std::vector<NamedCard> pack = [] {
        std::vector<NamedCard> cards;
        for (const SuitWords& suit : kSuits)
            for (const RankWords& rank : kRanks)
                cards.push_back({CardNumber(suit.suit, rank.rank), NamesOf(rank, suit)});
        return cards;
    }();
    return pack;
}

char FoldByte(char ch) {
    const char lower = cp1251::ToLower(ch);
    if (lower == "ё"_cp[0])
        return "е"_cp[0];
    if (lower == '\xA0' || lower == '\t')  // a no-break space, a tab
        return ' ';
    return lower;
}

}  // namespace

std::string FoldCardText(std::string_view cp1251Text) {
    std::string folded;
    for (char ch : cp1251Text) {
        const char byte = FoldByte(ch);
        if (byte == ' ' && (folded.empty() || folded.back() == ' '))
            continue;
        folded += byte;
    }
    if (!folded.empty() && folded.back() == ' ')
        folded.pop_back();
    return folded;
}

std::optional<int32_t> ParseCardName(std::string_view cp1251Text) {
    const std::string text = FoldCardText(cp1251Text);
    for (const NamedCard& card : NamedPack())
        for (const std::string& name : card.names)
            if (name == text)
                return card.number;
    return std::nullopt;
}

std::vector<int32_t> CardsNamedFrom(std::string_view cp1251Text) {
    const std::string text = FoldCardText(cp1251Text);
    std::vector<int32_t> cards;
    for (const NamedCard& card : NamedPack()) {
        for (const std::string& name : card.names) {
            if (name.starts_with(text)) {
                cards.push_back(card.number);
                break;
            }
        }
    }
    return cards;
}
