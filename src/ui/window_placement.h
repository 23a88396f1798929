// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QSize>

#include "geometry/table_size.h"

class QMdiArea;
class QMdiSubWindow;

// The size a layout window is designed for, and opens at.
inline constexpr QSize kDesignedWindowSize(kTableWidth, kTableHeight);
// The frame area the window was designed to open in: that of a maximised frame
// on an 800 × 600 screen.
inline constexpr QSize kDesignedAreaSize(792, 500);

// How many times larger than the designed area `area` is, by its tighter side
// (1 at most for an area no larger); new windows open that much larger.
double AreaScale(const QMdiArea& area);

// Where the window at `place` of a cascade goes: each one title bar further
// right and down than the one before, starting again at the top left before a
// window of `size` would leave the area.
QPoint CascadePosition(const QMdiArea& area, QSize size, int place);

// Puts a new window where the cascade of the windows already open goes on.
void PlaceNewWindow(QMdiArea& area, QMdiSubWindow& window);

// A minimised window restored gets back the size it had before.
void KeepSizeWhenRestored(QMdiSubWindow& window);
