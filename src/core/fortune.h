#pragma once

#include <array>
#include <string>

#include "core/layout.h"

// The three times of a fortune, in the order their layouts are dealt.
enum class TTime { Past, Present, Future };
inline constexpr std::array<TTime, 3> kTimes = {TTime::Past, TTime::Present, TTime::Future};

// One fortune: what a layout window shows, a layout file keeps and the
// exports print.
struct TFortune {
    std::string caption;      // Windows-1251, kept byte for byte in a layout file
    std::string querentName;  // Windows-1251, as typed; empty when not known
    TRasclad past;
    TRasclad present;
    TRasclad future;

    TFortune() = default;
    // Three layouts ready to be read into (see TRasclad): the deck of each is
    // filled and shuffled, which draws from `random` as the program always has.
    static TFortune Prepared(TRandom& random) {
        TFortune fortune;
        for (TTime time : kTimes)
            fortune.Layout(time) = TRasclad(TCard{kNoCard, true}, random);
        return fortune;
    }

    TRasclad& Layout(TTime time) {
        return time == TTime::Past ? past : time == TTime::Present ? present : future;
    }
    const TRasclad& Layout(TTime time) const {
        return time == TTime::Past ? past : time == TTime::Present ? present : future;
    }
};
