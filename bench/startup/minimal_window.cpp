// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick: the least a Qt Widgets program does to show a main window.
// With --maximised it fills the screen the way the program's frame does, so
// that the frame's own size is not counted against the program.
#include <QApplication>
#include <QMainWindow>
#include <QScreen>

#include "quit_when_shown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    if (QCoreApplication::arguments().contains(QStringLiteral("--maximised"))) {
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.resize(screen->availableGeometry().size());
        window.setWindowState(Qt::WindowMaximized);
    }
    window.show();
    QuitWhenShown(window);
    return app.exec();
}
