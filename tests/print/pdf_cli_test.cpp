// SPDX-License-Identifier: GPL-3.0-or-later
// The PDF that zoravin-cli writes, read back with poppler's tools as any other
// program would: its pages, metadata and fonts, its texts, and its pictures
// where the table puts them. The fortunes are told from the fixture
// dictionaries, whose every meaning is known.

#include <gtest/gtest.h>
#include <QImage>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/cp1251.h"
#include "core/random.h"
#include "data/dictionaries.h"
#include "files/layout_file.h"
#include "geometry/table_geometry.h"
#include "print/document.h"
#include "run_program.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// 14 December 2026, noon UTC: the date the documents are made on.
const std::string kMadeOn = "SOURCE_DATE_EPOCH=1797249600";
// The day of kMadeOn as the page words it; the two must be changed together.
const std::string kDateText = "14 декабря 2026 г.";

// The page in points, and the margins nothing may cross.
constexpr double kPageWidth = 595.276;
constexpr double kPageHeight = 841.89;
constexpr double kSideMargin = 57;

// Pixels per point of the rendered pages.
constexpr int kDpi = 144;
// 144 / 72 gives 2 pixels a point, so a page 595.276 points wide renders about 1191 pixels wide.
constexpr double kPx = kDpi / 72.0;

// Started in the fixture's folder, with `env` added to what the test has.
RunOptions InFixture(std::vector<std::string> env) {
    RunOptions options;
    options.workdir = PRINT_FIXTURE;
    options.env = std::move(env);
    return options;
}

// Runs the tool with `args` in the fixture's folder. kMadeOn goes into each run's environment,
// which keeps the printed date the same from day to day; `env` follows it, and an entry such as
// "DISPLAY=" sets the variable to nothing.
CliRun Cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {}) {
    std::vector<std::string> command = {ZORAVIN_CLI};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<std::string> environment = {kMadeOn};
    environment.insert(environment.end(), env.begin(), env.end());
    return RunProgram(command, InFixture(environment));
}

// All the text without its white space: what pdftotext gives of justified,
// wrapped lines compares with the texts as written.
std::string Squeezed(const std::string& text) {
    // The form feed pdftotext puts after a page goes too. The cast matters: the bytes of Cyrillic
    // letters are negative where char is signed, and std::isspace is undefined for those.
    std::string squeezed;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c)))
            squeezed += c;
    return squeezed;
}

