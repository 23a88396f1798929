// SPDX-License-Identifier: GPL-3.0-or-later
// The journal at 100,000 fortunes, medians against these goals:
//   open and the first screen of rows                 50 ms
//   statistics for the whole journal / for one name  100 / 50 ms
//     (on a connection of their own, as the window's worker reads them)
//   search, one letter / a whole name                 50 / 20 ms
//   record one fortune, commit included               20 ms
//   zoravin-cli journal list / stats to /dev/null    150 / 150 ms
//   the file: 8 kB a fortune at most (counter bytes_per_fortune)
// The journal is made once per run, with the dictionaries beside the program,
// as journal-bench.sqlite in the working directory, with a progress line.
// Run: build/bin/journal_bench
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "interpret/interpreter.h"
#include "io/search_folders.h"
#include "journal/journal.h"

namespace fs = std::filesystem;

// Times the journal through its C++ interface and through the command-line tool, all on one
// generated database file. The first benchmark to ask JournalPath for the file has it generated,
// before its timed loop starts; later calls get the same path back. Tell turns a seed into a
// fortune, Generate runs Tell on several threads and stores the results in batches, and the
// benchmarks then read that file. JournalRecord also writes to it, and takes its rows out again so
// that the others find the same number of fortunes.
extern char** environ;

namespace {

// Keep this a multiple of kBatch in Generate, which makes whole batches: 100,500 here would give
// 101,000 fortunes.
constexpr int kFortunes = 100000;
constexpr int kScreenRows = 60;
// Ten entries, to match the seed % 10 in Tell. They are UTF-8 here and Tell converts them to
// Windows-1251 for the fortune, while the journal filters below are given UTF-8.
const char* const kNames[] = {"Анна",   "Иван",  "Мария",   "Пётр",    "Ольга",
                              "Сергей", "Елена", "Дмитрий", "Наталья", "Алексей"};

// The function hides the type of the same name inside this namespace, hence the leading :: on the
// type. The teller threads may make the first call together: initialisation of a local static lets
// one of them load and holds the others until it is done.
const Dictionaries& Dictionaries() {
    static const ::Dictionaries dictionaries = [] {
        DictionarySearch search;
        return ::Dictionaries::Find(DataSearchFolders(ExecutableFolder(nullptr)), search);
    }();
    return dictionaries;
}

// The seed alone picks the cards, person, name and number, so the result doesn't depend on which
// thread tells it. Each call has its own Random and Interpreter; threads share just the
// dictionaries.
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

// Told on every core at once, recorded a thousand to a transaction.
void Generate(journal::Journal& journal) {
    constexpr int kBatch = 1000;
    // hardware_concurrency() may return 0 when the count is unknown; the clamp then leaves one
    // thread.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    for (int start = 0; start < kFortunes; start += kBatch) {
        std::vector<Fortune> told(kBatch);
        std::atomic<int> next{0};
        std::vector<std::thread> tellers;
        for (unsigned t = 0; t < threads; ++t)
            tellers.emplace_back([&] {
                // The atomic counter hands each index to one thread, and told already has its full
                // size, so the threads write to separate elements without a lock. A thread ends
                // when it draws kBatch or more.
                for (int i; (i = next++) < kBatch;)
                    told[static_cast<std::size_t>(i)] = Tell(static_cast<uint32_t>(start + i));
            });
        // Every teller must be finished before told is read below.
        for (std::thread& teller : tellers)
            teller.join();
        std::vector<journal::Recording> recordings;
        for (int i = 0; i < kBatch; ++i) {
            const int n = start + i;
            Fortune& fortune = told[static_cast<std::size_t>(i)];
            // The remainders overlap with the names: fortunes with n % 10 == 9 are all laid and
            // all bear the last name, and those of the first name (n % 10 == 0) are all marked
            // CameTrue. For example, n = 35 is dealt, with both a note and a mark.
            const bool laid = n % 10 == 9;
            if (laid)
                fortune.number.reset();
            recordings.push_back({fortune, Dictionaries().fingerprint, 1'500'000'000 + n * 3600ll,
                                  laid ? journal::Kind::Laid : journal::Kind::Dealt,
                                  n % 7 == 0 ? "Сбылось через месяц, дорога была дальней" : "",
                                  n % 5 == 0 ? journal::Mark::CameTrue : journal::Mark::None});
        }
        if (!journal.AddAll(recordings)) {
            std::fprintf(stderr, "\n%s\n", journal.Problem().c_str());
            std::exit(1);
        }
        std::fprintf(stderr, "\rjournal_bench: made %d of %d fortunes", start + kBatch, kFortunes);
    }
    std::fprintf(stderr, "\n");
}

const fs::path& JournalPath() {
    static const fs::path path = [] {
        const fs::path file = fs::current_path() / "journal-bench.sqlite";
        // SQLite's side files must go along with the database, since leftovers from an earlier run
        // wouldn't belong to the new one. Removing a file that doesn't exist is no error.
        for (const char* suffix : {"", "-wal", "-shm"})
            fs::remove(file.string() + suffix);
        journal::Journal journal;
        if (!journal.Open(file)) {
            std::fprintf(stderr, "%s\n", journal.Problem().c_str());
            std::exit(1);
        }
        Generate(journal);
        return file;
    }();
    return path;
}

