// SPDX-License-Identifier: GPL-3.0-or-later
// How long a whole fortune (three layouts with all their texts) takes to tell
// with a large meanings dictionary. It must stay well inside one 100 ms tick
// of the dealing animation. Run: build/bin/engine_bench
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "core/random.h"
#include "data/card_names.h"
#include "data/card_values.h"
#include "interpret/interpreter.h"

namespace {

const char* const kRanks[] = {"1", "6", "7", "8", "9", "10", "j", "q", "k", "?", "f"};
const char* const kSuits[] = {"t", "b", "c", "p", "?", "/"};
const char* const kConditions[] = {"", "", "", "$B", "$E", "$F", "$G", "$H", "$C", "$I"};

// A dictionary of `count` entries in the shape of the shipped one: single and
// pair entries, some with conditions, templates with blocks and card names.
CardValues GeneratedValues(int count) {
    std::string file;
    Random random(12345);
    for (int k = 0; k < count; ++k) {
        std::string line = std::string(kRanks[random.Below(11)]) + kSuits[random.Below(6)];
        if (k % 3 == 0)
            line += std::string("+") + kRanks[random.Below(11)] + kSuits[random.Below(6)];
        line += kConditions[random.Below(10)];
        line += "={Meaning} [number] " + std::to_string(k) + " with $O1 beside $L2 and $R0";
        file += line + "\n";
    }
    std::istringstream in(file);
    return CardValues(in);
}

CardNames GeneratedNames() {
    std::string file = "t=clubs\nb=diamonds\nc=hearts\np=spades\n";
    for (int form = 0; form < 3; ++form) {
        file += ":" + std::to_string(form) + "\n";
        for (int rank = 1; rank <= 13; ++rank) {
            file += std::to_string(rank) + "=rank" + std::to_string(rank) + "\n";
        }
    }
    std::istringstream in(file);
    return CardNames(in);
}

void WholeFortune(benchmark::State& state) {
    const CardValues values = GeneratedValues(static_cast<int>(state.range(0)));
    const CardNames names = GeneratedNames();
    Random random(1);
    const Interpreter interpreter(values, names, random);
    for (auto _ : state) {
        const Fortune fortune = interpreter.NewFortune(Person{"K", {39, true}}, "N");
        benchmark::DoNotOptimize(fortune.future.interpret);
    }
}
BENCHMARK(WholeFortune)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