// Pages count from 1; the same number as first and last page picks out one, and "-" sends the text
// to standard output. A failed run is recorded with EXPECT, since ASSERT cannot be used in a
// function that returns a value, and the caller goes on with whatever was printed.
std::string PageText(const fs::path& pdf, int page) {
    const CliRun run = RunProgram({"pdftotext", "-enc", "UTF-8", "-f", std::to_string(page), "-l",
                                   std::to_string(page), pdf.string(), "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

// Counts the bytes that start a character, leaving out continuation bytes, whose top bits are 10.
// The two bytes D0 AE of «Ю» count once: D0 & C0 is C0, AE & C0 is 80.
int CodePoints(const std::string& utf8) {
    int count = 0;
    for (char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

const SummaryRules& FixtureSummary() {
    // Read on the first call and kept until the program ends, so the reference stays valid for
    // every test.
    static const SummaryRules rules(std::string(PRINT_FIXTURE) + "/Summary.dat");
    return rules;
}

const CardNames& FixtureNames() {
    static const CardNames names(std::string(PRINT_FIXTURE) + "/Names.dat");
    return names;
}

// The fortune the tool tells for these arguments, read from its layout file.
Fortune Told(const TempFolder& dir, const std::string& name, const std::string& seed) {
    // The tool is run a second time with the same name and seed but a layout file as output, so
    // the texts and cards to expect come from the tool itself. This matches a PDF only if that was
    // made for querent 0 with the same name and seed.
    const fs::path crd = dir / "told.crd";
    const CliRun run = Cli({"new", "--querent", "0", "--name", name, "--seed", seed, crd.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    // This seed need not match the `seed` argument: the fortune to compare is the one read from
    // the file.
    Random random(1);
    Fortune fortune = Fortune::Prepared(random);
    EXPECT_EQ(ReadLayoutBytes(ReadFileBytes(crd), fortune), OpenResult::Ok);
    // The layout file gives back no name of its own, so it is set here as the tool was given it.
    fortune.querentName = cp1251::FromUtf8(name);
    return fortune;
}

// Pixel counts by colour; paper, pale greys and other light pixels go into neither.
struct Ink {
    int red = 0;
    int dark = 0;
};

// The ink in a card's corner index, whose colour is the suit's.
Ink IndexInk(const QImage& page, const QRectF& cardPoints) {
    // Points per unit of the table's design, found from the card's drawn width, so the same
    // offsets serve the small cards of the table and the larger picture of the querent. With a
    // unit of 0.5 and a card at 100 points, the area starts at (100 + 3 * 0.5) * 2 = pixel 203 and
    // is 10 pixels wide and 21 high.
    const double unit = cardPoints.width() / kCardWidth;
    const QRect area(static_cast<int>((cardPoints.left() + 3 * unit) * kPx),
                     static_cast<int>((cardPoints.top() + 4 * unit) * kPx),
                     static_cast<int>(10 * unit * kPx), static_cast<int>(21 * unit * kPx));
    Ink ink;
    // QRect's bottom() and right() are the last row and column inside it, hence the <= in both
    // loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            // Red is tested first, as a deep red can pass for dark too: (80, 10, 10) has no
            // channel at 90 or above, but its red leads by 70, so it counts as red. (40, 40, 40)
            // is dark and (200, 200, 200) neither.
            const QColor c = page.pixelColor(x, y);
            if (c.red() > c.green() + 60 && c.red() > c.blue() + 60)
                ++ink.red;
            else if (std::max({c.red(), c.green(), c.blue()}) < 90)
                ++ink.dark;
        }
    }
    return ink;
}

// The suit's colour must win in the corner and have at least five pixels, so that a stray dot on
// an empty corner does not pass for an index.
void ExpectSuitInk(const QImage& page, const QRectF& cardPoints, const Card& card) {
    const Ink ink = IndexInk(page, cardPoints);
    const int suit = CardSuit(card.number);
    if (suit == kHearts || suit == kDiamonds) {
        EXPECT_GT(ink.red, 4);
        EXPECT_GT(ink.red, ink.dark);
    } else {
        EXPECT_GT(ink.dark, 4);
        EXPECT_GT(ink.dark, ink.red);
    }
}

// GoogleTest builds a new fixture object for each test, so each has a folder of its own and the
// file name a.pdf can be used again and again.
class PdfFromCli : public testing::Test {
  protected:
    TempFolder dir;
};

}  // namespace

TEST_F(PdfFromCli, IsThreeA4PagesWithItsMetadataAndNoDisplay) {
    const fs::path pdf = dir / "a.pdf";
    // No platform named and no display: the tool goes headless by itself.
    const CliRun made =
        Cli({"new", "--querent", "0", "--name", "Анна", "--seed", "1", pdf.string()},
            {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    ASSERT_EQ(made.status, 0) << made.err;
    // Success alone is not enough: a warning printed on the way fails the test as well.
    EXPECT_EQ(made.err, "");

    const CliRun info = RunProgram({"pdfinfo", pdf.string()});
    ASSERT_EQ(info.status, 0) << info.err;
    // pdfinfo can repair a broken file and still exit with 0, so its complaints are looked for on
    // the error stream.
    EXPECT_EQ(info.err, "") << "poppler finds the file damaged";
    EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
    // Accepts the size with or without decimals and a height rounded up to 842.
    EXPECT_TRUE(
        std::regex_search(info.out, std::regex("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts "
                                               "\\(A4\\)")))
        << info.out;
    EXPECT_NE(info.out.find("Title:           Расклад — Анна\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Author:          Zoravin\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("Creator:         Zoravin\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("CreationDate:    Mon Dec 14 12:00:00 2026 UTC"), std::string::npos)
        << info.out;

    // The language, in the XMP metadata and in the catalog (poppler prints only
    // the former; the latter is what screen readers look at).
    const CliRun meta = RunProgram({"pdfinfo", "-meta", pdf.string()});
    EXPECT_NE(meta.out.find("<dc:language><rdf:Bag><rdf:li>ru</rdf:li>"), std::string::npos)
        << meta.out;
    // Searched in the raw bytes of the file, so the entry has to stand there uncompressed and
    // spelled exactly so.
    EXPECT_NE(ReadFileBytes(pdf).find("/Lang <FEFF00720075>"), std::string::npos);
}

TEST_F(PdfFromCli, EmbedsEveryFontAndDrawsNoBitmaps) {
    const fs::path pdf = dir / "a.pdf";
    ASSERT_EQ(Cli({"new", "--querent", "0", "--name", "Анна", "--seed", "2", pdf.string()}).status,
              0);
    const CliRun fonts = RunProgram({"pdffonts", pdf.string()});
    ASSERT_EQ(fonts.status, 0) << fonts.err;
    std::istringstream lines(fonts.out);
    std::string line;
    // The first two lines of pdffonts are the column titles and the rule under them.
    std::getline(lines, line);
    std::getline(lines, line);
    // Without this count an empty font list would pass, as the loop would check nothing.
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        // name, type (two words), encoding, then emb sub uni object id
        EXPECT_TRUE(
            std::regex_search(line, std::regex("^DejaVuSerif(-Bold)? .* yes +(yes|no) +yes")))
            << line;
    }
    EXPECT_GE(count, 2) << "the body and the headings";

    // The cards are drawn, not pasted in as pictures.
    const CliRun images = RunProgram({"pdfimages", "-list", pdf.string()});
    ASSERT_EQ(images.status, 0) << images.err;
    // pdfimages prints two heading lines even when it finds no picture, so two line ends mean an
    // empty list.
    EXPECT_EQ(std::count(images.out.begin(), images.out.end(), '\n'), 2) << images.out;
}

TEST_F(PdfFromCli, HasTheNameDateFifteenTextsAndSummariesEachWholeOnItsPage) {
    const fs::path pdf = dir / "a.pdf";
    ASSERT_EQ(Cli({"new", "--querent", "0", "--name", "Анна", "--seed", "3", pdf.string()}).status,
              0);
    // Same querent, name and seed as the PDF above, hence the same texts.
    const Fortune fortune = Told(dir, "Анна", "3");
    const std::string fingerprint =
        FingerprintText(Dictionaries::ReadFrom(PRINT_FIXTURE).fingerprint);
    // In the order of kTimes, as `t` indexes both, and the pages too.
    const char* timeNames[] = {"Прошлое", "Настоящее", "Будущее"};
    std::vector<std::string> pages;
    for (int page = 1; page <= 3; ++page)
        pages.push_back(Squeezed(PageText(pdf, page)));
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(timeNames[t]);
        EXPECT_NE(pages[t].find(Squeezed(std::string(timeNames[t]) + " — Анна")),
                  std::string::npos);
        EXPECT_NE(pages[t].find(Squeezed(kDateText)), std::string::npos);
        // The number tells the fortune again, with these dictionaries.
        EXPECT_NE(pages[t].find(Squeezed("Расклад № 3 · словари " + fingerprint + " · Страница " +
                                         std::to_string(t + 1) + " из 3")),
                  std::string::npos)
            << pages[t];
        const LayoutTexts& texts = fortune.LayoutFor(kTimes[t]).interpret;
        for (Position position : kDocumentOrder) {
            const std::string text = Squeezed(cp1251::ToUtf8(texts.text[position]));
            // An empty text would be found after its heading on each page and prove nothing. The
            // size is in bytes: 40 are about 20 Cyrillic letters.
            ASSERT_GT(text.size(), 40u) << "the fixture gives every position a text";
            const std::string heading = cp1251::ToUtf8(InfoOf(position).fullHeading);
            for (std::size_t other = 0; other < 3; ++other) {
                // The headings are the same on all three pages, so heading and text are sought as
                // one run. With the white space gone, the text must follow its heading directly,
                // and a text that broke off at the foot of the page would not be found whole.
                const bool here = pages[other].find(Squeezed(heading) + text) != std::string::npos;
                EXPECT_EQ(here, other == t) << heading << " on page " << other + 1;
            }
        }
        // The time's «Итог» after its five texts, summed up with the fixture's rules.
        const std::string summary =
            Squeezed("Итог" + cp1251::ToUtf8(LayoutSummary(fortune, kTimes[t], FixtureSummary(),
                                                           FixtureNames())));
        // Guards the searches below against a summary that is little more than its heading.
        ASSERT_GT(summary.size(), 40u);
        EXPECT_NE(pages[t].find(Squeezed(cp1251::ToUtf8(InfoOf(kFarFuture).fullHeading))),
                  std::string::npos);
        // A search that fails gives npos, the largest value, so a missing summary would pass this
        // comparison; the check after it rules that out.
        EXPECT_GT(pages[t].find(summary),
                  pages[t].find(Squeezed(cp1251::ToUtf8(InfoOf(kFarFuture).fullHeading))));
        EXPECT_NE(pages[t].find(summary), std::string::npos) << pages[t];
    }
    // The «Итог гадания» once, at the end of the future.
    const std::string whole = Squeezed(
        "Итог гадания" + cp1251::ToUtf8(WholeSummary(fortune, FixtureSummary(), FixtureNames())));
    EXPECT_NE(pages[2].find(whole), std::string::npos) << pages[2];
    // The time's own «Итог» is on these pages, so the longer heading is what tells the two
    // summaries apart.
    EXPECT_EQ(pages[0].find(Squeezed("Итог гадания")), std::string::npos);
    EXPECT_EQ(pages[1].find(Squeezed("Итог гадания")), std::string::npos);
}

TEST_F(PdfFromCli, DrawsTheCardsWhereTheTablePutsThem) {
    const fs::path pdf = dir / "a.pdf";
    ASSERT_EQ(Cli({"new", "--querent", "0", "--name", "Анна", "--seed", "4", pdf.string()}).status,
              0);
    const Fortune fortune = Told(dir, "Анна", "4");
    // The page is planned here in the test with the fortune, fingerprint and summaries the tool
    // had, and the picture is then measured against that plan. The summaries belong in it because
    // their lines share the page with the table. The date differs from the PDF's, but only the
    // places of the table and cards are used.
    const DocumentPlan plan =
        FortuneDocument(fortune, QDate::currentDate(),
                        Dictionaries::ReadFrom(PRINT_FIXTURE).fingerprint,
                        SummarizeFortune(fortune, FixtureSummary(), FixtureNames()))
            .Plan(1200);
    ASSERT_EQ(plan.pages.size(), 3u);

    // pdftoppm adds the page number to the given prefix: page-1.png to page-3.png, with no leading
    // zero for so few pages.
    const CliRun render = RunProgram(
        {"pdftoppm", "-r", std::to_string(kDpi), "-png", pdf.string(), (dir / "page").string()});
    ASSERT_EQ(render.status, 0) << render.err;
    for (std::size_t t = 0; t < 3; ++t) {
        SCOPED_TRACE(t + 1);
        const QImage page(
            QString::fromStdString((dir / ("page-" + std::to_string(t + 1) + ".png")).string()));
        ASSERT_FALSE(page.isNull());
        // If the scale were off, each position below would be too, so the test stops here: 595.276
        // * 2 is about 1190.6 pixels.
        ASSERT_NEAR(page.width(), kPageWidth * kPx, 2);
        const PagePlan& placed = plan.pages[t];
        const Layout& layout = fortune.LayoutFor(kTimes[t]);
        // Points per unit of the table's design, by which its places are carried over to the page.
        const double unit = placed.tableCards.width() / kTableWidth;
        // Every place's corner index is in sight, whatever covers the rest of it.
        for (const TablePlace& place : kTablePlaces) {
            SCOPED_TRACE(std::string(place.viewName));
            // With a unit of 0.5, the place at left 296 and top 139 starts 148 points to the right
            // of the table's corner and 69.5 below it.
            const QRectF card(placed.tableCards.left() + place.left * unit,
                              placed.tableCards.top() + place.top * unit, kCardWidth * unit,
                              kCardHeight * unit);
            const Card shown = TablePlaceCard(layout, place);
            // The suit is worked out from the number, which has to be a real card for that.
            ASSERT_TRUE(IsPlayingCard(shown.number));
            ExpectSuitInk(page, card, shown);
        }
        // The querent's card is drawn once more outside the table, at a place and size of its own.
        ExpectSuitInk(page, placed.querentCard, layout.querent);
        // Between the cards lies the cloth of the table, above the past row.
        const QPointF cloth = placed.tableCards.topLeft() + QPointF(120, 60) * unit;
        const QColor c =
            page.pixelColor(static_cast<int>(cloth.x() * kPx), static_cast<int>(cloth.y() * kPx));
        // The tolerance of 8 in each channel allows for small differences in rendering; bare white
        // paper would still fail on blue, 255 against 232.
        EXPECT_NEAR(c.red(), 0xf6, 8);
        EXPECT_NEAR(c.green(), 0xf2, 8);
        EXPECT_NEAR(c.blue(), 0xe8, 8);
    }
}

TEST_F(PdfFromCli, LongAndMarkupNamesStayInsideThePage) {
    // Three kinds of trouble: a long name that can wrap at its spaces and hyphens, one as long
    // with no such place, and one with characters that mean something in markup.
    const std::string spaced = "Анастасия Александровна Воскресенская-Преображенская-Младшая";
    const std::string unbroken = "Аполлинарияфеодосияклеопатраевфросиньяконстанцияевлампияфекл";
    const std::string markup = "Анна & <Борис> > «всё»";
    // Counted in characters, since size() would give nearly twice as many bytes. The checks keep
    // both names at full length if someone edits them.
    ASSERT_EQ(CodePoints(spaced), 60);
    ASSERT_EQ(CodePoints(unbroken), 60);
    for (const std::string& name : {spaced, unbroken, markup}) {
        SCOPED_TRACE(name);
        const fs::path pdf = dir / "name.pdf";
        const CliRun made =
            Cli({"new", "--querent", "1", "--name", name, "--seed", "5", pdf.string()});
        // Each round writes to the same path, so going on after a failure would test the PDF of
        // the name before.
        ASSERT_EQ(made.status, 0) << made.err;

        const CliRun info = RunProgram({"pdfinfo", pdf.string()});
        EXPECT_NE(info.out.find("Title:           Расклад — " + name + "\n"), std::string::npos)
            << info.out;
        EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
        for (int page = 1; page <= 3; ++page)
            EXPECT_NE(Squeezed(PageText(pdf, page)).find(Squeezed(name)), std::string::npos)
                << "the whole name on page " << page;

        // Every word inside the margins.
        const fs::path boxes = dir / "boxes.html";
        ASSERT_EQ(RunProgram({"pdftotext", "-bbox", pdf.string(), boxes.string()}).status, 0);
        // The file gives each word's box in points, measured from the top left corner of the page.
        // The pattern captures the four edges and then the word itself, which is printed when a
        // check fails.
        const std::string html = ReadFileBytes(boxes);
        const std::regex word(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">"
            "([^<]*)</word>");
        int words = 0;
        for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
             it != std::sregex_iterator(); ++it) {
            ++words;
            const double xMin = std::stod((*it)[1]), yMin = std::stod((*it)[2]);
            const double xMax = std::stod((*it)[3]), yMax = std::stod((*it)[4]);
            // Half a point of slack lets glyphs lean slightly over the margin: words may span from
            // 56.5 to 538.776 points.
            EXPECT_GE(xMin, kSideMargin - 0.5) << (*it)[5];
            EXPECT_LE(xMax, kPageWidth - kSideMargin + 0.5) << (*it)[5];
            EXPECT_GE(yMin, 36) << (*it)[5];
            EXPECT_LE(yMax, kPageHeight - 24) << (*it)[5];
        }
        // If pdftotext changed its format and the pattern matched nothing, the loop would pass
        // without a single check; this total over the three pages catches it.
        EXPECT_GT(words, 300);
    }
}

TEST_F(PdfFromCli, ConvertsALayoutFileNamedByItsCaption) {
    const fs::path crd = dir / "a.crd";
    const fs::path pdf = dir / "a.pdf";
    ASSERT_EQ(Cli({"new", "--querent", "1", "--name", "Иван", "--seed", "6", crd.string()}).status,
              0);
    const CliRun made = Cli({"convert", crd.string(), pdf.string()});
    ASSERT_EQ(made.status, 0) << made.err;
    const CliRun info = RunProgram({"pdfinfo", pdf.string()});
    EXPECT_NE(info.out.find("Pages:           3\n"), std::string::npos) << info.out;
    // The name comes back from the caption the layout file keeps.
    EXPECT_NE(info.out.find("Title:           Расклад — Иван\n"), std::string::npos) << info.out;
    // Page 2 is the present, the second of the three times.
    EXPECT_NE(Squeezed(PageText(pdf, 2)).find(Squeezed("Настоящее — Иван")), std::string::npos);
    // A layout file keeps no number: the footer has none to name.
    EXPECT_EQ(PageText(pdf, 2).find("Расклад №"), std::string::npos);
    EXPECT_NE(Squeezed(PageText(pdf, 2)).find(Squeezed("Страница 2 из 3")), std::string::npos);

    // A caption that names no querent entry titles the pages with the caption.
    Random random;
    Fortune fortune = Fortune::Prepared(random);
    // The whole fortune is read back so that the file written below differs from the tool's own in
    // its caption alone.
    ASSERT_EQ(OpenLayoutFile(crd, fortune), OpenResult::Ok);
    fortune.caption = "Вечер у камина"_cp;
    // Binary mode keeps the bytes as they are. The stream is a temporary, closed at the end of
    // this statement, so the file is complete before the tool reads it.
    std::ofstream(crd, std::ios::binary) << LayoutFileBytes(fortune);
    ASSERT_EQ(Cli({"convert", crd.string(), pdf.string()}).status, 0);
    EXPECT_NE(Squeezed(PageText(pdf, 2)).find(Squeezed("Настоящее — Вечер у камина")),
              std::string::npos);
}

// The target folder does not exist. The tool must report the failure and exit with 1, and must not
// create the folder to make the path work.
TEST_F(PdfFromCli, SaysWhyWhenItCannotWrite) {
    const CliRun run = Cli({"new", "--querent", "0", "--name", "Анна", "--seed", "1",
                            (dir / "missing" / "a.pdf").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("не удалось записать"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(PdfFromCli, NeedsNoQtItselfAndSaysWhenThePdfModuleIsMissing) {
    const CliRun needed = RunProgram({"readelf", "-d", ZORAVIN_CLI});
    ASSERT_EQ(needed.status, 0) << needed.err;
    // Shows that readelf did list the libraries; otherwise the absence of Qt in the next check
    // would mean nothing.
    EXPECT_NE(needed.out.find("(NEEDED)"), std::string::npos);
    EXPECT_EQ(needed.out.find("Qt"), std::string::npos) << needed.out;

    // A tool alone in its folder: no module beside it nor in ../lib/zoravin.
    const fs::path lonely = dir / "bin" / "zoravin-cli";
    fs::create_directories(lonely.parent_path());
    fs::copy_file(ZORAVIN_CLI, lonely);
    // Like Cli, but takes the path of the tool, because here the folder the tool stands in decides
    // whether it finds its module. The querent, name and seed stay the same, so the runs differ
    // only in the output file and the environment.
    const auto run = [&](const fs::path& tool, const std::string& output,
                         const std::vector<std::string>& env = {}) {
        std::vector<std::string> environment = {kMadeOn};
        environment.insert(environment.end(), env.begin(), env.end());
        return RunProgram({tool.string(), "new", "--querent", "0", "--name", "Анна", "--seed", "1",
                           (dir / output).string()},
                          InFixture(environment));
    };
    const CliRun missing = run(lonely, "a.pdf");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("нужен модуль zoravin-pdf"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(dir / "a.pdf"));
    // The engine's own files need no module.
    EXPECT_EQ(run(lonely, "a.html").status, 0);

    // With the module beside it but Qt's libraries broken.
    fs::copy_file(ZORAVIN_PDF_MODULE, lonely.parent_path() / "zoravin-pdf.so");
    // The loader searches LD_LIBRARY_PATH before the system's folders, so these text files under
    // the names of Qt's libraries are met before the real ones.
    const fs::path brokenQt = dir / "qt";
    fs::create_directories(brokenQt);
    for (const char* library : {"libQt6Gui.so.6", "libQt6Core.so.6"})
        std::ofstream(brokenQt / library) << "not a library";
    const CliRun noQt = run(lonely, "b.pdf", {"LD_LIBRARY_PATH=" + brokenQt.string()});
    EXPECT_EQ(noQt.status, 1);
    EXPECT_NE(noQt.err.find("не удалось загрузить модуль PDF"), std::string::npos) << noQt.err;
    // The message has to name the cause as well, so that it differs from the one for a module that
    // is not there.
    EXPECT_NE(noQt.err.find("нужны библиотеки Qt 6"), std::string::npos) << noQt.err;
    EXPECT_FALSE(fs::exists(dir / "b.pdf"));

    // And found there, it works.
    const CliRun beside = run(lonely, "c.pdf");
    EXPECT_EQ(beside.status, 0) << beside.err;
    EXPECT_TRUE(ReadFileBytes(dir / "c.pdf").starts_with("%PDF-"));
}
