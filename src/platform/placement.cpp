#include "platform/placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
    QRect frame = window.frameGeometry();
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
