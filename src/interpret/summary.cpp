// SPDX-License-Identifier: GPL-3.0-or-later
#include "interpret/summary.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <vector>

#include "interpret/summary_sentences.h"

namespace {

// A suit leads with seven of the 23 cards a layout deals (six would be a fair
// share) and two more than any other: a lead of one card, seven against six,
// is what chance deals most of the time.
constexpr int kLeadLeast = 7;
constexpr int kLeadBy = 2;
constexpr int kHeartLeast = 2;  // of the heart's five cards
constexpr int kTrendLeast = 3;  // cards more or fewer from the past to the future

// Indexed by suit number, 0 to 3. The letters become part of the rule keys, so they have to agree
// with the keys in the summary rules.
constexpr char kSuitLetters[] = {'t', 'b', 'c', 'p'};

// Where a card lies in a layout.
struct Spot {
    Position position;
    int col;
    int row;
};

template <typename Visit>
void ForEachDealtCard(const Layout& layout, Visit visit) {
    for (const PositionInfo& info : kPositions) {
        const CardGrid& grid = layout.Grid(info.position);
        for (int col = 0; col < grid.cols; ++col)
            for (int row = 0; row < grid.rows; ++row)
                if (const Card* card = grid.At(col, row);
                    card != nullptr && IsPlayingCard(card->number))
                    visit(Spot{info.position, col, row}, *card);
    }
}

bool HasCards(const Layout& layout) {
    bool any = false;
    ForEachDealtCard(layout, [&](const Spot&, const Card&) { any = true; });
    return any;
}

std::vector<int32_t> CardNumbers(const Layout& layout) {
    std::vector<int32_t> numbers;
    ForEachDealtCard(layout,
                     [&](const Spot&, const Card& card) { numbers.push_back(card.number); });
    return numbers;
}

std::optional<Spot> Find(const Layout& layout, int32_t number) {
    std::optional<Spot> found;
    ForEachDealtCard(layout, [&](const Spot& spot, const Card& card) {
        if (!found && card.number == number)
            found = spot;
    });
    return found;
}

std::string_view PlaceWord(Position position) {
    switch (position) {
        case kHeart:
            return "heart";
        case kPast:
            return "past";
        case kNearPast:
            return "near_past";
        case kNearFuture:
            return "near_future";
        case kFarFuture:
            return "far_future";
    }
    return "absent";
}

// How near the partner is to the querent: on the heart nearest, in the near
// past or future near, in the distant past or future far, absent not at all.
int Closeness(std::string_view place) {
    if (place == "heart")
        return 3;
    if (place == "near_past" || place == "near_future")
        return 2;
    if (place == "past" || place == "far_future")
        return 1;
    return 0;
}

constexpr std::array<std::string_view, 4> kReach = {"absent", "far", "near", "heart"};

bool IsFace(const Card& card) {
    return CardRank(card.number) >= kJack;
}

// The ace is the highest card of its suit.
int Height(const Card& card) {
    const int32_t rank = CardRank(card.number);
    return rank == kAce ? kKing + 1 : rank;
}

// The cards next to a place: left and right in its row, and above or below.
std::vector<Card> Neighbours(const Layout& layout, const Spot& spot) {
    const CardGrid& grid = layout.Grid(spot.position);
    std::vector<Card> cards;
    for (auto [dc, dr] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
        if (const Card* card = grid.At(spot.col + dc, spot.row + dr);
            card != nullptr && IsPlayingCard(card->number))
            cards.push_back(*card);
    return cards;
}

// One of `cards`, chosen by the table; no card when the list is empty.
Card Pick(const std::vector<Card>& cards, std::string_view key, const std::vector<int32_t>& table) {
    if (cards.empty())
        return Card{kNoCard, true};
    return cards[WordingHash(key, table) % cards.size()];
}

// One of the people among `cards` when there is one: beside the partner, a
// person says more than a number.
Card PickPerson(const std::vector<Card>& cards, std::string_view key,
                const std::vector<int32_t>& table) {
    std::vector<Card> faces;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(faces), IsFace);
    return Pick(faces.empty() ? cards : faces, key, table);
}

SentenceMarks QuerentMarks(const Layout& layout) {
    SentenceMarks marks;
    marks.female = layout.FemaleQuerent();
    marks.querent = layout.querent;
    marks.partner = PartnerCard(layout.querent);
    return marks;
}

// A group of one rank that may be told: how many of its cards lie on the
// table, how much they weigh, and where most of them lie.
struct Group {
    int32_t rank;
    int count;
    int weight;  // in halves
    Position most;
    int absentSuit;  // of a three: the suit of the one card of its rank not on the table
};

// The heart weighs most, the near places more than the far ones; three cards
// of a rank gathered in one position weigh as much again as a card on the
// heart. A four stands out by where it lies, not by being there: one rank in
// nine lies whole on most tables.
int Weight(Position position) {
    switch (position) {
        case kHeart:
            return 4;
        case kNearPast:
        case kNearFuture:
            return 3;
        default:
            return 2;
    }
}
constexpr int kGatheredWeight = 4;
constexpr int kFourStandsOut = 14;
constexpr int kThreeStandsOut = 11;

std::vector<Group> GroupsThatStandOut(const Layout& layout) {
    std::array<std::array<int, kPositionCount>, kKing + 1> lying{};
    std::array<std::array<bool, 4>, kKing + 1> suitsLying{};
    ForEachDealtCard(layout, [&](const Spot& spot, const Card& card) {
        const auto rank = static_cast<std::size_t>(CardRank(card.number));
        ++lying[rank][static_cast<std::size_t>(spot.position)];
        suitsLying[rank][static_cast<std::size_t>(CardSuit(card.number))] = true;
    });
    std::vector<Group> groups;
    for (int32_t rank = kAce; rank <= kKing; ++rank) {
        const auto& at = lying[static_cast<std::size_t>(rank)];
        const auto& suits = suitsLying[static_cast<std::size_t>(rank)];
        const int absentSuit =
            static_cast<int>(std::find(suits.begin(), suits.end(), false) - suits.begin());
        Group group{rank, 0, 0, kHeart, absentSuit};
        int most = 0;
        for (const PositionInfo& info : kPositions) {
            const int here = at[static_cast<std::size_t>(info.position)];
            group.count += here;
            group.weight += here * Weight(info.position);
            if (here > most || (here == most && here > 0 && info.position == kHeart)) {
                most = here;
                group.most = info.position;
            }
        }
        if (most >= 3)
            group.weight += kGatheredWeight;
        const bool standsOut = (group.count == 4 && group.weight >= kFourStandsOut) ||
                               (group.count == 3 && group.weight >= kThreeStandsOut);
        if (standsOut)
            groups.push_back(group);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.count > b.count;
    });
    // A second group is told only where it lies apart from the first: two
    // groups on the heart would name the heart twice over, one after the other.
    if (groups.size() > 1) {
        const auto apart = std::find_if(groups.begin() + 1, groups.end(), [&](const Group& group) {
            return group.most != groups.front().most;
        });
        groups = apart == groups.end() ? std::vector<Group>{groups.front()}
                                       : std::vector<Group>{groups.front(), *apart};
    }
    return groups;
}

