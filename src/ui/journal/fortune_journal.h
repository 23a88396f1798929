#pragma once

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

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
    FortuneJournal(LayoutWindowOwner& owner, QWidget* frame);
    ~FortuneJournal() override;

    // The commands, given by the frame that shows them.
    QAction* showAction = nullptr;  // «Дневник», Ctrl+J
    QAction* addAction = nullptr;  // «Добавить в дневник»: the active fortune, opened from a file
    QAction* keepAction = nullptr;   // «Вести дневник», on by default
    QAction* clearAction = nullptr;  // «Очистить дневник...»
    // Enables the commands as the journal and `active`, the active layout window, allow.
    void UpdateActions(const LayoutWindow* active);

    // Opens the journal file; a fault is told once, and fortunes are still told.
    void Use(const std::filesystem::path& path);
    bool InUse() const { return inUse_; }
    bool Keeping() const;
    journal::Journal& Store() { return *store_; }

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
    // The journal was opened, or a fortune recorded: the commands' states may change.
    void stateChanged();

  private:
    bool Record(LayoutWindow& child);
    // Card edits in `child` update its entry from now on.
    void Follow(LayoutWindow& child);
    void Report();

    LayoutWindowOwner& owner_;
    QWidget* frame_;
    // Closed until Use() opens the file.
    std::unique_ptr<journal::Journal> store_;
    JournalWindow* window_ = nullptr;
    bool inUse_ = false;
    QString lastProblem_;
};