void JournalOpen(benchmark::State& state) {
    const fs::path& path = JournalPath();
    for (auto _ : state) {
        // Made inside the loop, so opening and destroying the journal both count in the time.
        journal::Journal journal;
        journal.Open(path);
        auto page =
            journal.ListPage({}, journal::SortColumn::ToldAt, false, std::nullopt, kScreenRows);
        const int64_t count = journal.Count({});
        benchmark::DoNotOptimize(page);
        benchmark::DoNotOptimize(count);
    }
}

void Statistics(benchmark::State& state, const char* name) {
    const fs::path& path = JournalPath();
    journal::Filter filter;
    filter.name = name;
    int64_t fortunes = 0;
    // Takes the path and not an open journal, so whatever it does to reach the file is timed too.
    // Each of the ten names has 10,000 of the 100,000 fortunes, a figure to compare the counter
    // with.
    for (auto _ : state)
        fortunes = journal::CollectStatistics(path, filter).fortunes;
    state.counters["fortunes"] = static_cast<double>(fortunes);
}

void Search(benchmark::State& state, const char* words) {
    journal::Journal journal;
    journal.Open(JournalPath());
    journal::Filter filter;
    filter.search = words;
    for (auto _ : state) {
        auto page =
            journal.ListPage(filter, journal::SortColumn::ToldAt, false, std::nullopt, kScreenRows);
        benchmark::DoNotOptimize(page);
    }
    // Counted once after the loop, outside the timing.
    state.counters["found"] = static_cast<double>(journal.Count(filter));
}

void JournalRecord(benchmark::State& state) {
    journal::Journal journal;
    journal.Open(JournalPath());
    const Fortune fortune = Tell(424242);
    std::vector<int64_t> added;
    for (auto _ : state) {
        // This time falls among the generated ones, between n = 83,333 and n = 83,334, not after
        // the last.
        const auto id = journal.Add(fortune, Dictionaries().fingerprint, 1'800'000'000);
        if (!id)
            state.SkipWithError(journal.Problem().c_str());
        else
            added.push_back(*id);
    }
    // Untimed; it restores the row count for the benchmarks that follow.
    journal.Remove(added);
}

// The command-line tool on the journal, its output thrown away.
void Cli(benchmark::State& state, const char* command) {
    const fs::path& path = JournalPath();
    const std::string cli = (ExecutableFolder(nullptr) / "zoravin-cli").string();
    const std::string journalVariable = "ZORAVIN_JOURNAL=" + path.string();
    std::vector<char*> env;
    for (char** variable = environ; *variable != nullptr; ++variable)
        env.push_back(*variable);
    // env and argv hold bare pointers into journalVariable and words, so those strings must stay
    // alive and unchanged until the last spawn. Both arrays must end in a null pointer.
    env.push_back(const_cast<char*>(journalVariable.c_str()));
    env.push_back(nullptr);
    std::vector<std::string> words = {cli, "journal", command};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = -1;
        // Waiting makes the time cover the tool's whole run and reaps the child. A failed spawn, a
        // death by signal and a nonzero exit code all count as failure.
        if (posix_spawn(&pid, cli.c_str(), &actions, nullptr, argv.data(), env.data()) != 0 ||
            waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("zoravin-cli failed");
        posix_spawn_file_actions_destroy(&actions);
    }
}

// What the journal costs on disk and in memory, as counters.
void JournalSize(benchmark::State& state) {
    const fs::path& path = JournalPath();
    // Read after JournalPath(), so that memory used in generating the journal isn't taken for
    // growth. ru_maxrss is the peak of the whole process and never falls; Linux gives it in
    // kilobytes.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    journal::Journal journal;
    for (auto _ : state) {
        journal.Open(path);
        benchmark::DoNotOptimize(journal.Collect({}));
        benchmark::DoNotOptimize(
            journal.ListPage({}, journal::SortColumn::ToldAt, false, std::nullopt, kScreenRows));
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    std::error_code error;
    // Measured while the journal is still open, because SQLite normally deletes the write-ahead
    // log when the last connection closes. Without such a file, error is set and the log counts as
    // 0 bytes.
    const auto wal = fs::file_size(path.string() + "-wal", error);
    const double bytes = static_cast<double>(fs::file_size(path) + (error ? 0 : wal));
    state.counters["bytes_per_fortune"] = bytes / journal.Count({});
    state.counters["file_MB"] = bytes / 1e6;
    state.counters["peak_rss_growth_MB"] =
        static_cast<double>(after.ru_maxrss - before.ru_maxrss) / 1024.0;
}

}  // namespace

// Benchmarks run in the order registered here by default, and five repetitions supply the medians
// that the goals refer to.
BENCHMARK(JournalOpen)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(Statistics, WholeJournal, "")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(Statistics, OneName, "Анна")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(Search, OneLetter, "а")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(Search, WholeName, "Анна")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(JournalRecord)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(Cli, List, "list")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK_CAPTURE(Cli, Stats, "stats")->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(JournalSize)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
