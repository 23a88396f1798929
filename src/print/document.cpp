// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/document.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "art/card.h"
#include "core/cp1251.h"
#include "data/dictionaries.h"
#include "files/layout_file.h"
#include "geometry/table_geometry.h"
#include "print/fonts.h"

namespace {

// ---- The page, in points --------------------------------------------------------

constexpr double kPageWidth = 595.2756;  // A4, 210 x 297 mm
constexpr double kPageHeight = 841.8898;
constexpr double kMarginSide = 57;  // 20 mm
constexpr double kMarginTop = 45;
constexpr double kMarginBottom = 54;
// Lies in the bottom margin, about 22 points below the end of the content at 787.89, so texts
// never reach it.
constexpr double kFooterBaseline = kPageHeight - 32;

constexpr double kHeaderHeight = 78;  // the querent's card and the title beside it
constexpr double kCardGap = 16;
constexpr double kRuleGap = 9;         // above and below the rule under the header
constexpr double kTableGap = 14;       // between the table and the texts
constexpr double kContinuedHead = 30;  // the running head of a continued page

// The table's panel, in window pixels: the card places and a border round them.
constexpr double kTablePadding = 22;
// The panel's corner in the window's coordinates. Paginate() needs it to shift the cards, whose
// places are counted from the window's corner and not from the panel's.
constexpr double kPanelLeft = kTableBounds.left - kTablePadding;
constexpr double kPanelTop = kTableBounds.top - kTablePadding;
constexpr double kPanelWidth = kTableBounds.right - kTableBounds.left + 2 * kTablePadding;
constexpr double kPanelHeight = kTableBounds.bottom - kTableBounds.top + 2 * kTablePadding;
// The table as wide as the text at most.
constexpr double kMaxTableHeight = (kPageWidth - 2 * kMarginSide) * kPanelHeight / kPanelWidth;
// The size a time that runs over its page gets: the texts go on overleaf anyway.
constexpr double kOverflowTableHeight = 240;

// What is tried, roomiest first, so that every time fits on its one page: the
// body size, and how small the table may get beside it. Long readings give up
// a little of the table before the type gets smaller still; the smallest cards
// (about 9 mm wide) still show their rank and suit.
struct Fit {
    double bodySize;
    double leastTableHeight;
};
constexpr Fit kFits[] = {{10.5, 200}, {10, 190}, {9.5, 180}, {9, 170}, {8.5, 160}, {8, 150}};
constexpr double kOverflowBodySize = 10;
constexpr double kLeading = 1.35;
constexpr double kHeadingLeading = 1.25;
constexpr double kHeadingSpaceBefore = 7;
constexpr double kHeadingSpaceAfter = 2;

// Largest first: PaintTitle() takes the first size that fits, and treats the last entry as the one
// that must do.
constexpr double kTitleSizes[] = {24, 21, 18, 15, 13, 11};
constexpr double kTitleTop = 17;          // below the over-line
constexpr double kTitleBottomSpace = 22;  // the date line under the title

const QColor kInk(0x22, 0x1c, 0x18);
const QColor kAccent(0x7a, 0x22, 0x2e);
const QColor kMuted(0x6e, 0x65, 0x5c);
const QColor kRule(0xc9, 0xbd, 0xa8);
const QColor kPanelFill(0xf6, 0xf2, 0xe8);
const QColor kPanelLine(0xd8, 0xce, 0xb8);

// Indexed by TimeIndex(), so the order has to follow the values of Time. The bytes are read as
// UTF-8 in PageTitle().
constexpr std::array<const char*, 3> kTimeNames = {"Прошлое", "Настоящее", "Будущее"};

// The slot of a time in kTimeNames, titles_ and laid_, which have three slots each.
std::size_t TimeIndex(Time time) {
    return static_cast<std::size_t>(time);
}

// The label of a group of places on the table: where it goes, in window
// pixels, and which side of the anchor it keeps to.
struct TableLabel {
    Position position;
    double x, y;  // the anchor: the baseline's left, right or middle end
    Qt::Alignment align;
};

// Placed where the window leaves room: above the middle row, left of the two
// centre blocks, under the fan.
constexpr TableLabel kTableLabels[] = {
    {kPast, 40, 128, Qt::AlignLeft},        {kFarFuture, 624, 128, Qt::AlignRight},
    {kNearFuture, 204, 72, Qt::AlignRight}, {kNearPast, 204, 304, Qt::AlignRight},
    {kHeart, 551.5, 361, Qt::AlignHCenter},
};

QString Heading(Position position) {
    return FromCp1251(InfoOf(position).fullHeading);
}

// The texts of a time by index: the five positions by their number, then the
// time's summary and the whole fortune's.
constexpr int kSummaryText = kPositionCount;
// LayOutTexts() appends headings and texts in this very order: positions, summary, fortune's
// summary. A new kind of text needs its index here and its entry there, or Text() returns the
// wrong one.
constexpr int kFortuneSummaryText = kPositionCount + 1;

// For the two summaries `position` is only a filler (Parts() puts kHeart there), so the kind has
// to be looked at first.
int TextIndex(const PlacedText& placed) {
    switch (placed.kind) {
        case TextKind::Summary:
            return kSummaryText;
        case TextKind::FortuneSummary:
            return kFortuneSummaryText;
        case TextKind::Position:
            break;
    }
    return static_cast<int>(placed.position);
}

// A text as one paragraph: its own line breaks kept, other control characters
// made blanks, and trailing blanks dropped.
QString BodyText(const std::string& text) {
    QString body = FromCp1251(text);
    // Comes before the loop: a "\r" left in place is a control character and would turn into a
    // blank at the end of its line. A "\r" without "\n" does become a blank.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (QChar& ch : body) {
        if (ch == QLatin1Char('\n'))
            ch = QChar::LineSeparator;
        else if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    }
    // The line separators made above count as spaces too, so empty lines at the end go as well. A
    // text of nothing but blanks comes out empty.
    while (!body.isEmpty() && body.back().isSpace())
        body.chop(1);
    return body;
}

