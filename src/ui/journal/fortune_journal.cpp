#include "ui/journal/fortune_journal.h"

#include <QAction>
#include <QDateTime>
#include <QMdiSubWindow>

#include "io/modules.h"
#include "io/search_folders.h"
#include "journal/module.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/journal/journal_questions.h"
#include "ui/journal/journal_window.h"
#include "ui/layout_window.h"

FortuneJournal::FortuneJournal(LayoutWindowOwner& owner, QWidget* frame)
    : QObject(frame), owner_(owner), frame_(frame), store_(std::make_unique<journal::Store>()) {}

FortuneJournal::~FortuneJournal() {
    // The window reads the store until it goes: it goes first.
    delete window_;
}

void FortuneJournal::Use(const std::filesystem::path& path) {
    if (!inUse_) {
        // SQLite comes with the first use. A window made before it showed the
        // closed journal, which is about to go.
        delete window_;
        window_ = nullptr;
        store_ = journal::LoadJournal(ModuleFolders(ExecutableFolder(nullptr)));
    }
    inUse_ = true;
    store_->Open(path);
    Report();
    if (window_ != nullptr)
        window_->Reload();
    emit stateChanged();
}

bool FortuneJournal::Keeping() const {
    return inUse_ && (keepAction == nullptr || keepAction->isChecked());
}

void FortuneJournal::UpdateActions(const LayoutWindow* active) {
    // The commands stay as the command table enables them; one that cannot act
    // says why. Only the tip of «Добавить в дневник» tells whether it would.
    if (addAction != nullptr)
        addAction->setStatusTip(CanAdd(active) ? QString()
                                               : QStringLiteral("Этот расклад уже в дневнике"));
}

void FortuneJournal::Report() {
    const QString problem = QString::fromStdString(store_->Problem());
    // Each fault is told once; the same one again only in the status bar.
    if (problem.isEmpty())
        return;
    if (problem != lastProblem_)
        CurrentDialogs().Error(frame_, problem);
    else
        owner_.ShowStatus(problem);
    lastProblem_ = problem;
}

bool FortuneJournal::Record(LayoutWindow& child) {
    const auto id = store_->Add(child.CurrentFortune(), owner_.LoadedDictionaries().fingerprint,
                                QDateTime::currentSecsSinceEpoch());
    if (!id) {
        Report();
        return false;
    }
    child.SetJournalId(*id);
    Follow(child);
    if (window_ != nullptr)
        window_->Reload();
    emit stateChanged();
    return true;
}

void FortuneJournal::Follow(LayoutWindow& child) {
    LayoutWindow* window = &child;
    connect(window, &LayoutWindow::fortuneEdited, this,
            [this, window] { FortuneChanged(*window); });
}

void FortuneJournal::NewFortune(LayoutWindow& child) {
    // A journal open for reading only was said to be so when it was opened;
    // each fortune told then is not recorded, without a message of its own.
    if (Keeping() && store_->CanWrite())
        Record(child);
}

void FortuneJournal::FortuneChanged(LayoutWindow& child) {
    if (child.JournalId() == 0 || !inUse_ || !store_->CanWrite())
        return;
    // What is kept is what a saved file would hold: texts that belong to the cards.
    if (!store_->Update(child.JournalId(), child.FortuneWithTexts()))
        Report();
    else if (window_ != nullptr)
        window_->Reload();
}

bool FortuneJournal::CanAdd(const LayoutWindow* child) const {
    return child != nullptr && child->JournalId() == 0 && store_->CanWrite();
}

void FortuneJournal::Add(LayoutWindow& child) {
    if (!CanAdd(&child)) {
        if (child.JournalId() != 0)
            owner_.ShowStatus(QStringLiteral("Этот расклад уже в дневнике"));
        else
            Report();
        return;
    }
    child.FortuneWithTexts();
    if (Record(child))
        owner_.ShowStatus(QStringLiteral("Расклад добавлен в дневник"));
}

JournalWindow& FortuneJournal::Window() {
    if (window_ == nullptr) {
        window_ = new JournalWindow(
            *store_, owner_.LoadedDictionaries(), [this](int64_t id) { Open(id); }, frame_);
        connect(window_, &JournalWindow::journalReplaced, this, &FortuneJournal::stateChanged);
    }
    return *window_;
}

void FortuneJournal::ShowWindow() {
    if (!store_->CanRead()) {
        Report();
        return;
    }
    JournalWindow& window = Window();
    window.show();
    window.raise();
    window.activateWindow();
}

void FortuneJournal::Clear() {
    if (!store_->CanWrite()) {
        Report();
        return;
    }
    const QString done = ClearJournal(frame_, *store_);
    if (done.isEmpty())
        return;
    owner_.ShowStatus(done);
    if (window_ != nullptr)
        window_->Reload();
    emit stateChanged();
}

LayoutWindow* FortuneJournal::Open(int64_t id) {
    const auto entry = store_->Get(id);
    const auto bytes = store_->LayoutBytes(id);
    if (!entry || !bytes) {
        Report();
        return nullptr;
    }
    auto* child = new LayoutWindow(owner_, *bytes, QStringLiteral("Дневник, расклад %1").arg(id));
    if (!child->Loaded())
        return nullptr;
    child->RestoreQuerent(FromQString(QString::fromStdString(entry->name)), entry->number);
    child->SetJournalId(id);
    Follow(*child);
    if (child->SubWindow() != nullptr)
        child->SubWindow()->setFocus();
    owner_.ShowStatus(QStringLiteral("Открыт расклад из дневника: %1, %2")
                          .arg(QString::fromStdString(entry->name),
                               QLocale().toString(QDateTime::fromSecsSinceEpoch(entry->toldAt),
                                                  QLocale::ShortFormat)));
    return child;
}

#include "moc_fortune_journal.cpp"
