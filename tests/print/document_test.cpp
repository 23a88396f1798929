// SPDX-License-Identifier: GPL-3.0-or-later
// The printed reading as the library lays it out: the table, the order of the
// texts, the pages and where they break, the metadata it writes.

#include <gtest/gtest.h>
#include <QBuffer>
#include <QPdfWriter>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <set>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "geometry/table_geometry.h"
#include "interpret/interpreter.h"
#include "interpret/summary.h"
#include "print/document.h"
#include "print/pdf_file.h"
#include "support.h"

namespace {

// The seed fixes the deal and the choice of texts, so the same name and seed give the same fortune
// each time. The name is taken as UTF-8 and converted.
Fortune FixtureFortune(const std::string& name, uint32_t seed) {
    const Dictionaries dictionaries = Dictionaries::ReadFrom(PRINT_FIXTURE);
    Random random(seed);
    const Interpreter interpreter(dictionaries, random);
    return interpreter.NewFortune(dictionaries.persons.at(0), cp1251::FromUtf8(name));
}

// `count` distinct sentences, about 60 characters each.
std::string Sentences(int count, int seed) {
    // Each sentence carries the seed and its own index, so none repeats: Sentences(2, 1) begins
    // its sentences with "Фраза 1.0" and "Фраза 1.1".
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "Фраза " + std::to_string(seed) + "." + std::to_string(i) +
                ": долгая дорога, тихий вечер и добрые слова. ";
    return cp1251::FromUtf8(text);
}

// Checks what every page plan must keep to, whatever the texts.
void ExpectWellSet(const DocumentPlan& plan) {
    ASSERT_FALSE(plan.pages.empty());
    const QRectF content = plan.content.adjusted(-0.01, -0.01, 0.01, 0.01);
    std::size_t next = 0;
    for (Time time : kTimes) {
        // The time's pages follow one another, the first with the table.
        ASSERT_LT(next, plan.pages.size());
        EXPECT_EQ(plan.pages[next].time, time);
        EXPECT_FALSE(plan.pages[next].continued);
        EXPECT_TRUE(content.contains(plan.pages[next].table));
        EXPECT_TRUE(content.contains(plan.pages[next].querentCard));
        // A text is its kind and, for a position's, its position.
        std::map<std::pair<TextKind, Position>, int> linesDone;
        std::vector<std::pair<TextKind, Position>> order;
        for (; next < plan.pages.size() && plan.pages[next].time == time; ++next) {
            const PagePlan& page = plan.pages[next];
            for (std::size_t k = 0; k < page.texts.size(); ++k) {
                const PlacedText& placed = page.texts[k];
                SCOPED_TRACE(testing::Message() << "page " << next + 1 << ", item " << k);
                EXPECT_TRUE(content.contains(placed.box));
                if (!page.table.isEmpty()) {
                    EXPECT_GE(placed.box.top(), page.table.bottom());
                }
                if (k > 0) {
                    EXPECT_GE(placed.box.top(), page.texts[k - 1].box.bottom() - 0.01);
                }
                const std::pair key(placed.kind, placed.position);
                if (placed.heading) {
                    order.push_back(key);
                    // A heading never ends a page: its text's first lines follow it.
                    ASSERT_LT(k + 1, page.texts.size()) << "a heading left at the foot";
                    const PlacedText& text = page.texts[k + 1];
                    EXPECT_FALSE(text.heading);
                    EXPECT_EQ(text.position, placed.position);
                    EXPECT_EQ(text.kind, placed.kind);
                    EXPECT_EQ(text.firstLine, 0);
                    continue;
                }
                EXPECT_EQ(placed.firstLine, linesDone[key]);
                linesDone[key] += placed.lineCount;
                if (placed.lineCount < placed.totalLines) {
                    // A broken text keeps two lines at least on each side, so a
                    // text of three lines or fewer is never broken.
                    EXPECT_GE(placed.lineCount, 2);
                    EXPECT_GT(placed.totalLines, 3);
                }
            }
        }
        // The five positions in the window's order, then the summaries the time has.
        ASSERT_GE(order.size(), kDocumentOrder.size());
        for (std::size_t i = 0; i < kDocumentOrder.size(); ++i)
            EXPECT_EQ(order[i], std::pair(TextKind::Position, kDocumentOrder[i]));
        std::vector<TextKind> summaries;
        for (std::size_t i = kDocumentOrder.size(); i < order.size(); ++i)
            summaries.push_back(order[i].first);
        EXPECT_TRUE(summaries.empty() || summaries[0] == TextKind::Summary);
        EXPECT_LE(summaries.size(), time == Time::Future ? 2u : 1u);
        for (const auto& [position, lines] : linesDone)
            EXPECT_GT(lines, 0);
    }
    EXPECT_EQ(next, plan.pages.size());
}

}  // namespace

