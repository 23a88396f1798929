// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpret/interpreter.h"

#include <array>
#include <vector>

#include "interpret/match.h"
#include "interpret/template.h"

namespace {

// The card a meaning is about: the entry's card when it names exactly one,
// otherwise the card it was matched with.
std::string Label(const MeaningEntry& entry, const Card& cardA, const CardNames& names) {
    const Card card = entry.card1.IsExact() ? DesignationCard(entry.card1) : cardA;
    return names.DisplayName(card, 0);
}

}  // namespace

// Walks one preference list and tries each entry against every other place B. An entry that fits
// three places gives three candidates, and so takes three of the slots CardText draws from.
std::vector<Candidate> CandidateList(const CardValues& values, const CardGrid& rect, int colA,
                                     int rowA, const Card& querent, const CardNames& names,
                                     int list) {
    std::vector<Candidate> candidates;
    const bool female = FemaleQuerent(querent);
    const Card* cardA = rect.At(colA, rowA);
    if (cardA == nullptr)
        return candidates;
    // Lists 0 and 1 hold a card's own meanings, 2 and 3 those of pairs.
    const bool pairs = list >= 2;
    values.ForEachEntryOf(*cardA, list, [&](const MeaningEntry& entry) {
        // Who the fortune is for decides for the entry once, whatever lies at B.
        if (!QuerentConditionHolds(entry.querentCondition, querent, *cardA))
            return;
        for (int colB = 0; colB < rect.cols; ++colB) {
            for (int rowB = 0; rowB < rect.rows; ++rowB) {
                // Place A is skipped for the card's own meanings too, so a grid of a single place
                // yields no candidates. Entries without text at B are dropped here so that the
                // draw cannot land on an empty meaning.
                if ((colB == colA && rowB == rowA) ||
                    !EntryMatchesAt(entry, pairs, rect, *cardA, colA, rowA, colB, rowB) ||
                    !TemplateHasText(entry.text, rect, colA, rowA, colB, rowB, female, names))
                    continue;
                // The address is used after the walk has ended, so the entries must stay in place
                // in `values` as long as the candidates are used.
                candidates.push_back({&entry, colB, rowB});
            }
        }
    });
    return candidates;
}

// Fills all four lists without stopping at the first that has candidates, and draws nothing.
CandidateLists CardCandidates(const CardValues& values, const CardGrid& rect, int colA, int rowA,
                              const Card& querent, const CardNames& names) {
    CandidateLists lists;
    for (int list = 0; list < MeaningEntry::kPreferenceLists; ++list)
        lists[static_cast<std::size_t>(list)] =
            CandidateList(values, rect, colA, rowA, querent, names, list);
    return lists;
}

std::string CardText(const CardValues& values, const CardGrid& rect, int colA, int rowA,
                     const Card& querent, const CardNames& names, Random& random) {
    const bool female = FemaleQuerent(querent);
    // The first list that has candidates decides, so the later ones are not
    // even looked at; and only the candidate drawn is expanded.
    for (int list = 0; list < MeaningEntry::kPreferenceLists; ++list) {
        const std::vector<Candidate> candidates =
            CandidateList(values, rect, colA, rowA, querent, names, list);
        if (candidates.empty())
            continue;
        // One draw for each card that has a candidate. With lists of 0, 3 and 5 candidates the
        // second decides, and the index is drawn with Below(3). An extra or missing draw would
        // shift all later ones.
        const Candidate& chosen =
            candidates[static_cast<std::size_t>(random.Below(static_cast<int>(candidates.size())))];
        // rect.At cannot be null here, since CandidateList returns nothing for a place without a
        // card.
        return ExpandTemplate(chosen.entry->text, rect, colA, rowA, chosen.colB, chosen.rowB,
                              female, names) +
               " (" + Label(*chosen.entry, *rect.At(colA, rowA), names) + ")";
    }
    return {};
}

