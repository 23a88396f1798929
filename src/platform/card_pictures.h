#pragma once

#include <QString>

#include "core/card.h"

class QPainter;

// Every card picture is drawn at the size of a card view.
inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;

// Loads the 52 card pictures, shared by every layout window for the rest of the
// run. `folder` holds N.png for card number N, with N@2x.png and N@3x.png beside
// it for high-density screens; the variant that suits the densest screen is
// loaded. A picture that cannot be loaded stays empty and is simply not drawn.
void LoadCardPictures(const QString& folder = QStringLiteral(":/cards"));
// Releases the pictures; drawing afterwards draws nothing.
void FreeCardPictures();

// Draws the card's picture with its top left corner at (x, y), exactly one card
// view in size. The upright flag is not shown. Returns false and draws nothing
// without a painter, for a number that is not a card (empty places hold 0), and
// for a picture that was not loaded.
bool DrawCard(const TCard& card, QPainter* painter, int x, int y);
