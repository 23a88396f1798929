// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QActionGroup;
class QMdiArea;
class QMenu;

// The open layout windows at the end of the «Окно» menu, after a separator:
// one checkable item each, in the order they were opened, the active one
// checked, the first nine picked by their digit in the open menu. Choosing
// one brings that window to the front with the keyboard in it. The list is
// made anew each time the menu opens.
class WindowList : public QObject {
    Q_OBJECT

  public:
    WindowList(QMenu& menu, QMdiArea& area);

  private:
    void Rebuild();

    QMenu& menu_;
    QMdiArea& area_;
    QActionGroup* items_ = nullptr;
};
