// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>

#include "app/main_window.h"
#include "app/single_instance.h"
#include "journal/entry.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/program.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Неизвестная ошибка"));
    }
    // Qt's event handling cannot go on past an exception: the program ends here,
    // not when the event loop next looks at its exit request.
    std::exit(EXIT_FAILURE);
}

void ShowException(const QString& text) {
    QMessageBox::critical(nullptr, QStringLiteral("Zoravin"), text);
}

namespace {

constexpr int kExitUsage = 2;

const QString kHelpText = QStringLiteral(
    "Использование: zoravin [ФАЙЛ.crd …]\n"
    "Гадание колодой из 36 карт.\n"
    "\n"
    "Параметры:\n"
    "  -h, --help     показать эту справку и выйти\n"
    "  -v, --version  показать версию программы и выйти\n"
    "\n"
    "Аргументы:\n"
    "  ФАЙЛ.crd       расклады, которые открыть, каждый в своём окне; если Zoravin\n"
    "                 уже запущен, они открываются в нём\n"
    "\n"
    "Принимаются и стандартные параметры Qt: -style СТИЛЬ, -stylesheet ФАЙЛ.qss,\n"
    "-reverse, -platform ИМЯ и другие.\n");

void PrintText(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// The program's own options; Qt's (-platform, -style, …) are taken by the
// application object before these are read.
struct CommandLine {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Показать эту справку и выйти")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Показать версию программы и выйти")};
    QCommandLineParser parser;

    CommandLine() {
        parser.addOption(help);
        parser.addOption(version);
        parser.addPositionalArgument(QStringLiteral("ФАЙЛ.crd"),
                                     QStringLiteral("Расклады, которые открыть"));
    }
};

// Qt's standard options (QGuiApplication, QApplication and the X11 platform),
// which Qt takes for itself, with one dash or two. Those of the first list take
// the next argument as their value.
const QStringList kQtOptionsWithValue = {QStringLiteral("platform"),
                                         QStringLiteral("platformpluginpath"),
                                         QStringLiteral("platformtheme"),
                                         QStringLiteral("plugin"),
                                         QStringLiteral("qwindowgeometry"),
                                         QStringLiteral("geometry"),
                                         QStringLiteral("qwindowtitle"),
                                         QStringLiteral("title"),
                                         QStringLiteral("qwindowicon"),
                                         QStringLiteral("icon"),
                                         QStringLiteral("session"),
                                         QStringLiteral("style"),
                                         QStringLiteral("stylesheet"),
                                         QStringLiteral("display"),
                                         QStringLiteral("name"),
                                         QStringLiteral("visual")};
const QStringList kQtFlags = {QStringLiteral("reverse"),     QStringLiteral("testability"),
                              QStringLiteral("widgetcount"), QStringLiteral("nograb"),
                              QStringLiteral("dograb"),      QStringLiteral("sync")};
const QStringList kQtOptionsJoined = {QStringLiteral("style="), QStringLiteral("stylesheet="),
                                      QStringLiteral("qmljsdebugger=")};

// The arguments without Qt's own options. The application object takes them
// out of argv, but --help and --version are answered before it exists, and
// read with Qt's options in place, «-reverse» would be taken for «-r -e -v…»
// and «-stylesheet» for one holding «-h». After "--" everything is a file.
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 || !argument.startsWith(u'-') || argument == QStringLiteral("-")) {
            kept.append(argument);
            continue;
        }
        if (argument == QStringLiteral("--")) {
            kept.append(arguments.mid(i));
            break;
        }
        const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (kQtOptionsWithValue.contains(name)) {
            ++i;
            continue;
        }
        if (kQtFlags.contains(name))
            continue;
        const auto joined = [&name](const QString& prefix) { return name.startsWith(prefix); };
        if (std::any_of(kQtOptionsJoined.begin(), kQtOptionsJoined.end(), joined))
            continue;
        kept.append(argument);
    }
    return kept;
}

QStringList Arguments(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return WithoutQtOptions(arguments);
}

}  // namespace

int RunZoravin(int& argc, char** argv, const std::function<void(QWidget&)>& whenShown) {
    // --help and --version answer without a display, before the application
    // object that needs one.
    {
        CommandLine early;
        early.parser.parse(Arguments(argc, argv));
        if (early.parser.isSet(early.help)) {
            PrintText(stdout, kHelpText);
            return EXIT_SUCCESS;
        }
        if (early.parser.isSet(early.version)) {
            PrintText(stdout, QStringLiteral("Zoravin %1\n").arg(QStringLiteral(ZORAVIN_VERSION)));
            return EXIT_SUCCESS;
        }
    }

    Application app(argc, argv);
    try {
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
        QApplication::setApplicationVersion(QStringLiteral(ZORAVIN_VERSION));
        QApplication::setOrganizationName(QStringLiteral("zoravin"));

        CommandLine line;
        if (!line.parser.parse(WithoutQtOptions(QApplication::arguments()))) {
            PrintText(stderr, QStringLiteral("zoravin: неизвестный параметр «%1»\n"
                                             "Справка: zoravin --help\n")
                                  .arg(line.parser.unknownOptionNames().value(0)));
            return kExitUsage;
        }
        // Files named relative to where this start was made, which need not be
        // where a running program was started.
        QStringList files;
        for (const QString& file : line.parser.positionalArguments())
            files.append(QFileInfo(file).absoluteFilePath());

        SingleInstance instance(SingleInstance::DefaultServerName());
        if (instance.Start(files) == SingleInstance::Role::HandedOver)
            return EXIT_SUCCESS;

        SetHelpFile(QStringLiteral("Zoravin.hlp"));
        // Without Qt's translations the program still runs, with Qt's own texts in English.
        InstallRussianTranslations(app);
        QApplication::setWindowIcon(ProgramIcon());

        DictionarySearch search;
        const Dictionaries dictionaries = Dictionaries::Find(
            DataSearchFolders(QCoreApplication::applicationDirPath().toStdString()), search);

        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("zoravin"),
                           QStringLiteral("zoravin"));
        RememberHelpPlaceIn(&settings);
        // The frame makes the dialogs it shows; they wait until they are needed.
        MainWindow mainWindow(dictionaries);
        mainWindow.UseSettings(&settings);
        mainWindow.UseJournal(journal::DefaultPath());
        // Files handed over by a later start open in the running program.
        QObject::connect(&instance, &SingleInstance::filesReceived, &mainWindow,
                         [&mainWindow](const QStringList& handed) {
                             mainWindow.BringToFront();
                             mainWindow.OpenFiles(handed);
                         });
        mainWindow.show();
        // Over the frame, which then opens the files it was given. The message
        // waits beside the frame without holding it: the menus, what the
        // dictionaries found gives, are there to use while it is read.
        QTimer::singleShot(0, &mainWindow, [&mainWindow, &search, files] {
            if (!search.Complete()) {
                auto* box = new QMessageBox(QMessageBox::Critical, QApplication::applicationName(),
                                            QString::fromStdString(search.MissingMessage()),
                                            QMessageBox::Ok, &mainWindow);
                box->setObjectName(QStringLiteral("missingDictionaries"));
                box->setWindowModality(Qt::NonModal);
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->show();
            }
            mainWindow.OpenFiles(files);
        });
        if (whenShown)
            whenShown(mainWindow);
        return app.exec();
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Неизвестная ошибка"));
    }
    return 1;
}

#include "moc_application.cpp"
