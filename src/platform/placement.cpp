// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace {

constexpr int kGap = 8;

const QScreen* ScreenOf(const QWidget& window) {
    const QWidget* parent = window.parentWidget();
    return parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
}

// The screen under the middle of `target`; the window's own where there is none.
const QScreen* ScreenUnder(const QRect& target, const QWidget& window) {
    const QScreen* screen = QGuiApplication::screenAt(target.center());
    return screen != nullptr ? screen : ScreenOf(window);
}

// The window manager's frame round the window; before the window has one, room
// for a title bar and a border, which frames have.
QMargins FrameMargins(const QWidget& window) {
    if (window.isVisible()) {
        const QRect frame = window.frameGeometry();
        const QRect inner = window.geometry();
        const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                               frame.right() - inner.right(), frame.bottom() - inner.bottom());
        if (!margins.isNull())
            return margins;
    }
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return QMargins(border, title + border, border, border);
}

QRect Frame(const QWidget& window) {
    return window.geometry().marginsAdded(FrameMargins(window));
}

void FitTo(QWidget& window, const QRect& area) {
    const QSize fitted =
        FittedSize(window.size(), window.minimumSize(), area, FrameMargins(window));
    if (fitted != window.size())
        window.resize(fitted);
}

}  // namespace

QSize FittedSize(QSize size, QSize minimum, const QRect& area, const QMargins& margins) {
    const QSize room(area.width() - margins.left() - margins.right(),
                     area.height() - margins.top() - margins.bottom());
    return size.boundedTo(room).expandedTo(minimum);
}

void FitToScreen(QWidget& window) {
    if (const QScreen* screen = ScreenOf(window))
        FitTo(window, screen->availableGeometry());
}

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
        return;
    FitTo(window, screen->availableGeometry());
    QRect frame = Frame(window);
    frame.moveCenter(screen->availableGeometry().center());
    // A window as tall as the screen keeps its title bar on it.
    frame.moveTop(std::max(frame.top(), screen->availableGeometry().top()));
    window.move(frame.topLeft());
}

void PlaceOnScreen(QWidget& window, QPoint offset) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    FitTo(window, area);
    QRect frame = Frame(window);
    frame.moveTopLeft(screen->geometry().topLeft() + offset);
    if (frame.right() > area.right())
        frame.moveRight(area.right());
    if (frame.bottom() > area.bottom())
        frame.moveBottom(area.bottom());
    if (frame.left() < area.left())
        frame.moveLeft(area.left());
    if (frame.top() < area.top())
        frame.moveTop(area.top());
    window.move(frame.topLeft());
}

void PlaceBeside(QWidget& window, const QRect& target) {
    const QScreen* screen = ScreenUnder(target, window);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    FitTo(window, area);
    QRect frame = Frame(window);
    // Level with the card, moved up or down only as far as the screen needs.
    frame.moveTop(std::clamp(target.top(), area.top(),
                             std::max(area.top(), area.bottom() - frame.height() + 1)));
    if (target.right() + kGap + frame.width() <= area.right() + 1)
        frame.moveLeft(target.right() + kGap + 1);
    else if (target.left() - kGap - frame.width() >= area.left())
        frame.moveRight(target.left() - kGap - 1);
    else
        frame.moveLeft(std::max(area.left(), area.right() - frame.width() + 1));
    window.move(frame.topLeft());
}

void PlaceClearOf(QWidget& window, const QRect& keepClear) {
    const QScreen* screen = ScreenUnder(keepClear, window);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    FitTo(window, area);
    const int width = Frame(window).width();
    const bool roomBeside = keepClear.right() + kGap + width <= area.right() + 1 ||
                            keepClear.left() - kGap - width >= area.left();
    if (roomBeside) {
        PlaceBeside(window, keepClear);
        return;
    }
    // Below, at the right, where a reader's eye leaves the frame's bars; a
    // window that cannot be made short enough for that stays on the screen.
    const QRect room(QPoint(area.left(), std::min(keepClear.bottom() + kGap + 1, area.bottom())),
                     area.bottomRight());
    FitTo(window, room);
    QRect frame = Frame(window);
    frame.moveTop(std::max(area.top(), std::min(room.top(), area.bottom() - frame.height() + 1)));
    frame.moveRight(area.right());
    window.move(frame.topLeft());
}
