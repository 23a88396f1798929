// SPDX-License-Identifier: GPL-3.0-or-later
// The «Итог» of a layout and of a whole fortune against small hand-made
// tables, with rules whose every sentence names the rule it comes from.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/designation.h"
#include "interpret/summary.h"

namespace {

SummaryRules RulesFrom(const std::string& text) {
    std::istringstream in(text);
    return SummaryRules(in);
}

// One sentence a key, so that what is said shows which rule said it.
const SummaryRules& KeyRules() {
    static const SummaryRules rules = RulesFrom(std::string(
        "partner:heart=Partner-heart by $B0.\n"
        "partner:near_future=Partner-near-future by $B0 «$M».\n"
        "partner:near_future=Partner-near-future by $B0.\n"
        "partner:far_future=Partner-far-future by $B0.\n"
        "partner:past=Partner-past by $B0.\n"
        "partner:near_past=Partner-near-past by $B0.\n"
        "partner:absent=Partner-absent, near $B0.\n"
        "was.partner:near_future=Was-partner-near-future by $B0.\n"
        "was.partner:absent=Was-partner-absent, near $B0.\n"
        "suit:t=Suit-t.\nsuit:b=Suit-b.\nsuit:c=Suit-c.\nsuit:p=Suit-p.\nwas.suit:p=Was-suit-p.\n"
        "heart:t=heart-t $C0.\nheart:b=heart-b $C0.\nheart:p=heart-p $C0.\n"
        "heart:c=heart-c $C0.\nheart:c=heart-c $H0 «$M».\nheart:-=heart-mixed $C0.\n"
        "heart:-=heart-mixed $H0 «$M».\nwas.heart:-=was-heart-mixed $C0.\n"
        "group:4:1=Four-aces $W: $C0.\ngroup:3:6=Three-sixes $W: $C0.\n"
        "group:3:9=Three-nines $W: $C0.\n"
        "place:heart=on-heart\nplace:near_future=soon\nwas.place:near_future=soon-then\n"
        "join:and=and\njoin:but=but\njoin:while=while\n"
        "way:heart=on-heart\nway:near=near\nway:far=far\nway:absent=aside\n"
        "path:closer=Closer $P0: $A, then $F.\npath:away=Away $P0: $A, then $F.\n"
        "path:steady=Steady $P0: $A, then $F.\npath:passing=Passing $P0.\n"
        "path:never=Never $P0.\n"
        "trend:p-=spades-fade $C0.\ntrend:c+=hearts-grow $C0.\ntrend:p+=spades-grow $C0.\n"
        "end:t=End-t $H0.\nend:b=End-b $H0.\nend:c=End-c $H0.\nend:p=End-p $H0.\n"
        "end:-=End-mixed $H0.\n"_cp));
    return rules;
}

const CardNames& Names() {
    static const CardNames names = [] {
        std::istringstream in(
            std::string("t=треф\nb=бубен\nc=червей\np=пик\n"
                        ":0\n1=туз\n6=шестёрка\n7=семёрка\n8=восьмёрка\n"
                        "9=девятка\n10=десятка\nj=валет\nq=дама\nk=король\n"
                        ":1\n1=туза\nj=валета\nq=дамы\nk=короля\n"
                        ":2\n1=тузом\nj=валетом\nq=дамой\nk=королём\n"_cp));
        return CardNames(in);
    }();
    return names;
}

Card C(std::string_view designation) {
    return DesignationCard(CardDesignation(designation));
}

std::vector<Card> Cards(const std::string& list) {
    std::vector<Card> cards;
    std::istringstream in(list);
    for (std::string word; in >> word;)
        cards.push_back(C(word));
    return cards;
}

// A table laid by hand: five cards on the heart, then 18 in the past (3), the
// recent past (3 and 3 in its two rows), the far future (3) and the near
// future (3 and 3), place by place.
Layout Table(std::string_view querent, const std::string& heart, const std::string& rest) {
    Layout layout;
    layout.querent = C(querent);
    const std::vector<Card> onHeart = Cards(heart);
    const std::vector<Card> others = Cards(rest);
    EXPECT_EQ(onHeart.size(), 5u);
    EXPECT_EQ(others.size(), 18u);
    layout.heart.cards = onHeart;
    std::size_t next = 0;
    for (Position position : {kPast, kNearPast, kFarFuture, kNearFuture})
        for (Card& card : layout.Grid(position).cards)
            card = others.at(next++);
    return layout;
}

std::string Said(const Layout& layout, Time time = Time::Present) {
    return cp1251::ToUtf8(LayoutSummary(layout, time, KeyRules(), Names()));
}

// The texts as the interpretation writes them: each meaning followed by its
// card's name.
void Read(Layout& layout, Position position, const std::vector<std::string>& meanings) {
    std::string text;
    std::size_t k = 0;
    const CardGrid& grid = layout.Grid(position);
    for (int col = 0; col < grid.cols; ++col)
        for (int row = 0; row < grid.rows; ++row)
            text += std::string(meanings.at(k++)) + " (" +
                    Names().DisplayName(*grid.At(col, row), 0) + "). ";
    layout.interpret.text[position] = text;
}

// Seven clubs, six spades, five diamonds and five hearts: no suit leads, and
// the heart is mixed. The king of hearts lies in the near future, row 0,
// column 1, between the eight of spades and the jack of clubs, above the
// seven of spades.
const char* const kHeartOfMixed = "8t 9t 8b 9b 10c";
const char* const kRestWithKing = "1t 1b 1p 6t 6b 6p 7t 7b 10p 1c 6c 7c 8p kc jt 10t 7p 9p";
const char* const kRestWithoutKing = "1t 1b 1p 6t 6b 6p 7t 7b 10p 1c 6c 7c 8p 9c jt 10t 7p 9p";

TEST(LayoutSummary, FollowsThePartnerToItsPlaceAndNeighbour) {
    Layout layout = Table("qc", kHeartOfMixed, kRestWithKing);
    Read(layout, kNearFuture, {"a", "b", "Quiet meeting", "c", "d", "e"});
    // The partner's own meaning is quoted, and of its neighbours the person is
    // named; the heart, mixed, then names two of its cards without a quote.
    const std::string said = Said(layout);
    EXPECT_EQ(said.find("Partner-near-future by валет треф «Quiet meeting». Heart-mixed "), 0u)
        << said;
    EXPECT_EQ(said.find("«", said.find("»")), std::string::npos) << "one quote: " << said;
    EXPECT_NE(said.find(" and "), std::string::npos) << said;
    EXPECT_EQ(PartnerPlace(layout), "near_future");

    // Moved from place to place.
    const struct {
        Position position;
        const char* place;
    } places[] = {
        {kHeart, "heart"}, {kPast, "past"}, {kNearPast, "near_past"}, {kFarFuture, "far_future"}};
    for (const auto& p : places) {
        Layout moved = Table("qc", kHeartOfMixed, kRestWithKing);
        std::swap(moved.near_future.cards[1], moved.Grid(p.position).cards[1]);
        EXPECT_EQ(PartnerPlace(moved), p.place);
        EXPECT_NE(Said(moved).find("Partner-" +
                                   std::string(p.place == std::string("near_past")    ? "near-past"
                                               : p.place == std::string("far_future") ? "far-future"
                                                                                      : p.place)),
                  std::string::npos)
            << Said(moved);
    }

    // Absent: the sentence names a person near the querent instead, and the
    // heart's meaning is the one quoted.
    Layout absent = Table("qc", kHeartOfMixed, kRestWithoutKing);
    Read(absent, kHeart, {"m0", "m1", "m2", "m3", "m4"});
    EXPECT_EQ(PartnerPlace(absent), "absent");
    const std::string told = Said(absent);
    EXPECT_EQ(told.find("Partner-absent, near валет треф. Heart-mixed "), 0u) << told;
    EXPECT_NE(told.find("«m"), std::string::npos) << told;
    // A querent who is no king or queen has no partner to follow.
    EXPECT_EQ(PartnerPlace(Table("9c", kHeartOfMixed, kRestWithKing)), "");
    EXPECT_EQ(Said(Table("9c", kHeartOfMixed, kRestWithKing)).find("Partner"), std::string::npos);
}

TEST(LayoutSummary, ASuitLeadsOnlyByTwoCardsAndJoinsTheHeart) {
    struct Case {
        const char* name;
        std::string heart;
        std::string rest;
        std::string suitAndHeart;
    };
    const Case cases[] = {
        // spades 8, clubs 7: one card is no lead
        {"by one", "1p 6p 7p 8p 9c", "10p jp 1t 6t 7t 8t 9t 10t jt 1b 6b 7b 8b 9p 1c 6c 7c kc",
         "Heart-p туз пик, шестёрка пик, семёрка пик and восьмёрка пик."},
        // spades 8, clubs 6, and spades on the heart: "and"
        {"and", "1p 6p 7p 8p 9c", "10p jp 1t 6t 7t 8t 9t 10t 1b 6b 7b 8b 9p qp 6c 7c jc kc",
         "Suit-p, and heart-p туз пик, шестёрка пик, семёрка пик and восьмёрка пик."},
        // spades lead, the heart holds diamonds: "but"
        {"but", "1b 6b 7b 8b 9c", "10p jp 1t 6t 7t 8t 9t 10t 1p 6p 7p 8p 9p qp 6c 7c jc kc",
         "Suit-p, but heart-b туз бубен, шестёрка бубен, семёрка бубен and восьмёрка бубен."},
        // spades lead, the heart is mixed: "while"
        {"while", "1b 6b 6t 7t 9c", "10p jp 1t 8t 9t 10t 1p 6p 7p 9p qp 7b 8b 6c 8c jc kc 8p",
         "Suit-p, while heart-mixed "},
    };
    for (const Case& c : cases) {
        const std::string said = Said(Table("qc", c.heart, c.rest));
        // The partner (present in every case) comes first, then suit and heart.
        const std::size_t at = said.find(". ");
        ASSERT_NE(at, std::string::npos) << c.name << ": " << said;
        EXPECT_EQ(said.substr(at + 2, c.suitAndHeart.size()), c.suitAndHeart)
            << c.name << ": " << said;
    }
}

TEST(LayoutSummary, TheOneQuoteIsAMeaningOnTheTable) {
    // With the partner absent the heart card spoken of is quoted; with it
    // present its own meaning is, and the heart is not quoted again.
    Layout layout =
        Table("qc", "1c 6c 7t 8p 9b", "1t 1b 1p 6t 6b 6p 7b 8b 10p 7c 8c 9c 9t jt 10t 7p 9p 10b");
    Read(layout, kHeart, {"Home", "Warm evening", "c", "d", "e"});
    const std::string said = Said(layout);
    const std::size_t open = said.find("«");
    ASSERT_NE(open, std::string::npos) << said;
    EXPECT_TRUE(said.find("туз червей «Home»") != std::string::npos ||
                said.find("шестёрка червей «Warm evening»") != std::string::npos)
        << said;
    EXPECT_EQ(said.find("«", open + 1), std::string::npos) << "one quote: " << said;

    // No meaning read for the card: the plain wording, not an empty quote.
    layout.interpret = LayoutTexts{};
    EXPECT_EQ(Said(layout).find("«"), std::string::npos) << Said(layout);
}

TEST(LayoutSummary, TheGroupThatStandsOutByWhereItLies) {
    struct Case {
        const char* name;
        std::string heart;
        std::string rest;
        std::string group;   // empty: none told
        std::string unsaid;  // a group that stands out too, but is not told
    };
    const Case cases[] = {
        // All four aces, one on the heart and the rest spread far: a four is
        // on most tables and says nothing by itself.
        {"four spread", "1t 6b 7c 8p 9c", "1b 7t 8t 1c 6t 9t 10t jt 1p 6p 7p 8b 9p 6c 7b 8c jc kc",
         "", ""},
        // Three sixes on the heart.
        {"three on the heart", "6t 6b 6p 8p 9c",
         "1b 7t 8t 1c 1t 9t 10t jt 1p 7c 7p 8b 9p 9b 7b 8c jc kc",
         "Three-sixes on-heart: шестёрка треф, шестёрка бубен and шестёрка пик.", ""},
        // Three nines gathered in the near future beat the aces spread about.
        {"gathered", "1t 6b 7c 8p 10c", "1b 7t 8t 1c 6t 10t 10p jt 1p 6p 7p 8b 9t 9b 9p 6c jc kc",
         "Three-nines soon: девятка треф, девятка бубен and девятка пик.", ""},
        // Sixes on the heart and nines in the near future: two groups, two places.
        {"two places", "6t 6b 6p 8p 10c",
         "1b 7t 8t 1c 1t 10t jt 10b 7c 7p 8b 10p 9t 9b 9p 8c jc kc",
         "Three-nines soon: девятка треф, девятка бубен and девятка пик.", ""},
        // Sixes and nines both mostly on the heart: the second would only name
        // the heart again.
        {"one place", "6t 6b 9t 9b 8p", "1b 7t 8t 1c 1t 10t jt 10b 7c 7p 8b 10p 6p 9p 7b 8c jc kc",
         "Three-sixes on-heart: шестёрка треф and шестёрка бубен.", "Three-nines"},
    };
    for (const Case& c : cases) {
        const std::string said = Said(Table("qc", c.heart, c.rest));
        if (c.group.empty()) {
            EXPECT_EQ(said.find("Four"), std::string::npos) << c.name << ": " << said;
            EXPECT_EQ(said.find("Three"), std::string::npos) << c.name << ": " << said;
        } else {
            EXPECT_NE(said.find(c.group), std::string::npos) << c.name << ": " << said;
        }
        if (!c.unsaid.empty()) {
            EXPECT_EQ(said.find(c.unsaid), std::string::npos) << c.name << ": " << said;
        }
    }
    // The heart's own sentence leaves a group on the heart to the group's
    // sentence while two other cards of its suit are left to name...
    const std::string spadesAndSixes = Said(
        Table("qc", "6t 6b 6p 8p 9p", "1b 7t 8t 1c 1t 9t 10t jt 1p 7c 7p 8b 9c 9b 7b 8c jc kc"));
    EXPECT_NE(spadesAndSixes.find("Heart-p восьмёрка пик and девятка пик. Three-sixes"),
              std::string::npos)
        << spadesAndSixes;
    // ...or one, rather than the partner its own sentence has named...
    const std::string clubsAndSixes = Said(
        Table("qt", "kt 6t 6b 6p 8t", "1b 7t 9b 1c 1t 9t 10t jt 1p 7c 7p 8b 9p 7b 8c jc kc 10c"));
    EXPECT_NE(clubsAndSixes.find("and heart-t восьмёрка треф. Three-sixes"), std::string::npos)
        << clubsAndSixes;
    // ...and with a mixed heart two cards, never one twice.
    const std::string mixedWithSixes = Said(
        Table("qt", "kt 6t 6b 6p 8b", "1b 7t 8t 1c 1t 9t 10t jt 1p 7c 7p 9b 9p 7b 8c jc kc 10c"));
    EXPECT_NE(mixedWithSixes.find("heart-mixed восьмёрка бубен and шестёрка бубен."),
              std::string::npos)
        << mixedWithSixes;
    // The past names the place with its own words.
    EXPECT_NE(Said(Table("qc", "1t 6b 7c 8p 10c",
                         "1b 7t 8t 1c 6t 10t 10p jt 1p 6p 7p 8b 9t 9b 9p 6c jc kc"),
                   Time::Past)
                  .find("Three-nines soon-then:"),
              std::string::npos);
}

TEST(LayoutSummary, AThreeIsToldByTheSuitItLacks) {
    // Sixes of clubs, diamonds and spades on the heart; the six of hearts is
    // not on the table.
    const Layout layout =
        Table("qc", "6t 6b 6p 8p 9c", "1b 7t 8t 1c 1t 9t 10t jt 1p 7c 7p 8b 9p 9b 7b 8c jc kc");
    const SummaryRules bySuit = RulesFrom(
        "group:3:6=Any-sixes.\ngroup:3:6:c=Sixes-without-hearts.\ngroup:3:6:p=Sixes-without-spades."
        "\n");
    EXPECT_EQ(LayoutSummary(layout, Time::Present, bySuit, Names()), "Sixes-without-hearts.");
    // Rules without words for the lacking suit say the rank's own.
    const SummaryRules byRank =
        RulesFrom("group:3:6=Any-sixes.\ngroup:3:6:p=Sixes-without-spades.\n");
    EXPECT_EQ(LayoutSummary(layout, Time::Present, byRank, Names()), "Any-sixes.");
}

TEST(LayoutSummary, ThePastIsToldInThePast) {
    Layout layout = Table("qc", kHeartOfMixed, kRestWithKing);
    const std::string said = Said(layout, Time::Past);
    EXPECT_EQ(said.find("Was-partner-near-future by валет треф."), 0u) << said;
    EXPECT_NE(said.find("Was-heart-mixed"), std::string::npos) << said;
    // Without a past sentence for a key the plain one stands in: a file
    // written before the past had its own words still sums it up.
    const SummaryRules old = RulesFrom("partner:near_future=Soon.\nheart:-=Mixed.\n");
    EXPECT_EQ(LayoutSummary(layout, Time::Past, old, Names()), "Soon. Mixed.");
}

TEST(LayoutSummary, TemplatesSpeakToTheQuerentAndNameTheCards) {
    const SummaryRules rules = RulesFrom(std::string(
        "heart:-=ни одна масть не берёт верх для $Q1, {гадающая}[гадающий] $$1.\n"
        "partner:absent=  $P1 не видно: {он}[она] далеко, и встречи с $P2 пока нет. \n"_cp));
    const std::string rest = "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b";
    const char* const mixed = "7t jt 8b jb 9c";
    EXPECT_EQ(LayoutSummary(Table("qc", mixed, rest), Time::Present, rules, Names()),
              "Короля червей не видно: он далеко, и встречи с королём червей пока нет. Ни одна "
              "масть не берёт верх для дамы червей, гадающая $1."_cp);
    EXPECT_EQ(LayoutSummary(Table("kc", mixed, rest), Time::Present, rules, Names()),
              "Дамы червей не видно: она далеко, и встречи с дамой червей пока нет. Ни одна "
              "масть не берёт верх для короля червей, гадающий $1."_cp);
}

TEST(LayoutSummary, NothingForAnEmptyTableOrEmptyRules) {
    EXPECT_EQ(LayoutSummary(Layout(), Time::Present, KeyRules(), Names()), "");
    const Layout layout = Table("qc", kHeartOfMixed, kRestWithKing);
    EXPECT_EQ(LayoutSummary(layout, Time::Present, SummaryRules(), Names()), "");
}

TEST(LayoutSummary, OneOfSeveralSentencesChosenByTheCardsAlone) {
    const SummaryRules rules = RulesFrom("heart:-=One.\nheart:-=Two.\nheart:-=Three.\n");
    const Layout layout = Table("qc", kHeartOfMixed, kRestWithKing);
    const std::string said = LayoutSummary(layout, Time::Present, rules, Names());
    EXPECT_TRUE(said == "One." || said == "Two." || said == "Three.") << said;
    EXPECT_EQ(LayoutSummary(layout, Time::Present, rules, Names()), said);
    // Over many tables, every sentence gets its turn.
    std::set<std::string> heard;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        Random random(seed);
        heard.insert(LayoutSummary(Layout(C("qc"), random), Time::Present, rules, Names()));
    }
    heard.erase("");
    EXPECT_EQ(heard.size(), 3u);
}

