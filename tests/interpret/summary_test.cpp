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

const SummaryRules& KeyRules() {
    static const SummaryRules rules = RulesFrom(
        "suit:t=SUIT-T.\nsuit:b=SUIT-B.\nsuit:c=SUIT-C.\nsuit:p=SUIT-P.\nsuit:-=SUIT-NONE.\n"
        "group:4:1=FOUR-ACES.\ngroup:4:6=FOUR-SIXES.\ngroup:3:q=THREE-QUEENS.\n"
        "group:3:6=THREE-SIXES.\n"
        "partner:heart=PARTNER-HEART.\npartner:past=PARTNER-PAST.\n"
        "partner:near_past=PARTNER-NEAR-PAST.\npartner:near_future=PARTNER-NEAR-FUTURE.\n"
        "partner:far_future=PARTNER-FAR-FUTURE.\npartner:absent=PARTNER-ABSENT.\n"
        "heart:t=HEART-T.\nheart:b=HEART-B.\nheart:c=HEART-C.\nheart:p=HEART-P.\n"
        "heart:-=HEART-MIXED.\n"
        "trend:p-=SPADES-RECEDE.\ntrend:c+=HEARTS-GROW.\ntrend:c-=HEARTS-RECEDE.\n"
        "trend:p+=SPADES-GROW.\ntrend:-=STEADY.\n"
        "end:t=END-T.\nend:b=END-B.\nend:c=END-C.\nend:p=END-P.\nend:-=END-NONE.\n");
    return rules;
}

