// The journal with 10,000 fortunes: opening it and fetching the first screen
// of rows (goal: a median of 150 ms at most), a search over names, notes and
// readings (50 ms), and recording one more fortune, commit included (20 ms).
// The journal is generated once, with the dictionaries beside the program, into
// journal-bench.sqlite in the working directory, and reused by later runs.
// Run: build/bin/journal_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "interpret/interpreter.h"
#include "journal/journal.h"

namespace fs = std::filesystem;

namespace {

// Builds a journal of repeatable fortunes and times three uses of it. Each benchmark gets the file
// through JournalPath, whose first call fills it before any timed loop starts, with fortunes from
// Tell, which reads the dictionaries loaded by the first call of Dictionaries. Both results are
// kept in function statics, so one run does that work once.
constexpr int kFortunes = 10000;
constexpr int kScreenRows = 60;
const char* const kNames[] = {"Анна",   "Иван",  "Мария",   "Пётр",    "Ольга",
                              "Сергей", "Елена", "Дмитрий", "Наталья", "Алексей"};

// The function hides the type of the same name from here on, so its body has to write
// ::Dictionaries for the type.
const Dictionaries& Dictionaries() {
    static const ::Dictionaries dictionaries = [] {
        DictionarySearch search;
        return ::Dictionaries::Find(DataSearchFolders(ExecutableFolder(nullptr)), search);
    }();
    return dictionaries;
}

// The seed fixes the random generator, the person and the name, so with the same dictionaries a
// seed repeats its fortune: seed 12 takes kNames[2].
Fortune Tell(uint32_t seed) {
    Random random(seed);
    const Interpreter interpreter(Dictionaries(), random);
    const Persons& persons = Dictionaries().persons;
    const Person person = persons.empty() ? Person{std::string("Дама червей"_cp), {39, true}}
                                          : persons[seed % persons.size()];
    Fortune fortune = interpreter.NewFortune(person, cp1251::FromUtf8(kNames[seed % 10]));
    fortune.number = seed;
    return fortune;
}

const fs::path& JournalPath() {
    static const fs::path path = [] {
        const fs::path file = fs::current_path() / "journal-bench.sqlite";
        journal::Journal journal;
        if (!journal.Open(file))
            std::fprintf(stderr, "%s\n", journal.Problem().c_str());
        // Counting starts from the rows already stored, so a full file adds nothing and a partly
        // filled one, say 4,000 rows, continues at seed 4000.
        for (int64_t n = journal.Count({}); n < kFortunes; ++n) {
            const auto id = journal.Add(Tell(static_cast<uint32_t>(n)), Dictionaries().fingerprint,
                                        1'700'000'000 + n * 3600);
            // These notes contain the word JournalSearch looks for.
            if (id && n % 7 == 0)
                journal.SetNote(*id, "Сбылось через месяц, дорога была дальней");
            if (id && n % 5 == 0)
                journal.SetMark(*id, journal::Mark::CameTrue);
        }
        return file;
    }();
    return path;
}

void JournalOpen(benchmark::State& state) {
    const fs::path& path = JournalPath();
    for (auto _ : state) {
        // Constructed inside the loop, so every iteration pays for a fresh opening.
        journal::Journal journal;
        journal.Open(path);
        auto rows = journal.List({}, journal::SortColumn::ToldAt, false, 0, kScreenRows);
        const int64_t count = journal.Count({});
        benchmark::DoNotOptimize(rows);
        benchmark::DoNotOptimize(count);
    }
}

void JournalSearch(benchmark::State& state) {
    journal::Journal journal;
    journal.Open(JournalPath());
    journal::Filter filter;
    filter.search = "дорога";
    int64_t found = 0;
    for (auto _ : state) {
        found = journal.Count(filter);
        auto rows = journal.List(filter, journal::SortColumn::ToldAt, false, 0, kScreenRows);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["found"] = static_cast<double>(found);
}

void JournalRecord(benchmark::State& state) {
    journal::Journal journal;
    journal.Open(JournalPath());
    // Told before the loop, so interpreting and loading the dictionaries stay out of the measured
    // time.
    const Fortune fortune = Tell(424242);
    std::vector<int64_t> added;
    for (auto _ : state) {
        // Later than every generated time, the last of which is 1,700,000,000 + 9999 * 3600 =
        // 1,735,996,400.
        const auto id = journal.Add(fortune, Dictionaries().fingerprint, 1'800'000'000);
        if (!id)
            state.SkipWithError(journal.Problem().c_str());
        else
            added.push_back(*id);
    }
    // The journal stays at its size for the next run.
    journal.Remove(added);
}

}  // namespace

// With repetitions the library also reports the median, the figure the goals are set in.
BENCHMARK(JournalOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(JournalSearch)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(JournalRecord)->Unit(benchmark::kMillisecond)->Repetitions(5);

BENCHMARK_MAIN();