// Without hinting, glyph widths are not rounded to the device's pixels, so lines break much alike
// at different resolutions.
QFont MakeFont(const QString& family, double pointSize, bool bold = false) {
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setKerning(true);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A text laid out to one width on one device; lines are drawn one by one.
class LaidText {
  public:
    // Breaks the text into lines of `width` device pixels, with the font measured on `device`. A
    // word wider than the line is broken inside rather than left to run over the margin.
    LaidText(const QString& text, const QFont& font, QPaintDevice* device, double width,
             Qt::Alignment align) {
        layout_ = std::make_unique<QTextLayout>(text, font, device);
        QTextOption option(align);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setUseDesignMetrics(true);
        layout_->setTextOption(option);
        layout_->setCacheEnabled(true);
        layout_->beginLayout();
        for (QTextLine line = layout_->createLine(); line.isValid(); line = layout_->createLine()) {
            // The width decides how much text the line takes, so it must be set before the next
            // createLine(). The position stays at zero for all the lines, as DrawLine() places
            // each one itself.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, 0));
        }
        layout_->endLayout();
    }

    int LineCount() const { return layout_->lineCount(); }
    QTextLine Line(int i) const { return layout_->lineAt(i); }
    // Draws line `i` with its baseline at `baseline`.
    void DrawLine(QPainter& painter, int i, double left, double baseline) const {
        const QTextLine line = Line(i);
        // QTextLine draws from the top of the line, so its ascent is taken off to bring the
        // baseline where the caller wants it.
        line.draw(&painter, QPointF(left, baseline - line.ascent()));
    }

  private:
    // QTextLayout can be neither copied nor moved; held by pointer, it lets LaidText move inside a
    // std::vector.
    std::unique_ptr<QTextLayout> layout_;
};

// Sets the document on one device: measures in device pixels, keeps the plan
// in points.
class Composer {
  public:
    // Keeps references to the fortune and the summary and a bare pointer to the device, so all
    // three must outlive the composer. `dotsPerPoint` has to match the device's resolution,
    // because fonts are measured on the device and everything else is scaled by this number.
    Composer(const Fortune& fortune, const FortuneSummary& summary, QPaintDevice* device,
             double dotsPerPoint, const QString& family, std::array<QString, 3> titles,
             QString date, std::function<QString(int, int)> footer = {})
        : fortune_(fortune),
          summary_(summary),
          device_(device),
          k_(dotsPerPoint),
          family_(family),
          titles_(std::move(titles)),
          date_(std::move(date)),
          footer_(std::move(footer)) {}

    // Tries the sizes of kFits in turn, laying out all the texts anew for each, and then cuts the
    // result into pages. It must run before PaintPage(), which draws the very lines laid out here.
    DocumentPlan Compose() {
        DocumentPlan plan;
        plan.page = QRectF(0, 0, kPageWidth, kPageHeight);
        plan.content = QRectF(kMarginSide, kMarginTop, kPageWidth - 2 * kMarginSide,
                              kPageHeight - kMarginTop - kMarginBottom);
        // Stays in force when no entry of kFits leaves the table enough room.
        double tableHeight = kOverflowTableHeight;
        bodySize_ = kOverflowBodySize;
        for (const Fit& fit : kFits) {
            LayOutTexts(fit.bodySize);
            // The longest of the times decides for all, so that every time gets the same type size
            // and the same table height.
            double tallest = 0;
            for (Time time : kTimes)
                tallest = std::max(tallest, TextHeight(time));
            // What the table may take: 787.89 - 141 - 14 leaves 632.89 points less the tallest
            // texts. At 10.5 points, which asks for 200, the texts may be up to 432.89 high; at 8
            // points, which asks for 150, up to 482.89.
            const double room = plan.content.bottom() - TableTop() - kTableGap - tallest;
            if (room >= fit.leastTableHeight) {
                bodySize_ = fit.bodySize;
                // Short texts leave more room than the table can use at the full width of the
                // text, hence the upper bound.
                tableHeight = std::min(room, kMaxTableHeight);
                break;
            }
        }
        LayOutTexts(bodySize_);
        plan.bodyPointSize = bodySize_;
        for (Time time : kTimes)
            Paginate(time, tableHeight, plan);
        return plan;
    }

    // Draws one page of the plan that Compose() returned last: the plan says where each run of
    // lines goes, laid_ and headings_ hold the lines. `number` counts from 1 and, like `count`,
    // serves only the footer.
    void PaintPage(QPainter& painter, const PagePlan& page, int number, int count) const {
        const std::size_t t = TimeIndex(page.time);
        if (page.continued) {
            PaintRunningHead(painter, titles_[t]);
        } else {
            PaintHeader(painter, page);
            PaintTable(painter, page, fortune_.LayoutFor(page.time));
        }
        const QFont body = MakeFont(family_, bodySize_);
        const QFontMetricsF bodyMetrics(body, device_);
        const QFontMetricsF headingMetrics(HeadingFont(), device_);
        for (const PlacedText& placed : page.texts) {
            const LaidText& text = Text(page.time, TextIndex(placed), placed.heading);
            painter.setPen(placed.heading ? kAccent : kInk);
            const double ascent = (placed.heading ? headingMetrics : bodyMetrics).ascent();
            const double lineHeight = placed.heading ? HeadingHeight() : BodyLeading();
            double top = P(placed.box.top());
            // A text carried over starts at its firstLine: of 30 lines broken after 12, the next
            // page has firstLine 12 and, if the rest fits, lineCount 18.
            for (int i = 0; i < placed.lineCount; ++i) {
                // The line box is taller than the type: share the air above and below.
                const QTextLine line = text.Line(placed.firstLine + i);
                const double air = (lineHeight - line.ascent() - line.descent()) / 2;
                const double baseline = top + air + ascent;
                text.DrawLine(painter, placed.firstLine + i, P(placed.box.left()), baseline);
                top += lineHeight;
            }
        }
        PaintFooter(painter, number, count);
    }

  private:
    // Points to device pixels: at 600 dots per inch k_ is 600 / 72 = 8.33, and the side margin of
    // 57 points becomes 475 pixels.
    double P(double points) const { return points * k_; }

    QFont HeadingFont() const { return MakeFont(family_, bodySize_ + 0.5, true); }
    // In device pixels, as is HeadingHeight(); TextHeight() and Paginate() divide by k_ to get
    // back to points.
    double BodyLeading() const { return P(bodySize_ * kLeading); }
    double HeadingHeight() const { return P((bodySize_ + 0.5) * kHeadingLeading); }

    static double TableTop() { return kMarginTop + kHeaderHeight + 2 * kRuleGap; }
    double ContentWidth() const { return P(kPageWidth - 2 * kMarginSide); }

    // Headings are the same for all times and are laid out once; the texts under them are kept for
    // each time. `index` is what TextIndex() gives.
    const LaidText& Text(Time time, int index, bool heading) const {
        const auto& texts = laid_[TimeIndex(time)];
        return heading ? headings_[static_cast<std::size_t>(index)]
                       : texts[static_cast<std::size_t>(index)];
    }

    // The texts a time prints, in order: the positions, then the summaries it has.
    std::vector<PlacedText> Parts(Time time) const {
        // Only the position and the kind count in these entries. The line numbers and boxes are
        // left at zero, and Paginate() makes new entries with the real ones.
        std::vector<PlacedText> parts;
        for (Position position : kDocumentOrder)
            parts.push_back({position, false, 0, 0, 0, {}, TextKind::Position});
        if (!summary_.Of(time).empty())
            parts.push_back({kHeart, false, 0, 0, 0, {}, TextKind::Summary});
        // The summary of the whole fortune belongs to no single time; tied to the future, it is
        // printed once.
        if (time == Time::Future && !summary_.whole.empty())
            parts.push_back({kHeart, false, 0, 0, 0, {}, TextKind::FortuneSummary});
        return parts;
    }

    void LayOutTexts(double size) {
        // Set first, because HeadingFont() below derives its size from it, as do the line heights
        // used for measuring.
        bodySize_ = size;
        const QFont body = MakeFont(family_, size);
        const QFont heading = HeadingFont();
        headings_.clear();
        for (int p = 0; p < kPositionCount; ++p)
            headings_.emplace_back(Heading(Position(p)), heading, device_, ContentWidth(),
                                   Qt::AlignLeft);
        headings_.emplace_back(QStringLiteral("Итог"), heading, device_, ContentWidth(),
                               Qt::AlignLeft);
        headings_.emplace_back(QStringLiteral("Итог гадания"), heading, device_, ContentWidth(),
                               Qt::AlignLeft);
        for (Time time : kTimes) {
            auto& texts = laid_[TimeIndex(time)];
            texts.clear();
            const LayoutTexts& interpret = fortune_.LayoutFor(time).interpret;
            for (int p = 0; p < kPositionCount; ++p) {
                QString text = BodyText(interpret.text[static_cast<std::size_t>(p)]);
                // A position without a text still prints its heading, so it gets a dash for its
                // one line.
                if (text.isEmpty())
                    text = QStringLiteral("—");
                texts.emplace_back(text, body, device_, ContentWidth(), Qt::AlignLeft);
            }
            // Both summaries are added even when empty, to keep the indices of TextIndex() valid.
            // Parts() is what keeps an empty one off the page.
            texts.emplace_back(BodyText(summary_.Of(time)), body, device_, ContentWidth(),
                               Qt::AlignLeft);
            texts.emplace_back(BodyText(time == Time::Future ? summary_.whole : std::string()),
                               body, device_, ContentWidth(), Qt::AlignLeft);
        }
    }

    // The height of a time's texts set in one run, in points.
    double TextHeight(Time time) const {
        // Adds up the same heights and gaps as Paginate(), so a change in one needs the same in
        // the other, or a time judged to fit would run over. At 10 points, a one-line heading with
        // four lines of text takes 13.125 + 2 + 54 = 69.125 points, and each further text 7 more
        // for the gap before it.
        double height = 0;
        bool first = true;
        for (const PlacedText& part : Parts(time)) {
            if (!first)
                height += kHeadingSpaceBefore;
            first = false;
            const int index = TextIndex(part);
            const int lines = Text(time, index, false).LineCount();
            height +=
                (Text(time, index, true).LineCount() * HeadingHeight() + lines * BodyLeading()) /
                    k_ +
                kHeadingSpaceAfter;
        }
        return height;
    }

    // Fills pages with a time's texts: a heading goes only where at least the
    // first lines of its text follow it, and a text is broken only where two
    // lines at least stay on each side.
    void Paginate(Time time, double tableHeight, DocumentPlan& plan) const {
        const double left = plan.content.left();
        const double width = plan.content.width();
        const double bottom = plan.content.bottom();
        const double leading = BodyLeading() / k_;
        const double headingHeight = HeadingHeight() / k_;

        PagePlan first;
        first.time = time;
        // The width follows from the height, so the panel keeps its proportions; if narrower than
        // the text, it is centred.
        const double tableWidth = tableHeight * kPanelWidth / kPanelHeight;
        first.table = QRectF(left + (width - tableWidth) / 2, TableTop(), tableWidth, tableHeight);
        const double scale = tableHeight / kPanelHeight;
        // The whole window's rectangle at the table's scale, shifted so that the window point
        // (kPanelLeft, kPanelTop) falls on the panel's corner. PaintTable() can then use window
        // coordinates as they are, times the scale.
        first.tableCards =
            QRectF(first.table.left() - kPanelLeft * scale, first.table.top() - kPanelTop * scale,
                   kTableWidth * scale, kTableHeight * scale);
        const double cardHeight = kHeaderHeight;
        first.querentCard = QRectF(
            left, kMarginTop, cardHeight * cardart::kCardWidth / cardart::kCardHeight, cardHeight);
        plan.pages.push_back(first);
        double y = first.table.bottom() + kTableGap;
        // True until something is placed under the table or the running head. The first text there
        // gets no gap before it and is not sent on to another page.
        bool pageTop = true;

        // Starts a continued page with the texts at 45 + 30 = 75 points. Growing plan.pages may
        // move its elements, so the code around reaches the current page through back() and holds
        // no reference to it.
        const auto newPage = [&] {
            PagePlan page;
            page.time = time;
            page.continued = true;
            plan.pages.push_back(page);
            y = kMarginTop + kContinuedHead;
            pageTop = true;
        };

        for (const PlacedText& part : Parts(time)) {
            const Position position = part.position;
            const int index = TextIndex(part);
            const LaidText& text = Text(time, index, false);
            const int total = text.LineCount();
            const int headingLines = Text(time, index, true).LineCount();
            // Texts of up to three lines cannot be broken by the rule above.
            const int leastFirst = total <= 3 ? total : 2;
            const double before = pageTop ? 0 : kHeadingSpaceBefore;
            const double headingBox = headingLines * headingHeight + kHeadingSpaceAfter;
            // At 10 points, a gap, a one-line heading and two lines need 7 + 15.125 + 27 = 49.125
            // points, so such a heading starts no lower than about 738.77. The 0.01 absorbs
            // rounding, which could otherwise push out a text that fits exactly.
            if (!pageTop && y + before + headingBox + leastFirst * leading > bottom + 0.01)
                newPage();
            // pageTop is looked at again, since newPage() may just have set it; `before` still
            // holds the gap for the old page.
            y += pageTop ? 0 : kHeadingSpaceBefore;
            plan.pages.back().texts.push_back({position, true, 0, headingLines, headingLines,
                                               QRectF(left, y, width, headingLines * headingHeight),
                                               part.kind});
            y += headingBox;
            // From here the heading counts as content, so the lines below may be refused and moved
            // to a new page.
            pageTop = false;

            int done = 0;
            while (done < total) {
                const int rest = total - done;
                // How many whole lines the page still holds: at y = 600 and a leading of 13.5 it
                // is 187.9 / 13.5, so 13. The 0.01 keeps a rounding error from losing a line that
                // just fits.
                int fit = static_cast<int>(std::floor((bottom - y + 0.01) / leading));
                int take = rest;
                if (fit < rest) {
                    // With 14 lines left and room for 13, 12 are taken and two go over. With 3
                    // left and room for 2, only one could stay, so none does and all three go
                    // over.
                    take = std::min(fit, rest - 2);  // two lines at least go over
                    if (take < 2 && !pageTop)
                        take = 0;
                    if (pageTop)
                        take = std::max(take, std::min(rest, std::max(fit, 1)));
                }
                // With nothing taken, no entry is made, and the new page below continues from the
                // same line.
                if (take > 0) {
                    plan.pages.back().texts.push_back({position, false, done, take, total,
                                                       QRectF(left, y, width, take * leading),
                                                       part.kind});
                    y += take * leading;
                    done += take;
                    pageTop = false;
                }
                if (done < total)
                    newPage();
            }
        }
    }

    void PaintHeader(QPainter& painter, const PagePlan& page) const {
        const QRectF card = page.querentCard;
        const Card querent = fortune_.LayoutFor(page.time).querent;
        const QRectF cardPx(P(card.left()), P(card.top()), P(card.width()), P(card.height()));
        // A number that is no playing card's means that no querent card is set; its place is drawn
        // empty and the title keeps its position.
        if (IsPlayingCard(querent.number))
            cardart::PaintCard(painter, cardPx, querent.number);
        else
            cardart::PaintEmptyPlace(painter, cardPx);

        const double left = card.right() + kCardGap;
        const double width = kPageWidth - kMarginSide - left;

        QFont over = MakeFont(family_, 7.5);
        over.setCapitalization(QFont::AllUppercase);
        over.setLetterSpacing(QFont::PercentageSpacing, 112);
        painter.setFont(over);
        painter.setPen(kMuted);
        painter.drawText(QPointF(P(left), P(kMarginTop + 8)),
                         QStringLiteral("Zoravin · гадание на картах"));

        PaintTitle(painter, titles_[TimeIndex(page.time)], left, width);

        const QFont dateFont = MakeFont(family_, 9.5);
        painter.setFont(dateFont);
        painter.setPen(kMuted);
        painter.drawText(QPointF(P(left), P(kMarginTop + kHeaderHeight - 3)), date_);

        painter.setPen(QPen(kRule, P(0.6)));
        // The header ends at 123 points, the rule is at 132 and the table starts at 141, as
        // TableTop() counts it.
        const double ruleY = kMarginTop + kHeaderHeight + kRuleGap;
        painter.drawLine(QPointF(P(kMarginSide), P(ruleY)),
                         QPointF(P(kPageWidth - kMarginSide), P(ruleY)));
    }

    // The title at the largest size at which it fits its box; a title too long
    // even at the smallest is cut with an ellipsis.
    void PaintTitle(QPainter& painter, const QString& title, double left, double width) const {
        const double boxHeight = kHeaderHeight - kTitleTop - kTitleBottomSpace;
        for (double size : kTitleSizes) {
            const QFont font = MakeFont(family_, size);
            const LaidText text(title, font, device_, P(width), Qt::AlignLeft);
            const double lineHeight = size * 1.16;
            // The box is 78 - 17 - 22 = 39 points high. It holds one line at 24 points (27.84
            // each), two at 15 (17.4 each) and three at 11 (12.76 each), so a title that needs two
            // lines is set at 15 points at most.
            const int fitting = static_cast<int>(std::floor(boxHeight / lineHeight));
            const bool last = size == kTitleSizes[std::size(kTitleSizes) - 1];
            if (text.LineCount() > fitting && !last)
                continue;
            painter.setPen(kInk);
            const QFontMetricsF metrics(font, device_);
            // Sits on the box's foot, so that one line or two end at the date.
            const int shown = std::min(text.LineCount(), fitting);
            // The baseline of the first line, counted up from the foot of the box: two lines at 15
            // points start 17.4 points above the last one, whose descent just touches the foot.
            double baseline = kMarginTop + kTitleTop + boxHeight - (shown - 1) * lineHeight -
                              metrics.descent() / k_;
            for (int i = 0; i < shown; ++i) {
                if (i == shown - 1 && shown < text.LineCount()) {
                    const QTextLine line = text.Line(i);
                    // Everything from this line's start to the end of the title, not just the line
                    // itself: elidedText() needs text too long for the width to put the ellipsis
                    // in.
                    const QString rest = title.mid(line.textStart());
                    painter.setFont(font);
                    painter.drawText(QPointF(P(left), P(baseline)),
                                     metrics.elidedText(rest, Qt::ElideRight, P(width)));
                } else {
                    text.DrawLine(painter, i, P(left), P(baseline));
                }
                baseline += lineHeight;
            }
            return;
        }
    }

    void PaintTable(QPainter& painter, const PagePlan& page, const Layout& layout) const {
        const QRectF panel(P(page.table.left()), P(page.table.top()), P(page.table.width()),
                           P(page.table.height()));
        // Keeps the panel's pen, brush and antialiasing from reaching the cards and labels drawn
        // after it.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(kPanelLine, P(0.6)));
        painter.setBrush(kPanelFill);
        painter.drawRoundedRect(panel, P(6), P(6));
        painter.restore();

        // Device pixels for one window pixel; tableCards stands for the full width of the window.
        const double scale = P(page.tableCards.width()) / kTableWidth;
        const QPointF origin(P(page.tableCards.left()), P(page.tableCards.top()));
        for (const TablePlace& place : kTablePlaces) {
            const QRectF target(origin.x() + place.left * scale, origin.y() + place.top * scale,
                                kCardWidth * scale, kCardHeight * scale);
            const Card card = TablePlaceCard(layout, place);
            if (IsPlayingCard(card.number))
                cardart::PaintCard(painter, target, card.number);
            else
                cardart::PaintEmptyPlace(painter, target);
        }

        const QFont labelFont = MakeFont(family_, 7);
        const QFontMetricsF metrics(labelFont, device_);
        painter.setFont(labelFont);
        painter.setPen(kMuted);
        // Only the anchors follow the table's scale; the type stays at 7 points however small the
        // table gets. drawText() starts at the left, so the text's width, or half of it, is taken
        // off for the other alignments.
        for (const TableLabel& label : kTableLabels) {
            const QString text = FromCp1251(InfoOf(label.position).heading);
            const double textWidth = metrics.horizontalAdvance(text);
            double x = origin.x() + label.x * scale;
            if (label.align & Qt::AlignRight)
                x -= textWidth;
            else if (label.align & Qt::AlignHCenter)
                x -= textWidth / 2;
            painter.drawText(QPointF(x, origin.y() + label.y * scale), text);
        }
    }

    void PaintRunningHead(QPainter& painter, const QString& title) const {
        QFont font = MakeFont(family_, 9);
        painter.setFont(font);
        painter.setPen(kMuted);
        const QFontMetricsF metrics(font, device_);
        // Cut in the middle, so that a long title still keeps the word at the end that marks the
        // page as continued.
        const QString text = metrics.elidedText(title + QStringLiteral(" · продолжение"),
                                                Qt::ElideMiddle, ContentWidth());
        painter.drawText(QPointF(P(kMarginSide), P(kMarginTop + 9)), text);
        painter.setPen(QPen(kRule, P(0.6)));
        const double ruleY = kMarginTop + 16;
        painter.drawLine(QPointF(P(kMarginSide), P(ruleY)),
                         QPointF(P(kPageWidth - kMarginSide), P(ruleY)));
    }

    void PaintFooter(QPainter& painter, int number, int count) const {
        const QFont font = MakeFont(family_, 8);
        const QFontMetricsF metrics(font, device_);
        // Without a footer function, as in the composer made by Plan(), the plain page count is
        // used. The footer plays no part in the layout, so the plan is the same either way.
        const QString text = footer_ ? footer_(number, count)
                                     : QStringLiteral("Страница %1 из %2").arg(number).arg(count);
        painter.setFont(font);
        painter.setPen(kMuted);
        painter.drawText(
            QPointF(P(kPageWidth / 2) - metrics.horizontalAdvance(text) / 2, P(kFooterBaseline)),
            text);
    }

    const Fortune& fortune_;
    const FortuneSummary& summary_;
    QPaintDevice* device_;
    double k_;
    QString family_;
    std::array<QString, 3> titles_;
    QString date_;
    std::function<QString(int, int)> footer_;
    // The size of the last LayOutTexts() call. Heading size and line heights are worked out from
    // it, so it must agree with what laid_ and headings_ hold.
    double bodySize_ = kOverflowBodySize;
    std::vector<LaidText> headings_;
    std::array<std::vector<LaidText>, 3> laid_;
};

// A device to measure type on at `resolution`, for a plan without a page.
class MeasuringDevice {
  public:
    // The resolution is set before anything is measured, because fonts given in points turn into
    // pixels by it.
    explicit MeasuringDevice(int resolution) : writer_(&buffer_) {
        writer_.setResolution(resolution);
    }
    QPaintDevice* Device() { return &writer_; }

  private:
    // Declared before writer_, which points to it: it is then built first and destroyed last.
    QBuffer buffer_;
    QPdfWriter writer_;
};

}  // namespace

