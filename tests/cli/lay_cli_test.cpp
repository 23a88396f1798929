// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/cp1251.h"
#include "core/deal_order.h"
#include "core/laying.h"
#include "files/layout_file.h"
#include "fortune.h"
#include "run_cli.h"
#include "run_program.h"

namespace fs = std::filesystem;

namespace {

// A folder with three querents, card names and no meanings: every text is empty.
class Lay : public ::testing::Test {
  protected:
    // Persons.dat is read by index: `--querent 0` is the queen of hearts (card 38) and `--querent
    // 1` the king of spades (card 52). The texts go through `_cp`, so the files hold Windows-1251
    // bytes, not the UTF-8 of this source.
    void SetUp() override {
        WriteFileBytes(dir / "Persons.dat",
                       std::string("Дама червей=qc\nКороль пик=kp\nДвойка треф=2t\n"_cp));
        WriteFileBytes(dir / "Names.dat",
                       std::string("t=треф\nb=бубен\nc=червей\np=пик\n:0\n1=туз\nq=дама\n"_cp));
        WriteFileBytes(dir / "Values.dat", "");
        WriteFileBytes(dir / "Summary.dat", "");
    }

    // Keeps the journal inside the test's folder, so runs within one test share it and the user's
    // own journal is left alone. The folder is also the working directory, so bare file names in
    // `args` land in it.
    CliRun Run(const std::vector<std::string>& args) {
        RunOptions options;
        options.env = {"ZORAVIN_JOURNAL=" + (dir / "journal.sqlite").string()};
        return RunCli(dir.Path(), args, options);
    }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed
    // read the test therefore goes on with whatever `fortune` holds.
    Fortune Open(const std::string& name) {
        PreparedFortune fortune;
        EXPECT_EQ(OpenLayoutFile(dir / name, fortune), OpenResult::Ok) << name;
        return fortune;
    }

    // gtest builds a new fixture object for each test, so files and journal entries don't pass
    // from one test to another.
    TempFolder dir;
};

// The designation of a card of the pack: «9c», «10t», «qp», «1b».
std::string Designation(int32_t number) {
    // The number must be of the 36-card pack: ranks 2 to 5 have empty entries and would give a
    // bare suit letter. For 51 the rank is 12 and the suit 3, which makes "qp".
    const int32_t rank = CardRank(number);
    const std::string ranks[] = {"", "1", "", "", "", "", "6", "7", "8", "9", "10", "j", "q", "k"};
    return ranks[rank] + "tbcp"[CardSuit(number)];
}

// The cards of a fortune in the teller's order, time after time, the past's as
// designations and the rest as Russian names, as `lay` takes them.
std::vector<std::string> CardsOf(const Fortune& fortune) {
    // The spellings differ on purpose in case, spacing and suit length, so that `lay` has to
    // accept them all: card 34, the eight of hearts, becomes "8  ч" with two spaces.
    const std::string ranks[] = {"",        "туз", "",        "",   "",      "",     "6",
                                 "семёрка", "8 ",  "Девятка", "10", "валет", "ДАМА", "король"};
    const std::string suits[] = {" треф", " бубен", " ч", " пик"};
    std::vector<std::string> cards;
    for (Time time : kTimes) {
        for (const LayoutPlace& place : TellerOrder()) {
            // `CardAt` is dereferenced unchecked, so the fortune has to be fully laid. The result
            // is then 3 × 23 = 69 items, with the present starting at index 23 and the future at
            // 46.
            const int32_t number = CardAt(fortune.LayoutFor(time), place)->number;
            cards.push_back(time == Time::Past ? Designation(number)
                                               : ranks[CardRank(number)] + suits[CardSuit(number)]);
        }
    }
    return cards;
}

std::string Joined(const std::vector<std::string>& cards) {
    std::string list;
    for (const std::string& card : cards)
        list += (list.empty() ? "" : ", ") + card;
    return list;
}

}  // namespace

