/*
 * Picks and assembles the readings of dealt cards. CardText goes through the preference lists with
 * CandidateList, draws one applicable entry and expands its template; PositionText joins these
 * texts for one position, and UpdateTexts stores the result where the position's changed flag is
 * set. NewLayout and NewFortune deal first and then go the same way. Dealing and choosing share
 * one generator, so the order of layouts, positions and places decides which draw falls to which
 * card.
 */
#include "interpret/interpret.h"

#include <array>
#include <vector>

#include "interpret/match.h"
#include "interpret/template.h"

namespace {

// The card a meaning is about: the entry's card when it names exactly one,
// otherwise the card it was matched with.
std::string Label(const TCardCombInfo& entry, const TCard& cardA, const TCardNames& names) {
    const TCard card = entry.card1.IsExact() ? DesignationCard(entry.card1) : cardA;
    return names.DisplayName(card, 0);
}

}  // namespace

std::vector<TCandidate> CandidateList(const TCardValues& values, const TCardRect& rect, int colA,
                                      int rowA, bool female, const TCardNames& names, int list) {
    std::vector<TCandidate> candidates;
    const TCard* cardA = rect.At(colA, rowA);
    if (cardA == nullptr)
        return candidates;
    // Lists 0 and 1 hold a card's own meanings, 2 and 3 those of pairs; only for pairs does the
    // match also test card B against card2.
    const bool pairs = list >= 2;
    values.ForEachEntryOf(*cardA, list, [&](const TCardCombInfo& entry) {
        for (int colB = 0; colB < rect.cols; ++colB) {
            for (int rowB = 0; rowB < rect.rows; ++rowB) {
                if ((colB == colA && rowB == rowA) ||
                    !EntryMatchesAt(entry, pairs, rect, *cardA, colA, rowA, colB, rowB) ||
                    !TemplateHasText(entry.text, rect, colA, rowA, colB, rowB, female, names))
                    continue;
                // An entry is added once for each place B that fits, which gives it as many
                // chances in the draw: an own meaning without a condition, with text at every B,
                // counts twice in a row of three cards. The pointer refers to the visited entry
                // itself, so candidates are usable only while that entry stays where it is.
                candidates.push_back({&entry, colB, rowB});
            }
        }
    });
    return candidates;
}

TCandidateLists CardCandidates(const TCardValues& values, const TCardRect& rect, int colA, int rowA,
                               bool female, const TCardNames& names) {
    TCandidateLists lists;
    for (int list = 0; list < TCardCombInfo::kPreferenceLists; ++list)
        lists[static_cast<std::size_t>(list)] =
            CandidateList(values, rect, colA, rowA, female, names, list);
    return lists;
}

std::string CardText(const TCardValues& values, const TCardRect& rect, int colA, int rowA,
                     bool female, const TCardNames& names, TRandom& random) {
    // The first list that has candidates decides, so the later ones are not
    // even looked at; and only the candidate drawn is expanded.
    for (int list = 0; list < TCardCombInfo::kPreferenceLists; ++list) {
        const std::vector<TCandidate> candidates =
            CandidateList(values, rect, colA, rowA, female, names, list);
        if (candidates.empty())
            continue;
        // The list is not empty here, so the bound given to Below is at least 1. At cannot give
        // null below either, since CandidateList finds nothing for a missing card A.
        const TCandidate& chosen =
            candidates[static_cast<std::size_t>(random.Below(static_cast<int>(candidates.size())))];
        return ExpandTemplate(chosen.entry->text, rect, colA, rowA, chosen.colB, chosen.rowB,
                              female, names) +
               " (" + Label(*chosen.entry, *rect.At(colA, rowA), names) + ")";
    }
    return {};
}

std::string PositionText(const TCardRect& rect, bool female, const TCardValues& values,
                         const TCardNames& names, TRandom& random) {
    std::string result;
    for (int col = 0; col < rect.cols; ++col) {
        for (int row = 0; row < rect.rows; ++row) {
            const std::string text = CardText(values, rect, col, row, female, names, random);
            if (text.empty())
                continue;
            result += text;
            result += ". ";
        }
    }
    return result;
}

void TInterpreter::UpdateTexts(TRasclad& layout) const {
    const bool female = layout.FemaleQuerent();
    for (TPosition position : kRebuildOrder) {
        TCardRect& rect = layout.Position(position);
        if (!rect.changed)
            continue;
        // A position skipped above keeps its old text and uses no draws, so editing one position
        // leaves the wording of the others alone.
        layout.interpret.text[position] = PositionText(rect, female, values_, names_, random_);
        rect.changed = false;
    }
}

const TInterpret& TInterpreter::Texts(TRasclad& layout) const {
    UpdateTexts(layout);
    return layout.interpret;
}

void TInterpreter::UpdateTexts(TFortune& fortune) const {
    for (TTime time : kTimes)
        UpdateTexts(fortune.Layout(time));
}

// Flags are only raised here: a position holding nothing but default cards keeps the flag it had.
// All marking is done before the first text is built.
void TInterpreter::RebuildTexts(TFortune& fortune) const {
    for (TTime time : kTimes) {
        for (const TPositionInfo& info : kPositions) {
            TCardRect& rect = fortune.Layout(time).Position(info.position);
            for (const TCard& card : rect.cards)
                rect.changed = rect.changed || card != TCard{};
        }
    }
    UpdateTexts(fortune);
}

// The texts are drawn from the generator right after the deal, so its state on entry governs both
// the cards and their wording.
TRasclad TInterpreter::NewLayout(const TCard& querent) const {
    TRasclad layout(querent, random_);
    UpdateTexts(layout);
    return layout;
}

TFortune TInterpreter::NewFortune(const TPerson& person, const std::string& name) const {
    TFortune fortune;
    fortune.caption = person.displayName + ' ' + name;
    fortune.querentName = name;
    for (TTime time : kTimes)
        fortune.Layout(time) = NewLayout(person.card);
    return fortune;
}
