#include "ui/journal/journal_questions.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <memory>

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

namespace {

// Copies the journal at `source` to `target` on a thread of its own, through a
// connection of its own, while a busy indicator shows that it is under way and
// the windows go on painting; a copy of a long journal takes seconds. Empty
// when the copy was made, else why not.
std::string CopyAside(QWidget* parent, const std::filesystem::path& source,
                      const std::filesystem::path& target) {
    std::string problem;
    std::unique_ptr<QThread> worker(QThread::create([&problem, source, target] {
        const std::unique_ptr<journal::Journal> reader = OpenJournalReader(source);
        if (!reader->CanRead() || !reader->Backup(target))
            problem = reader->Problem();
    }));
    QProgressDialog progress(QStringLiteral("Сохраняю копию дневника…"), QString(), 0, 0, parent);
    progress.setObjectName(QStringLiteral("journalCopyProgress"));
    progress.setWindowTitle(QApplication::applicationName());
    // The program waits for the copy, painting its windows: nothing is
    // recorded or cleared meanwhile.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Nothing to stop: the copy is whole or is not made at all.
    progress.setCancelButton(nullptr);
    QEventLoop loop;
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.show();
    if (!worker->isFinished())
        loop.exec();
    worker->wait();
    return problem;
}

}  // namespace

QString TakeSafetyCopy(QWidget* parent, journal::Journal& store) {
    const std::filesystem::path copy = SafetyCopyPath(store.Path());
    std::error_code error;
    std::filesystem::create_directories(copy.parent_path(), error);
    const std::string problem = error ? error.message() : CopyAside(parent, store.Path(), copy);
    if (!problem.empty()) {
        CurrentDialogs().Error(parent, QStringLiteral("Не удалось сохранить копию дневника в %1: "
                                                      "%2. Дневник оставлен как есть.")
                                           .arg(QString::fromStdString(copy.string()),
                                                QString::fromStdString(problem)));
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
