#pragma once

#include <QPoint>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;

// The size a layout window is designed for, and opens at.
inline constexpr QSize kDesignedWindowSize(667, 428);

// Where the window at `place` of a cascade goes: each one title bar further
// right and down than the one before, starting again at the top left before a
// window of `size` would leave the area.
QPoint CascadePosition(const QMdiArea& area, QSize size, int place);

// Puts a new window where the cascade of the windows already open goes on.
void PlaceNewWindow(QMdiArea& area, QMdiSubWindow& window);

// A minimised window restored gets back the size it had before.
void KeepSizeWhenRestored(QMdiSubWindow& window);
