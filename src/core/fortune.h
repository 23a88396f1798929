#pragma once

#include "core/layout.h"

// The three layouts of one fortune. They are dealt in declaration order, past,
// present and future, which fixes the order of their random draws.
struct TFortune {
    TRasclad past;
    TRasclad present;
    TRasclad future;

    explicit TFortune(const TCard& querent) : past(querent), present(querent), future(querent) {}
};
