// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <functional>

class QPainter;

// Paints a picture on a square grid `grid` units wide, from (0, 0).
using GridPainter = std::function<void(QPainter& painter)>;

// An icon painted from its vector drawing at each size and screen density it
// is shown at, so it is sharp at any scale and no image file is read for it.
// `sizes` are the sizes it offers to those who ask (a window manager choosing
// a window icon); any other size is painted as well when asked for.
QIcon PaintedIcon(GridPainter paint, double grid, QList<QSize> sizes);
