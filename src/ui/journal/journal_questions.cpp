// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/journal_questions.h"

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <functional>
#include <memory>

#include "platform/dialogs.h"
#include "ui/journal/journal_access.h"

// Asks before the journal is emptied and runs its slow work: copying, emptying and restoring. Each
// job is given paths instead of the caller's store, opens its own connection inside a worker
// thread and returns a text that is empty on success. RunAside starts that thread and keeps an
// event loop turning behind a modal progress box until the job ends. Clearing goes in a fixed
// order, question, safety copy, emptying, and a refusal or a failed copy ends it before an entry
// is removed.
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
    // Anything but a click on "yes" counts as a refusal, Escape included, since it stands for the
    // other button.
    return box.clickedButton() == yes;
}

namespace {

// Runs `work` on a thread of its own while a busy indicator says `doing` and
// the windows go on painting: copying or clearing a long journal takes
// seconds. What `work` found wrong; empty when it went well.
std::string RunAside(QWidget* parent, const QString& doing, std::function<std::string()> work) {
    std::string problem;
    std::unique_ptr<QThread> worker(
        QThread::create([&problem, work = std::move(work)] { problem = work(); }));
    // A range from 0 to 0 turns the bar into a busy indicator without a percentage.
    QProgressDialog progress(doing, QString(), 0, 0, parent);
    progress.setObjectName(QStringLiteral("journalWorkProgress"));
    progress.setWindowTitle(QApplication::applicationName());
    // The program waits for it, painting its windows: nothing is recorded
    // or changed in the journal meanwhile.
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    // Nothing to stop: the copy is whole or is not made, the journal cleared or not.
    progress.setCancelButton(nullptr);
    QEventLoop loop;
    // Connected before the start, so that a job that ends at once is not missed.
    QObject::connect(worker.get(), &QThread::finished, &loop, &QEventLoop::quit);
    worker->start();
    progress.show();
    // The quit call is queued to this thread, so a worker that finishes between this check and
    // exec() still ends the loop.
    if (!worker->isFinished())
        loop.exec();
    // The worker writes `problem` by reference; waiting for its end makes the text complete before
    // it is read here.
    worker->wait();
    return problem;
}

// Each runs through a connection of its own, as a thread of its own must.
std::string CopyJournal(const std::filesystem::path& source, const std::filesystem::path& target) {
    const std::unique_ptr<journal::Journal> reader = OpenJournalReader(source);
    // Backup() is tried only on a journal that could be read; either failure is told by the
    // reader's own text.
    return reader->CanRead() && reader->Backup(target) ? std::string() : reader->Problem();
}

// Opens the journal at `path` for writing; why not, else empty.
std::string OpenForWriting(journal::Journal& journal, const std::filesystem::path& path) {
    if (path.empty())
        return "Дневник не открыт.";
    if (journal.Open(path) && journal.CanWrite())
        return {};
    // A text is made up here when the journal gives none, because callers take an empty one as
    // success.
    return journal.Problem().empty() ? "Дневник " + path.string() + " не открыт для записи."
                                     : journal.Problem();
}

std::string ClearJournalAt(const std::filesystem::path& path) {
    journal::Journal journal;
    if (std::string problem = OpenForWriting(journal, path); !problem.empty())
        return problem;
    return journal.Clear() ? std::string() : journal.Problem();
}

std::string RestoreJournalAt(const std::filesystem::path& path,
                             const std::filesystem::path& backup) {
    journal::Journal journal;
    if (std::string problem = OpenForWriting(journal, path); !problem.empty())
        return problem;
    return journal.Restore(backup) ? std::string() : journal.Problem();
}

}  // namespace

std::string SaveJournalCopy(QWidget* parent, journal::Journal& store,
                            const std::filesystem::path& target) {
    // The path is read from the store here, on the calling thread; the worker gets a copy and does
    // not touch `store`.
    return RunAside(parent, QStringLiteral("Сохраняю копию дневника…"),
                    [source = store.Path(), target] { return CopyJournal(source, target); });
}

QString TakeSafetyCopy(QWidget* parent, journal::Journal& store) {
    // Worked out once: the name holds the current time, so a second call would name another file
    // than the one written.
    const std::filesystem::path copy = SafetyCopyPath(store.Path());
    std::error_code error;
    std::filesystem::create_directories(copy.parent_path(), error);
    // A folder that already exists is no error. When it cannot be made, no copy is attempted and
    // the system's message is shown.
    const std::string problem = error ? error.message() : SaveJournalCopy(parent, store, copy);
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
    // The question names the folder alone, since the file's name is settled by the time at which
    // the copy is taken.
    if (!AskYesNo(parent, QStringLiteral("Удалить из дневника все расклады, их заметки и "
                                         "отметки?\n\nПеред этим копия дневника будет сохранена "
                                         "в папке %1.")
                              .arg(QString::fromStdString(
                                  SafetyCopyPath(store.Path()).parent_path().string()))))
        return {};
    const QString copy = TakeSafetyCopy(parent, store);
    if (copy.isEmpty())
        return {};
    // EmptyJournal has already told the fault; the copy just taken stays in its folder.
    if (!EmptyJournal(parent, store))
        return {};
    return QStringLiteral("Дневник очищен; его копия — %1").arg(copy);
}

bool EmptyJournal(QWidget* parent, journal::Journal& store) {
    const std::string problem = RunAside(parent, QStringLiteral("Очищаю дневник…"),
                                         [path = store.Path()] { return ClearJournalAt(path); });
    if (!problem.empty())
        CurrentDialogs().Error(parent, QString::fromStdString(problem));
    return problem.empty();
}

std::string RestoreJournal(QWidget* parent, journal::Journal& store,
                           const std::filesystem::path& backup) {
    // The problem is returned without a message box, unlike in EmptyJournal: the caller shows it.
    return RunAside(parent, QStringLiteral("Восстанавливаю дневник из копии…"),
                    [path = store.Path(), backup] { return RestoreJournalAt(path, backup); });
}