// Three layouts for the queen of hearts, the king of hearts placed by hand.
Fortune FortuneWithKingAt(std::optional<Position> past, std::optional<Position> present,
                          std::optional<Position> future) {
    Fortune fortune;
    const std::optional<Position> at[] = {past, present, future};
    for (Time time : kTimes) {
        Layout& layout = fortune.LayoutFor(time);
        layout = Table("qc", kHeartOfMixed, kRestWithoutKing);
        if (const std::optional<Position> p = at[static_cast<std::size_t>(time)])
            layout.Grid(*p).cards[1] = C("kc");
    }
    return fortune;
}

TEST(WholeSummary, FollowsThePartnersPathAndNamesIt) {
    struct Case {
        std::optional<Position> past, present, future;
        std::string path;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, kHeart, "Closer король червей: aside, then on-heart."},
        {kNearPast, kPast, kFarFuture, "Away король червей: near, then far."},
        {kPast, std::nullopt, kFarFuture, "Steady король червей: far, then far."},
        {std::nullopt, kHeart, std::nullopt, "Passing король червей."},
        {std::nullopt, std::nullopt, std::nullopt, "Never король червей."},
    };
    for (const Case& c : cases) {
        const std::string said = cp1251::ToUtf8(
            WholeSummary(FortuneWithKingAt(c.past, c.present, c.future), KeyRules(), Names()));
        EXPECT_EQ(said.find(c.path), 0u) << said;
        // It ends on the heart of the future, naming a card.
        EXPECT_NE(said.find(" End-mixed "), std::string::npos) << said;
    }
}

