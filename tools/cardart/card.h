#pragma once

#include <QImage>

namespace cardart {

// Card size in logical pixels; the pictures are drawn at 1x, 2x and 3x of it.
inline constexpr int kCardWidth = 71;
inline constexpr int kCardHeight = 96;

// Draws card `number` (suit * 13 + rank, 1..52) at `scale` device pixels per
// logical pixel. The area outside the rounded corners stays transparent.
QImage renderCard(int number, int scale);

// Checks that the font used for the corner indices can show every rank mark;
// returns an explanation when it cannot.
QString indexFontProblem();

}  // namespace cardart
