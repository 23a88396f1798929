// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

#include "art/suits.h"

namespace cardart {

namespace {

// Draws the tool-bar pictures and the program icon as vector shapes with QPainter. Each picture is
// a function that works in fixed grid units, 16 wide for the tools and 256 for the program icon,
// and knows nothing of pixels. A name table leads to the tool functions and also supplies the list
// of names. The render functions scale a fresh transparent image from grid to pixels, while the
// paint functions draw straight on the caller's painter, whose transform sets the size. Later
// shapes cover earlier ones, so the drawing order matters.
const QColor kOutline(0x3a, 0x3a, 0x40);
const QColor kIconGold(0xf2, 0xb7, 0x05);
const QColor kIconGoldDark(0x8a, 0x62, 0x12);
const QColor kRed(0xcc, 0x12, 0x1f);
const QColor kBlue(0x2f, 0x5d, 0xa8);
const QColor kBlueDark(0x1a, 0x33, 0x66);

// The width is in grid units and grows with the painter's scale, so the default line is 2 pixels
// wide when a tool picture is rendered at scale 2.
QPen pen(const QColor& color, double width = 1.0) {
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A playing card outline on the 16-unit grid; half-unit edges keep 1x lines sharp.
void card(QPainter& p, const QRectF& r) {
    p.setPen(pen(kOutline));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 1.5, 1.5);
}

void newIcon(QPainter& p) {
    card(p, QRectF(2.5, 0.5, 11, 15));
    p.setPen(pen(kIconGoldDark, 0.7));
    p.setBrush(kIconGold);
    // A five-pointed star reaches further up than down from its centre: here it runs from y 3.1 to
    // about 12.5. The centre therefore lies a little below the card's middle at y 8.
    p.drawPath(starPath(QPointF(8, 8.3), 5.2, 2.2));
}

// A card of one's own laid beside the empty place the next one goes to.
void layIcon(QPainter& p) {
    p.setPen(QPen(kOutline, 0.8, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(7.5, 0.5, 8, 11), 1.5, 1.5);
    // Drawn after the dashed place, so that its white fill hides the strip from x 7.5 to 8.5 where
    // the two overlap.
    card(p, QRectF(0.5, 4.5, 8, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    // A diamond around (4.5, 10), the middle of the card just drawn; it has to move along with
    // that card.
    const QPointF pip[] = {{4.5, 6.8}, {6.6, 10}, {4.5, 13.2}, {2.4, 10}};
    p.drawPolygon(pip, 4);
}

void openIcon(QPainter& p) {
    const QPainterPath back =
        polygonPath({{0.5, 2.5}, {5.5, 2.5}, {7, 4}, {13.5, 4}, {13.5, 13.5}, {0.5, 13.5}});
    p.setPen(pen(kIconGoldDark));
    p.setBrush(QColor(0xd9, 0x9a, 0x1e));
    p.drawPath(back);
    // A sheet peeking out of the open folder.
    p.setBrush(Qt::white);
    p.setPen(pen(QColor(0x90, 0x90, 0x98)));
    p.drawRect(QRectF(2.5, 5.5, 9, 5));
    // The flap shares the folder's bottom edge, but its top edge is shifted to the right, which
    // makes the folder look open. It comes last to hide most of the sheet below y 7.5.
    const QPainterPath flap = polygonPath({{3, 7.5}, {15.5, 7.5}, {13.5, 13.5}, {0.5, 13.5}});
    p.setPen(pen(kIconGoldDark));
    p.setBrush(QColor(0xf7, 0xc9, 0x4a));
    p.drawPath(flap);
}

void saveIcon(QPainter& p) {
    const QPainterPath body =
        polygonPath({{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}});
    p.setPen(pen(kBlueDark));
    p.setBrush(kBlue);
    p.drawPath(body);
    // Metal shutter with its slot.
    p.setPen(pen(QColor(0x6a, 0x70, 0x78)));
    p.setBrush(QColor(0xd4, 0xd8, 0xde));
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueDark);
    p.drawRect(QRectF(8.5, 2.5, 2, 3));
    // Label.
    p.setPen(pen(QColor(0xa0, 0xa6, 0xb0)));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 8.5, 9, 6));
    p.setPen(pen(QColor(0x9a, 0xa4, 0xc0), 0.8));
    p.drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
    p.drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
}

// Two written sheets, the copy lying over and to the right of the original.
void copyIcon(QPainter& p) {
    const auto sheet = [&p](const QRectF& r) {
        p.setPen(pen(kOutline));
        p.setBrush(Qt::white);
        p.drawRoundedRect(r, 1, 1);
        p.setPen(pen(kBlue, 0.8));
        // Stops short of the bottom edge. A sheet with its top at 0.5 and height 11 gets lines at
        // y 3, 5, 7 and 9; 11 is no longer below 10.5.
        for (double y = r.top() + 2.5; y < r.bottom() - 1; y += 2)
            p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
    };
    sheet(QRectF(1.5, 0.5, 9, 11));
    sheet(QRectF(5.5, 4.5, 9, 11));
}

void interpretIcon(QPainter& p) {
    // Cover under the pages.
    QPainterPath cover;
    // Left open at the top on purpose of shape: the fill closes the path by itself, but no outline
    // is drawn along y 4, where the pages rise above the cover.
    cover.moveTo(0.5, 4);
    cover.lineTo(0.5, 14.5);
    cover.lineTo(15.5, 14.5);
    cover.lineTo(15.5, 4);
    p.setPen(pen(QColor(0x6e, 0x14, 0x1c)));
    p.setBrush(QColor(0xa8, 0x24, 0x30));
    p.drawPath(cover);
    // Both pages come from one drawing. The second pass maps x to 16 - x, so the spine at x 8
    // stays in place and the outer edge at 1.5 lands on 14.5.
    for (int side = 0; side < 2; ++side) {
        p.save();
        if (side == 1) {
            p.translate(16, 0);
            p.scale(-1, 1);
        }
        QPainterPath page;
        page.moveTo(8, 4);
        page.cubicTo(6, 2.2, 3.5, 2, 1.5, 2.5);
        page.lineTo(1.5, 13);
        page.cubicTo(3.5, 12.5, 6, 12.7, 8, 14);
        page.closeSubpath();
        p.setPen(pen(QColor(0x7a, 0x6a, 0x50), 0.8));
        p.setBrush(QColor(0xfd, 0xf8, 0xea));
        p.drawPath(page);
        p.setPen(pen(QColor(0x8c, 0x96, 0xb0), 0.7));
        for (double y : {5.5, 7.5, 9.5}) {
            p.drawLine(QPointF(3, y - 0.5), QPointF(6.5, y + 0.3));
        }
        // Undoes the mirroring before the next pass and before the heart, whose x of 11.5 is meant
        // in plain grid units.
        p.restore();
    }
    // A small heart on the right page: the book reads the cards.
    p.fillPath(suitPath(Suit::Hearts, QPointF(11.5, 11), QSizeF(3, 3)), kRed);
}

// A bound notebook, closed, with a ribbon marking the last reading: the journal
// of fortunes, unlike the open book of the interpretation.
void journalIcon(QPainter& p) {
    p.setPen(pen(QColor(0x2e, 0x4a, 0x2a)));
    p.setBrush(QColor(0x3f, 0x7a, 0x46));
    p.drawRoundedRect(QRectF(2.5, 0.5, 12, 15), 1, 1);
    // The spine, darker, with the binding's rings.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2e, 0x5a, 0x34));
    // Starts half a unit inside the cover's edges, just where the inner side of its 1-unit outline
    // ends, so the outline stays visible around the spine.
    p.drawRect(QRectF(3, 1, 2.5, 14));
    p.setPen(pen(QColor(0xd8, 0xd8, 0xdc), 0.9));
    for (double y : {3.5, 8.0, 12.5})
        p.drawLine(QPointF(1.5, y), QPointF(4.5, y));
    // A label with a written line and a heart.
    p.setPen(pen(QColor(0x7a, 0x6a, 0x50), 0.7));
    p.setBrush(QColor(0xfd, 0xf8, 0xea));
    p.drawRect(QRectF(7, 3, 6, 4.5));
    p.fillPath(suitPath(Suit::Hearts, QPointF(10, 5.3), QSizeF(2.6, 2.6)), kRed);
    // The ribbon over the cover's foot, marking the last reading.
    const QPainterPath ribbon =
        polygonPath({{11, 15.5}, {12.5, 15.5}, {12.5, 14}, {11.75, 13.4}, {11, 14}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc4, 0x1e, 0x2a));
    p.drawPath(ribbon);
}

// A small document window with a blue title bar.
void window(QPainter& p, const QRectF& r) {
    p.setPen(pen(kBlueDark));
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // Inset by half the outline's width at the left, top and right, so the bar does not paint over
    // the frame.
    p.drawRect(QRectF(r.left() + 0.5, r.top() + 0.5, r.width() - 1, 2.5));
}

void tileHorizontalIcon(QPainter& p) {
    window(p, QRectF(0.5, 1.5, 15, 6));
    window(p, QRectF(0.5, 8.5, 15, 6));
}

void tileVerticalIcon(QPainter& p) {
    window(p, QRectF(0.5, 1.5, 7, 13));
    window(p, QRectF(8.5, 1.5, 7, 13));
}

void cascadeIcon(QPainter& p) {
    // Back to front, each window 2 units right of and 3 below the one before, which leaves most of
    // the covered title bars showing.
    window(p, QRectF(0.5, 0.5, 10, 8));
    window(p, QRectF(2.5, 3.5, 10, 8));
    window(p, QRectF(4.5, 6.5, 10, 8));
}

void helpIcon(QPainter& p) {
    p.setPen(pen(kBlueDark));
    p.setBrush(QColor(0x3b, 0x78, 0xd0));
    // Radius 7.5 plus half of the 1-unit outline makes 8, so the disc just fills the grid without
    // being cut off.
    p.drawEllipse(QPointF(8, 8), 7.5, 7.5);
    QPainterPath mark;
    mark.moveTo(5.5, 6);
    mark.cubicTo(5.5, 3, 10.5, 3, 10.5, 6);
    mark.cubicTo(10.5, 8, 8, 8, 8, 10);
    p.setPen(pen(Qt::white, 1.8));
    // Without this the open curve would be filled as well as stroked, and the hook of the question
    // mark would become a blob.
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 12.6), 1.15, 1.15);
}

