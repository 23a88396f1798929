// SPDX-License-Identifier: GPL-3.0-or-later
#include "art/suits.h"

#include <QPolygonF>
#include <QTransform>
#include <cmath>
#include <numbers>

namespace cardart {

namespace {

// Builds the outlines of the suit signs, polygons and stars as painter paths, and supplies the
// suit colours. Each suit has a function that draws it once in a box from -0.5 to 0.5, and
// unitSuitPath picks among them. suitPath then scales and moves that outline to where it is
// wanted, so the shapes themselves hold no sizes or positions.
QPainterPath heart() {
    QPainterPath p;
    p.moveTo(0, 0.5);
    p.cubicTo(-0.12, 0.36, -0.5, 0.12, -0.5, -0.19);
    p.cubicTo(-0.5, -0.4, -0.37, -0.5, -0.25, -0.5);
    p.cubicTo(-0.11, -0.5, -0.03, -0.42, 0, -0.3);
    p.cubicTo(0.03, -0.42, 0.11, -0.5, 0.25, -0.5);
    p.cubicTo(0.37, -0.5, 0.5, -0.4, 0.5, -0.19);
    p.cubicTo(0.5, 0.12, 0.12, 0.36, 0, 0.5);
    p.closeSubpath();
    return p;
}

QPainterPath diamond() {
    // Slightly hollow sides read as a playing-card diamond rather than a square on its tip.
    QPainterPath p;
    p.moveTo(0, -0.5);
    // The control point lies nearer the centre than the side's midpoint at (0.2, -0.25), which
    // bends the side inwards.
    p.quadTo(0.16, -0.19, 0.4, 0);
    p.quadTo(0.16, 0.19, 0, 0.5);
    p.quadTo(-0.16, 0.19, -0.4, 0);
    p.quadTo(-0.16, -0.19, 0, -0.5);
    p.closeSubpath();
    return p;
}

// The flared stem shared by clubs and spades, from the body down to the base.
QPainterPath stem(double top) {
    QPainterPath p;
    p.moveTo(-0.05, top);
    p.lineTo(0.05, top);
    p.cubicTo(0.06, 0.32, 0.12, 0.45, 0.22, 0.5);
    p.lineTo(-0.22, 0.5);
    p.cubicTo(-0.12, 0.45, -0.06, 0.32, -0.05, top);
    p.closeSubpath();
    return p;
}

QPainterPath spade() {
    QPainterPath body;
    body.moveTo(0, -0.5);
    body.cubicTo(0.12, -0.34, 0.5, -0.12, 0.5, 0.12);
    body.cubicTo(0.5, 0.29, 0.38, 0.37, 0.25, 0.37);
    body.cubicTo(0.13, 0.37, 0.05, 0.3, 0.0, 0.2);
    body.cubicTo(-0.05, 0.3, -0.13, 0.37, -0.25, 0.37);
    body.cubicTo(-0.38, 0.37, -0.5, 0.29, -0.5, 0.12);
    body.cubicTo(-0.5, -0.12, -0.12, -0.34, 0, -0.5);
    body.closeSubpath();
    // The stem starts at y 0.1, above the notch at 0.2, so it overlaps the body and the union is
    // one outline without inner edges.
    return body.united(stem(0.1)).simplified();
}

QPainterPath club() {
    // The lobes just touch the box: -0.265 - 0.235 is -0.5. The lower two are 0.53 apart, more
    // than 2 * r, so the small middle circle has to fill the gap.
    const double r = 0.235;
    QPainterPath p;
    p.addEllipse(QPointF(0, -0.265), r, r);
    QPainterPath left;
    left.addEllipse(QPointF(-0.265, 0.1), r, r);
    QPainterPath right;
    right.addEllipse(QPointF(0.265, 0.1), r, r);
    QPainterPath middle;
    middle.addEllipse(QPointF(0, 0.0), 0.13, 0.13);
    return p.united(left).united(right).united(middle).united(stem(0.05)).simplified();
}

}  // namespace

QPainterPath unitSuitPath(Suit suit) {
    switch (suit) {
        case Suit::Clubs:
            return club();
        case Suit::Diamonds:
            return diamond();
        case Suit::Hearts:
            return heart();
        case Suit::Spades:
            return spade();
    }
    // Reached only by a value outside the enum; the empty path draws nothing.
    return {};
}

QPainterPath suitPath(Suit suit, QPointF centre, QSizeF size) {
    QTransform t;
    // Points are scaled first and moved second, though the calls read the other way. With centre
    // (11.5, 11) and size 3 x 3, the heart's tip (0, 0.5) goes to (11.5, 12.5).
    t.translate(centre.x(), centre.y());
    t.scale(size.width(), size.height());
    return t.map(unitSuitPath(suit));
}

bool isRed(Suit suit) {
    return suit == Suit::Diamonds || suit == Suit::Hearts;
}

QColor suitColor(Suit suit) {
    // The red has the same value as kRed in icons.cpp, which is kept separately.
    return isRed(suit) ? QColor(0xcc, 0x12, 0x1f) : QColor(0x16, 0x16, 0x1a);
}

QPainterPath polygonPath(std::initializer_list<QPointF> points) {
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

QPainterPath starPath(QPointF centre, double outerRadius, double innerRadius) {
    QPainterPath p;
    // From straight up, a tenth of a full turn clockwise to each next point.
    for (int i = 0; i < 10; ++i) {
        const double angle = i * std::numbers::pi / 5;
        // Even steps are the tips and odd ones the notches between them.
        const double r = (i % 2 == 0) ? outerRadius : innerRadius;
        const QPointF pt = centre + r * QPointF(std::sin(angle), -std::cos(angle));
        if (i == 0) {
            p.moveTo(pt);
        } else {
            p.lineTo(pt);
        }
    }
    p.closeSubpath();
    return p;
}

}  // namespace cardart
