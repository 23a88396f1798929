// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_arrangement.h"

#include "ui/window_placement.h"

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>
#include <cmath>

// Places the sub-windows of an MDI area by working directly on its current window list; nothing is
// kept between calls, so each command starts afresh. Two of the commands handle minimised windows,
// while Tile and Cascade pass over minimised and hidden ones and restore the rest before placing
// them. Rows of minimised windows are counted upwards from the bottom edge: in a room 600 high,
// windows 30 high go to y = 570, then 540.
void ArrangeMinimized(QMdiArea& area) {
    const QRect room = area.viewport()->rect();
    int x = 0;
    int row = 0;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        // With x > 0 in the test, a window wider than the area still takes the row it is on
        // instead of leaving an empty one.
        if (x > 0 && x + size.width() > room.width()) {
            x = 0;
            ++row;
        }
        sub->move(x, room.height() - (row + 1) * size.height());
        x += size.width();
    }
}

void MinimizeAll(QMdiArea& area) {
    for (QMdiSubWindow* sub : area.subWindowList())
        sub->showMinimized();
}

void Tile(QMdiArea& area, Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    int iconHeight = 0;
    const QList<QMdiSubWindow*> stack = area.subWindowList(QMdiArea::StackingOrder);
    // The stacking list ends with the topmost window, so walking it backwards gives that one the
    // first cell.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->isMinimized())
            iconHeight = std::max(iconHeight, (*it)->height());
        else if ((*it)->isVisible())
            windows.append(*it);
    }
    const int n = static_cast<int>(windows.size());
    if (n == 0)
        return;
    QRect room = area.viewport()->rect();
    // The strip left free is as high as the tallest minimised window; the lower bound of 1 keeps
    // the height positive in a tiny area.
    room.setHeight(std::max(room.height() - iconHeight, 1));

    // The root is cut to a whole number: 4 to 8 windows make 2 lines, 9 to 15 make 3.
    const int lines = n <= 3 ? 1 : static_cast<int>(std::sqrt(static_cast<double>(n)));
    const bool horizontal = orientation == Qt::Horizontal;
    const int across = horizontal ? room.width() : room.height();
    const int along = horizontal ? room.height() : room.width();
    int index = 0;
    for (int line = 0; line < lines; ++line) {
        // The last lines take the remainder, one window each: 11 windows in 3 lines are shared as
        // 3, 4 and 4.
        const int count = n / lines + (line >= lines - n % lines ? 1 : 0);
        // Both edges are computed from the full width, so rounding leaves no gap or overlap: 100
        // pixels in 3 lines break at 0, 33, 66 and 100.
        const int a0 = across * line / lines;
        const int a1 = across * (line + 1) / lines;
        for (int k = 0; k < count; ++k, ++index) {
            const int b0 = along * k / count;
            const int b1 = along * (k + 1) / count;
            const QRect place =
                horizontal ? QRect(a0, b0, a1 - a0, b1 - b0) : QRect(b0, a0, b1 - b0, a1 - a0);
            windows[index]->showNormal();
            windows[index]->setGeometry(place);
        }
    }
}

void Cascade(QMdiArea& area) {
    int place = 0;
    for (QMdiSubWindow* sub : area.subWindowList(QMdiArea::CreationOrder)) {
        if (sub->isMinimized() || !sub->isVisible())
            continue;
        sub->showNormal();
        // `place` advances only for a window that is really placed, so skipped ones leave no hole
        // in the cascade.
        sub->setGeometry(
            QRect(CascadePosition(area, kDesignedWindowSize, place++), kDesignedWindowSize));
    }
}