TEST(TableGeometry, IsTheLayoutWindowsTable) {
    // The window places its card views by its own table of places; it must not
    // drift from the one the page draws.
    ASSERT_EQ(static_cast<std::size_t>(kViewPlaces.size()), kTablePlaces.size());
    // The two tables are compared place by place, so their order must agree as well as their
    // contents.
    for (std::size_t i = 0; i < kTablePlaces.size(); ++i) {
        const ViewPlace& view = kViewPlaces[static_cast<qsizetype>(i)];
        const TablePlace& place = kTablePlaces[i];
        SCOPED_TRACE(view.name);
        // A string_view need not end in a zero, so its length is passed along with the data.
        EXPECT_EQ(QString::fromLatin1(place.viewName.data(),
                                      static_cast<qsizetype>(place.viewName.size())),
                  QString::fromLatin1(view.name));
        EXPECT_EQ(place.left, view.left);
        EXPECT_EQ(place.top, view.top);
        // A view without a position is the querent's card, which belongs to no position and has no
        // cell to compare.
        EXPECT_EQ(place.querent, !view.position.has_value());
        if (view.position) {
            EXPECT_EQ(place.position, *view.position);
            EXPECT_EQ(place.cell, view.cell);
        }
    }
}

TEST(TableGeometry, KeepsTheDesignedPlaces) {
    // A few places of the design, by which a shifted table shows at once.
    const struct {
        std::string_view name;
        int left;
        int top;
    } anchors[] = {
        {"querentCard", 296, 139},   {"pastCard1", 40, 136},      {"farFutureCard3", 553, 136},
        {"nearFutureCard1", 216, 8}, {"nearPastCard5", 296, 264}, {"heartCard1", 456, 248},
        {"heartCard5", 576, 248},
    };
    for (const auto& anchor : anchors) {
        // Looked up by name, so this test does not depend on the order of the table.
        const auto* place =
            std::find_if(kTablePlaces.begin(), kTablePlaces.end(),
                         [&](const TablePlace& p) { return p.viewName == anchor.name; });
        ASSERT_NE(place, kTablePlaces.end()) << anchor.name;
        EXPECT_EQ(place->left, anchor.left) << anchor.name;
        EXPECT_EQ(place->top, anchor.top) << anchor.name;
    }
}

TEST(TableGeometry, ShowsEveryCardOfALayoutOnce) {
    Random random(7);
    const Layout layout(Card{CardNumber(kHearts, kQueen), true}, random);
    // Multisets keep duplicates, so a card drawn in two places, or one left out, makes the two
    // sides differ.
    std::multiset<int> shown;
    for (const TablePlace& place : kTablePlaces)
        shown.insert(TablePlaceCard(layout, place).number);
    std::multiset<int> dealt = {layout.querent.number};
    for (const PositionInfo& info : kPositions)
        for (const Card& card : layout.Grid(info.position).cards)
            dealt.insert(card.number);
    EXPECT_EQ(shown, dealt);
    // The 23 dealt cards and the querent's own.
    EXPECT_EQ(shown.size(), 24u);
}

TEST(PlainTexts, HeadingsAndTextsInTheWindowsOrder) {
    // Shows several rules at once: the heart comes first whatever the order of the fields, spaces
    // at the end go, CR LF becomes a single line break, signs such as & and < stay as typed, and
    // an empty text keeps its heading.
    LayoutTexts texts;
    texts.text[kPast] = "Минувшее: дорога. "_cp;
    texts.text[kNearPast] = "Первая строка\r\nвторая. "_cp;
    texts.text[kFarFuture] = "";
    texts.text[kNearFuture] = "Скоро & <вскоре>."_cp;
    texts.text[kHeart] = "Сердце."_cp;
    EXPECT_EQ(PlainTexts(texts), QStringLiteral("На сердце у гадающего\nСердце.\n\n"
                                                "Минувшее\nМинувшее: дорога.\n\n"
                                                "Только что минувшее\nПервая строка\nвторая.\n\n"
                                                "Скоро грядущее\nСкоро & <вскоре>.\n\n"
                                                "Не скоро грядущее\n\n"));
}

TEST(DocumentTitles, NameThePersonOrTheCaptionOrNothing) {
    Fortune fortune;
    fortune.querentName = "Анна & <Борис>"_cp;
    fortune.caption = "Дама червей Анна"_cp;
    // The name wins over the caption while both are there.
    EXPECT_EQ(FortuneDocument(fortune).PageTitle(Time::Present),
              QStringLiteral("Настоящее — Анна & <Борис>"));
    EXPECT_EQ(FortuneDocument(fortune).Title(), QStringLiteral("Расклад — Анна & <Борис>"));
    // A fortune opened from a file knows no name; its caption names the person.
    fortune.querentName.clear();
    EXPECT_EQ(FortuneDocument(fortune).PageTitle(Time::Past),
              QStringLiteral("Прошлое — Дама червей Анна"));
    // This caption names no person, so the title is left with the time alone.
    fortune.caption = "ChildForm";
    EXPECT_EQ(FortuneDocument(fortune).PageTitle(Time::Future), QStringLiteral("Будущее"));
    EXPECT_EQ(FortuneDocument(fortune, QDate(2026, 3, 8)).DateText(),
              QStringLiteral("8 марта 2026 г."));
}

