#pragma once

#include <cstdlib>

// Every random choice of the program comes from the one process-wide rand()
// generator, so that a fortune can be replayed from a seed.
inline int RandomBelow(int n) { return std::rand() % n; }
