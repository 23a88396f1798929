// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <initializer_list>

namespace cardart {

// Suit order as the program numbers cards: number = suit * 13 + rank.
enum class Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

// Outline of a suit sign in a unit box centred on the origin (x right, y down),
// so one shape serves corner indices, pips and the big ace alike.
QPainterPath unitSuitPath(Suit suit);

// The suit sign fitted into a box of the given size around a centre point.
QPainterPath suitPath(Suit suit, QPointF centre, QSizeF size);

bool isRed(Suit suit);
QColor suitColor(Suit suit);

// A closed outline through `points`.
QPainterPath polygonPath(std::initializer_list<QPointF> points);

// Five-pointed star, point upwards, for the icons.
QPainterPath starPath(QPointF centre, double outerRadius, double innerRadius);

}  // namespace cardart
