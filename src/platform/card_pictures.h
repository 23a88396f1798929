// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <functional>

#include "core/card.h"
#include "geometry/table_size.h"

class QPainter;
class QRectF;

// What paints card `number` (1..52) stretched to a rectangle.
using CardArt = std::function<void(QPainter& painter, const QRectF& target, int number)>;

// Makes the card pictures available to every layout window for the rest of the
// run, painted by `art` (the program's vector card art when none is given).
// Each picture is painted once for each size and screen density it is shown at
// and kept from then on, so a table of any scale shows sharp cards and a
// repaint only copies pixels.
void LoadCardPictures(CardArt art = {});
// Releases the pictures; drawing afterwards draws nothing.
void FreeCardPictures();

// Draws the card's picture filling `target`, in the painter's logical pixels,
// at the density of the painter's device. The upright flag is not shown.
// Returns false and draws nothing without a painter, for a number that is not a
// card (empty places hold 0), for an empty target, and before the pictures are loaded.
bool DrawCard(const Card& card, QPainter* painter, const QRect& target);
// The same at the designed size, with the top left corner at (x, y).
bool DrawCard(const Card& card, QPainter* painter, int x, int y);
