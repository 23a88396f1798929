// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QMainWindow>
#include <QPoint>
#include <QTimer>
#include <functional>

#include "data/dictionaries.h"
#include "journal/journal.h"

class Announcer;
class QAction;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class JournalModel;
class StatisticsWindow;

// «Дневник»: the fortunes kept, newest first, with a filter by querent, one
// search field, and the note and mark of the fortune chosen, saved as they are
// typed and clicked; its menu copies the journal aside and brings a copy back.
class JournalWindow : public QMainWindow {
    Q_OBJECT

  public:
    // `open` shows a kept fortune in a layout window.
    JournalWindow(journal::Journal& store, const Dictionaries& dictionaries,
                  std::function<void(int64_t id)> open, QWidget* parent = nullptr);

    JournalModel& Model() { return *model_; }
    // Reads the journal anew (after a fortune was recorded or the journal cleared);
    // a hidden window reads it when it is shown again, so it says nothing meanwhile.
    void Reload();
    // The id of the fortune whose note and mark are shown; 0 when none.
    int64_t CurrentId() const { return currentId_; }
    // Opens the chosen fortune; deletes the chosen ones after asking.
    void OpenCurrent();
    void DeleteSelected();
    void ShowStatistics();
    // Asks, copies the journal aside and removes every fortune.
    void ClearAll();
    // Copies the journal to a file the user chooses; replaces it with a copy chosen.
    void SaveCopy();
    void RestoreCopy();
    // Where the window opens the first time it is shown: a geometry saved by
    // Place() in an earlier run; empty for beside the frame's bars.
    void RestorePlace(const QByteArray& geometry);
    // Where it is now, or the place it was given while it was never shown.
    QByteArray Place() const;
    // The search typed is applied now rather than after the keys waiting.
    void ApplySearchNow();

  signals:
    // The journal was cleared or replaced: what the program shows of it may change.
    void journalReplaced();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void setVisible(bool visible) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void ApplyFilter();
    void ShowCurrent();
    void SaveNote();
    void SaveMark(int mark);
    void UpdateHint();
    void UpdateMarkFocus();
    void SpeakCurrentRow();
    void Say(const QString& text);
    void PlaceFirstTime();
    void ShowReadOnly();

    QComboBox* querentFilter_ = nullptr;
    QComboBox* kindFilter_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QTableView* table_ = nullptr;
    QLabel* hint_ = nullptr;
    QPlainTextEdit* noteField_ = nullptr;
    QGroupBox* markBox_ = nullptr;
    QRadioButton* cameTrueButton_ = nullptr;
    QRadioButton* partlyTrueButton_ = nullptr;
    QRadioButton* notTrueButton_ = nullptr;
    QRadioButton* noMarkButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* statisticsButton_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* clearAction_ = nullptr;
    QAction* restoreAction_ = nullptr;
    QLabel* readOnlyLabel_ = nullptr;
    Announcer* announcer_ = nullptr;
    journal::Journal& store_;
    const Dictionaries& dictionaries_;
    const Persons& persons_;
    std::function<void(int64_t)> open_;
    JournalModel* model_ = nullptr;
    QButtonGroup* marks_ = nullptr;
    StatisticsWindow* statistics_ = nullptr;
    // Typing searches once the keys already waiting are read: each key a
    // person types, and a burst (a paste, keys pressed during a search) once.
    QTimer searchTimer_;
    int64_t currentId_ = 0;
    bool showing_ = false;  // filling the fields, not a user typing
    bool stale_ = false;    // the journal changed while the window was hidden
    bool placed_ = false;   // shown before: it opens again where it was
    bool readOnlySaid_ = false;
    QPoint lastPlace_;
    QByteArray rememberedPlace_;
};
