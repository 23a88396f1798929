#include "app/application.h"

#include <QMessageBox>
#include <cstdlib>
#include <exception>

#include "app/main_form.h"
#include "platform/help.h"
#include "platform/program.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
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

int RunZoravin(int& argc, char** argv, const std::function<void(QWidget&)>& whenShown) {
    const TDictionaries dictionaries = TDictionaries::ReadFrom(".");
    TApplication app(argc, argv);
    try {
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
        SetHelpFile(QStringLiteral("Zoravin.hlp"));
        // Without Qt's translations the program still runs, with Qt's own texts in English.
        InstallRussianTranslations(app);
        QApplication::setWindowIcon(ProgramIcon());

        // The frame makes the dialogs it shows; they wait until they are needed.
        TMainForm mainForm(dictionaries);
        mainForm.show();
        if (whenShown)
            whenShown(mainForm);
        return app.exec();
    } catch (const std::exception& error) {
        ShowException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowException(QStringLiteral("Неизвестная ошибка"));
    }
    return 1;
}
