#include "app/application.h"

#include <QMessageBox>
#include <cstdlib>
#include <exception>

#include "app/about_box.h"
#include "app/main_form.h"
#include "platform/help.h"
#include "platform/program.h"
#include "ui/edit_card_form.h"
#include "ui/interpret_form.h"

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

        // The forms are made in this order and destroyed in the reverse one; only
        // the main window shows, the others wait until they are needed.
        TMainForm mainForm(dictionaries);
        TAboutBox aboutBox(&mainForm);
        TEditCardForm editCardForm(dictionaries.names, &mainForm);
        TInterpretForm interpretForm(&mainForm);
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
