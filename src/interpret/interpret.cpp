#include "interpret/interpret.h"

#include <array>
#include <vector>

#include "interpret/match.h"
#include "interpret/template.h"

namespace {

// Lists in order of preference: a card's own meanings with a condition, its plain
// meanings, then meanings of pairs with and without a condition.
int PreferenceList(const TCardCombInfo& entry) {
    return (entry.IsPair() ? 2 : 0) + (entry.HasCondition() ? 0 : 1);
}

// The card a meaning is about: the entry's card when it names exactly one,
// otherwise the card it was matched with.
std::string Label(const TCardCombInfo& entry, const TCard& cardA, const TCardNames& names) {
    const TCard card = entry.card1.IsExact() ? DesignationCard(entry.card1) : cardA;
    return names.DisplayName(card, 0);
}

}  // namespace

std::string CardText(const TCardValues& values, const TCardRect& rect, int colA, int rowA,
                     bool female, const TCardNames& names, TRandom& random) {
    const TCard* cardA = rect.At(colA, rowA);
    if (cardA == nullptr) return {};

    // Each candidate is an entry that applies with some place B and gives text
    // there. Only the one drawn is expanded: large dictionaries stay fast.
    struct TCandidate {
        const TCardCombInfo* entry;
        int colB, rowB;
    };
    std::array<std::vector<TCandidate>, 4> candidates;
    for (const TCardCombInfo& entry : values) {
        if (!MatchesCard(entry.card1, *cardA)) continue;  // most entries end here, whatever B is
        for (int colB = 0; colB < rect.cols; ++colB) {
            for (int rowB = 0; rowB < rect.rows; ++rowB) {
                if (colB == colA && rowB == rowA) continue;
                if (!EntryMatches(entry, rect, colA, rowA, colB, rowB)) continue;
                if (!TemplateHasText(entry.text, rect, colA, rowA, colB, rowB, female, names)) {
                    continue;
                }
                candidates[PreferenceList(entry)].push_back({&entry, colB, rowB});
            }
        }
    }

    for (const auto& list : candidates) {
        if (list.empty()) continue;
        const TCandidate& chosen = list[static_cast<std::size_t>(random.Below(static_cast<int>(list.size())))];
        return ExpandTemplate(chosen.entry->text, rect, colA, rowA, chosen.colB, chosen.rowB,
                              female, names) +
               " (" + Label(*chosen.entry, *cardA, names) + ")";
    }
    return {};
}

std::string PositionText(const TCardRect& rect, bool female, const TCardValues& values,
                         const TCardNames& names, TRandom& random) {
    std::string result;
    for (int col = 0; col < rect.cols; ++col) {
        for (int row = 0; row < rect.rows; ++row) {
            const std::string text = CardText(values, rect, col, row, female, names, random);
            if (text.empty()) continue;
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