// The visiting order is also the order of the draws, so swapping the loops would change the texts
// a seed gives.
std::string PositionText(const CardGrid& rect, const Card& querent, const CardValues& values,
                         const CardNames& names, Random& random) {
    std::string result;
    for (int col = 0; col < rect.cols; ++col) {
        for (int row = 0; row < rect.rows; ++row) {
            const std::string text = CardText(values, rect, col, row, querent, names, random);
            if (text.empty())
                continue;
            result += text;
            result += ". ";
        }
    }
    return result;
}

// Unchanged positions draw nothing, so the texts depend on which positions are marked as well as
// on the generator's state.
void Interpreter::UpdateTexts(Layout& layout) const {
    for (Position position : kRebuildOrder) {
        CardGrid& rect = layout.Grid(position);
        if (!rect.changed)
            continue;
        layout.interpret.text[position] =
            PositionText(rect, layout.querent, values_, names_, random_);
        // Cleared only once the text is stored, so a position whose rebuilding throws stays
        // marked.
        rect.changed = false;
    }
}

// Takes a mutable layout because asking for the texts may rebuild them and advance the generator.
// The reference is into `layout` and lives no longer than it.
const LayoutTexts& Interpreter::Texts(Layout& layout) const {
    UpdateTexts(layout);
    return layout.interpret;
}

void Interpreter::UpdateTexts(Fortune& fortune) const {
    for (Time time : kTimes)
        UpdateTexts(fortune.LayoutFor(time));
}

void Interpreter::RebuildTexts(Fortune& fortune) const {
    for (Time time : kTimes) {
        for (const PositionInfo& info : kPositions) {
            CardGrid& rect = fortune.LayoutFor(time).Grid(info.position);
            // A position holding only default cards gets no new mark, and without an earlier one
            // it keeps its text. An existing mark is kept.
            for (const Card& card : rect.cards)
                rect.changed = rect.changed || card != Card{};
        }
    }
    UpdateTexts(fortune);
}

// The deal and the texts draw from the same generator, the deal first.
Layout Interpreter::NewLayout(const Card& querent) const {
    Layout layout(querent, random_);
    UpdateTexts(layout);
    return layout;
}

Fortune Interpreter::NewFortune(const Person& person, const std::string& name) const {
    Fortune fortune;
    fortune.caption = person.displayName + ' ' + name;
    fortune.querentName = name;
    // Each layout is dealt and read in turn; dealing all three first would give other fortunes for
    // the same seed.
    for (Time time : kTimes)
        fortune.LayoutFor(time) = NewLayout(person.card);
    return fortune;
}

Fortune Interpreter::NumberedFortune(const Person& person, const std::string& name,
                                     uint32_t number) const {
    // Must come before NewFortune, which makes the first draws. It reseeds the caller's generator,
    // shared by reference, although this method is const.
    random_.Seed(FortuneSeed(number, person.card));
    Fortune fortune = NewFortune(person, name);
    fortune.number = number;
    return fortune;
}

// The number fills the upper 32 bits and the card's number the lower: 1 and 5 start as
// 0x0000000100000005. Whether the card is upright plays no part. Changing any step here changes
// the fortune behind every number.
uint32_t FortuneSeed(uint32_t number, const Card& querent) {
    // SplitMix64's finaliser: every bit of the number and of the card moves
    // about half the bits of the seed, the same on every system.
    uint64_t z = (uint64_t{number} << 32) | static_cast<uint32_t>(querent.number);
    // Without this addition, number 0 with card number 0 would stay 0 through all the steps below.
    z += 0x9E3779B97F4A7C15u;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    z ^= z >> 31;
    // Folds both halves into the seed. The steps before are reversible, so only this one can give
    // two different pairs the same seed.
    return static_cast<uint32_t>(z ^ (z >> 32));
}

Fortune TellNumberedFortune(const Dictionaries& dictionaries, const Person& person,
                            const std::string& name, uint32_t number) {
    // Needs no seeding here, as NumberedFortune seeds it before the first draw.
    Random random;
    return Interpreter(dictionaries, random).NumberedFortune(person, name, number);
}

FortuneSummary Interpreter::Summarize(const Fortune& fortune) const {
    // Null when the interpreter was built from values and names alone, without dictionaries.
    if (summary_ == nullptr)
        return {};
    return SummarizeFortune(fortune, *summary_, names_);
}
