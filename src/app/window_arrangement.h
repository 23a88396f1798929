// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

class QMdiArea;

// The window commands that Qt's MDI area lacks, as the program has always
// arranged its layout windows.

// Lays the minimised windows side by side along the bottom of the area, in
// creation order, starting a row above when one is full.
void ArrangeMinimized(QMdiArea& area);
void MinimizeAll(QMdiArea& area);
// Shares the area among the visible windows without overlap, keeping the row of
// minimised ones free: horizontally, wide windows one above another; vertically,
// tall ones side by side; past three windows they form a grid.
void Tile(QMdiArea& area, Qt::Orientation orientation);
// Stacks the windows that are not minimised at their designed size, each one
// title bar below and to the right of the one before, in creation order,
// starting again at the top left before a window would leave the area.
void Cascade(QMdiArea& area);
