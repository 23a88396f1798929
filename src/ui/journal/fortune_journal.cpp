// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/journal/fortune_journal.h"

#include <QAction>
#include <QDateTime>
#include <QLocale>

#include "core/laying.h"
#include "journal/journal.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/fortune_document.h"
#include "ui/journal/journal_questions.h"
#include "ui/journal/journal_window.h"

FortuneJournal::FortuneJournal(const Dictionaries& dictionaries, QWidget* frame)
    : QObject(frame),
      dictionaries_(dictionaries),
      frame_(frame),
      store_(std::make_unique<journal::Journal>()) {}

FortuneJournal::~FortuneJournal() {
    // The window reads the store until it goes: it goes first.
    delete window_;
}

void FortuneJournal::Use(const std::filesystem::path& path) {
    inUse_ = true;
    store_->Open(path);
    Report();
    if (window_ != nullptr)
        window_->Reload();
    emit stateChanged();
}

// Without a keepAction the journal counts as kept once it is in use.
bool FortuneJournal::Keeping() const {
    return inUse_ && (keepAction == nullptr || keepAction->isChecked());
}

void FortuneJournal::FollowActive(const Document* active) {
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
        emit statusMessage(problem);
    lastProblem_ = problem;
}

bool FortuneJournal::Record(Document& document) {
    const auto id = store_->Add(document.FortuneWithTexts(), dictionaries_.fingerprint,
                                QDateTime::currentSecsSinceEpoch(),
                                document.Laid() ? journal::Kind::Laid : journal::Kind::Dealt);
    if (!id) {
        Report();
        return false;
    }
    document.SetJournalId(*id);
    Follow(document);
    if (window_ != nullptr)
        window_->Reload();
    emit stateChanged();
    return true;
}

void FortuneJournal::Follow(Document& document) {
    connect(&document, &Document::fortuneChanged, this, [this, &document] {
        if (document.JournalId() == 0 || !inUse_ || !store_->CanWrite())
            return;
        // A laid fortune is kept as it last lay with its past whole: a card
        // taken back from the past, or the laying given up, leave it so.
        if (document.Laid() && !IsFull(document.CurrentFortune().past))
            return;
        // What is kept is what a saved file would hold: texts that belong to the cards.
        if (!store_->Update(document.JournalId(), document.FortuneWithTexts()))
            Report();
        else if (window_ != nullptr)
            window_->Reload();
    });
}

void FortuneJournal::NewFortune(Document& document) {
    // A journal open for reading only was said to be so when it was opened;
    // each fortune told then is not recorded, without a message of its own.
    if (Keeping() && store_->CanWrite())
        Record(document);
}

bool FortuneJournal::CanAdd(const Document* document) const {
    return document != nullptr && document->JournalId() == 0 && store_->CanWrite();
}

void FortuneJournal::Add(Document& document) {
    if (!CanAdd(&document)) {
        if (document.JournalId() != 0)
            emit statusMessage(QStringLiteral("Этот расклад уже в дневнике"));
        else
            Report();
        return;
    }
    if (Record(document))
        emit statusMessage(QStringLiteral("Расклад добавлен в дневник"));
}

JournalWindow& FortuneJournal::Window() {
    if (window_ == nullptr) {
        window_ = new JournalWindow(
            *store_, dictionaries_, [this](int64_t id) { emit openRequested(id); }, frame_);
        connect(window_, &JournalWindow::journalReplaced, this, &FortuneJournal::stateChanged);
        window_->RestorePlace(windowPlace_);
    }
    return *window_;
}

void FortuneJournal::SetWindowPlace(const QByteArray& geometry) {
    windowPlace_ = geometry;
    if (window_ != nullptr)
        window_->RestorePlace(geometry);
}

QByteArray FortuneJournal::WindowPlace() const {
    return window_ != nullptr ? window_->Place() : windowPlace_;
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
    emit statusMessage(done);
    if (window_ != nullptr)
        window_->Reload();
    emit stateChanged();
}

std::unique_ptr<Document> FortuneJournal::Open(int64_t id) {
    const auto entry = store_->Get(id);
    const auto bytes = store_->LayoutBytes(id);
    if (!entry || !bytes) {
        Report();
        return nullptr;
    }
    Document::Opening opening =
        Document::OpenBytes(dictionaries_, *bytes, QStringLiteral("Дневник, расклад %1").arg(id));
    if (opening.document == nullptr) {
        CurrentDialogs().Message(frame_, opening.refusal);
        return nullptr;
    }
    opening.document->RestoreQuerent(FromQString(QString::fromStdString(entry->name)),
                                     entry->number);
    opening.document->SetJournalId(id);
    if (!opening.warning.isEmpty())
        CurrentDialogs().Information(frame_, opening.warning);
    Follow(*opening.document);
    emit statusMessage(QStringLiteral("Открыт расклад из дневника: %1, %2")
                           .arg(QString::fromStdString(entry->name),
                                QLocale().toString(QDateTime::fromSecsSinceEpoch(entry->toldAt),
                                                   QLocale::ShortFormat)));
    return std::move(opening.document);
}

#include "moc_fortune_journal.cpp"
