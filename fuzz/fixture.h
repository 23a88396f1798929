// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the fuzz targets read and interpret against, made once per process from
// bytes written here, never from the working directory.
#include <sstream>
#include <string>
#include <string_view>

#include "core/fortune.h"
#include "core/layout.h"
#include "core/random.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "files/layout_file.h"

inline const CardNames& FuzzNames() {
    static const CardNames names = [] {
        std::istringstream in(
            "t=clubs\nb=diamonds\nc=hearts\np=spades\n:0\n1=ace\n6=six\n7=seven\n8=eight\n"
            "9=nine\n10=ten\nj=jack\nq=queen\nk=king\n:1\n1=ace1\nq=queen1\n:2\nk=king2\n");
        return CardNames(in);
    }();
    return names;
}

// Meanings that reach every kind of designation (exact, "10", any rank, any
// suit, "/" suit, face cards, a character outside the syntax), single and pair
// entries, every condition B..I and an unknown one, and every template form.
inline const CardValues& FuzzValues() {
    static const CardValues values = [] {
        std::istringstream in(
            "; fuzz meanings\n"
            "7c=seven of hearts $O0 beside $L1 and $R2\n"
            "10t=ten {she} [he] $$ ${ $} $[ $]\n"
            "?b=any diamond $O1\n"
            "q?=a queen $L0\n"
            "f/=a face card $R1\n"
            "?"
            "?=anything\n"  // split: "??=" would read as a trigraph to old tools
            "x?=never\n"
            "qp+?b=pair\n"
            "1?+f?$B=both upright $O2\n"
            "??+??$C=between faces\n"
            "??+??$D=four apart\n"
            "??+??$E=other upright\n"
            "?/+??$F=right of $O0\n"
            "??+?/$G=left of $O0\n"
            "??+??$H=other reversed\n"
            "??+??$I=between jacks\n"
            "??+??$Z=unknown condition\n"
            "kb+10c$B={only she\n");
        return CardValues(in);
    }();
    return values;
}

inline const Layout& FuzzLayout() {
    static const Layout layout = [] {
        Random random(3);
        return Layout(Card{38, true}, random);
    }();
    return layout;
}

inline bool SameRect(const CardGrid& a, const CardGrid& b) {
    return a.cols == b.cols && a.rows == b.rows && a.cards == b.cards && a.changed == b.changed;
}

inline bool SameLayout(const Layout& a, const Layout& b) {
    for (const PositionInfo& info : kPositions)
        if (!SameRect(a.Grid(info.position), b.Grid(info.position)))
            return false;
    return a.interpret == b.interpret && a.deck == b.deck && a.querent == b.querent;
}

inline bool SameFortune(const Fortune& a, const Fortune& b) {
    return a.caption == b.caption && a.querentName == b.querentName && SameLayout(a.past, b.past) &&
           SameLayout(a.present, b.present) && SameLayout(a.future, b.future);
}

// The fortune every input is read into, prepared once as the program prepares
// one for a file; each input starts from a copy of it, without dealing again.
inline const Fortune& PreparedFortune() {
    static const Fortune prepared = [] {
        Random random(1);
        Fortune fortune = Fortune::Prepared(random);
        fortune.caption = "prepared";
        return fortune;
    }();
    return prepared;
}
