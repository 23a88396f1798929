#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

#include "journal/journal.h"

class QAction;
class QWidget;
class LayoutWindow;
class LayoutWindowOwner;
class JournalWindow;

// The program's side of the journal: its commands, the fortunes it records
// as they are dealt and changed, and the window that shows them. Nothing is
// opened or written until Use() names the file.
class FortuneJournal : public QObject {
    Q_OBJECT

  public:
    // `active` gives the layout window the commands act on, if any.
    FortuneJournal(LayoutWindowOwner& owner, QWidget* frame, std::function<LayoutWindow*()> active);
    ~FortuneJournal() override;

    QAction* showAction;   // «Дневник», Ctrl+J
    QAction* addAction;    // «Добавить в дневник»: the active fortune, opened from a file
    QAction* keepAction;   // «Вести дневник», on by default
    QAction* clearAction;  // «Очистить дневник...»

    // Opens the journal file; a fault is told once, and fortunes are still told.
    void Use(const std::filesystem::path& path);
    bool InUse() const { return inUse_; }
    bool Keeping() const;
    journal::Journal& Store() { return store_; }

    // A new fortune was dealt in `child`: recorded when the journal is kept.
    void NewFortune(LayoutWindow& child);
    // The fortune of `child` changed (a card, its texts): its entry follows.
    void FortuneChanged(LayoutWindow& child);
    // Records the fortune of `child` on request, whether or not the journal is kept.
    void Add(LayoutWindow& child);
    // Whether «Добавить в дневник» can act on `child`.
    bool CanAdd(const LayoutWindow* child) const;
    // Shows the journal window, made on first use.
    JournalWindow& Window();
    void ShowWindow();
    // Asks, then removes every fortune kept.
    void Clear();
    // Opens a kept fortune in a layout window, as a layout file opens.
    LayoutWindow* Open(int64_t id);

  signals:
    void stateChanged();

  private:
    bool Record(LayoutWindow& child);
    // Card edits in `child` update its entry from now on.
    void Follow(LayoutWindow& child);
    void Report();

    LayoutWindowOwner& owner_;
    QWidget* frame_;
    std::function<LayoutWindow*()> active_;
    journal::Journal store_;
    JournalWindow* window_ = nullptr;
    bool inUse_ = false;
    QString lastProblem_;
};