// Ranks without a case, the ace among them, are written as plain numbers: 10 gives "10".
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

// Suit 0 under the topic "suit" gives "suit:t", and no suit gives "suit:-", so the rules can have
// a sentence for that case too.
std::string SuitKey(std::string_view topic, std::optional<int> suit) {
    std::string key(topic);
    key += ':';
    key += suit ? kSuitLetters[*suit] : '-';
    return key;
}

std::optional<int> HeartSuit(const Layout& layout) {
    std::array<int, 4> heart{};
    for (const Card& card : PlayingCards(layout.heart))
        ++heart[static_cast<std::size_t>(CardSuit(card.number))];
    return RulingSuit(heart, kHeartLeast, 1);
}

// The heart's cards of `suit` (of any suit when there is none) but `leftOut`.
std::vector<Card> HeartCardsBut(const Layout& layout, std::optional<int> suit,
                                std::initializer_list<Card> leftOut) {
    std::vector<Card> cards;
    for (const Card& card : PlayingCards(layout.heart))
        if ((!suit || CardSuit(card.number) == *suit) &&
            std::none_of(leftOut.begin(), leftOut.end(),
                         [&](const Card& out) { return out.number == card.number; }))
            cards.push_back(card);
    return cards;
}

// The heart card a summary speaks of: one of the heart's leading suit when
// it has one, never the partner or `besides`.
Card HeartCard(const Layout& layout, std::optional<int> suit, const Card& partner,
               const Card& besides, const std::vector<int32_t>& table) {
    std::vector<Card> cards = HeartCardsBut(layout, suit, {partner, besides});
    if (cards.empty())
        cards = HeartCardsBut(layout, std::nullopt, {partner});
    return Pick(cards, "heart", table);
}

