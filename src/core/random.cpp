// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/random.h"

#include <chrono>
#include <exception>
#include <random>

void Random::Seed(uint32_t seed) {
    if (seed == 0)
        seed = 1;
    state_[0] = seed;
    // state[i] = 16807 * state[i - 1] % 2147483647, by Schrage's method so
    // that no product overflows. The seed enters as a signed 32-bit number:
    // seeds above 2^31 - 1 start from a negative one, as they always have.
    int64_t word = static_cast<int32_t>(seed);
    for (int i = 1; i < kDegree; ++i) {
        const int64_t hi = word / 127773;
        const int64_t lo = word % 127773;
        word = 16807 * lo - 2836 * hi;
        if (word < 0)
            word += kMax;
        state_[static_cast<std::size_t>(i)] = static_cast<uint32_t>(word);
    }
    front_ = kSeparation;
    rear_ = 0;
    // The first ten rounds are thrown away, as glibc does, to mix the state.
    for (int i = 0; i < 10 * kDegree; ++i)
        Next();
}

int32_t Random::Next() {
    uint32_t& value = state_[static_cast<std::size_t>(front_)];
    value += state_[static_cast<std::size_t>(rear_)];
    front_ = (front_ + 1) % kDegree;
    rear_ = (rear_ + 1) % kDegree;
    // The lowest bit is the least random one.
    return static_cast<int32_t>(value >> 1);
}

uint32_t NewFortuneNumber() {
    try {
        std::random_device device;
        return static_cast<uint32_t>(device());
    } catch (const std::exception&) {
        // No entropy source at all (a stripped-down container): the clock's
        // finest reading still gives a number nobody picked.
        const auto ticks = std::chrono::high_resolution_clock::now().time_since_epoch().count();
        const auto wide = static_cast<uint64_t>(ticks);
        return static_cast<uint32_t>(wide ^ (wide >> 32));
    }
}
