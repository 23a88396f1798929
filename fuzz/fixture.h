#pragma once

// What the interpretation targets expand templates against: small card names
// in all three forms and one dealt layout, both made once.
#include <sstream>

#include "core/layout.h"
#include "core/random.h"
#include "data/card_names.h"

inline const TCardNames& FuzzNames() {
    static const TCardNames names = [] {
        std::istringstream in(
            "t=clubs\nb=diamonds\nc=hearts\np=spades\n:0\n1=ace\n6=six\n7=seven\n8=eight\n"
            "9=nine\n10=ten\nj=jack\nq=queen\nk=king\n:1\n1=ace1\nq=queen1\n:2\nk=king2\n");
        return TCardNames(in);
    }();
    return names;
}

inline const TRasclad& FuzzLayout() {
    static const TRasclad layout = [] {
        TRandom random(3);
        return TRasclad(TCard{38, true}, random);
    }();
    return layout;
}