void editModeIcon(QPainter& p) {
    card(p, QRectF(0.5, 0.5, 10, 14));
    p.fillPath(suitPath(Suit::Hearts, QPointF(5.5, 6.5), QSizeF(6, 6)), kRed);
    // Pencil lying from the lower left to the upper right, over the card.
    p.save();
    // From here on the pencil is drawn lying along the x axis around its own origin. Turning by
    // -45 degrees sends positive x to the upper right, so the eraser at x 4.5 ends up there and
    // the point at x -7.6 at the lower left.
    p.translate(9.5, 9.5);
    p.rotate(-45);
    QPainterPath body;
    body.addRect(QRectF(-4.5, -1.6, 9, 3.2));
    p.setPen(pen(QColor(0x7a, 0x52, 0x08), 0.7));
    p.setBrush(QColor(0xf5, 0xc2, 0x1b));
    p.drawPath(body);
    QPainterPath eraser;
    eraser.addRect(QRectF(4.5, -1.6, 2.2, 3.2));
    p.setBrush(QColor(0xe8, 0x8a, 0x9a));
    p.drawPath(eraser);
    const QPainterPath tip = polygonPath({{-4.5, -1.6}, {-7.6, 0}, {-4.5, 1.6}});
    p.setBrush(QColor(0xf0, 0xd8, 0xb0));
    p.drawPath(tip);
    // Keeps within the wooden tip: at x -6.5 the tip's half height is 1.6 * 1.1 / 3.1, about 0.57,
    // and the lead uses 0.56.
    const QPainterPath lead = polygonPath({{-6.5, -0.56}, {-7.6, 0}, {-6.5, 0.56}});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x30));
    p.drawPath(lead);
    p.restore();
}

