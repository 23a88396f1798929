// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/random.h"

namespace {

// Pins the number sequence of Random to known values, since saved results depend on it, and checks
// reseeding and Below. FirstNumbers takes its generator by value, so the caller's own generator
// does not advance.
std::vector<int32_t> FirstNumbers(Random random, int count) {
    std::vector<int32_t> numbers;
    for (int k = 0; k < count; ++k)
        numbers.push_back(random.Next());
    return numbers;
}

// The numbers glibc's rand() gives after srand(seed): fortunes told and saved
// with older versions depend on them, on every system.
TEST(Random, GivesTheSequenceOfTheClassicGenerator) {
    struct Case {
        uint32_t seed;
        std::vector<int32_t> first;
    };
    const Case cases[] = {
        {1, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},
        {0, {1804289383, 846930886, 1681692777, 1714636915, 1957747793}},  // 0 counts as 1
        {42, {71876166, 708592740, 1483128881, 907283241, 442951012}},
        {4294967295u, {254925627, 1205188300, 366127624, 1401405153, 76053476}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstNumbers(Random(c.seed), 5), c.first) << "seed " << c.seed;
}

TEST(Random, ReseedingStartsTheSequenceAgain) {
    Random random(7);
    const std::vector<int32_t> first = FirstNumbers(random, 400);
    // The 400 numbers above came from a copy, so these draws are what moves the generator away
    // from its start.
    for (int k = 0; k < 1000; ++k)
        random.Next();
    random.Seed(7);
    EXPECT_EQ(FirstNumbers(random, 400), first);
}

TEST(Random, BelowTakesTheRemainderOfTheNextNumber) {
    Random a(3), b(3);
    // Both generators start alike and must draw one number per round to stay in step, even for n =
    // 1, where the result can only be 0.
    for (int n : {1, 2, 13, 36, 1000}) {
        const int32_t next = a.Next();
        EXPECT_EQ(b.Below(n), next % n) << n;
    }
}

}  // namespace
