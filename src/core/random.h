// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

// The program's one source of chance. It yields exactly the numbers that
// glibc's rand() yields after srand(seed) (its additive feedback generator,
// x[i] = x[i-3] + x[i-31]), written out here so that a seed tells the same
// fortune on every system, whatever its C library.
class Random {
  public:
    static constexpr int32_t kMax = 2147483647;

    explicit Random(uint32_t seed = 1) { Seed(seed); }

    void Seed(uint32_t seed);
    // The next number, 0..kMax.
    int32_t Next();
    // A number below n (n > 0) as the program has always taken it: Next() % n.
    int Below(int n) { return static_cast<int>(Next() % n); }

  private:
    static constexpr int kDegree = 31;
    static constexpr int kSeparation = 3;

    std::array<uint32_t, kDegree> state_{};
    int front_ = kSeparation;
    int rear_ = 0;
};

// A new fortune's number, from the system's entropy source: every fortune of a
// session is its own, and none follows from the one before or from the clock.
uint32_t NewFortuneNumber();
