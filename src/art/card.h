// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include "geometry/table_size.h"

class QPainter;

// The card pictures, drawn as vectors at run time: on a screen, into a PNG at
// build time, or into a printed document.
namespace cardart {

// Card size in logical pixels: the design grid of every card picture, the
// card of the designed table.
using ::kCardHeight;
using ::kCardWidth;

// Paints card `number` (suit * 13 + rank, 1..52) stretched to `target`. Numbers
// that are not cards paint nothing. The painter's state is left as it was.
void PaintCard(QPainter& painter, const QRectF& target, int number);

// Paints a faint dashed outline of a card where a place has no card.
void PaintEmptyPlace(QPainter& painter, const QRectF& target);

// Draws card `number` at `scale` device pixels per logical pixel. The area
// outside the rounded corners stays transparent.
QImage renderCard(int number, int scale);

// Checks that the font used for the corner indices can show every rank mark;
// returns an explanation when it cannot.
QString indexFontProblem();

}  // namespace cardart
