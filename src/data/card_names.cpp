// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/card_names.h"

#include <cctype>

#include "data/data_file.h"

namespace {

// Loads the suit and rank names from a dictionary stream and joins them into a card's display
// name. Read keeps a current section, which a line starting with ':' switches; other lines are
// key=name pairs, whose key SuitKey or RankKey turns into an array slot. DisplayName then looks up
// the slots by the card's number.
constexpr int kSuitSection = -1;

int SuitKey(const std::string& key) {
    if (key == "t")
        return kClubs;
    if (key == "b")
        return kDiamonds;
    if (key == "c")
        return kHearts;
    if (key == "p")
        return kSpades;
    return -1;
}

// The rank a key names in a rank section: j, q, k, or a number read the way
// scanf("%d") reads it; -1 when the key names no rank.
int RankKey(const std::string& key) {
    if (key == "j")
        return kJack;
    if (key == "q")
        return kQueen;
    if (key == "k")
        return kKing;
    std::size_t i = 0;
    while (i < key.size() && std::isspace(static_cast<unsigned char>(key[i])))
        ++i;
    bool negative = false;
    if (i < key.size() && (key[i] == '+' || key[i] == '-'))
        negative = key[i++] == '-';
    if (i == key.size() || !std::isdigit(static_cast<unsigned char>(key[i])))
        return -1;
    long value = 0;
    // The bound stops the loop before a long number can overflow: "12345" ends as 1234, which Read
    // rejects as a rank.
    while (i < key.size() && std::isdigit(static_cast<unsigned char>(key[i])) && value < 1000) {
        value = value * 10 + (key[i++] - '0');
    }
    return negative ? -1 : static_cast<int>(value);
}

}  // namespace

CardNames::CardNames(const std::string& fileName) {
    std::istringstream in = OpenDataFile(fileName);
    Read(in);
}

CardNames::CardNames(std::istream& in) {
    Read(in);
}

void CardNames::Read(std::istream& in) {
    int section = kSuitSection;
    // Reading starts among the suits, so lines before the first ':' are suit names.
    for (std::string line = ReadDataLine(in); !line.empty(); line = ReadDataLine(in)) {
        if (line[0] == ':') {
            const int code = line.size() > 1 ? static_cast<unsigned char>(line[1]) : 0;
            // ":2" selects form 2, while a bare ":" gives code 0 and returns to the suits.
            section = code < '0' ? kSuitSection : code - '0';
            continue;
        }
        if (line[0] == ';')
            continue;
        // A line without '=' is all key, so a known key gets an empty name; a repeated key keeps
        // its last name.
        const Split entry = SplitAtFirst(line, '=');
        if (section == kSuitSection) {
            const int suit = SuitKey(entry.before);
            if (suit >= 0)
                suitNames[suit] = entry.after;
        } else if (section < kForms) {  // sections beyond the last form hold nothing we keep
            const int rank = RankKey(entry.before);
            // Ranks count from 1 and slots from 0; this also drops the -1 of an unknown key.
            if (rank >= 1 && rank <= kRanks)
                rankNames[section][rank - 1] = entry.after;
        }
    }
}

std::string CardNames::DisplayName(const Card& card, int form) const {
    if (form < 0 || form >= kForms)
        return {};
    if (card.number < 0 || card.number > 52)
        return {};
    const int32_t rank = CardRank(card.number);
    const int32_t suit = CardSuit(card.number);
    return rankNames[form][rank - 1] + " " + suitNames[suit];
}
