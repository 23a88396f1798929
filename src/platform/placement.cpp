/*
 * Computes a window's position from its frame and the screen's available area, then moves it
 * there. The functions share ScreenOf to choose a screen and leave the window where it is when
 * there is none.
 */
#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

const QScreen* ScreenOf(const QWidget& window) {
    const QWidget* parent = window.parentWidget();
    return parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
}

}  // namespace

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

void PlaceOnScreen(QWidget& window, QPoint offset) {
    const QScreen* screen = ScreenOf(window);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    // Position is worked out on the frame, title bar included, because move() places the frame's
    // corner.
    QRect frame = window.frameGeometry();
    frame.moveTopLeft(screen->geometry().topLeft() + offset);
    // Right and bottom are corrected before left and top, so a window larger than the area keeps
    // its top left corner visible.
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
    // The target's own screen comes first; its centre may lie on no screen, and then ScreenOf
    // decides.
    const QScreen* screen = QGuiApplication::screenAt(target.center());
    if (screen == nullptr)
        screen = ScreenOf(window);
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    constexpr int kGap = 8;
    QRect frame = window.frameGeometry();
    // Level with the card, moved up or down only as far as the screen needs.
    frame.moveTop(std::clamp(target.top(), area.top(),
                             std::max(area.top(), area.bottom() - frame.height() + 1)));
    // right() is the last pixel inside a QRect: a target ending at 300 puts the window at 309,
    // leaving 301 to 308 free.
    if (target.right() + kGap + frame.width() <= area.right() + 1)
        frame.moveLeft(target.right() + kGap + 1);
    else if (target.left() - kGap - frame.width() >= area.left())
        frame.moveRight(target.left() - kGap - 1);
    else
        frame.moveLeft(std::max(area.left(), area.right() - frame.width() + 1));
    window.move(frame.topLeft());
}
