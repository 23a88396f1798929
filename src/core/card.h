// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// One card of the pack, or one of the special numbers below.
struct Card {
    int32_t number = 0;  // 1..52 a card; 0 an empty place; -1 any card; -2 no card
    bool upright = true;

    friend bool operator==(const Card&, const Card&) = default;
};

inline constexpr int32_t kEmptyPlace = 0;
inline constexpr int32_t kAnyCard = -1;
inline constexpr int32_t kNoCard = -2;

inline constexpr int kClubs = 0, kDiamonds = 1, kHearts = 2, kSpades = 3;
inline constexpr int kAce = 1, kJack = 11, kQueen = 12, kKing = 13;

// Suit and rank with C++'s truncating arithmetic, also for the special numbers:
// -2 has suit 0 and rank -2, which the matching rules of the dictionary rely on.
// A layout file may hold any 32-bit number, so the intermediate results are
// computed in 64 bits: INT32_MIN - 1 must not overflow.
constexpr int32_t CardSuit(int32_t number) {
    return static_cast<int32_t>((static_cast<int64_t>(number) - 1) / 13);
}
constexpr int32_t CardRank(int32_t number) {
    const int32_t rank = number % 13;
    return rank == 0 ? 13 : rank;
}
// Wraps around (as two's complement) instead of overflowing for numbers far
// outside the pack; for suits 0..3 and ranks 1..13 it is the plain sum.
constexpr int32_t CardNumber(int32_t suit, int32_t rank) {
    return static_cast<int32_t>(static_cast<uint32_t>(suit) * 13u + static_cast<uint32_t>(rank));
}

// True for the 52 numbers that name a real card (and have a picture).
constexpr bool IsPlayingCard(int32_t number) {
    return number >= 1 && number <= 52;
}

// Whether the querent's card stands for a woman: a queen does; any other card
// for a man.
constexpr bool FemaleQuerent(const Card& querent) {
    return CardRank(querent.number) == kQueen;
}