// The heart cards a plain sentence names: those of the heart's leading suit,
// or with a mixed heart the card spoken of and the one after it. Cards other
// sentences name (the partner, the card beside it, a group told on the heart)
// are left out while a card of the suit, or two of a mixed heart, are left
// without them; no card is named twice.
std::vector<Card> HeartCardsToName(const Layout& layout, std::optional<int> suit,
                                   const Card& spoken, const Card& beside,
                                   const std::vector<int32_t>& groupRanks) {
    const Card partner = PartnerCard(layout.querent);
    const auto heartWithout = [&](bool people, bool groups) {
        std::vector<Card> cards;
        for (const Card& card : PlayingCards(layout.heart)) {
            const bool person =
                people && (card.number == partner.number || card.number == beside.number);
            const bool grouped = groups && std::find(groupRanks.begin(), groupRanks.end(),
                                                     CardRank(card.number)) != groupRanks.end();
            if ((!suit || CardSuit(card.number) == *suit) && !person && !grouped)
                cards.push_back(card);
        }
        return cards;
    };
    const std::size_t enough = suit ? 1 : 2;
    std::vector<Card> heart;
    for (const auto& [people, groups] : {std::pair{true, true}, {true, false}, {false, false}}) {
        heart = heartWithout(people, groups);
        if (heart.size() >= enough)
            break;
    }
    if (suit || heart.size() < 2)
        return heart;
    const auto at = std::find(heart.begin(), heart.end(), spoken);
    if (at == heart.end())
        return {heart[0], heart[1]};
    return {*at, at + 1 == heart.end() ? heart.front() : *(at + 1)};
}

// The cards a layout's «Итог» speaks of, besides the partner.
struct Spoken {
    std::optional<Spot> partnerAt;
    Card beside;  // next to the partner, or with the partner absent a person near the querent
    std::optional<int> heartSuit;
    Card heart;  // the heart card spoken of
};

Spoken SpokenOf(const Layout& layout) {
    const std::vector<int32_t> table = CardNumbers(layout);
    const Card partner = PartnerCard(layout.querent);
    Spoken spoken;
    if (IsPlayingCard(partner.number))
        spoken.partnerAt = Find(layout, partner.number);
    if (spoken.partnerAt) {
        spoken.beside = PickPerson(Neighbours(layout, *spoken.partnerAt), "beside", table);
    } else {
        std::vector<Card> near = PlayingCards(layout.heart);
        for (const CardGrid* grid : {&layout.near_future, &layout.near_past})
            for (const Card& card : PlayingCards(*grid))
                near.push_back(card);
        spoken.beside = PickPerson(near, "beside", table);
    }
    spoken.heartSuit = HeartSuit(layout);
    spoken.heart = HeartCard(layout, spoken.heartSuit, partner, spoken.beside, table);
    return spoken;
}

