#pragma once

#include <QString>

#include "core/card.h"

class QPainter;

// Every card picture is drawn at the size of a card view.
inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;

// Makes the 52 card pictures available to every layout window for the rest of
// the run. `folder` holds N.png for card number N, with N@2x.png and N@3x.png
// beside it for high-density screens; the variant that suits the densest screen
// is used. Each picture is read when its card is first drawn and kept from then
// on; a picture that cannot be read stays empty and is simply not drawn.
void LoadCardPictures(const QString& folder = QStringLiteral(":/cards"));
// Releases the pictures; drawing afterwards draws nothing.
void FreeCardPictures();

// Draws the card's picture with its top left corner at (x, y), exactly one card
// view in size. The upright flag is not shown. Returns false and draws nothing
// without a painter, for a number that is not a card (empty places hold 0), and
// for a picture that was not loaded.
bool DrawCard(const TCard& card, QPainter* painter, int x, int y);
