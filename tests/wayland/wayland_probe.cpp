// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself on a Wayland compositor, driven from inside: it tells a
// fortune through its name prompt, takes its own picture and the compositor's,
// and then a second start hands it a layout file. What it finds is printed,
// one line a check; the exit status is the number of checks that failed.
//
// Usage: zoravin-wayland-probe PROGRAM LAYOUT_FILE OUTPUT_FOLDER
//        zoravin-wayland-probe --has-wayland-plugin

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/application.h"
#include "app/commands.h"
#include "app/main_window.h"
#include "platform/name_dialog.h"
#include "ui/layout_window.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    std::fflush(stdout);
    if (!ok)
        ++failures;
}

// Waits, with the event loop running, until `done` holds or `seconds` pass.
bool WaitFor(const std::function<bool()>& done, int seconds) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return true;
}

// How many colours a picture holds in `area`: a blank or one-colour window
// has a handful, a table of cards hundreds.
int Colours(const QImage& image, const QRect& area) {
    QSet<QRgb> seen;
    const QRect within = area.intersected(image.rect());
    for (int y = within.top(); y <= within.bottom(); y += 2) {
        for (int x = within.left(); x <= within.right(); x += 2)
            seen.insert(image.pixel(x, y));
    }
    return static_cast<int>(seen.size());
}

// Whether `process` ends within 20 seconds, the event loop running meanwhile.
bool Finished(QProcess& process) {
    return process.waitForStarted(20000) &&
           WaitFor([&] { return process.state() == QProcess::NotRunning; }, 20);
}

// Answers the name prompt the way a user does: types the name, presses OK.
void AnswerNamePrompt(const QString& name) {
    auto* poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, name] {
        auto* prompt = qobject_cast<NameDialog*>(QApplication::activeModalWidget());
        if (prompt == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        prompt->findChild<QLineEdit*>()->setText(name);
        for (QPushButton* button : prompt->findChildren<QPushButton*>()) {
            if (button->isDefault())
                button->click();
        }
    });
    poll->start();
}

void Probe(MainWindow& frame, const QString& program, const QString& layoutFile,
           const QDir& output) {
    Check(QGuiApplication::platformName() == QStringLiteral("wayland"),
          "the program runs on Qt's Wayland platform");
    Check(WaitFor([&] { return !frame.LoadedDictionaries().persons.empty(); }, 20),
          "the dictionaries are read");
    frame.Action(Command::AnimateDeal)->setChecked(false);

    AnswerNamePrompt(QStringLiteral("Анна"));
    frame.NewFortune(0);
    Check(frame.Children().size() == 1, "a fortune is told through the name prompt");
    LayoutWindow* told = frame.ActiveLayoutWindow();
    Check(told != nullptr && told->windowTitle().contains(QStringLiteral("Анна")),
          "its window is named for Анна");
    WaitFor([] { return false; }, 1);  // the first frames reach the compositor

    const QImage own = frame.grab().toImage();
    own.save(output.filePath(QStringLiteral("program.png")));
    const QRect table =
        told != nullptr ? QRect(told->mapTo(&frame, QPoint(0, 0)), told->size()) : QRect();
    Check(Colours(own, table) > 100, "the program's own picture shows the cards");

    QProcess shooter;
    shooter.setWorkingDirectory(output.path());
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    // The program answers the compositor while the picture is taken.
    const bool shot = Finished(shooter) && shooter.exitCode() == 0;
    const QStringList shots = output.entryList({QStringLiteral("wayland-screenshot*.png")});
    const QImage screen = shots.isEmpty() ? QImage() : QImage(output.filePath(shots.constFirst()));
    Check(shot && !screen.isNull(), "the compositor takes a screenshot");
    Check(!screen.isNull() && Colours(screen, screen.rect()) > 100,
          "the compositor's screenshot shows the fortune");

    const bool activeBefore = frame.isActiveWindow();
    // A second start, as a file manager makes it, hands the file over; the
    // running program takes it while the second one waits.
    QProcess second;
    second.start(program, {layoutFile});
    const bool handed =
        Finished(second) && second.exitStatus() == QProcess::NormalExit && second.exitCode() == 0;
    Check(handed, "a second start hands its file to the running program and ends");
    if (!handed)
        std::printf("%s", second.readAllStandardError().constData());
    Check(WaitFor([&] { return frame.Children().size() == 2; }, 20),
          "the running program opens the file handed over");
    LayoutWindow* opened = frame.ActiveLayoutWindow();
    Check(opened != nullptr && opened != told &&
              opened->windowTitle().contains(QStringLiteral("Иван")),
          "the file's window is the active one of the frame");
    // Whether the compositor let the frame take the keyboard is its own
    // choice on Wayland; said, not checked.
    std::printf("note: the frame was %s, and after the hand-over is %s, the active window\n",
                activeBefore ? "" : "not", frame.isActiveWindow() ? "" : "not");
    QCoreApplication::exit(failures);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && QByteArray(argv[1]) == "--has-wayland-plugin") {
        const QString platforms =
            QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        const bool found =
            !QDir(platforms).entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
        std::printf("%s\n", qPrintable(platforms));
        return found ? 0 : 1;
    }
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PROGRAM LAYOUT_FILE OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    // The program's settings are the test's own.
    QStandardPaths::setTestModeEnabled(true);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString layoutFile = QString::fromLocal8Bit(argv[2]);
    const QDir output(QString::fromLocal8Bit(argv[3]));
    int programArgc = 1;
    const int status = RunZoravin(programArgc, argv, [&](QWidget& mainWindow) {
        auto* frame = qobject_cast<MainWindow*>(&mainWindow);
        if (frame == nullptr) {
            Check(false, "the main window is the frame");
            QCoreApplication::exit(1);
            return;
        }
        QTimer::singleShot(0, frame, [=] { Probe(*frame, program, layoutFile, output); });
    });
    return status;
}