// The «Итог» of one layout, said with the wordings `heard` so far.
std::string TellLayout(const Layout& layout, Time time, const SummaryRules& rules,
                       const CardNames& names, HeardWordings& heard) {
    if (!HasCards(layout))
        return {};
    const std::vector<int32_t> table = CardNumbers(layout);
    const SentenceWriter writer(rules, names, table, heard);
    // The past in the past tense; a file that has no such sentence for a key
    // (one written before the past had its own) says the plain one.
    const auto tensed = [&](const std::string& key) {
        return time == Time::Past && !rules.TextsOf("was." + key).empty() ? "was." + key : key;
    };
    std::vector<std::string> sentences;

    // The partner: where the card lies and beside whom, or that it is absent.
    SentenceMarks marks = QuerentMarks(layout);
    const Spoken spoken = SpokenOf(layout);
    bool quoted = false;
    marks.beside = spoken.beside;
    if (spoken.partnerAt)
        marks.meaning = MeaningOf(layout, spoken.partnerAt->position, marks.partner, names);
    if (const std::string place = PartnerPlace(layout); !place.empty())
        sentences.push_back(
            writer.Sentence(tensed("partner:" + place), marks, Quoting::Wanted, &quoted));

    // The leading suit, and what is on the heart: joined, with "but" when the
    // heart goes another way.
    const std::optional<int> lead = LeadingSuit(layout);
    const std::optional<int> heartSuit = spoken.heartSuit;
    const std::string suit = writer.Sentence(tensed(SuitKey("suit", lead)), marks, Quoting::Either);
    marks.heart = spoken.heart;
    marks.meaning = MeaningOf(layout, kHeart, marks.heart, names);
    const std::vector<Group> groups = GroupsThatStandOut(layout);
    std::vector<int32_t> groupRanksOnHeart;
    for (const Group& group : groups)
        if (group.most == kHeart)
            groupRanksOnHeart.push_back(group.rank);
    marks.cards =
        HeartCardsToName(layout, heartSuit, spoken.heart, spoken.beside, groupRanksOnHeart);
    const std::string heart = writer.Sentence(tensed(SuitKey("heart", heartSuit)), marks,
                                              quoted ? Quoting::Avoided : Quoting::Wanted);
    const char* how = !heartSuit ? "while" : heartSuit == lead ? "and" : "but";
    sentences.push_back(writer.Joined(suit, heart, how));

    // A group of one rank, or two, when they stand out.
    for (const Group& group : groups) {
        marks.groupPlace = writer.Words(tensed("place:" + std::string(PlaceWord(group.most))));
        marks.cards.clear();
        for (const Card& card : PlayingCards(layout.Grid(group.most)))
            if (CardRank(card.number) == group.rank)
                marks.cards.push_back(card);
        // Which three of a rank lie changes what they foretell (three sevens
        // with the seven of spades bring tears to the meeting), so a three is
        // told by the suit it lacks where the rules have words for it.
        const std::string key = "group:" + std::to_string(group.count) + ":" + RankText(group.rank);
        std::string sentence;
        if (group.count == 3)
            sentence = writer.Sentence(SuitKey(key, group.absentSuit), marks, Quoting::Either);
        if (sentence.empty())
            sentence = writer.Sentence(key, marks, Quoting::Either);
        sentences.push_back(sentence);
    }

    return Paragraph(sentences);
}

// Whether a path or a change of suits is good news (1), bad news (-1) or
// neither (0): two sentences of opposite news are joined with "but".
int PathNews(std::string_view path) {
    if (path == "closer" || path == "steady")
        return 1;
    if (path == "away" || path == "never")
        return -1;
    return 0;
}

int TrendNews(int suit, bool grows) {
    if (suit == kHearts)
        return grows ? 1 : -1;
    if (suit == kSpades)
        return grows ? -1 : 1;
    return grows ? 1 : 0;
}