TEST(DocumentFooter, NamesTheNumberAndTheDictionariesOfANumberedFortune) {
    Fortune fortune;
    // Without a number the footer leaves out the dictionaries too, even though a fingerprint was
    // given.
    EXPECT_EQ(FortuneDocument(fortune, QDate(2026, 3, 8), 0xabcull).FooterText(2, 3),
              QStringLiteral("Страница 2 из 3"));
    fortune.number = 1234567;
    // The fingerprint is filled up with zeros to 16 hexadecimal digits, and the number is grouped
    // by no-break spaces.
    EXPECT_EQ(FortuneDocument(fortune, QDate(2026, 3, 8), 0xabcull).FooterText(1, 4),
              QStringLiteral("Расклад № 1\u00A0234\u00A0567 · словари 0000000000000abc · "
                             "Страница 1 из 4"));
    // A number without a fingerprint drops just the part about the dictionaries.
    EXPECT_EQ(FortuneDocument(fortune).FooterText(1, 1),
              QStringLiteral("Расклад № 1\u00A0234\u00A0567 · Страница 1 из 1"));
}

TEST(FortuneNumberText, GroupsThreeDigitsByNoBreakSpaces) {
    // Covers both sides of the first group, 999 and 1000, and ends with the largest 32-bit number.
    const std::pair<uint32_t, const char16_t*> cases[] = {
        {0, u"0"},
        {999, u"999"},
        {1000, u"1\u00A0000"},
        {123456, u"123\u00A0456"},
        {1234567, u"1\u00A0234\u00A0567"},
        {4294967295u, u"4\u00A0294\u00A0967\u00A0295"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(FortuneNumberText(number), QString::fromUtf16(text)) << number;
}

TEST(DocumentPlan, AFortuneTakesOnePagePerTime) {
    for (uint32_t seed : {1u, 2u, 3u, 40u}) {
        SCOPED_TRACE(seed);
        const DocumentPlan plan = FortuneDocument(FixtureFortune("Анна", seed)).Plan(1200);
        ExpectWellSet(plan);
        // Stops here if the count is wrong, since pages[2] is read below.
        ASSERT_EQ(plan.pages.size(), 3u);
        // The ten items of a page are a heading and a text for each of the five positions.
        for (const PagePlan& page : plan.pages) {
            // Every text whole on its page, the table a readable size.
            EXPECT_EQ(page.texts.size(), 10u);
            for (const PlacedText& placed : page.texts)
                EXPECT_EQ(placed.lineCount, placed.totalLines);
            EXPECT_GE(page.table.height(), 190);
        }
        EXPECT_GE(plan.bodyPointSize, 9);
        // The three tables match.
        EXPECT_EQ(plan.pages[0].table, plan.pages[2].table);
    }
}

TEST(DocumentPlan, ReadingsOfTheShippedDictionariesTakeOnePagePerTime) {
    // The shipped meanings and summaries are far longer than the fixture's:
    // every querent, a man and a woman, each time with its «Итог» and the
    // future with the «Итог гадания» too, must still fit one page a time.
    const Dictionaries dictionaries = Dictionaries::ReadFrom(ZORAVIN_SHIPPED_DIR);
    ASSERT_FALSE(dictionaries.persons.empty());
    double smallest = 100;
    for (std::size_t querent = 0; querent < dictionaries.persons.size(); ++querent) {
        for (uint32_t seed : {1u, 2u, 3u, 5u, 8u, 13u, 21u, 34u}) {
            SCOPED_TRACE(testing::Message() << "querent " << querent << ", seed " << seed);
            Random random(seed);
            const Interpreter interpreter(dictionaries, random);
            const Fortune fortune =
                interpreter.NewFortune(dictionaries.persons.at(querent), std::string("Иван"_cp));
            const FortuneSummary summary =
                SummarizeFortune(fortune, dictionaries.summary, dictionaries.names);
            ASSERT_FALSE(summary.whole.empty());
            const DocumentPlan plan =
                FortuneDocument(fortune, QDate(2027, 1, 4), {}, summary).Plan(1200);
            ExpectWellSet(plan);
            ASSERT_EQ(plan.pages.size(), 3u);
            for (const PagePlan& page : plan.pages) {
                for (const PlacedText& placed : page.texts)
                    EXPECT_EQ(placed.lineCount, placed.totalLines);
                EXPECT_GE(page.table.height(), 150);
            }
            EXPECT_EQ(plan.pages[2].texts.back().kind, TextKind::FortuneSummary);
            smallest = std::min(smallest, plan.bodyPointSize);
        }
    }
    // Type no smaller than a footnote's.
    EXPECT_GE(smallest, 8);
}

TEST(DocumentPlan, LongTextsGoOnOverleafKeepingHeadingsAndLines) {
    // Texts of every length from a line to several pages, so that the breaks
    // fall on every kind of place: before a heading, inside a text, one or two
    // lines from either end of it.
    Fortune fortune = FixtureFortune("Анна", 5);
    int pagesSeen = 0;
    // From 4 to 100 in steps of 3, so 33 plans are checked.
    for (int count = 4; count <= 100; count += 3) {
        SCOPED_TRACE(count);
        for (Time time : kTimes) {
            LayoutTexts& texts = fortune.LayoutFor(time).interpret;
            // One position gets the full count and the others a share that shrinks with their
            // index. At a count of 10, index 3 would get 10 / 5 + 1 = 3 sentences; the added one
            // keeps every text from being empty.
            for (int p = 0; p < kPositionCount; ++p)
                texts.text[static_cast<std::size_t>(p)] =
                    Sentences(p == kNearPast ? count : count / (p + 2) + 1, p);
        }
        const DocumentPlan plan = FortuneDocument(fortune).Plan(1200);
        ExpectWellSet(plan);
        pagesSeen = std::max(pagesSeen, static_cast<int>(plan.pages.size()));
    }
    // Proves that the texts really ran over. Seven pages for three times mean that at least one
    // time took three or more, so some text went past a second page.
    EXPECT_GT(pagesSeen, 6);
}

TEST(DocumentPlan, EmptyTextsStillShowTheirHeadings) {
    Fortune fortune = FixtureFortune("Анна", 9);
    // Replaces the texts of all three times and leaves the cards, so the tables are still drawn.
    for (Time time : kTimes)
        fortune.LayoutFor(time).interpret = LayoutTexts{};
    const DocumentPlan plan = FortuneDocument(fortune).Plan(1200);
    ExpectWellSet(plan);
    EXPECT_EQ(plan.pages.size(), 3u);
}

TEST(PdfMetadata, XmpIsWellFormedWithAnyTitle) {
    // Holds the signs that XML gives a meaning to; unescaped, & and < would break the packet.
    const QString title = QStringLiteral("Расклад — Анна & <Борис> \"Ю\"");
    const QByteArray packet =
        XmpPacket({title, QStringLiteral("Zoravin"), QStringLiteral("ru"),
                   QDateTime(QDate(2026, 12, 14), QTime(12, 0), QTimeZone::utc())});
    QXmlStreamReader xml(packet);
    QString foundTitle;
    QString language;
    QString element;
    // The reader also counts as being at the end after an error, so the loop stops on a malformed
    // packet and hasError below tells the two apart.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement())
            element = xml.qualifiedName().toString();
        // The title is the first list item in the packet; among the later ones the language is
        // known by its value.
        if (xml.isStartElement() && element == QLatin1String("rdf:li")) {
            const QString text = xml.readElementText();
            if (foundTitle.isEmpty())
                foundTitle = text;
            else if (text == QLatin1String("ru"))
                language = text;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(foundTitle, title);
    EXPECT_EQ(language, QStringLiteral("ru"));
}

TEST(PdfMetadata, RefusesWhatItCannotRead) {
    const PdfMetadata metadata{QStringLiteral("Т"), QStringLiteral("Zoravin"), QStringLiteral("ru"),
                               QDateTime::currentDateTime()};
    // An empty result is how AmendPdfMetadata refuses.
    EXPECT_TRUE(AmendPdfMetadata("", metadata).isEmpty());
    // This one has the outer marks of a PDF but no objects, and its startxref points at the header
    // instead of a cross-reference table.
    EXPECT_TRUE(
        AmendPdfMetadata("%PDF-1.4\ntrailer\n<< /Size 3 >>\nstartxref\n0\n%%EOF\n", metadata)
            .isEmpty());
    // A PDF already amended has its language and is not amended twice.
    const QByteArray once =
        FortunePdfBytes(FixtureFortune("Анна", 1), QDateTime::currentDateTime(), nullptr);
    // Must come first: empty input is refused as well, so without this check a failed PDF would
    // pass the last one.
    ASSERT_FALSE(once.isEmpty());
    EXPECT_TRUE(once.startsWith("%PDF-"));
    EXPECT_TRUE(AmendPdfMetadata(once, metadata).isEmpty());
}
