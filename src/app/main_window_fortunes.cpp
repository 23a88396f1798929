// SPDX-License-Identifier: GPL-3.0-or-later
// The frame's fortune commands: new fortunes (by querent or by number), opening,
// saving and printing one, its reading, the time shown, the number in the
// status bar, the querent last chosen and the journal.
#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>

#include "core/laying.h"
#include "interpret/summary.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "print/document.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"
#include "ui/number_dialog.h"

void MainWindow::UseJournal(const std::filesystem::path& path) {
    journal_->Use(path);
}

void MainWindow::ShowJournal() {
    journal_->ShowWindow();
}

void MainWindow::AddToJournal() {
    if (Document* document = ActiveDocument())
        journal_->Add(*document);
}

void MainWindow::ClearJournal() {
    journal_->Clear();
}

std::optional<std::string> MainWindow::AskQuerentName(int querent, const QString& note) {
    if (querent < 0 || static_cast<std::size_t>(querent) >= dictionaries_.persons.size())
        return std::nullopt;
    const Person& person = dictionaries_.persons[static_cast<std::size_t>(querent)];
    const QString name = CurrentDialogs().AskName(this, QApplication::applicationName(),
                                                  QStringLiteral("Пожалуйста, введите Ваше имя"),
                                                  note.arg(ToQString(person.displayName)));
    // A name of blanks only is no name.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    SetLastQuerent(querent);
    return FromQString(name);
}

void MainWindow::NewFortune(int querent) {
    if (const auto name = AskQuerentName(querent, QStringLiteral("Расклад для: %1")))
        TellFortune(dictionaries_.persons[static_cast<std::size_t>(querent)], *name);
}

void MainWindow::LayOwnCards(int querent) {
    if (const auto name = AskQuerentName(querent, QStringLiteral("Свои карты для: %1")))
        ShowDocument(
            Document::ToLay(dictionaries_, dictionaries_.persons[static_cast<std::size_t>(querent)],
                            *name),
            LayoutWindow::Opening::Dealt);
}

void MainWindow::FollowLaidFortune(Document& document) {
    // Recorded when its past first lies whole on the table; the journal
    // follows the entry from then on.
    if (document.JournalId() == 0 && IsFull(document.CurrentFortune().past))
        journal_->NewFortune(document);
}

void MainWindow::Undo() {
    if (Document* document = ActiveDocument()) {
        const QString step = document->UndoStack().undoText();
        document->UndoStack().undo();
        ShowStatus(QStringLiteral("Отменено: %1").arg(step));
    }
}

void MainWindow::Redo() {
    if (Document* document = ActiveDocument()) {
        const QString step = document->UndoStack().redoText();
        document->UndoStack().redo();
        ShowStatus(QStringLiteral("Повторено: %1").arg(step));
    }
}

void MainWindow::NewNumberedFortune() {
    FortuneNumberDialog dialog(dictionaries_.persons, this);
    dialog.SetQuerent(LastQuerent());
    if (dialog.exec() != QDialog::Accepted)
        return;
    SetLastQuerent(dialog.Querent());
    const Person person = dictionaries_.persons.at(static_cast<std::size_t>(dialog.Querent()));
    TellFortune(person, FromQString(dialog.Name()), dialog.Number());
}

void MainWindow::CopyFortuneNumber() {
    const Document* document = ActiveDocument();
    if (document == nullptr || !document->CurrentFortune().number)
        return;
    // Digits alone: what zoravin-cli's --seed and any other program take.
    const uint32_t number = *document->CurrentFortune().number;
    QGuiApplication::clipboard()->setText(QString::number(number));
    ShowStatus(QStringLiteral("Номер расклада %1 скопирован").arg(FortuneNumberText(number)));
}

QFileDialog* MainWindow::OpenDialog() {
    // Made on first use: a file dialog takes long to build.
    if (openDialog_ != nullptr)
        return openDialog_;
    // A layout renamed to another extension is still one: the file's content tells.
    openDialog_ =
        NewFileDialog(this, QStringLiteral("openDialog"), QFileDialog::AcceptOpen,
                      {QStringLiteral("Расклады (*.crd)"), QStringLiteral("Все файлы (*)")});
    openDialog_->setDirectory(LastFolder());
    return openDialog_;
}