// ---- Program icon, on the 256-unit grid of zoravin.svg -------------------------

void programIcon(QPainter& p) {
    const QRectF cardRect(78, 40, 112, 160);
    // Below the middle of the card's bottom edge, so that turning the same rectangle by two angles
    // spreads the cards like a fan held in a hand.
    const QPointF pivot(134, 232);
    // Runs `draw` with the grid turned about the pivot, clockwise for positive degrees. The
    // transforms act on a point in reverse order: pivot to origin, turn, and back. Saving and
    // restoring keeps one card's turn from adding to the next.
    auto turned = [&](double degrees, auto draw) {
        p.save();
        p.translate(pivot);
        p.rotate(degrees);
        p.translate(-pivot);
        draw();
        p.restore();
    };
    turned(-18, [&] {
        p.setPen(pen(QColor(0x12, 0x22, 0x50), 6));
        p.setBrush(QColor(0x24, 0x40, 0x8e));
        p.drawRoundedRect(cardRect, 14, 14);
        p.setPen(pen(QColor(0xe8, 0xb7, 0x30), 4));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(cardRect.adjusted(12, 12, -12, -12), 8, 8);
        p.setPen(pen(QColor(0x8a, 0x62, 0x12), 3));
        p.setBrush(QColor(0xf2, 0xc4, 0x3a));
        // Placed in the upper left of the back card, clear of the front one. Seen in the front
        // card's turned frame, the star's centre lies about 96 units left of the card's middle
        // line, while the card's edge is at 56.
        p.drawPath(starPath(QPointF(106, 88), 23, 9.8));
    });
    turned(12, [&] {
        p.setPen(pen(QColor(0x3a, 0x3a, 0x40), 6));
        p.setBrush(Qt::white);
        p.drawRoundedRect(cardRect, 14, 14);
        p.fillPath(suitPath(Suit::Hearts, QPointF(134, 120), QSizeF(68, 64)), kRed);
    });
}

