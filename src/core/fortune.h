// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/layout.h"

// The three times of a fortune, in the order their layouts are dealt.
enum class Time { Past, Present, Future };
inline constexpr std::array<Time, 3> kTimes = {Time::Past, Time::Present, Time::Future};

// One fortune: what a layout window shows, a layout file keeps and the
// exports print.
struct Fortune {
    std::string caption;      // Windows-1251, kept byte for byte in a layout file
    std::string querentName;  // Windows-1251, as typed; empty when not known
    Layout past;
    Layout present;
    Layout future;
    // The number the fortune was dealt from (see Interpreter::NumberedFortune):
    // with the same querent, name and dictionaries it tells the fortune again.
    // Not part of a layout file, so a fortune opened from one has none.
    std::optional<uint32_t> number;

    Fortune() = default;
    // Three layouts ready to be read into (see Layout): the deck of each is
    // filled and shuffled, which draws from `random` as the program always has.
    static Fortune Prepared(Random& random) {
        Fortune fortune;
        for (Time time : kTimes)
            fortune.LayoutFor(time) = Layout(Card{kNoCard, true}, random);
        return fortune;
    }

    Layout& LayoutFor(Time time) {
        return time == Time::Past ? past : time == Time::Present ? present : future;
    }
    const Layout& LayoutFor(Time time) const {
        return time == Time::Past ? past : time == Time::Present ? present : future;
    }
};
