// The yardstick: the least a Qt Widgets program does to show a main window.
#include <QApplication>
#include <QMainWindow>

#include "quit_when_shown.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.show();
    QuitWhenShown(window);
    return app.exec();
}