// The cards a numbered fortune dealt, laid by hand, make the same fortune.
TEST_F(Lay, LaysTheCardsANumberedFortuneDealt) {
    // The fixed seed makes the deal repeatable. This run has no `--journal`, which the count of
    // journal entries below relies on.
    ASSERT_EQ(Run({"new", "--querent", "1", "--name", "Пётр", "--seed", "77", "dealt.crd"}).status,
              0);
    const Fortune dealt = Open("dealt.crd");
    const CliRun run = Run({"lay", "--querent", "1", "--name", "Пётр", "--cards",
                            Joined(CardsOf(dealt)), "--journal", "laid.crd"});
    ASSERT_EQ(run.status, 0) << run.err;
    const Fortune laid = Open("laid.crd");
    EXPECT_EQ(laid.caption, dealt.caption);
    for (Time time : kTimes) {
        const Layout& a = dealt.LayoutFor(time);
        const Layout& b = laid.LayoutFor(time);
        EXPECT_EQ(a.querent.number, b.querent.number);
        // Comparing grid by grid, in order, proves that the cards went to the same places, which
        // comparing the whole set of cards would not.
        for (const PositionInfo& info : kPositions) {
            std::vector<int32_t> dealtCards, laidCards;
            for (const Card& card : a.Grid(info.position).cards)
                dealtCards.push_back(card.number);
            for (const Card& card : b.Grid(info.position).cards)
                laidCards.push_back(card.number);
            EXPECT_EQ(laidCards, dealtCards) << info.position;
        }
        // Of the 36 cards, 23 are laid and one is the querent's, which leaves 12.
        EXPECT_EQ(UnlaidCards(b).size(), 12u);
    }
    // One newline means one entry: the `lay` run was recorded and the earlier `new` run was not.
    const CliRun journal = Run({"journal", "list"});
    EXPECT_EQ(std::count(journal.out.begin(), journal.out.end(), '\n'), 1) << journal.out;
    EXPECT_NE(journal.out.find("Пётр"), std::string::npos) << journal.out;
    // Kept as laid from one's own cards, and found only among those.
    EXPECT_NE(journal.out.find("свои карты"), std::string::npos) << journal.out;
    EXPECT_EQ(Run({"journal", "list", "--kind", "dealt"}).out, "");
    EXPECT_EQ(Run({"journal", "list", "--kind", "laid"}).out, journal.out);
}

// Starts from a valid list of 69 cards and spoils it in one way per case, so the message expected
// can come from that change alone.
TEST_F(Lay, RefusesAListWithAMessageNamingThePlace) {
    ASSERT_EQ(Run({"new", "--querent", "0", "--name", "Анна", "--seed", "5", "dealt.crd"}).status,
              0);
    const std::vector<std::string> cards = CardsOf(Open("dealt.crd"));
    // `item` counts from zero while the messages count from one: index 29 is card 30, the seventh
    // of the present. The list is copied, so `cards` stays valid for the other cases.
    const auto with = [&](std::size_t item, const std::string& card) {
        std::vector<std::string> changed = cards;
        changed[item] = card;
        return Joined(changed);
    };
    // The list with two cards too many contains the querent's own "qc", yet the message expected
    // is about the count, so the length has to be judged before the cards.
    const struct {
        std::string list;
        std::string message;
    } cases[] = {
        {Joined(std::vector<std::string>(cards.begin(), cards.end() - 1)),
         "в списке --cards 68 карт, а нужно 69, по 23 на прошлое, настоящее и будущее: первой не "
         "хватает — карта 69 (Будущее, На сердце, место 5)"},
        {Joined(cards) + ", qc, 1t",
         "в списке --cards 71 карт, а нужно 69, по 23 на прошлое, настоящее и будущее: лишняя "
         "начинается с 70-й, «qc»"},
        {with(29, cards[23]), "карта 30 (Настоящее, Только что минувшее, место 4): «" + cards[23] +
                                  "» уже лежит в этом времени: Настоящее, Минувшее, место 1"},
        {with(4, "2c"),
         "карта 5 (Прошлое, Только что минувшее, место 2): «2c» — такой карты нет в колоде из 36 "
         "карт"},
        {with(50, "дама пек"),
         "карта 51 (Будущее, Только что минувшее, место 2): «дама пек» — такой карты нет в колоде "
         "из 36 "
         "карт"},
        {with(0, "Дама Червей"),
         "карта 1 (Прошлое, Минувшее, место 1): «Дама Червей» — это карта гадающего, она не "
         "раскладывается"},
        {with(68, "туз"),
         "карта 69 (Будущее, На сердце, место 5): «туз» называет не одну карту; укажите и "
         "достоинство, и масть"},
        {with(10, " "),
         "карта 11 (Прошлое, Скоро грядущее, место 2) не указана: между запятыми пусто"},
    };
    for (const auto& c : cases) {
        const CliRun run =
            Run({"lay", "--querent", "0", "--name", "Анна", "--cards", c.list, "out.crd"});
        EXPECT_EQ(run.status, 2) << c.message;
        // Comparing the whole of stderr also proves that a single fault is reported, followed by
        // the help hint.
        EXPECT_EQ(run.err, "zoravin-cli: " + c.message + "\nСправка: zoravin-cli --help\n");
        // The cases share one folder, so a file written by one of them would make the later ones
        // fail here too.
        EXPECT_FALSE(fs::exists(dir / "out.crd")) << c.message;
    }
}

