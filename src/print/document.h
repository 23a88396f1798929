// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/fortune.h"
#include "core/positions.h"
#include "interpret/summary.h"

class QPagedPaintDevice;
class QPaintDevice;

// The printed reading of a fortune: A4 portrait, one page per time (the past,
// the present, the future), each with a title naming the person and the time,
// the querent's card, the date, the table as the layout window shows it and the
// five texts under their headings, then the time's «Итог», and after the
// future's the «Итог гадания» (when the summary given has them). A time whose texts do not fit its
// page goes on over the next one; headings stay with their texts and no paragraph leaves a single
// line at the foot or the top of a page.
//
// The texts are printed as they stand: bring them up to date first
// (Interpreter::UpdateTexts).

// The positions in the order the interpretation window shows them: what is on
// the heart first, then the past and the future from the farthest back onwards.
inline constexpr std::array<Position, kPositionCount> kDocumentOrder = {kHeart, kPast, kNearPast,
                                                                        kNearFuture, kFarFuture};

// What a placed text is: a position's text, the time's «Итог», or the
// «Итог гадания» that follows the future's.
enum class TextKind { Position, Summary, FortuneSummary };

// Where one page's content lies, in points (1/72 inch) from the page's top left
// corner; a test or a preview can find the drawing's parts through it.
struct PlacedText {
    Position position;  // of a position's text
    bool heading;       // the heading, or lines of the text
    int firstLine = 0;  // the text's lines this page shows
    int lineCount = 0;
    int totalLines = 0;  // lines of the whole text
    QRectF box;
    TextKind kind = TextKind::Position;
};

struct PagePlan {
    Time time = Time::Past;
    bool continued = false;  // a page that carries on the time of the page before
    QRectF table;            // the table's panel; empty on a continued page
    QRectF tableCards;       // where the designed window's card places are mapped to
    QRectF querentCard;      // the card beside the title; empty on a continued page
    std::vector<PlacedText> texts;
};

struct DocumentPlan {
    QRectF page;     // A4 in points
    QRectF content;  // inside the margins
    double bodyPointSize = 0;
    std::vector<PagePlan> pages;
};

class FortuneDocument {
  public:
    // `date` is the date printed as the day the document was made. A numbered
    // fortune's pages name its number in their footers, with the fingerprint
    // of the dictionaries it was read with when given. `summary` is printed as
    // it stands; an empty one prints no «Итог».
    explicit FortuneDocument(const Fortune& fortune, QDate date = QDate::currentDate(),
                             std::optional<uint64_t> dictionaries = std::nullopt,
                             FortuneSummary summary = {});

    // "Прошлое — Анна": the page title of `time`. Without a name, the
    // fortune's caption stands for it; without either, the time alone.
    QString PageTitle(Time time) const;
    // "Расклад — Анна": the document's title.
    QString Title() const;
    // "14 декабря 2026 г."
    QString DateText() const;
    // "Расклад № 1 234 567 · словари 0123456789abcdef · Страница 1 из 3": the
    // footer of page `page` of `count`; only the page for an unnumbered fortune.
    QString FooterText(int page, int count) const;

    // The page layout for a device of `resolution` dots per inch. Type is set
    // as on a PDF of that resolution; printers lay out the same within a hair.
    DocumentPlan Plan(int resolution) const;

    // Paints every page onto `device` (a QPdfWriter, a QPrinter), which is set
    // to A4 portrait first. Returns false when painting could not begin.
    bool Paint(QPagedPaintDevice& device) const;

  private:
    QString Name() const;
    std::array<QString, 3> Titles() const;

    Fortune fortune_;
    QDate date_;
    std::optional<uint64_t> dictionaries_;
    FortuneSummary summary_;
};

// A fortune's number as the program shows it: its digits in groups of three,
// parted by no-break spaces ("1 234 567").
QString FortuneNumberText(uint32_t number);

// The five texts of a layout under their headings as plain text, in the order
// the document prints them: a heading line, the text, and an empty line between.
QString PlainTexts(const LayoutTexts& texts);

// Converts Windows-1251 text as the program keeps it.
QString FromCp1251(std::string_view text);
