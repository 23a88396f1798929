// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

// Ends the run once `window` is on the screen: at its first exposure, after
// the paint that follows it has been done.
inline void QuitWhenShown(QWidget& window) {
    class Watcher : public QObject {
      public:
        using QObject::QObject;

      protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
                watched->removeEventFilter(this);
                QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            }
            return false;
        }
    };
    window.windowHandle()->installEventFilter(new Watcher(&window));
}
