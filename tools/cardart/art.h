#pragma once

#include <QString>

namespace zoravin::art {

// Resource path of the picture of card `number` (1..52: suit * 13 + rank, suits
// clubs, diamonds, hearts, spades; rank 1 ace .. 13 king), an empty string for
// numbers that are not cards. Sharper pictures for high-DPI screens sit beside it
// as N@2x.png and N@3x.png; one loaded from such a name carries its device pixel
// ratio, so it paints at the card's logical size.
QString cardPicturePath(int number);

// Resource path of a tool-bar picture or the program icon ("new", "zoravin" ...).
QString iconPath(const QString& name);

}  // namespace zoravin::art
