// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as Summary.dat and as the meanings read, and sums up a
// dealt fortune with the rules read, for a woman and a man, so that every rule
// is matched and expanded and every meaning looked for.

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "data/data_file.h"
#include "data/summary_rules.h"
#include "fixture.h"
#include "interpret/summary.h"

namespace {

const Fortune& FuzzFortune(bool female) {
    static const auto deal = [](int32_t querent) {
        Random random(7);
        Fortune fortune;
        for (Time time : kTimes)
            fortune.LayoutFor(time) = Layout(Card{querent, true}, random);
        return fortune;
    };
    static const Fortune queen = deal(38);  // the queen of hearts
    static const Fortune king = deal(52);   // the king of spades
    return female ? queen : king;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(
        DictionaryText(std::string_view(reinterpret_cast<const char*>(data), size)));
    const SummaryRules rules(in);
    for (const SummaryRule& rule : rules) {
        // Every rule kept is in its canonical form and has a sentence.
        if (SummaryRules::CanonicalKey(rule.key) != rule.key || rule.text.empty())
            std::abort();
    }
    for (bool female : {false, true}) {
        // The same bytes stand for the meanings read, which the summaries quote from.
        Fortune fortune = FuzzFortune(female);
        for (Time time : kTimes)
            for (std::string& text : fortune.LayoutFor(time).interpret.text)
                text.assign(reinterpret_cast<const char*>(data), size);
        const FortuneSummary summary = SummarizeFortune(fortune, rules, FuzzNames());
        for (const std::string* text :
             {&summary.times[0], &summary.times[1], &summary.times[2], &summary.whole}) {
            // Sentences are trimmed and joined by one blank.
            if (!text->empty() && (text->front() == ' ' || text->back() == ' '))
                std::abort();
        }
    }
    return 0;
}
