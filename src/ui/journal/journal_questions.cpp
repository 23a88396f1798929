#include "ui/journal/journal_questions.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/dialogs.h"
#include "ui/journal/journal_access.h"

bool AskYesNo(QWidget* parent, const QString& question) {
    QMessageBox box(QMessageBox::Question, QApplication::applicationName(), question,
                    QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("yesNoQuestion"));
    QPushButton* yes = box.addButton(QStringLiteral("&Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Нет"), QMessageBox::NoRole);
    yes->setObjectName(QStringLiteral("yesButton"));
    no->setObjectName(QStringLiteral("noButton"));
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString TakeSafetyCopy(QWidget* parent, journal::Journal& store) {
    const std::filesystem::path copy = SafetyCopyPath(store.Path());
    std::error_code error;
    std::filesystem::create_directories(copy.parent_path(), error);
    if (error || !store.Backup(copy)) {
        const QString why = error ? QString::fromStdString(error.message())
                                  : QString::fromStdString(store.Problem());
        CurrentDialogs().Error(parent, QStringLiteral("Не удалось сохранить копию дневника в %1: "
                                                      "%2. Дневник оставлен как есть.")
                                           .arg(QString::fromStdString(copy.string()), why));
        return {};
    }
    return QString::fromStdString(copy.string());
}

QString ClearJournal(QWidget* parent, journal::Journal& store) {
    if (!AskYesNo(parent, QStringLiteral("Удалить из дневника все расклады, их заметки и "
                                         "отметки?\n\nПеред этим копия дневника будет сохранена "
                                         "в папке %1.")
                              .arg(QString::fromStdString(
                                  SafetyCopyPath(store.Path()).parent_path().string()))))
        return {};
    const QString copy = TakeSafetyCopy(parent, store);
    if (copy.isEmpty())
        return {};
    if (!store.Clear()) {
        CurrentDialogs().Error(parent, QString::fromStdString(store.Problem()));
        return {};
    }
    return QStringLiteral("Дневник очищен; его копия — %1").arg(copy);
}
