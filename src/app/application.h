// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <functional>

class QWidget;

// The application object. An exception that escapes an event handler is shown
// in a message box, after which the program ends.
class Application : public QApplication {
    Q_OBJECT

  public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception that stops the program.
void ShowException(const QString& text);

// The whole run of the program: the application object with its title and help
// file, the forms, the message loop until the main window closes. `whenShown`,
// when given, is called once the main window has been shown.
int RunZoravin(int& argc, char** argv,
               const std::function<void(QWidget& mainWindow)>& whenShown = {});