void MainWindow::OpenFortune() {
    QFileDialog* dialog = OpenDialog();
    const QString file = ChosenFile(*dialog);
    if (file.isEmpty())
        return;
    NoteOpened(*dialog);
    OpenFiles({file});
}

void MainWindow::SaveFortune() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        SaveWithDialog(*child);
}

void MainWindow::ShowInterpretation() {
    // The reading is of the cards on the table.
    LayoutWindow* child = ActiveWindowDealt();
    if (child == nullptr)
        return;
    // A layout still being laid has nothing to read yet.
    if (const std::string reason = NotFullReason(child->ShownLayout()); !reason.empty()) {
        CurrentDialogs().Message(this, ToQString(reason));
        return;
    }
    // Stale texts are rebuilt first, with the document's generator. A time
    // chosen in the reading is shown on the table too.
    const QPointer<Document> shown(&child->Doc());
    const auto texts = [shown](int time) {
        if (shown.isNull())
            return LayoutTexts{};
        shown->ShowTime(time);
        return shown->ShownTexts();
    };
    const auto summaries = [shown](int time) {
        if (shown.isNull() || time < 0 || time >= static_cast<int>(kTimes.size()))
            return std::string();
        const Dictionaries& d = shown->Readings();
        const ::Time shownTime = kTimes[static_cast<std::size_t>(time)];
        // Another time may still be being laid: its «Итог» says so.
        if (const Layout& layout = shown->CurrentFortune().LayoutFor(shownTime); !IsFull(layout))
            return NotFullReason(layout);
        return LayoutSummary(shown->CurrentFortune(), shownTime, d.summary, d.names);
    };
    const Fortune& fortune = shown->CurrentFortune();
    Reading().ShowNumber(fortune.number);
    Reading().ShowFortune(ToQString(fortune.caption), shown->Time(), texts, summaries,
                          IsFull(fortune)
                              ? WholeSummary(fortune, dictionaries_.summary, dictionaries_.names)
                              : NotFullReason(fortune));
    settings_->SetReadingSize(Reading().size());
}

void MainWindow::PrintFortune() {
    LayoutWindow* child = ActiveLayoutWindow();
    if (child == nullptr)
        return;
    // The printed reading is of all three times: each must be full.
    if (const std::string reason = NotFullReason(child->CurrentFortune()); !reason.empty()) {
        CurrentDialogs().Message(this, ToQString(reason));
        return;
    }
    child->PrintFortune();
}

void MainWindow::NewFortuneForLastQuerent() {
    NewFortune(LastQuerent());
}

void MainWindow::CloseActiveWindow() {
    QMdiSubWindow* closing = mdiArea_->currentSubWindow();
    if (closing == nullptr || !closing->close())
        return;
    // The keyboard goes on to the window now in front, or to the frame's
    // first button when none is left; never to a window that has gone.
    for (LayoutWindow* next : Children()) {
        if (next->SubWindow() == closing || next->SubWindow()->isHidden())
            continue;
        mdiArea_->setActiveSubWindow(next->SubWindow());
        next->setFocus(Qt::OtherFocusReason);
        return;
    }
    newButton_->setFocus(Qt::OtherFocusReason);
}

void MainWindow::ShowTime(int time) {
    if (Document* document = ActiveDocument())
        document->ShowTime(time);
}

void MainWindow::ShowPast() {
    ShowTime(0);
}

void MainWindow::ShowPresent() {
    ShowTime(1);
}

void MainWindow::ShowFuture() {
    ShowTime(2);
}

int MainWindow::LastQuerent() const {
    // A querent remembered from other dictionaries gives way to the first.
    const int querent = settings_->LastQuerent();
    return static_cast<std::size_t>(querent) < dictionaries_.persons.size() ? querent : 0;
}

void MainWindow::SetLastQuerent(int querent) {
    settings_->SetLastQuerent(querent);
    ShowLastQuerent();
}

void MainWindow::ShowLastQuerent() {
    QString person;
    if (!dictionaries_.persons.empty())
        person =
            ToQString(dictionaries_.persons[static_cast<std::size_t>(LastQuerent())].displayName);
    person.replace(u'&', QStringLiteral("&&"));
    Action(Command::NewForLastQuerent)
        ->setText(person.isEmpty() ? InfoFor(Command::NewForLastQuerent).Text()
                                   : QStringLiteral("Новый д&ля: %1").arg(person));
}
