// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start-up and end, run twice through the program's own routine:
// once to its first shown main window and closed again, and once with a failure
// during start-up.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

#include "app/about_box.h"
#include "app/application.h"
#include "app/main_window.h"
#include "platform/card_pictures.h"
#include "platform/help.h"
#include "ui/card_chooser.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what);
    if (!ok)
        ++failures;
}

bool CanDrawCard() {
    QImage image(71, 96, QImage::Format_RGB32);
    QPainter painter(&image);
    return DrawCard({1, true}, &painter, 0, 0);
}

// Closes the first modal box that comes up and keeps its text.
void CloseNextMessageBox(QString* text) {
    auto* poll = new QTimer(qApp);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr)
            return;
        *text = box->text();
        box->close();
        poll->deleteLater();
    });
    poll->start();
}

}  // namespace

int main(int argc, char** argv) {
    // The program's settings and the user's data folder are the test's own.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    // A runtime folder of its own, so that the program's socket never reaches a
    // Zoravin the user is running on the same display.
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // Watched from outside: each goes to null when its form is destroyed.
    QPointer<MainWindow> frame;
    QPointer<AboutBox> about;
    QPointer<CardChooser> chooser;
    QPointer<InterpretationWindow> interpretation;
    const int normalEnd = RunZoravin(argc, argv, [&](QWidget& mainWindow) {
        frame = qobject_cast<MainWindow*>(&mainWindow);
        Check(frame != nullptr, "the main window is the main form");
        if (frame == nullptr)
            return;
        Check(frame->findChildren<QDialog*>().isEmpty(),
              "the dialogs are not made before they are needed");
        about = &frame->AboutDialog();
        chooser = &frame->Chooser();
        interpretation = &frame->Reading();
        Check(&frame->AboutDialog() == about && &frame->Chooser() == chooser &&
                  &frame->Reading() == interpretation,
              "each dialog is made once and reused");
        Check(about->parent() == frame && chooser->parent() == frame &&
                  interpretation->parent() == frame,
              "the frame owns its dialogs");
        Check(mainWindow.isVisible() && !about->isVisible() && !chooser->isVisible() &&
                  !interpretation->isVisible(),
              "only the main window is shown");
        Check(QApplication::applicationName() == QStringLiteral("Zoravin"), "title is Zoravin");
        Check(HelpFile() == QStringLiteral("Zoravin.hlp"), "help file is Zoravin.hlp");
        Check(CanDrawCard(), "the card pictures are loaded");
        const bool translated = QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                                              QStringLiteral("/qtbase_ru.qm"));
        Check(!translated || QCoreApplication::translate("QPlatformTheme", "Cancel") ==
                                 QStringLiteral("Отмена"),
              "Qt's own buttons speak Russian");
        Check(!frame->LoadedDictionaries().values.empty() &&
                  frame->findChild<QMenu*>(QStringLiteral("newFortuneMenu"))->actions().size() ==
                      static_cast<qsizetype>(frame->LoadedDictionaries().persons.size()),
              "the frame offers the querents of the dictionaries read");
        Check(frame->Journal().InUse() && frame->Journal().Store().CanWrite(),
              "the journal is open");
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.close(); });
    });
    Check(normalEnd == 0, "closing the main window ends the program normally");
    Check(frame.isNull() && about.isNull() && chooser.isNull() && interpretation.isNull(),
          "the forms are gone at the end");
    Check(!CanDrawCard(), "the card pictures are freed at the end");

    QString shown;
    const int failedStart = RunZoravin(argc, argv, [&shown](QWidget&) {
        CloseNextMessageBox(&shown);
        throw std::runtime_error("no room for the cards");
    });
    Check(failedStart != 0, "a failure during start-up ends the program");
    Check(shown == QStringLiteral("no room for the cards"), "the failure is shown to the user");

    // With no dictionary anywhere the program still starts and says once, in
    // Russian, which files are missing and where it looked.
    QTemporaryDir empty;
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(empty.path());
    qputenv("ZORAVIN_DATA_DIR", empty.path().toLocal8Bit());
    QStringList boxes;
    bool frameHeld = false;
    const int bareStart = RunZoravin(argc, argv, [&boxes, &frameHeld](QWidget& mainWindow) {
        auto* poll = new QTimer(&mainWindow);
        poll->setInterval(10);
        auto quietTicks = std::make_shared<int>(0);
        QObject::connect(poll, &QTimer::timeout, &mainWindow, [&, poll, quietTicks] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(window);
                if (box == nullptr || !box->isVisible())
                    continue;
                // The frame's menus are there to use while the message is read.
                frameHeld = frameHeld || QApplication::activeModalWidget() != nullptr;
                boxes.append(box->text());
                box->close();
                *quietTicks = 0;
                return;
            }
            // A while without another box after the first: start-up is over.
            if (!boxes.isEmpty() && ++*quietTicks > 20) {
                poll->stop();
                mainWindow.close();
            }
        });
        poll->start();
    });
    qunsetenv("ZORAVIN_DATA_DIR");
    QDir::setCurrent(startFolder);
    Check(bareStart == 0, "the program runs without its dictionaries");
    Check(!frameHeld, "the message does not hold the frame");
    const QString message = boxes.value(0);
    Check(boxes.size() == 1, "one message tells of the missing dictionaries");
    Check(message.contains(QStringLiteral("Values.dat, Persons.dat, Names.dat и Summary.dat")) &&
              message.contains(QStringLiteral("Не найдены словари")),
          "the message names the missing files in Russian");
    Check(message.contains(QDir(empty.path()).canonicalPath()),
          "the message names the folders searched");

    // Qt's own options go to Qt, with one dash or two, wherever they stand; the
    // program's parser sees only the rest. Last, as Qt keeps them for the process.
    QTemporaryDir sheetFolder;
    const QString sheet = sheetFolder.filePath(QStringLiteral("dark.qss"));
    QFile sheetFile(sheet);
    Check(sheetFile.open(QIODevice::WriteOnly) && sheetFile.write("QWidget { color: white; }") > 0,
          "a style sheet to start with");
    sheetFile.close();
    QByteArray program = argv[0];
    QByteArray reverse = "-reverse", sheetOption = "-stylesheet", style = "--style",
               fusion = "fusion";
    QByteArray sheetValue = sheet.toLocal8Bit();
    char* qtArgv[] = {
        program.data(), reverse.data(), sheetOption.data(), sheetValue.data(), style.data(),
        fusion.data(),  nullptr};
    int qtArgc = 6;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QString styleSheet;
    bool started = false;
    const int qtOptionsEnd = RunZoravin(qtArgc, qtArgv, [&](QWidget& mainWindow) {
        started = true;
        direction = QGuiApplication::layoutDirection();
        styleSheet = qApp->styleSheet();
        QTimer::singleShot(0, &mainWindow, [&mainWindow] { mainWindow.close(); });
    });
    // «--style fusion» does not end the program as an unknown option.
    Check(started && qtOptionsEnd == 0, "zoravin -reverse -stylesheet FILE --style NAME starts");
    Check(direction == Qt::RightToLeft, "-reverse lays the program out from right to left");
    Check(styleSheet.endsWith(sheet), "-stylesheet gives the program its style sheet");

    return failures == 0 ? 0 : 1;
}