// The highest cards of `suit` in `layout` that `other` does not hold, two at
// most: a suit that fades is told by the cards it left behind, one that grows
// by the cards it gained, so that no card is said to stay in the past while
// it lies in the future too.
std::vector<Card> HighestOf(const Layout& layout, int suit, const Layout& other) {
    std::vector<Card> cards;
    ForEachDealtCard(layout, [&](const Spot&, const Card& card) {
        if (CardSuit(card.number) == suit && !Find(other, card.number))
            cards.push_back(card);
    });
    std::stable_sort(cards.begin(), cards.end(),
                     [](const Card& a, const Card& b) { return Height(a) > Height(b); });
    if (cards.size() > 2)
        cards.resize(2);
    return cards;
}

// A sentence of the «Итог гадания», and whether it is good news (1), bad
// news (-1) or neither (0).
struct Told {
    std::string sentence;
    int news = 0;
};

// The partner's path from the past to the future; nothing for a querent
// without a partner.
Told PartnerPath(const Fortune& fortune, const SentenceWriter& writer, SentenceMarks& marks) {
    if (!IsPlayingCard(marks.partner.number))
        return {};
    const std::string was = PartnerPlace(fortune.past);
    const std::string now = PartnerPlace(fortune.present);
    const std::string will = PartnerPlace(fortune.future);
    const int from = Closeness(was);
    const int to = Closeness(will);
    std::string way = to > from ? "closer" : to < from ? "away" : "steady";
    if (from == 0 && to == 0)
        way = now == "absent" ? "never" : "passing";
    marks.partnerInThePast =
        writer.Words("way:" + std::string(kReach[static_cast<std::size_t>(from)]));
    marks.partnerInTheFuture =
        writer.Words("way:" + std::string(kReach[static_cast<std::size_t>(to)]));
    return {writer.Sentence("path:" + way, marks, Quoting::Avoided), PathNews(way)};
}

// The suit that grows or fades the most from the past to the future, named by
// its highest cards; nothing when no suit changes by enough cards.
Told SuitTrend(const Fortune& fortune, const SentenceWriter& writer, SentenceMarks& marks) {
    const std::array<int, 4> before = SuitCounts(fortune.past);
    const std::array<int, 4> after = SuitCounts(fortune.future);
    int suit = -1;
    int change = 0;
    for (int s = 0; s < 4; ++s) {
        const int d = after[static_cast<std::size_t>(s)] - before[static_cast<std::size_t>(s)];
        if ((d >= kTrendLeast || d <= -kTrendLeast) && std::abs(d) > std::abs(change)) {
            suit = s;
            change = d;
        }
    }
    if (suit < 0)
        return {};
    const bool grows = change > 0;
    marks.cards = grows ? HighestOf(fortune.future, suit, fortune.past)
                        : HighestOf(fortune.past, suit, fortune.future);
    return {writer.Sentence(std::string("trend:") + kSuitLetters[suit] + (grows ? '+' : '-'), marks,
                            Quoting::Avoided),
            TrendNews(suit, grows)};
}

// What is on the heart at the end: another card than the future's «Итог»
// speaks of, when the heart holds one.
std::string HeartAtTheEnd(const Layout& future, const std::vector<int32_t>& table,
                          const SentenceWriter& writer, SentenceMarks& marks,
                          const CardNames& names) {
    const Spoken atTheEnd = SpokenOf(future);
    const std::vector<Card> heart =
        HeartCardsBut(future, atTheEnd.heartSuit, {marks.partner, atTheEnd.heart});
    marks.heart = heart.empty() ? atTheEnd.heart : Pick(heart, "end", table);
    marks.meaning = MeaningOf(future, kHeart, marks.heart, names);
    return writer.Sentence(SuitKey("end", atTheEnd.heartSuit), marks,
                           heart.empty() ? Quoting::Avoided : Quoting::Either);
}

