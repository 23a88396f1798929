// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/card.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTransform>
#include <array>
#include <vector>

#include "art/suits.h"

namespace cardart {

namespace {

// Paints playing cards as vector shapes in a fixed design space of kCardWidth by kCardHeight,
// which is scaled to the target. PaintCard splits the card number into suit and rank, fills the
// white body, draws an ace, a court picture or pips, then both corner indices, and strokes the
// border last. Lower halves reuse the upper drawing with the painter turned half round. The
// helpers share one painter and may leave its pen and brush changed, so each sets what it needs,
// and save and restore fence transforms and clips. indexFontProblem tests the font that the corner
// marks depend on.
const QRectF kCardRect(0.5, 0.5, kCardWidth - 1, kCardHeight - 1);
constexpr double kCornerRadius = 4.5;

// Corner index: a column at the left edge, narrow enough to stay visible when
// the program fans cards 16 pixels apart, short enough for a 24-pixel overlap.
constexpr double kIndexCentreX = 8.0;
// Centred on x = 8, the widest mark spans 2.25 to 13.75 and so stops short of the court frame,
// which begins at 14.5.
constexpr double kIndexMaxWidth = 11.5;
constexpr double kIndexTop = 4.0;
constexpr double kIndexCapHeight = 9.0;
// The small pip reaches from y = 16 to 23, below the rank mark, whose baseline is at 4 + 9 = 13.
constexpr double kIndexPipCentreY = 19.5;
constexpr double kIndexPipSize = 7.0;

// Frame of the picture on the jack, queen and king, between the index columns.
const QRectF kFaceFrame(14.5, 7.5, 42, 81);

// Both the drawing and the font check take their characters from here, so a changed mark is
// checked without further work. Of the marks, "10" alone has two characters.
QString rankMark(int rank) {
    switch (rank) {
        case 1:
            return QStringLiteral("Т");
        case 11:
            return QStringLiteral("В");
        case 12:
            return QStringLiteral("Д");
        case 13:
            return QStringLiteral("К");
        default:
            return QString::number(rank);
    }
}

// The family is a request: Qt substitutes another font when it is not installed. That is why
// indexFontProblem examines the font actually obtained.
QFont indexFont() {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(100);  // outlines are scaled to size, so take a fine master
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// The rank mark as an outline whose cap height is kIndexCapHeight, baseline at
// y = 0, centred on x = 0. Glyphs are packed by their ink so that "10" fits the
// narrow column, and squeezed sideways only if still too wide.
QPainterPath indexText(const QString& text) {
    const QFont font = indexFont();
    const double capHeight = QFontMetricsF(font).capHeight();
    // The size follows the measured cap height, not the pixel size, so a substituted font still
    // gives capitals of the intended height.
    const double scale = kIndexCapHeight / capHeight;
    const double gap = 0.06 * capHeight;

    QPainterPath packed;
    double cursor = 0;
    for (const QChar ch : text) {
        QPainterPath glyph;
        glyph.addText(0, 0, font, QString(ch));
        const QRectF ink = glyph.boundingRect();
        // Subtracting the left ink edge removes the glyph's side bearing, so its ink starts
        // exactly at the cursor.
        glyph.translate(cursor - ink.left(), 0);
        packed.addPath(glyph);
        // After the last glyph the cursor stands one gap too far, hence `cursor - gap` wherever
        // the full width is needed below.
        cursor += ink.width() + gap;
    }
    const double width = (cursor - gap) * scale;
    // Only the width is reduced: a mark 14 units wide gets the factor 11.5 / 14, about 0.82, and
    // keeps its height.
    const double squeeze = width > kIndexMaxWidth ? kIndexMaxWidth / width : 1.0;
    QTransform t;
    // QTransform applies the operation added last to the points first, so the outline is centred
    // in font units and then scaled. Swapping the two calls would shift it by an unscaled amount.
    t.scale(scale * squeeze, scale);
    t.translate(-(cursor - gap) / 2, 0);
    return t.map(packed);
}

void drawIndex(QPainter& p, Suit suit, int rank) {
    const QColor color = suitColor(suit);
    QPainterPath text = indexText(rankMark(rank));
    // indexText puts the baseline at y = 0, so it is moved down by the top margin plus the cap
    // height.
    text.translate(kIndexCentreX, kIndexTop + kIndexCapHeight);
    p.fillPath(text, color);
    p.fillPath(suitPath(suit, QPointF(kIndexCentreX, kIndexPipCentreY),
                        QSizeF(kIndexPipSize, kIndexPipSize)),
               color);
}

// Draws with the picture turned half round the card's centre, for the lower index
// and the lower pips.
template <typename Draw>
void upsideDown(QPainter& p, Draw draw) {
    // Inside `draw`, a point (x, y) lands at (kCardWidth - x, kCardHeight - y). The saved state
    // also undoes pen and brush changes that `draw` makes.
    p.save();
    p.translate(kCardWidth / 2.0, kCardHeight / 2.0);
    p.rotate(180);
    p.translate(-kCardWidth / 2.0, -kCardHeight / 2.0);
    draw();
    p.restore();
}

// Pip centres in the classic patterns. Columns: 0 left, 1 middle, 2 right; rows
// as a fraction of the way from the top pip row to the bottom one.
struct PipSpot {
    // Used as an index into the three columns of drawPips, so it must stay within 0 to 2.
    int column;
    double row;
};

// Each list holds as many spots as the rank says. Ranks outside 2 to 10 give an empty list, for
// which drawPips paints nothing.
std::vector<PipSpot> pipPattern(int rank) {
    const double third = 1.0 / 3.0;
    switch (rank) {
        case 2:
            return {{1, 0}, {1, 1}};
        case 3:
            return {{1, 0}, {1, 0.5}, {1, 1}};
        case 4:
            return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
        case 5:
            return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
        case 6:
            return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        case 7:
            return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        case 8:
            return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
        case 9:
            return {{0, 0},         {2, 0},         {0, third}, {2, third}, {1, 0.5},
                    {0, 2 * third}, {2, 2 * third}, {0, 1},     {2, 1}};
        case 10:
            // The two middle pips stand halfway between neighbouring rows, at 1/6 and 5/6 of the
            // way down.
            return {{0, 0},         {2, 0},         {1, third / 2},     {0, third}, {2, third},
                    {0, 2 * third}, {2, 2 * third}, {1, 1 - third / 2}, {0, 1},     {2, 1}};
        default:
            return {};
    }
}

void drawPips(QPainter& p, Suit suit, int rank) {
    constexpr std::array<double, 3> kColumns{23.0, 35.5, 48.0};
    constexpr double kTopRow = 16.5;
    // The bottom row mirrors the top one, so a spot with row 0.5 falls exactly at half the card's
    // height.
    constexpr double kBottomRow = kCardHeight - kTopRow;
    const QSizeF size(suit == Suit::Diamonds ? 12.0 : 11.0, 12.0);
    const QColor color = suitColor(suit);
    for (const PipSpot& spot : pipPattern(rank)) {
        const double y = kTopRow + spot.row * (kBottomRow - kTopRow);
        const double x = kColumns[spot.column];
        // The comparison is strict, so pips on the middle row stay upright.
        if (spot.row > 0.5) {
            // Pips of the lower half point the other way, as on a reversible card.
            upsideDown(p, [&] {
                // The position is mirrored beforehand because upsideDown mirrors it back: the pip
                // ends up at (x, y) and only its direction changes.
                p.fillPath(suitPath(suit, QPointF(kCardWidth - x, kCardHeight - y), size), color);
            });
        } else {
            p.fillPath(suitPath(suit, QPointF(x, y), size), color);
        }
    }
}

void drawAce(QPainter& p, Suit suit) {
    const QPointF centre(kCardWidth / 2.0, kCardHeight / 2.0);
    const QColor color = suitColor(suit);
    const QSizeF size = suit == Suit::Diamonds ? QSizeF(34, 42) : QSizeF(36, 38);
    // The spade is built from nested signs, each painted over the last: a large one in the suit's
    // colour, a white one, then a small coloured one. Their order is what makes the inner ones
    // visible.
    if (suit == Suit::Spades) {
        // The ace of spades carries the ornament, as is customary.
        p.save();
        // The two rings are strokes only, so the brush is cleared; the fillPath calls after the
        // restore depend on neither pen nor brush.
        p.setPen(QPen(color, 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(centre, 23.5, 26.5);
        p.setPen(QPen(color, 0.5));
        p.drawEllipse(centre, 21.5, 24.5);
        p.restore();
        p.fillPath(suitPath(suit, centre, QSizeF(30, 32)), color);
        p.fillPath(suitPath(suit, centre + QPointF(0, -1.5), QSizeF(9, 10)), Qt::white);
        p.fillPath(suitPath(suit, centre + QPointF(0, -1.0), QSizeF(5, 5.5)), color);
        return;
    }
    p.fillPath(suitPath(suit, centre, size), color);
}

// ---- Court cards -------------------------------------------------------------

struct CourtPalette {
    // courtPalette fills these fields by position, so reordering them means reordering its brace
    // lists too.
    QColor back;
    QColor robe;
    QColor robeDark;
    QColor panel;
    QColor hair;
};

CourtPalette courtPalette(Suit suit) {
    switch (suit) {
        case Suit::Clubs:
            return {QColor(0xe9, 0xf3, 0xe4), QColor(0x2e, 0x7d, 0x4f), QColor(0x17, 0x45, 0x2b),
                    QColor(0xf2, 0xc1, 0x4e), QColor(0x5a, 0x3a, 0x1e)};
        case Suit::Diamonds:
            return {QColor(0xfc, 0xef, 0xd9), QColor(0xd9, 0x82, 0x2b), QColor(0x85, 0x45, 0x10),
                    QColor(0x2c, 0x5a, 0xa0), QColor(0xa8, 0x5a, 0x1c)};
        case Suit::Hearts:
            return {QColor(0xfb, 0xe8, 0xe9), QColor(0xb3, 0x20, 0x2a), QColor(0x66, 0x0e, 0x14),
                    QColor(0xf2, 0xc1, 0x4e), QColor(0x3b, 0x2a, 0x1a)};
        case Suit::Spades:
            return {QColor(0xe6, 0xeb, 0xf6), QColor(0x24, 0x40, 0x8e), QColor(0x12, 0x22, 0x50),
                    QColor(0xc9, 0xce, 0xd8), QColor(0x26, 0x22, 0x20)};
    }
    // Reached only for a value outside the four suits; the colours are then default-constructed
    // and invalid.
    return {};
}

// These colours are common to all suits; those that vary by suit come from CourtPalette.
const QColor kGold(0xe8, 0xb7, 0x30);
const QColor kGoldDark(0x8a, 0x62, 0x12);
const QColor kSkin(0xf7, 0xd6, 0xb5);
const QColor kInk(0x2a, 0x1e, 0x18);
const QColor kSteel(0xd8, 0xdc, 0xe2);
const QColor kSteelDark(0x5c, 0x63, 0x6e);
const QColor kWood(0x8b, 0x5a, 0x2b);

enum class Held { Sword, Sceptre, Axe, Flower, Halberd, Fan };

// The tables are indexed by the suit's numeric value, so they depend on the enumerators' order and
// on values from 0 to 3. A queen with suit value 1, for instance, holds the Fan. Any rank other
// than 13 or 12 uses the jack's table.
Held heldObject(Suit suit, int rank) {
    static constexpr Held kKing[4] = {Held::Sceptre, Held::Axe, Held::Sword, Held::Sword};
    static constexpr Held kQueen[4] = {Held::Flower, Held::Fan, Held::Flower, Held::Sceptre};
    static constexpr Held kJack[4] = {Held::Halberd, Held::Axe, Held::Flower, Held::Sword};
    const int s = static_cast<int>(suit);
    return rank == 13 ? kKing[s] : rank == 12 ? kQueen[s] : kJack[s];
}

void outlineFill(QPainter& p, const QPainterPath& path, const QColor& fill, const QColor& line,
                 double width = 0.5) {
    // Pen and brush stay set after the call, so code that then draws lines or ellipses directly
    // must choose its own first.
    p.setPen(QPen(line, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
}

// The object in the figure's hand, standing at the right of the half-picture.
void drawHeld(QPainter& p, Held held, Suit suit, const CourtPalette& pal) {
    // The axis of most objects, 8 units from the right edge of the 42-unit frame. The axe blade
    // reaches furthest, with its tips at x + 6 and its curve bulging slightly beyond.
    const double x = 34;
    switch (held) {
        case Held::Sword:
            outlineFill(
                p,
                polygonPath({{x - 1.2, 31}, {x - 1.2, 6}, {x, 2.5}, {x + 1.2, 6}, {x + 1.2, 31}}),
                kSteel, kSteelDark);
            {
                QPainterPath guard;
                // The guard begins at 30.5 and covers the foot of the blade, which ends at 31; the
                // grip continues at 32.3, where the guard stops.
                guard.addRoundedRect(QRectF(x - 4, 30.5, 8, 1.8), 0.8, 0.8);
                outlineFill(p, guard, kGold, kGoldDark);
                QPainterPath grip;
                grip.addRect(QRectF(x - 0.8, 32.3, 1.6, 4.5));
                outlineFill(p, grip, kWood, kInk);
            }
            break;
        case Held::Sceptre: {
            QPainterPath rod;
            rod.addRect(QRectF(x - 0.8, 9, 1.6, 30));
            outlineFill(p, rod, kGold, kGoldDark);
            QPainterPath orb;
            orb.addEllipse(QPointF(x, 7), 2.6, 2.6);
            outlineFill(p, orb, kGold, kGoldDark);
            // The sign is laid on the orb after the orb is filled, and takes the robe's colour to
            // stand out from the gold.
            p.fillPath(suitPath(suit, QPointF(x, 7), QSizeF(2.6, 2.6)), pal.robe);
            p.setPen(QPen(kGoldDark, 0.9, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, 4.4), QPointF(x, 1.8));
            p.drawLine(QPointF(x - 1.2, 2.9), QPointF(x + 1.2, 2.9));
            break;
        }
        case Held::Axe: {
            QPainterPath handle;
            handle.addRect(QRectF(x - 0.8, 4, 1.6, 36));
            outlineFill(p, handle, kWood, kInk);
            QPainterPath blade;
            // The blade starts at x + 0.8, the right edge of the handle, so the two meet without a
            // gap.
            blade.moveTo(x + 0.8, 6);
            blade.quadTo(x + 4, 5, x + 6, 2.5);
            blade.quadTo(x + 7.5, 8.5, x + 6, 14.5);
            blade.quadTo(x + 4, 12, x + 0.8, 11);
            blade.closeSubpath();
            outlineFill(p, blade, kSteel, kSteelDark);
            break;
        }
        case Held::Halberd: {
            QPainterPath pole;
            // The pole is off the common axis, centred on x + 2 = 36, which is where drawCourtHalf
            // puts the hand for this object. Spike, blade and rear hook are attached to its edges
            // at x + 1.2 and x + 2.8.
            pole.addRect(QRectF(x + 1.2, 5, 1.6, 36));
            outlineFill(p, pole, kWood, kInk);
            outlineFill(p, polygonPath({{x + 1.2, 5.5}, {x + 2, 0.5}, {x + 2.8, 5.5}}), kSteel,
                        kSteelDark);
            QPainterPath blade;
            blade.moveTo(x + 2.8, 6.5);
            blade.lineTo(x + 7, 5.5);
            blade.quadTo(x + 6, 9, x + 7, 12.5);
            blade.lineTo(x + 2.8, 11);
            blade.closeSubpath();
            outlineFill(p, blade, kSteel, kSteelDark);
            outlineFill(p, polygonPath({{x + 1.2, 7}, {x - 2, 8.8}, {x + 1.2, 10}}), kSteel,
                        kSteelDark);
            break;
        }
        case Held::Flower: {
            p.setPen(QPen(QColor(0x3c, 0x8d, 0x3c), 1.0, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            QPainterPath stalk;
            stalk.moveTo(x - 3, 36);
            // The stalk ends at (x + 1, 14), just under the bloom's centre at (x + 1, 12), so the
            // petals cover its tip.
            stalk.quadTo(x - 1, 24, x + 1, 14);
            p.drawPath(stalk);
            QPainterPath leaf;
            leaf.moveTo(x - 1.6, 26);
            leaf.quadTo(x + 2, 22, x + 5, 24);
            leaf.quadTo(x + 2, 27, x - 1.6, 26);
            outlineFill(p, leaf, QColor(0x5a, 0xb0, 0x4c), QColor(0x2a, 0x6a, 0x2a), 0.4);
            const QColor petal = isRed(suit) ? QColor(0xe0, 0x3a, 0x4a) : QColor(0xf5, 0xf0, 0xf8);
            // One upright petal is built above the origin, turned in steps of 72 degrees and then
            // moved to the bloom's centre, which closes the circle with five.
            for (int i = 0; i < 5; ++i) {
                QTransform t;
                t.translate(x + 1, 12);
                t.rotate(i * 72.0);
                QPainterPath leafOfBloom;
                leafOfBloom.addEllipse(QPointF(0, -2.2), 1.7, 2.4);
                outlineFill(p, t.map(leafOfBloom), petal, kInk, 0.35);
            }
            QPainterPath heart;
            // Drawn after the petals to hide the point where they meet.
            heart.addEllipse(QPointF(x + 1, 12), 1.3, 1.3);
            outlineFill(p, heart, kGold, kGoldDark, 0.3);
            break;
        }
        case Held::Fan: {
            QPainterPath fan;
            const QPointF hinge(x, 26);
            fan.moveTo(hinge);
            // The arc starts at 40 degrees and sweeps 100 counter-clockwise to 140, so the fan is
            // symmetrical about the vertical. Starting the path at the hinge turns the arc into a
            // wedge.
            fan.arcTo(QRectF(hinge.x() - 9, hinge.y() - 9, 18, 18), 40, 100);
            fan.closeSubpath();
            outlineFill(p, fan, pal.panel, kInk, 0.5);
            p.setPen(QPen(kInk, 0.35));
            for (int i = 1; i < 5; ++i) {
                QTransform t;
                t.translate(hinge.x(), hinge.y());
                // QTransform's positive angles run clockwise on screen, unlike those of arcTo,
                // hence the minus signs. The ribs stand at 60, 80, 100 and 120 degrees and cut the
                // wedge into five equal slices.
                t.rotate(-40.0 - i * 20.0);
                p.drawLine(t.map(QLineF(0, 0, 9, 0)));
            }
            break;
        }
    }
}

// One half of the reversible court picture, in frame coordinates: width 42, the
// half ending at y = 40.5 where the mirrored half begins.
void drawCourtHalf(QPainter& p, Suit suit, int rank) {
    // The figure is painted back to front, each shape covering the edges of those before it, so
    // moving a block changes what is visible.
    const CourtPalette pal = courtPalette(suit);
    const double w = kFaceFrame.width();
    const double h = kFaceFrame.height() / 2;
    const double cx = w / 2;

    p.fillRect(QRectF(0, 0, w, h), pal.back);

    // Queens wear long hair that falls behind the shoulders.
    if (rank == 12) {
        QPainterPath hair;
        // The hem at y = 31 lies below the shoulder line at 26, so the robe painted next hides the
        // ends of the hair.
        hair.moveTo(cx - 6, 12);
        hair.cubicTo(cx - 9, 20, cx - 9, 27, cx - 10, 31);
        hair.lineTo(cx + 10, 31);
        hair.cubicTo(cx + 9, 27, cx + 9, 20, cx + 6, 12);
        hair.closeSubpath();
        outlineFill(p, hair, pal.hair, kInk, 0.4);
    }

    // Robe over the shoulders down to the fold.
    QPainterPath robe;
    // The robe runs one unit past the fold; drawCourt's clip cuts it there, which keeps its lower
    // outline out of the picture. The panel does the same.
    robe.moveTo(4, h + 1);
    robe.lineTo(4, 31);
    robe.quadTo(4.5, 27, 12, 26);
    robe.lineTo(w - 12, 26);
    robe.quadTo(w - 4.5, 27, w - 4, 31);
    robe.lineTo(w - 4, h + 1);
    robe.closeSubpath();
    outlineFill(p, robe, pal.robe, pal.robeDark, 0.6);

    QPainterPath panel =
        polygonPath({{cx - 3.5, 26}, {cx + 3.5, 26}, {cx + 6, h + 1}, {cx - 6, h + 1}});
    outlineFill(p, panel, pal.panel, pal.robeDark, 0.5);
    // A suit sign on the breast tells the four courts of a rank apart at a glance.
    p.fillPath(suitPath(suit, QPointF(cx, 35), QSizeF(5.5, 5.5)), suitColor(suit));

    // Sleeve and hand that hold the object.
    const Held held = heldObject(suit, rank);
    // The hand must lie on the object it holds: the halberd's pole is centred on 36, the flower's
    // stalk passes further left, and the fan is held just below its hinge at y = 26.
    const QPointF hand = held == Held::Flower    ? QPointF(31.5, 33)
                         : held == Held::Halberd ? QPointF(36, 33)
                         : held == Held::Fan     ? QPointF(34, 28.5)
                                                 : QPointF(34, 33);
    QPainterPath sleeve;
    sleeve.moveTo(w - 9, 28.5);
    // The cuff is computed from `hand`, so the sleeve follows when the hand is moved for another
    // object.
    sleeve.quadTo(w - 3, 33, hand.x() + 1, hand.y() + 3.5);
    sleeve.lineTo(hand.x() - 2.5, hand.y() + 2);
    sleeve.quadTo(w - 8, 33, w - 12, 30);
    sleeve.closeSubpath();
    outlineFill(p, sleeve, pal.robeDark, kInk, 0.4);
    drawHeld(p, held, suit, pal);
    QPainterPath fist;
    // Painted after the object, so that the fist closes over it.
    fist.addEllipse(hand, 2.0, 1.8);
    outlineFill(p, fist, kSkin, kInk, 0.4);

    // Collar.
    if (rank == 13) {
        QPainterPath ermine;
        ermine.addRoundedRect(QRectF(cx - 9, 24.2, 18, 4.2), 2, 2);
        outlineFill(p, ermine, Qt::white, kInk, 0.4);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (double dx : {-6.5, -3.0, 0.5, 4.0, 7.0}) {
            p.drawEllipse(QPointF(cx + dx - 0.25, 26.3), 0.45, 0.7);
        }
    } else if (rank == 12) {
        QPainterPath lace;
        lace.moveTo(cx - 8, 25);
        // Four scallops of 4 units cover the 16 from cx - 8 to cx + 8. The control point at 30
        // pulls each curve down only to 27.5, halfway from 25.
        for (int i = 0; i < 4; ++i) {
            const double x0 = cx - 8 + i * 4;
            lace.quadTo(x0 + 2, 30, x0 + 4, 25);
        }
        lace.closeSubpath();
        outlineFill(p, lace, Qt::white, kInk, 0.4);
    } else {
        outlineFill(
            p, polygonPath({{cx - 7, 25}, {cx + 7, 25}, {cx + 2.5, 30}, {cx, 27}, {cx - 2.5, 30}}),
            pal.panel, pal.robeDark, 0.4);
    }

    // Neck and face.
    QPainterPath neck;
    // The neck is painted over the collar and under the face, whose chin at 16.5 + 5.8 = 22.3
    // hides the neck's upper end.
    neck.addRect(QRectF(cx - 1.8, 20, 3.6, 5));
    outlineFill(p, neck, kSkin, kInk, 0.35);
    QPainterPath face;
    face.addEllipse(QPointF(cx, 16.5), 4.8, 5.8);
    outlineFill(p, face, kSkin, kInk, 0.45);

    // Hair and beard.
    if (rank == 13) {
        QPainterPath beard;
        beard.moveTo(cx - 4.7, 16.5);
        beard.cubicTo(cx - 4.5, 22, cx - 2, 25.5, cx, 25.5);
        beard.cubicTo(cx + 2, 25.5, cx + 4.5, 22, cx + 4.7, 16.5);
        // This curve is the beard's upper edge; it sags to 18.75 in the middle and leaves the
        // upper face free.
        beard.cubicTo(cx + 3, 19.5, cx - 3, 19.5, cx - 4.7, 16.5);
        beard.closeSubpath();
        outlineFill(p, beard, pal.hair, kInk, 0.35);
        // The king's mouth at y = 20.6 lies on the beard, so it is painted after it, in a darkened
        // skin tone. The other courts have theirs higher, on bare skin.
        p.setPen(QPen(kSkin.darker(130), 0.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 1, 20.6), QPointF(cx + 1, 20.6));
    } else {
        p.setPen(QPen(QColor(0xb0, 0x3a, 0x3a), 0.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 1.1, 19.3), QPointF(cx + 1.1, 19.3));
    }
    QPainterPath fringe;
    fringe.moveTo(cx - 5, 15);
    // The first curve is the hairline's top, the second runs back beneath it, so the closed shape
    // is a thin crescent across the forehead.
    fringe.cubicTo(cx - 5, 9.5, cx + 5, 9.5, cx + 5, 15);
    fringe.cubicTo(cx + 3, 12.3, cx - 3, 12.3, cx - 5, 15);
    fringe.closeSubpath();
    outlineFill(p, fringe, pal.hair, kInk, 0.35);

    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(cx - 1.9, 16), 0.6, 0.7);
    p.drawEllipse(QPointF(cx + 1.9, 16), 0.6, 0.7);

    // Headwear: crown for the king, a light coronet for the queen, a feathered cap
    // for the jack.
    if (rank == 13) {
        QPainterPath crown = polygonPath({{cx - 6.5, 11},
                                          {cx - 7, 3.5},
                                          {cx - 3.5, 7},
                                          {cx, 1.5},
                                          {cx + 3.5, 7},
                                          {cx + 7, 3.5},
                                          {cx + 6.5, 11}});
        outlineFill(p, crown, kGold, kGoldDark, 0.5);
        p.setPen(Qt::NoPen);
        // The jewel contrasts with the suit: blue for the red suits, red for the black ones.
        p.setBrush(isRed(suit) ? QColor(0x2c, 0x5a, 0xa0) : QColor(0xcc, 0x12, 0x1f));
        p.drawEllipse(QPointF(cx, 9), 1.1, 1.1);
        p.setBrush(kGold);
        p.setPen(QPen(kGoldDark, 0.35));
        // The balls are centred 0.2 above the crown's three points, so they cover the tips.
        for (const QPointF tip : {QPointF(cx - 7, 3.3), QPointF(cx, 1.3), QPointF(cx + 7, 3.3)}) {
            p.drawEllipse(tip, 0.9, 0.9);
        }
    } else if (rank == 12) {
        QPainterPath coronet = polygonPath({{cx - 5, 10.5},
                                            {cx - 5.5, 6.5},
                                            {cx - 2.5, 8.2},
                                            {cx, 4.5},
                                            {cx + 2.5, 8.2},
                                            {cx + 5.5, 6.5},
                                            {cx + 5, 10.5}});
        outlineFill(p, coronet, kGold, kGoldDark, 0.45);
        p.setPen(QPen(kGoldDark, 0.3));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(cx, 4.2), 0.9, 0.9);
        p.setBrush(pal.panel);
        p.drawEllipse(QPointF(cx, 9), 0.8, 0.8);
    } else {
        QPainterPath feather;
        // The feather goes first, so that its root disappears under the cap.
        feather.moveTo(cx + 4, 8);
        feather.cubicTo(cx + 8, 6, cx + 10, 3, cx + 10.5, 0.5);
        feather.cubicTo(cx + 7.5, 2, cx + 5, 4.5, cx + 3, 7.5);
        feather.closeSubpath();
        outlineFill(p, feather, Qt::white, kInk, 0.35);
        QPainterPath cap;
        cap.moveTo(cx - 6.5, 11.2);
        cap.cubicTo(cx - 7.5, 4.5, cx + 6, 3.5, cx + 7.5, 9.5);
        cap.lineTo(cx + 6, 11.2);
        cap.closeSubpath();
        outlineFill(p, cap, pal.robeDark, kInk, 0.45);
        QPainterPath band;
        // The band spans y = 10 to 11.6 and so covers the cap's lower edge at 11.2.
        band.addRect(QRectF(cx - 6.5, 10, 12.5, 1.6));
        outlineFill(p, band, pal.panel, kInk, 0.3);
    }

    // Suit sign in the corner of the picture, the way court cards name their suit.
    p.fillPath(suitPath(suit, QPointF(5.5, 6), QSizeF(6, 6)), suitColor(suit));
}

// Paints the same half-picture twice, the second time turned about the frame's centre, then covers
// the seam. Each pass restores the painter, so the turn, clip and mirroring of one do not reach
// the next.
void drawCourt(QPainter& p, Suit suit, int rank) {
    const CourtPalette pal = courtPalette(suit);
    const bool mirrored = suit == Suit::Diamonds || suit == Suit::Spades;
    for (int half = 0; half < 2; ++half) {
        p.save();
        if (half == 1) {
            p.translate(kFaceFrame.center());
            p.rotate(180);
            p.translate(-kFaceFrame.center());
        }
        // Set after the turn, so the same rectangle means the frame's upper half in the first pass
        // and its lower half in the second. It cuts off what drawCourtHalf paints past the fold.
        p.setClipRect(QRectF(kFaceFrame.left(), kFaceFrame.top(), kFaceFrame.width(),
                             kFaceFrame.height() / 2));
        p.translate(kFaceFrame.topLeft());
        if (mirrored) {
            // Half the courts face the other way so that neighbours in a fan differ.
            p.translate(kFaceFrame.width(), 0);
            // Together with the shift this maps x to 42 - x: the corner sign at 5.5 goes to 36.5,
            // and an object at 34 moves to 8.
            p.scale(-1, 1);
        }
        drawCourtHalf(p, suit, rank);
        p.restore();
    }
    // The fold line and the frame come after both halves, so they lie over the clipped edges.
    p.setPen(QPen(pal.robeDark, 0.6));
    const double midY = kFaceFrame.center().y();
    p.drawLine(QPointF(kFaceFrame.left(), midY), QPointF(kFaceFrame.right(), midY));
    p.setPen(QPen(suitColor(suit), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(kFaceFrame);
}

}  // namespace

// Describes the first problem found, or returns an empty string when every rank mark can be drawn.
// QRawFont looks at the one resolved font, so a character that Qt would borrow from another font
// counts as lacking.
QString indexFontProblem() {
    const QFont font = indexFont();
    const QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid()) {
        return QStringLiteral("no usable font for the corner indices");
    }
    for (int rank = 1; rank <= 13; ++rank) {
        for (const QChar ch : rankMark(rank)) {
            if (!raw.supportsCharacter(ch)) {
                return QStringLiteral("font '%1' lacks the character '%2'")
                    .arg(raw.familyName(), QString(ch));
            }
        }
    }
    return {};
}

void PaintCard(QPainter& painter, const QRectF& target, int number) {
    // A number outside 1 to 52 or an empty target paints nothing and leaves the painter as it was;
    // renderCard then returns a fully transparent image.
    if (number < 1 || number > 52 || target.isEmpty()) {
        return;
    }
    // Cards are numbered suit by suit, thirteen each: 1 is suit value 0 with rank 1, 13 the king
    // of that suit, 14 the ace of the next, and 52 suit value 3 with rank 13.
    const Suit suit = static_cast<Suit>((number - 1) / 13);
    const int rank = (number - 1) % 13 + 1;

    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(target.topLeft());
    // The axes are scaled separately, so a target of other proportions stretches the card to fill
    // it.
    p.scale(target.width() / kCardWidth, target.height() / kCardHeight);

    QPainterPath outline;
    outline.addRoundedRect(kCardRect, kCornerRadius, kCornerRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(outline);

    // A second saved state confines the clip to the picture and indices. Were it still active for
    // the border, it would cut off the outer half of that stroke.
    p.save();
    p.setClipPath(outline, Qt::IntersectClip);
    if (rank == 1) {
        drawAce(p, suit);
    } else if (rank >= 11) {
        drawCourt(p, suit, rank);
    } else {
        drawPips(p, suit, rank);
    }
    // The indices follow the picture, so they stay on top where the two touch.
    drawIndex(p, suit, rank);
    upsideDown(p, [&] { drawIndex(p, suit, rank); });
    p.restore();

    // The pen is 1 unit wide and centred on an outline inset by 0.5, so the whole border fits
    // inside the card's area.
    p.setPen(QPen(QColor(0x5a, 0x5a, 0x60), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
    p.restore();
}

// Uses the same scaling and rounded rectangle as PaintCard, so the dashed outline coincides with
// the border of a card painted in the same target.
void PaintEmptyPlace(QPainter& painter, const QRectF& target) {
    if (target.isEmpty()) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(target.topLeft());
    painter.scale(target.width() / kCardWidth, target.height() / kCardHeight);
    painter.setPen(QPen(QColor(0x9a, 0x9a, 0xa0), 0.8, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(kCardRect, kCornerRadius, kCornerRadius);
    painter.restore();
}

QImage renderCard(int number, int scale) {
    QImage image(kCardWidth * scale, kCardHeight * scale, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and the area outside the rounded corners is not
    // painted, so it has to be cleared first.
    image.fill(Qt::transparent);
    QPainter p(&image);
    PaintCard(p, QRectF(0, 0, image.width(), image.height()), number);
    // Painting is finished before the image is returned, so no active painter refers to it any
    // more.
    p.end();
    return image;
}

}  // namespace cardart