const CardNames& Names() {
    static const CardNames names = [] {
        std::istringstream in(
            std::string("t=треф\nb=бубен\nc=червей\np=пик\n"
                        ":0\nq=дама\nk=король\n:1\nq=дамы\nk=короля\n"
                        ":2\nq=дамой\nk=королём\n"_cp));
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

// A table laid by hand: five cards on the heart, then the rest in the past,
// the recent past, the far future and the near future, place by place.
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

TEST(LayoutSummary, SumsUpSuitGroupPartnerAndHeart) {
    struct Case {
        const char* name;
        const char* querent;
        std::string heart;
        std::string rest;
        std::string summary;
    };
    const Case cases[] = {
        // clubs, diamonds, hearts and spades 6, 6, 5, 6: no suit has more than its share
        {"FourAcesNoSuitDominates", "qc", "7t 8b 9c 10p jt",
         "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b",
         "SUIT-NONE. FOUR-ACES. PARTNER-ABSENT. HEART-T."},
        // nine hearts; four sixes come before three queens in the rules
        {"HeartsDominatePartnerOnTheHeart", "qb", "kb 6c 7c 8c 1t",
         "9c 10c jc qc kc 1c 6t 7t 8t 6b 7b 8b 6p 7p 8p 9t 9b 9p",
         "SUIT-C. FOUR-SIXES. PARTNER-HEART. HEART-C."},
        // eight spades against seven clubs; the king's partner, the queen of
        // clubs, in the near future among three queens
        {"SpadesDominatePartnerAhead", "kt", "1p 6p 1b 6b jc",
         "7p 8p 9p 10p jp 1t 6t 7t 8t 9t 10t 7b 8b qt qp qb 7c 8c",
         "SUIT-P. THREE-QUEENS. PARTNER-NEAR-FUTURE. HEART-MIXED."},
        // seven spades, seven clubs: a tie is no rule; a querent who is no
        // king or queen has no partner
        {"TieAndNoPartner", "9c", "1p 6p 7p 8p 9p",
         "10p jp 1t 6t 7t 8t 9t 10t jt 1b 6b 7b 8b 9b jc qc 7c 8c",
         "SUIT-NONE. THREE-SIXES. HEART-P."},
    };
    for (const Case& c : cases) {
        const Layout layout = Table(c.querent, c.heart, c.rest);
        EXPECT_EQ(LayoutSummary(layout, KeyRules(), Names()), c.summary) << c.name;
    }
}

TEST(LayoutSummary, PartnerIsFoundInEveryPlace) {
    // The queen of hearts' king of hearts, moved from place to place.
    const std::string rest = "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b";
    Layout layout = Table("qc", "7t 8b 9c 10p jt", rest);
    EXPECT_EQ(PartnerPlace(layout), "absent");
    const struct {
        Position position;
        const char* place;
    } places[] = {{kHeart, "heart"},
                  {kPast, "past"},
                  {kNearPast, "near_past"},
                  {kNearFuture, "near_future"},
                  {kFarFuture, "far_future"}};
    for (const auto& p : places) {
        Layout moved = layout;
        moved.Grid(p.position).cards.back() = C("kc");
        EXPECT_EQ(PartnerPlace(moved), p.place);
    }
    EXPECT_EQ(PartnerCard(C("kp")), C("qp"));
    EXPECT_EQ(PartnerCard(C("qb")), C("kb"));
    EXPECT_EQ(PartnerCard(C("jb")).number, kNoCard);
    EXPECT_EQ(PartnerCard(Card{900, true}).number, kNoCard);
}

TEST(LayoutSummary, TemplatesSpeakToTheQuerentAndNameTheCards) {
    const SummaryRules rules = RulesFrom(std::string(
        "suit:-=ни одна масть не берёт верх для $Q1, {гадающая}[гадающий] $$1.\n"
        "partner:absent=  $P1 не видно: {он}[она] далеко, и встречи с $P2 пока нет. \n"_cp));
    const std::string rest = "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b";
    EXPECT_EQ(LayoutSummary(Table("qc", "7t 8b 9c 10p jt", rest), rules, Names()),
              "Ни одна масть не берёт верх для дамы червей, гадающая $1. Короля червей не "
              "видно: он далеко, и встречи с королём червей пока нет."_cp);
    EXPECT_EQ(LayoutSummary(Table("kc", "7t 8b 9c 10p jt", rest), rules, Names()),
              "Ни одна масть не берёт верх для короля червей, гадающий $1. Дамы червей не "
              "видно: она далеко, и встречи с дамой червей пока нет."_cp);
}

TEST(LayoutSummary, NothingForAnEmptyTableOrEmptyRules) {
    EXPECT_EQ(LayoutSummary(Layout(), KeyRules(), Names()), "");
    const Layout layout =
        Table("qc", "7t 8b 9c 10p jt", "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b");
    EXPECT_EQ(LayoutSummary(layout, SummaryRules(), Names()), "");
}

TEST(LayoutSummary, OneOfSeveralSentencesChosenByTheCardsAlone) {
    const SummaryRules rules = RulesFrom("suit:-=One.\nsuit:-=Two.\nsuit:-=Three.\n");
    const Layout layout =
        Table("qc", "7t 8b 9c 10p jt", "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b");
    const std::string said = LayoutSummary(layout, rules, Names());
    EXPECT_TRUE(said == "One." || said == "Two." || said == "Three.") << said;
    EXPECT_EQ(LayoutSummary(layout, rules, Names()), said);
    // Over many tables, every sentence gets its turn.
    std::set<std::string> heard;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        Random random(seed);
        heard.insert(LayoutSummary(Layout(C("qc"), random), rules, Names()));
    }
    heard.erase("");
    EXPECT_EQ(heard.size(), 3u);
}

TEST(WholeSummary, TellsHowTheSuitsChangeTowardsTheFuture) {
    // Spades: 8 in the past, 6 in the present, 2 in the future; hearts 5, 6, 8.
    Fortune fortune;
    fortune.past =
        Table("qc", "1p 6p 7p 8p 9p", "10p jp qp 1t 6t 7t 8t 9t 1b 6b 7b 8b 9b 6c 7c 8c 9c 10c");
    fortune.present =
        Table("qc", "1p 6p 7p 8p 9p", "10p 1t 6t 7t 8t 9t 10t 1b 6b 7b 8b 9b 6c 7c 8c 9c 10c jc");
    fortune.future =
        Table("qc", "1p 6p 1c 6c 7c", "8c 9c 10c jc kc 1t 6t 7t 8t 9t 10t jt 1b 6b 7b 8b 9b 10b");
    EXPECT_EQ(WholeSummary(fortune, KeyRules(), Names()), "SPADES-RECEDE. HEARTS-GROW.");

    // The other way round.
    std::swap(fortune.past, fortune.future);
    EXPECT_EQ(WholeSummary(fortune, KeyRules(), Names()), "HEARTS-RECEDE. SPADES-GROW.");

    // No change at all: it says so, and what rules the future.
    fortune.past = fortune.present = fortune.future;
    EXPECT_EQ(WholeSummary(fortune, KeyRules(), Names()), "STEADY. END-P.");

    // Hearts grow and rule the future: that is said once.
    fortune.past = fortune.present =
        Table("qc", "7t 8b 9c 10p jt", "1t 1b 1c 1p 6t 6b 6c 6p 7b 7c 7p 8t 8c 8p 9t 9b 9p 10b");
    fortune.future =
        Table("qc", "1c 6c 7c 8c 9c", "10c jc kc 1t 6t 7t 8t 9t 1b 6b 7b 8b 9b 1p 6p 7p 8p 9p");
    EXPECT_EQ(WholeSummary(fortune, KeyRules(), Names()), "HEARTS-GROW.");

    // Not dealt: nothing to sum up.
    fortune.present = Layout();
    EXPECT_EQ(WholeSummary(fortune, KeyRules(), Names()), "");
    const FortuneSummary summary = SummarizeFortune(fortune, KeyRules(), Names());
    EXPECT_EQ(summary.Of(Time::Present), "");
    EXPECT_FALSE(summary.Of(Time::Past).empty());
    EXPECT_EQ(summary.whole, "");
}

}  // namespace
