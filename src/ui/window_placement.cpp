// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_placement.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <algorithm>

namespace {

int TitleBarHeight(const QMdiArea& area) {
    return std::max(area.style()->pixelMetric(QStyle::PM_TitleBarHeight), 16);
}

// Remembers the window's size while it is neither minimised nor maximised,
// and gives it back when the window returns from being minimised.
class NormalSizeKeeper : public QObject {
  public:
    explicit NormalSizeKeeper(QMdiSubWindow& window) : QObject(&window), window_(window) {
        normalSize_ = window.size();
        connect(&window, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if ((before & Qt::WindowMinimized) &&
                        !(now & (Qt::WindowMinimized | Qt::WindowMaximized)))
                        window_.resize(normalSize_);
                });
        window.installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && event->type() == QEvent::Resize &&
            !(window_.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            normalSize_ = window_.size();
        return false;
    }

  private:
    QMdiSubWindow& window_;
    QSize normalSize_;
};

}  // namespace

QPoint CascadePosition(const QMdiArea& area, QSize size, int place) {
    const QSize room = area.viewport()->size();
    const int step = TitleBarHeight(area);
    // How many windows fit before the next would stick out at the right or the bottom.
    const int fitsAcross = (room.width() - size.width()) / step + 1;
    const int fitsDown = (room.height() - size.height()) / step + 1;
    const int fits = std::max(1, std::min(fitsAcross, fitsDown));
    const int k = place % fits;
    return {k * step, k * step};
}

double AreaScale(const QMdiArea& area) {
    const QSize room = area.viewport()->size();
    // Room for a few windows of the cascade stays free at the right and the bottom.
    const int cascade = 3 * TitleBarHeight(area);
    const double across =
        (room.width() - cascade) / static_cast<double>(kDesignedAreaSize.width() - cascade);
    const double down =
        (room.height() - cascade) / static_cast<double>(kDesignedAreaSize.height() - cascade);
    return std::max(1.0, std::min(across, down));
}

void PlaceNewWindow(QMdiArea& area, QMdiSubWindow& window) {
    int others = 0;
    for (QMdiSubWindow* sub : area.subWindowList())
        if (sub != &window && !sub->isMinimized() && sub->isVisible())
            ++others;
    window.move(CascadePosition(area, window.size(), others));
}

void KeepSizeWhenRestored(QMdiSubWindow& window) {
    new NormalSizeKeeper(window);
}