using Painter = std::function<void(QPainter&)>;

// A new tool picture needs an entry here to be listed and found. The map is built on the first
// call and then kept, so references into it stay valid.
const std::map<QString, Painter>& toolPainters() {
    static const std::map<QString, Painter> painters{
        {QStringLiteral("new"), newIcon},
        {QStringLiteral("lay"), layIcon},
        {QStringLiteral("open"), openIcon},
        {QStringLiteral("save"), saveIcon},
        {QStringLiteral("copy"), copyIcon},
        {QStringLiteral("interpret"), interpretIcon},
        {QStringLiteral("tile-horizontal"), tileHorizontalIcon},
        {QStringLiteral("tile-vertical"), tileVerticalIcon},
        {QStringLiteral("cascade"), cascadeIcon},
        {QStringLiteral("help"), helpIcon},
        {QStringLiteral("edit-mode"), editModeIcon},
        {QStringLiteral("journal"), journalIcon},
    };
    return painters;
}

// A square picture `pixels` wide, drawn by `paint` on a grid `units` wide,
// smoothed, on a transparent ground.
QImage renderSquare(int pixels, double units, const Painter& paint) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // `units` is a double, so the division keeps fractions: 24 pixels on a 16-unit grid give a
    // factor of 1.5.
    p.scale(pixels / units, pixels / units);
    paint(p);
    return image;
}

}  // namespace

const std::vector<QString>& toolIconNames() {
    // Filled once from the table, so the names come in the map's sorted order, starting with
    // "cascade", not in the order they are written there.
    static const std::vector<QString> names = [] {
        std::vector<QString> list;
        for (const auto& entry : toolPainters()) {
            list.push_back(entry.first);
        }
        return list;
    }();
    return names;
}

bool paintToolIcon(QPainter& painter, const QString& name) {
    const auto found = toolPainters().find(name);
    if (found == toolPainters().end()) {
        return false;
    }
    // Draws with the painter as it stands: the caller chooses scale and antialiasing, and finds
    // pen and brush changed afterwards.
    found->second(painter);
    return true;
}

// Each card is drawn between save and restore, so unlike paintToolIcon this leaves the caller's
// pen and brush as they were.
void paintProgramIcon(QPainter& painter) {
    programIcon(painter);
}

QImage renderToolIcon(const QString& name, int scale) {
    const auto found = toolPainters().find(name);
    if (found == toolPainters().end()) {
        // An unknown name gives a null image, which callers can tell by isNull().
        return {};
    }
    return renderSquare(kToolIconSize * scale, kToolIconSize, found->second);
}

QImage renderProgramIcon(int size) {
    return renderSquare(size, kProgramIconGrid, programIcon);
}

}  // namespace cardart