TEST(WholeSummary, TheSuitThatGrowsOrFadesByItsCards) {
    // Spades: 8 in the past, 6 in the present, 2 in the future; hearts 5, 6, 8.
    Fortune fortune;
    fortune.past =
        Table("qc", "1p 6p 7p 8p 9p", "10p jp qp 1t 6t 7t 8t 9t 1b 6b 7b 8b 9b 6c 7c 8c 9c 10c");
    fortune.present =
        Table("qc", "1p 6p 7p 8p 9p", "10p 1t 6t 7t 8t 9t 10t 1b 6b 7b 8b 9b 6c 7c 8c 9c 10c jc");
    fortune.future =
        Table("qc", "1p 6p 1c 6c 7c", "8c 9c 10c jc kc 1t 6t 7t 8t 9t 10t jt 1b 6b 7b 8b 9b 10b");
    // The king of hearts comes closer (absent, then in the future's recent
    // past), good news, and spades fade, good news too: two sentences. The
    // stronger change, spades by six, is told by the highest spades the past
    // holds and the future does not: the ace of spades lies in both.
    const std::string said = cp1251::ToUtf8(WholeSummary(fortune, KeyRules(), Names()));
    EXPECT_EQ(
        said.find("Closer король червей: aside, then near. Spades-fade дама пик and валет пик. "
                  "End-"),
        0u)
        << said;

    // The other way round: the partner moves away, hearts fade (no rule),
    // spades grow: bad news joined to bad news stays two sentences; with
    // the partner coming closer it would be joined with "but".
    std::swap(fortune.past, fortune.future);
    const std::string back = cp1251::ToUtf8(WholeSummary(fortune, KeyRules(), Names()));
    EXPECT_EQ(
        back.find("Away король червей: near, then aside. Spades-grow дама пик and валет пик."), 0u)
        << back;
    fortune.future.near_past.cards[0] = C("kc");
    fortune.past.near_past.cards[1] = C("qt");
    const std::string joined = cp1251::ToUtf8(WholeSummary(fortune, KeyRules(), Names()));
    EXPECT_NE(joined.find(", but spades-grow"), std::string::npos) << joined;

    // Not dealt: nothing to sum up.
    fortune.present = Layout();
    EXPECT_EQ(WholeSummary(fortune, KeyRules(), Names()), "");
    const FortuneSummary summary = SummarizeFortune(fortune, KeyRules(), Names());
    EXPECT_EQ(summary.Of(Time::Present), "");
    EXPECT_FALSE(summary.Of(Time::Past).empty());
    EXPECT_EQ(summary.whole, "");
}

