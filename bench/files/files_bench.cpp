// SPDX-License-Identifier: GPL-3.0-or-later
// How long exporting and opening large fortunes take. A fortune with a 100 MB
// text must export as RTF or HTML in about a second (each byte is escaped from
// a table, the documents are built without needless copies), and a layout file
// of many tiny tags must open in time and memory proportional to its size.
// Run: build/bin/files_bench
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "core/fortune.h"
#include "core/random.h"
#include "files/export.h"
#include "files/layout_file.h"

namespace {

constexpr std::size_t kLargeText = 100u << 20;

// Mixed Russian (Windows-1251, every letter escaped in RTF), Latin and markup.
std::string LargeText() {
    const std::string piece = "\xC4\xE0\xEC\xE0 & <King> {spades} \\ line\n";
    std::string text;
    text.reserve(kLargeText + piece.size());
    while (text.size() < kLargeText)
        text += piece;
    return text;
}

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A fortune dealt for the king of hearts, its texts empty.
Fortune Dealt(uint32_t seed) {
    Random random(seed);
    Fortune fortune;
    for (Time time : kTimes)
        fortune.LayoutFor(time) = Layout(Card{39, true}, random);
    fortune.querentName = "name";
    return fortune;
}

struct LargeFortune : Fortune {
    LargeFortune() : Fortune(Dealt(1)) { past.interpret.text[4] = LargeText(); }
};

void RtfExportOfALargeText(benchmark::State& state) {
    LargeFortune fortune;
    for (auto _ : state) {
        std::string rtf = RtfExportBytes(fortune);
        benchmark::DoNotOptimize(rtf);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeText));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(RtfExportOfALargeText)->Unit(benchmark::kMillisecond)->Iterations(3);

void HtmlExportOfALargeCaption(benchmark::State& state) {
    LargeFortune fortune;
    fortune.past.interpret.text[4].clear();
    fortune.caption = LargeText();
    for (auto _ : state) {
        std::string html = HtmlExportBytes(fortune);
        benchmark::DoNotOptimize(html);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kLargeText));
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(HtmlExportOfALargeCaption)->Unit(benchmark::kMillisecond)->Iterations(3);

// A valid fortune followed, under its root, by tags with no payload and no
// children: 10 bytes each, the most tags a file of that size can hold.
std::string FileOfEmptyTags(std::size_t bytes) {
    Fortune fortune = Dealt(2);
    fortune.caption = "caption";
    std::string file = LayoutFileBytes(fortune);
    const std::size_t count = bytes / 10;
    // The root's child count sits after its id, size and 23-byte payload.
    const uint32_t children = 4 + static_cast<uint32_t>(count);
    for (int k = 0; k < 4; ++k)
        file[6 + 23 + k] = static_cast<char>((children >> (8 * k)) & 0xFF);
    file.append(count * 10, '\0');
    return file;
}

void OpeningAFileOfEmptyTags(benchmark::State& state) {
    const std::string file = FileOfEmptyTags(60u << 20);
    Random random;
    Fortune fortune = Fortune::Prepared(random);
    for (auto _ : state) {
        const OpenResult result = ReadLayoutBytes(file, fortune);
        if (result != OpenResult::Ok)
            state.SkipWithError("the file was refused");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
    // The file itself is about 60 MB of this.
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(OpeningAFileOfEmptyTags)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
