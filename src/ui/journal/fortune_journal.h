// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "journal/journal.h"

class QAction;
class QWidget;
class Document;
class JournalWindow;
struct Dictionaries;

// The program's side of the journal: its commands, the documents it records
// as they are dealt and follows as they change, and the window that shows
// them. Nothing is opened or written until Use() names the file.
class FortuneJournal : public QObject {
    Q_OBJECT

  public:
    FortuneJournal(const Dictionaries& dictionaries, QWidget* frame);
    ~FortuneJournal() override;

    // The commands, given by the frame that shows them.
    QAction* showAction = nullptr;  // «Дневник», Ctrl+J
    QAction* addAction = nullptr;  // «Добавить в дневник»: the active fortune, opened from a file
    QAction* keepAction = nullptr;   // «Вести дневник», on by default
    QAction* clearAction = nullptr;  // «Очистить дневник...»
    // Tells on «Добавить в дневник» whether it can act on `active`, the active document.
    void FollowActive(const Document* active);

    // Opens the journal file; a fault is told once, and fortunes are still told.
    void Use(const std::filesystem::path& path);
    bool InUse() const { return inUse_; }
    bool Keeping() const;
    journal::Journal& Store() { return *store_; }

    // A new fortune was dealt: recorded when the journal is kept.
    void NewFortune(Document& document);
    // Records a fortune on request, whether or not the journal is kept.
    void Add(Document& document);
    // Whether «Добавить в дневник» can act on `document`.
    bool CanAdd(const Document* document) const;
    // Shows the journal window, made on first use.
    JournalWindow& Window();
    void ShowWindow();
    // Where the window opens first, as WindowPlace() gave it in an earlier run.
    void SetWindowPlace(const QByteArray& geometry);
    QByteArray WindowPlace() const;
    // Asks, then removes every fortune kept.
    void Clear();
    // A kept fortune as a document, which its entry follows, as a layout file
    // opens; nullptr after telling why there is none.
    std::unique_ptr<Document> Open(int64_t id);

  signals:
    // The journal was opened, or a fortune recorded: the commands' states may change.
    void stateChanged();
    // The user asked the journal's window to open entry `id`.
    void openRequested(int64_t id);
    // Something passing to tell the user.
    void statusMessage(const QString& text);

  private:
    bool Record(Document& document);
    // The entry follows every change of the document from now on.
    void Follow(Document& document);
    void Report();

    const Dictionaries& dictionaries_;
    QWidget* frame_;
    // Closed until Use() opens the file.
    std::unique_ptr<journal::Journal> store_;
    JournalWindow* window_ = nullptr;
    QByteArray windowPlace_;
    bool inUse_ = false;
    QString lastProblem_;
};