TEST(WholeSummary, EndsOnAnotherHeartCardThanTheFuturesOwn) {
    Fortune fortune = FortuneWithKingAt(std::nullopt, std::nullopt, kHeart);
    fortune.future.heart.cards = Cards("kc 8c 9c 10c 6t");  // hearts lead the heart
    const SummaryRules rules =
        RulesFrom("heart:c=heart-c $H0.\nend:c=End-c $H0.\nway:absent=aside\nway:heart=on-heart\n");
    const std::string future =
        cp1251::ToUtf8(LayoutSummary(fortune.future, Time::Future, rules, Names()));
    const std::string whole = cp1251::ToUtf8(WholeSummary(fortune, rules, Names()));
    ASSERT_EQ(future.find("Heart-c "), 0u) << future;
    ASSERT_EQ(whole.find("End-c "), 0u) << whole;
    const std::string spokenThen = future.substr(8);
    const std::string spokenAtTheEnd = whole.substr(6);
    EXPECT_NE(spokenThen, spokenAtTheEnd);
    EXPECT_EQ(spokenAtTheEnd.find("король"), std::string::npos)
        << "the partner is not the heart card";
}

TEST(SummarizeFortune, NoWordingTwiceInOneFortune) {
    // The partner absent three times over: three wordings while there are three.
    const Fortune fortune = FortuneWithKingAt(std::nullopt, std::nullopt, std::nullopt);
    const SummaryRules rules = RulesFrom(
        "partner:absent=One.\npartner:absent=Two.\n"
        "partner:absent=Three.\nheart:-=Mixed.\n");
    const FortuneSummary summary = SummarizeFortune(fortune, rules, Names());
    const std::set<std::string> said(summary.times.begin(), summary.times.end());
    EXPECT_EQ(said, (std::set<std::string>{"One. Mixed.", "Two. Mixed.", "Three. Mixed."}));
    for (Time time : kTimes)
        EXPECT_EQ(LayoutSummary(fortune, time, rules, Names()), summary.Of(time));
}

}  // namespace
