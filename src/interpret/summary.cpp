#include "interpret/summary.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace {

// A teller names the suit that has the most cards when it has clearly more
// than its share: seven of the 23 cards a layout deals (six would be a fair
// share), and more than any other suit. About two layouts in three have one.
constexpr int kDominantLeast = 7;
constexpr int kDominantLead = 1;
constexpr int kHeartLeast = 2;  // of the heart's five cards
constexpr int kTrendLeast = 3;  // cards more or fewer from the past to the future

constexpr char kSuitLetters[] = {'t', 'b', 'c', 'p'};

template <typename Visit>
void ForEachDealtCard(const Layout& layout, Visit visit) {
    for (const PositionInfo& info : kPositions)
        for (const Card& card : layout.Grid(info.position).cards)
            if (IsPlayingCard(card.number))
                visit(info.position, card);
}

bool HasCards(const Layout& layout) {
    bool any = false;
    ForEachDealtCard(layout, [&](Position, const Card&) { any = true; });
    return any;
}

std::string SuitKey(std::string_view topic, std::optional<int> suit) {
    std::string key(topic);
    key += ':';
    key += suit ? kSuitLetters[*suit] : '-';
    return key;
}

std::string RankText(int32_t rank) {
    switch (rank) {
        case kJack:
            return "j";
        case kQueen:
            return "q";
        case kKing:
            return "k";
        default:
            return std::to_string(rank);
    }
}

// Which of several sentences for one key is said: fixed by the cards, so the
// same layout always sums up alike while different layouts vary.
std::size_t Choice(std::string_view key, const std::vector<int32_t>& cards, std::size_t count) {
    uint32_t hash = 2166136261u;
    const auto mix = [&](uint32_t value) {
        hash ^= value;
        hash *= 16777619u;
    };
    for (char c : key)
        mix(static_cast<unsigned char>(c));
    for (int32_t number : cards)
        mix(static_cast<uint32_t>(number));
    return hash % count;
}

char Capital(char c) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z')
        return static_cast<char>(byte - 0x20);
    if (byte >= 0xE0)  // а..я
        return static_cast<char>(byte - 0x20);
    if (byte == 0xB8)  // ё
        return static_cast<char>(0xA8);
    return c;
}

// Expands {female} and [male] blocks, $P and $Q card names with a form digit,
// and $$, ${, $}, $[, $] as the characters themselves.
std::string Expand(std::string_view text, bool female, const Card& partner, const Card& querent,
                   const CardNames& names) {
    std::string out;
    bool inFemale = false;
    bool inMale = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inFemale && !female) {
            inFemale = c != '}';
            continue;
        }
        if (inMale && female) {
            inMale = c != ']';
            continue;
        }
        if (c == '$' && i + 1 < text.size()) {
            const char d = text[i + 1];
            if (d == 'P' || d == 'Q') {
                const char digit = i + 2 < text.size() ? text[i + 2] : '\0';
                const Card& card = d == 'P' ? partner : querent;
                if (digit >= '0' && digit <= '2' && IsPlayingCard(card.number))
                    out += names.DisplayName(card, digit - '0');
                i += 2;
            } else {
                if (d == '$' || d == '{' || d == '}' || d == '[' || d == ']')
                    out += d;
                ++i;
            }
            continue;
        }
        if (c == '{')
            inFemale = true;
        else if (c == '}')
            inFemale = false;
        else if (c == '[')
            inMale = true;
        else if (c == ']')
            inMale = false;
        else
            out += c;
    }
    return out;
}

// Puts sentences together for one layout or fortune.
class Teller {
  public:
    Teller(const SummaryRules& rules, const CardNames& names, bool female, Card partner,
           Card querent, std::vector<int32_t> cards)
        : rules_(rules),
          names_(names),
          female_(female),
          partner_(partner),
          querent_(querent),
          cards_(std::move(cards)) {}

    // Adds one of the sentences of `key`; false when the rules have none, or
    // none with any text for this querent.
    bool Say(std::string_view key) {
        const std::vector<std::string_view> texts = rules_.TextsOf(key);
        if (texts.empty())
            return false;
        std::string sentence =
            Expand(texts[Choice(key, cards_, texts.size())], female_, partner_, querent_, names_);
        const std::size_t start = sentence.find_first_not_of(' ');
        const std::size_t end = sentence.find_last_not_of(' ');
        if (start == std::string::npos)
            return false;
        sentence = sentence.substr(start, end - start + 1);
        sentence[0] = Capital(sentence[0]);
        if (!text_.empty())
            text_ += ' ';
        text_ += sentence;
        ++sentences_;
        return true;
    }

    int Sentences() const { return sentences_; }
    std::string Text() && { return std::move(text_); }

  private:
    const SummaryRules& rules_;
    const CardNames& names_;
    bool female_;
    Card partner_;
    Card querent_;
    std::vector<int32_t> cards_;
    std::string text_;
    int sentences_ = 0;
};

std::vector<int32_t> CardNumbers(const Layout& layout) {
    std::vector<int32_t> numbers;
    ForEachDealtCard(layout, [&](Position, const Card& card) { numbers.push_back(card.number); });
    return numbers;
}