// The «Итог гадания». Its sentences share one set of marks, each seeing what
// the ones before it set: whether a wording may be said depends on them.
std::string TellWhole(const Fortune& fortune, const SummaryRules& rules, const CardNames& names,
                      HeardWordings& heard) {
    for (Time time : kTimes)
        if (!HasCards(fortune.LayoutFor(time)))
            return {};
    std::vector<int32_t> table;
    for (Time time : kTimes)
        for (int32_t number : CardNumbers(fortune.LayoutFor(time)))
            table.push_back(number);
    const SentenceWriter writer(rules, names, table, heard);
    SentenceMarks marks = QuerentMarks(fortune.future);

    const Told path = PartnerPath(fortune, writer, marks);
    const Told trend = SuitTrend(fortune, writer, marks);
    const std::string end = HeartAtTheEnd(fortune.future, table, writer, marks, names);

    std::vector<std::string> sentences;
    if (path.news * trend.news < 0)
        sentences.push_back(writer.Joined(path.sentence, trend.sentence, "but"));
    else
        sentences.insert(sentences.end(), {path.sentence, trend.sentence});
    sentences.push_back(end);
    return Paragraph(sentences);
}

}  // namespace

std::array<int, 4> SuitCounts(const Layout& layout) {
    std::array<int, 4> counts{};
    ForEachDealtCard(layout, [&](const Spot&, const Card& card) {
        ++counts[static_cast<std::size_t>(CardSuit(card.number))];
    });
    return counts;
}

// With least 7 and lead 1, counts of 7, 6, 5, 5 give suit 0, while 7, 7, 5, 4 give none: suit 0 is
// found first, but its lead over suit 1 is 0.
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

std::optional<int> LeadingSuit(const Layout& layout) {
    return RulingSuit(SuitCounts(layout), kLeadLeast, kLeadBy);
}

std::string PartnerPlace(const Layout& layout) {
    const Card partner = PartnerCard(layout.querent);
    if (partner.number == kNoCard)
        return {};
    const std::optional<Spot> spot = Find(layout, partner.number);
    return std::string(spot ? PlaceWord(spot->position) : "absent");
}

std::vector<CardMeaning> MeaningsOf(const Layout& layout, Position position,
                                    const CardNames& names) {
    // Each card's meaning, in the order the cards are read, ends with its name.
    const std::string& text = layout.interpret.text[position];
    std::vector<CardMeaning> meanings;
    std::size_t from = 0;
    for (const Card& card : PlayingCards(layout.Grid(position))) {
        std::string label = " (" + names.DisplayName(card, 0) + "). ";
        const std::size_t at = text.find(label, from);
        if (at == std::string::npos)
            continue;
        meanings.push_back({card, text.substr(from, at - from), std::move(label)});
        from = at + meanings.back().label.size();
    }
    return meanings;
}

std::string MeaningOf(const Layout& layout, Position position, const Card& card,
                      const CardNames& names) {
    for (CardMeaning& read : MeaningsOf(layout, position, names))
        if (read.card.number == card.number)
            return std::move(read.meaning);
    return {};
}

std::string LayoutSummary(const Layout& layout, Time time, const SummaryRules& rules,
                          const CardNames& names) {
    HeardWordings heard;
    return TellLayout(layout, time, rules, names, heard);
}

std::string LayoutSummary(const Fortune& fortune, Time time, const SummaryRules& rules,
                          const CardNames& names) {
    HeardWordings heard;
    for (Time earlier : kTimes) {
        std::string text = TellLayout(fortune.LayoutFor(earlier), earlier, rules, names, heard);
        if (earlier == time)
            return text;
    }
    return {};
}

std::string WholeSummary(const Fortune& fortune, const SummaryRules& rules,
                         const CardNames& names) {
    HeardWordings heard;
    return TellWhole(fortune, rules, names, heard);
}

FortuneSummary SummarizeFortune(const Fortune& fortune, const SummaryRules& rules,
                                const CardNames& names) {
    FortuneSummary summary;
    HeardWordings heard;
    for (Time time : kTimes)
        summary.times[static_cast<std::size_t>(time)] =
            TellLayout(fortune.LayoutFor(time), time, rules, names, heard);
    summary.whole = TellWhole(fortune, rules, names, heard);
    return summary;
}
