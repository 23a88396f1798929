#pragma once

#include <QPoint>

class QWidget;

// Where a dialog goes the first time it is shown, on its parent's screen;
// afterwards it stays wherever the user moves it.
void CentreOnScreen(QWidget& window);
// At `offset` from the screen's top left corner, kept inside the free area.
void PlaceOnScreen(QWidget& window, QPoint offset);