QString FromCp1251(std::string_view text) {
    const std::string utf8 = cp1251::ToUtf8(text);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

FortuneDocument::FortuneDocument(const Fortune& fortune, QDate date,
                                 std::optional<uint64_t> dictionaries, FortuneSummary summary)
    : fortune_(fortune), date_(date), dictionaries_(dictionaries), summary_(std::move(summary)) {}

// The querent's name with its blanks tidied. If that leaves nothing, the caption takes its place,
// unless it is still the default one. The result may be empty, and the titles then go without
// their dash.
QString FortuneDocument::Name() const {
    QString name = FromCp1251(fortune_.querentName).simplified();
    if (name.isEmpty() && fortune_.caption != kDefaultCaption)
        name = FromCp1251(fortune_.caption).simplified();
    return name;
}

QString FortuneDocument::PageTitle(Time time) const {
    const QString timeName = QString::fromUtf8(kTimeNames[TimeIndex(time)]);
    const QString name = Name();
    return name.isEmpty() ? timeName : timeName + QStringLiteral(" — ") + name;
}

std::array<QString, 3> FortuneDocument::Titles() const {
    // In the order of TimeIndex(), by which Composer picks the title of a page.
    return {PageTitle(Time::Past), PageTitle(Time::Present), PageTitle(Time::Future)};
}

QString FortuneDocument::Title() const {
    const QString name = Name();
    return name.isEmpty() ? QStringLiteral("Расклад") : QStringLiteral("Расклад — ") + name;
}

QString FortuneDocument::DateText() const {
    // The locale is fixed, so the month is written in Russian whatever the system's language.
    return QLocale(QLocale::Russian, QLocale::Russia)
               .toString(date_, QStringLiteral("d MMMM yyyy")) +
           QStringLiteral(" г.");
}

QString FortuneDocument::FooterText(int page, int count) const {
    QString text;
    // The dictionaries' fingerprint is printed only beside a number; a fortune without one gets
    // just the page count.
    if (fortune_.number) {
        text = QStringLiteral("Расклад № ") + FortuneNumberText(*fortune_.number);
        if (dictionaries_)
            text += QStringLiteral(" · словари ") +
                    QString::fromStdString(FingerprintText(*dictionaries_));
        text += QStringLiteral(" · ");
    }
    return text + QStringLiteral("Страница %1 из %2").arg(page).arg(count);
}

QString FortuneNumberText(uint32_t number) {
    QString digits = QString::number(number);
    // Goes from the right, so an insertion does not shift the places still to come: 1234567 is
    // split at 4 and then at 1, giving 1 234 567. Up to three digits stay as they are. The
    // no-break space keeps the number on one line.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QChar(0x00A0));
    return digits;
}

DocumentPlan FortuneDocument::Plan(int resolution) const {
    MeasuringDevice device(resolution);
    // The same resolution goes to the device and into the scale, so text measured in pixels
    // converts back to the right number of points.
    Composer composer(fortune_, summary_, device.Device(), resolution / 72.0, DocumentFontFamily(),
                      Titles(), DateText());
    return composer.Compose();
}

bool FortuneDocument::Paint(QPagedPaintDevice& device) const {
    // Must come before the layout and the painter: it sets the A4 page without margins that the
    // plan counts on, and the painter starts its first page with it.
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    const double dotsPerPoint = device.logicalDpiY() / 72.0;
    // Composed on the device that is painted on, so the lines are measured with the same metrics
    // they are drawn with. The footer function captures `this`, which is fine as the composer ends
    // with this call.
    Composer composer(fortune_, summary_, &device, dotsPerPoint, DocumentFontFamily(), Titles(),
                      DateText(), [this](int page, int count) { return FooterText(page, count); });
    const DocumentPlan plan = composer.Compose();

    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // A printer may keep margins it cannot print on; the page's corner is then
    // above and left of the painter's origin.
    const QPointF origin = device.pageLayout().paintRect(QPageLayout::Point).topLeft();
    const int count = static_cast<int>(plan.pages.size());
    for (int i = 0; i < count; ++i) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on. On failure the pages painted so far stay with the device.
        if (i > 0 && !device.newPage())
            return false;
        painter.save();
        // With an unprintable margin of 12 points at 600 dots per inch, the drawing moves 100
        // pixels left and up, and the plan's zero falls on the paper's corner again.
        painter.translate(-origin.x() * dotsPerPoint, -origin.y() * dotsPerPoint);
        composer.PaintPage(painter, plan.pages[static_cast<std::size_t>(i)], i + 1, count);
        painter.restore();
    }
    return painter.end();
}

// The five positions in the document's order, each heading on its own line above its text, with a
// blank line between them and one line break at the end. The summaries are not included, and an
// empty text leaves its heading alone, without the dash of the printed page.
QString PlainTexts(const LayoutTexts& texts) {
    QStringList parts;
    for (Position position : kDocumentOrder) {
        QString text = FromCp1251(texts.text[static_cast<std::size_t>(position)]);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        parts.append(Heading(position) + QLatin1Char('\n') + text);
    }
    return parts.join(QStringLiteral("\n\n")) + QLatin1Char('\n');
}
