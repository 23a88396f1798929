#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Where a dialog goes the first time it is shown, on its parent's screen;
// afterwards it stays wherever the user moves it.
void CentreOnScreen(QWidget& window);
// At `offset` from the screen's top left corner, kept inside the free area.
void PlaceOnScreen(QWidget& window, QPoint offset);
// Right of `target` (global coordinates) where the window fits on that
// screen, else left of it, else as near as the screen allows; never over it
// where the screen has room beside it.
void PlaceBeside(QWidget& window, const QRect& target);
