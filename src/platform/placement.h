// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where a dialog goes the first time it is shown, on its parent's screen;
// afterwards it stays wherever the user moves it. Like every placement here it
// fits the window to that screen first (FitToScreen).
void CentreOnScreen(QWidget& window);
// At `offset` from the screen's top left corner, kept inside the free area.
void PlaceOnScreen(QWidget& window, QPoint offset);
// Right of `target` (global coordinates) where the window fits on that
// screen, else left of it, else as near as the screen allows; never over it
// where the screen has room beside it.
void PlaceBeside(QWidget& window, const QRect& target);
// Clear of `keepClear` (global coordinates: a frame's menu and tool bar, say):
// beside it where the screen has room, else below it, made shorter to fit
// there when it must.
void PlaceClearOf(QWidget& window, const QRect& keepClear);

// Makes a window no larger than the free area of the screen it opens on, its
// frame and title bar included, so that a size remembered from a larger
// screen still shows all of the window, its buttons too.
void FitToScreen(QWidget& window);
// The same for a window of `size` in `area` with the frame `margins` round it:
// the size it gets, never below `minimum`.
QSize FittedSize(QSize size, QSize minimum, const QRect& area, const QMargins& margins);
