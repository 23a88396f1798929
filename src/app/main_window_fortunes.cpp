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

#include "interpret/summary.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "print/document.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"
#include "ui/number_dialog.h"

bool MainWindow::AsksBeforeLosingNewFortunes() const {
    return journal_->InUse();
}

void MainWindow::UseJournal(const std::filesystem::path& path) {
    journal_->Use(path);
}

void MainWindow::ShowJournal() {
    journal_->ShowWindow();
}

void MainWindow::AddToJournal() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        journal_->Add(*child);
}

void MainWindow::ClearJournal() {
    journal_->Clear();
}

void MainWindow::NewFortune(int querent) {
    if (querent < 0 || static_cast<std::size_t>(querent) >= dictionaries_.persons.size())
        return;
    const QString name = CurrentDialogs().AskName(this, QApplication::applicationName(),
                                                  QStringLiteral("Пожалуйста, введите Ваше имя"));
    const Person person = dictionaries_.persons.at(static_cast<std::size_t>(querent));
    // A name of blanks only is no name.
    if (name.trimmed().isEmpty())
        return;
    SetLastQuerent(querent);
    // The window belongs to the frame area from here on.
    auto* child = new LayoutWindow(*this, FromQString(name), person);
    journal_->NewFortune(*child);
}

void MainWindow::NewNumberedFortune() {
    FortuneNumberDialog dialog(dictionaries_.persons, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Person person = dictionaries_.persons.at(static_cast<std::size_t>(dialog.Querent()));
    // The window belongs to the frame area from here on.
    auto* child = new LayoutWindow(*this, FromQString(dialog.Name()), person, dialog.Number());
    journal_->NewFortune(*child);
}

void MainWindow::CopyFortuneNumber() {
    const LayoutWindow* child = ActiveLayoutWindow();
    if (child == nullptr || !child->CurrentFortune().number)
        return;
    // Digits alone: what zoravin-cli's --seed and any other program take.
    QGuiApplication::clipboard()->setText(QString::number(*child->CurrentFortune().number));
}

void MainWindow::ShowFortuneNumber() {
    const LayoutWindow* child = ActiveLayoutWindow();
    fortuneNumberLabel_->setText(child != nullptr && child->CurrentFortune().number
                                     ? QStringLiteral("Расклад № ") +
                                           FortuneNumberText(*child->CurrentFortune().number)
                                     : QString());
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
    LayoutWindow* child = ActiveLayoutWindow();
    if (child == nullptr)
        return;
    // The reading is of the cards on the table: the deal ends first.
    if (child->Dealing())
        child->RevealAll();
    // Stale texts are rebuilt first, with the frame's generator. A time chosen
    // in the reading is shown on the table too.
    const QPointer<LayoutWindow> shown(child);
    const auto texts = [shown](int time) {
        if (shown.isNull())
            return LayoutTexts{};
        shown->ShowTime(time);
        return shown->ShownTexts();
    };
    const Dictionaries& d = dictionaries_;
    const auto summaries = [shown, &d](int time) {
        if (shown.isNull() || time < 0 || time >= static_cast<int>(kTimes.size()))
            return std::string();
        return LayoutSummary(shown->CurrentFortune(), kTimes[static_cast<std::size_t>(time)],
                             d.summary, d.names);
    };
    Reading().ShowNumber(child->CurrentFortune().number);
    Reading().ShowFortune(ToQString(child->CurrentFortune().caption), child->Time(), texts,
                          summaries, WholeSummary(child->CurrentFortune(), d.summary, d.names));
    journal_->FortuneChanged(*child);
    StoreSettings();
}

void MainWindow::PrintFortune() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->PrintFortune();
}

void MainWindow::NewFortuneForLastQuerent() {
    NewFortune(lastQuerent_);
}

void MainWindow::CloseActiveWindow() {
    mdiArea_->closeActiveSubWindow();
}

void MainWindow::ShowTime(int time) {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->ShowTime(time);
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

void MainWindow::SetLastQuerent(int querent) {
    if (querent == lastQuerent_)
        return;
    lastQuerent_ = querent;
    ShowLastQuerent();
    StoreSettings();
}

void MainWindow::ShowLastQuerent() {
    QString person;
    if (lastQuerent_ >= 0 && static_cast<std::size_t>(lastQuerent_) < dictionaries_.persons.size())
        person =
            ToQString(dictionaries_.persons[static_cast<std::size_t>(lastQuerent_)].displayName);
    person.replace(u'&', QStringLiteral("&&"));
    Action(Command::NewForLastQuerent)
        ->setText(person.isEmpty() ? InfoFor(Command::NewForLastQuerent).Text()
                                   : QStringLiteral("Новый д&ля: %1").arg(person));
}