// Covers missing options, a missing output name, querent 9 where there are three, a wrong
// extension, a blank name, and `--cards` given to `new`. Status 2 marks a usage error, as against
// 1 for work that could not be done.
TEST_F(Lay, CommandLineFaultsAreUsageErrors) {
    const std::vector<std::vector<std::string>> cases = {
        {"lay", "--querent", "0", "--name", "A", "out.crd"},
        {"lay", "--querent", "0", "--cards", "qp", "out.crd"},
        {"lay", "--name", "A", "--cards", "qp", "out.crd"},
        {"lay", "--querent", "0", "--name", "A", "--cards", "qp"},
        {"lay", "--querent", "9", "--name", "A", "--cards", "qp", "out.crd"},
        {"lay", "--querent", "0", "--name", "A", "--cards", "qp", "out.txt"},
        {"lay", "--querent", "0", "--name", "A", "--seed", "4294967296", "--cards", "qp",
         "out.crd"},
        {"lay", "--querent", "0", "--name", " ", "--cards", "qp", "out.crd"},
        {"new", "--querent", "0", "--name", "A", "--cards", "qp", "out.crd"},
    };
    for (const auto& args : cases) {
        const CliRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args.back() << run.err;
        EXPECT_FALSE(fs::exists(dir / "out.crd"));
    }
}

// A file may hold numbers of no card: it still shows, and says once where.
TEST_F(Lay, ShowNamesThePlacesHoldingNoCardOfThePack) {
    DealtFortune fortune(9);
    fortune.caption = "Дама червей Анна"_cp;
    // Index 2 is shown as place 3. By the card arithmetic 99 has rank 8 but suit (99 - 1) / 13 =
    // 7, so a check of the rank alone would let it through.
    fortune.present.far_future.cards[2].number = 99;
    // The largest 32-bit number also has a plausible rank, 10, with a suit far out of range. It
    // stands in the querent's card, which is stored apart from the grids.
    fortune.future.querent.number = 0x7FFFFFFF;
    ASSERT_TRUE(SaveLayoutFile(dir / "odd.crd", fortune));
    const CliRun run = Run({"show", "odd.crd"});
    EXPECT_EQ(run.status, 0);
    // Equality, not a search, shows that both places are gathered into one message. It goes to
    // stderr, while the fortune itself is still printed to stdout with status 0.
    EXPECT_EQ(run.err, std::string("zoravin-cli: odd.crd") +
                           ": Места, где лежит не карта колоды: Настоящее, Не скоро грядущее, "
                           "место 3 (номер 99); Будущее, карта гадающего (номер 2147483647).\n");
    EXPECT_NE(run.out.find("Карта гадающего: -\n"), std::string::npos) << run.out;
}

// A fortune still being laid is shown and kept, but not read or exported.
TEST_F(Lay, AHalfLaidFortuneShowsItsEmptyPlacesAndHasNoReadingYet) {
    Fortune fortune = FortuneToLay(Card{38, true});
    fortune.caption = "Дама червей Анна"_cp;
    // A reference, so the cards laid below go into the `fortune` that is saved.
    Layout& past = fortune.past;
    // Lays 20 of the 23 places, so `NextPlaceToLay` still has a place to give on each pass. The
    // place and the front of the deck are asked for anew because laying a card is expected to move
    // both on.
    for (int k = 0; k < 20; ++k)
        ASSERT_TRUE(LayCard(past, *NextPlaceToLay(past), past.deck.front().number));
    ASSERT_TRUE(SaveLayoutFile(dir / "half.crd", fortune));

    const CliRun show = Run({"show", "half.crd"});
    EXPECT_EQ(show.status, 0) << show.err;
    // Places 21 to 23 in the teller's order are left, and these are places 3 to 5 of the last
    // position.
    EXPECT_NE(
        show.out.find("\nРасклад разложен не до конца, пустые места: На сердце, места 3–5.\n"),
        std::string::npos)
        << show.out;
    EXPECT_NE(show.out.find("\nИтог гадания\nГадание разложено не до конца, пустые места. "
                            "Прошлое: На сердце, места 3–5. Настоящее: все 23. Будущее: все 23.\n"),
              std::string::npos)
        << show.out;
    // The per-layout summary heading must be absent, since a part-laid time has no reading to sum
    // up.
    EXPECT_EQ(show.out.find("\nИтог\n"), std::string::npos) << show.out;

    // Export to HTML and rebuilding the texts both need a finished reading, so they fail with
    // status 1 and leave no file behind.
    const CliRun html = Run({"convert", "half.crd", "half.html"});
    EXPECT_EQ(html.status, 1);
    EXPECT_TRUE(html.err.starts_with("zoravin-cli: Гадание разложено не до конца")) << html.err;
    EXPECT_FALSE(fs::exists(dir / "half.html"));
    EXPECT_EQ(Run({"convert", "--rebuild-texts", "half.crd", "again.crd"}).status, 1);
    EXPECT_FALSE(fs::exists(dir / "again.crd"));
    // A plain copy needs no reading, so it succeeds and must keep the unfinished state byte for
    // byte.
    EXPECT_EQ(Run({"convert", "half.crd", "copy.crd"}).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "copy.crd"), ReadFileBytes(dir / "half.crd"));
}