// The first group rule, in file order, that the layout's ranks fit: the
// querent's card counts, it lies on the table too.
std::string GroupKey(const Layout& layout, const SummaryRules& rules) {
    std::array<int, kKing + 1> ranks{};
    ForEachDealtCard(layout, [&](Position, const Card& card) { ++ranks[CardRank(card.number)]; });
    if (IsPlayingCard(layout.querent.number))
        ++ranks[CardRank(layout.querent.number)];
    for (const SummaryRule& rule : rules) {
        if (!rule.key.starts_with("group:"))
            continue;
        const int count = rule.key[6] - '0';
        const std::string_view rank = std::string_view(rule.key).substr(8);
        for (int32_t r = kAce; r <= kKing; ++r)
            if (ranks[r] == count && rank == RankText(r))
                return rule.key;
    }
    return {};
}

}  // namespace

std::array<int, 4> SuitCounts(const Layout& layout) {
    std::array<int, 4> counts{};
    ForEachDealtCard(layout, [&](Position, const Card& card) { ++counts[CardSuit(card.number)]; });
    return counts;
}

std::optional<int> RulingSuit(const std::array<int, 4>& counts, int least, int lead) {
    int best = 0;
    for (int s = 1; s < 4; ++s)
        if (counts[s] > counts[best])
            best = s;
    if (counts[best] < least)
        return std::nullopt;
    for (int s = 0; s < 4; ++s)
        if (s != best && counts[best] - counts[s] < lead)
            return std::nullopt;
    return best;
}

std::optional<int> DominantSuit(const Layout& layout) {
    return RulingSuit(SuitCounts(layout), kDominantLeast, kDominantLead);
}

std::string PartnerPlace(const Layout& layout) {
    const Card partner = PartnerCard(layout.querent);
    if (partner.number == kNoCard)
        return {};
    std::string_view place = "absent";
    ForEachDealtCard(layout, [&](Position position, const Card& card) {
        if (card.number != partner.number || place != "absent")
            return;
        switch (position) {
            case kHeart:
                place = "heart";
                break;
            case kPast:
                place = "past";
                break;
            case kNearPast:
                place = "near_past";
                break;
            case kNearFuture:
                place = "near_future";
                break;
            case kFarFuture:
                place = "far_future";
                break;
        }
    });
    return std::string(place);
}

std::string LayoutSummary(const Layout& layout, const SummaryRules& rules, const CardNames& names) {
    if (!HasCards(layout))
        return {};
    Teller teller(rules, names, layout.FemaleQuerent(), PartnerCard(layout.querent), layout.querent,
                  CardNumbers(layout));
    teller.Say(SuitKey("suit", DominantSuit(layout)));
    if (const std::string group = GroupKey(layout, rules); !group.empty())
        teller.Say(group);
    if (const std::string place = PartnerPlace(layout); !place.empty())
        teller.Say("partner:" + place);

    std::array<int, 4> heart{};
    for (const Card& card : layout.heart.cards)
        if (IsPlayingCard(card.number))
            ++heart[CardSuit(card.number)];
    teller.Say(SuitKey("heart", RulingSuit(heart, kHeartLeast, 1)));
    return std::move(teller).Text();
}

std::string WholeSummary(const Fortune& fortune, const SummaryRules& rules,
                         const CardNames& names) {
    for (Time time : kTimes)
        if (!HasCards(fortune.LayoutFor(time)))
            return {};
    std::vector<int32_t> cards;
    for (Time time : kTimes)
        for (int32_t number : CardNumbers(fortune.LayoutFor(time)))
            cards.push_back(number);
    const Layout& future = fortune.future;
    Teller teller(rules, names, future.FemaleQuerent(), PartnerCard(future.querent), future.querent,
                  std::move(cards));

    const std::array<int, 4> past = SuitCounts(fortune.past);
    const std::array<int, 4> coming = SuitCounts(future);
    int fall = -1;
    int rise = -1;
    for (int s = 0; s < 4; ++s) {
        const int change = coming[s] - past[s];
        if (change <= -kTrendLeast && (fall < 0 || change < coming[fall] - past[fall]))
            fall = s;
        if (change >= kTrendLeast && (rise < 0 || change > coming[rise] - past[rise]))
            rise = s;
    }
    if (fall >= 0)
        teller.Say(std::string("trend:") + kSuitLetters[fall] + '-');
    const bool riseSaid = rise >= 0 && teller.Say(std::string("trend:") + kSuitLetters[rise] + '+');
    if (teller.Sentences() == 0)
        teller.Say("trend:-");
    // What rules the future is said unless the growing suit said it already.
    const std::optional<int> ending = DominantSuit(future);
    if (teller.Sentences() < 2 && !(riseSaid && ending == rise))
        teller.Say(SuitKey("end", ending));
    return std::move(teller).Text();
}

FortuneSummary SummarizeFortune(const Fortune& fortune, const SummaryRules& rules,
                                const CardNames& names) {
    FortuneSummary summary;
    for (Time time : kTimes)
        summary.times[static_cast<std::size_t>(time)] =
            LayoutSummary(fortune.LayoutFor(time), rules, names);
    summary.whole = WholeSummary(fortune, rules, names);
    return summary;
}
