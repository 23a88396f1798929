#pragma once

#include <QWidget>
#include <functional>

#include "data/dictionaries.h"
#include "journal/journal.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class JournalModel;
class StatisticsWindow;

// «Дневник»: the fortunes kept, newest first, with a filter by querent, one
// search field, and the note and mark of the fortune chosen, saved as they are
// typed and clicked.
class JournalWindow : public QWidget {
    Q_OBJECT

  public:
    // `open` shows a kept fortune in a layout window.
    JournalWindow(journal::Journal& store, const Dictionaries& dictionaries,
                  std::function<void(int64_t id)> open, QWidget* parent = nullptr);

    JournalModel& Model() { return *model_; }
    // Reads the journal anew (after a fortune was recorded or the journal cleared).
    void Reload();
    // The id of the fortune whose note and mark are shown; 0 when none.
    int64_t CurrentId() const { return currentId_; }
    // Opens the chosen fortune; deletes the chosen ones after asking.
    void OpenCurrent();
    void DeleteSelected();
    void ShowStatistics();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void ApplyFilter();
    void ShowCurrent();
    void SaveNote();
    void SaveMark(int mark);

    QComboBox* querentFilter_ = nullptr;
    QLineEdit* searchField_ = nullptr;
    QTableView* table_ = nullptr;
    QPlainTextEdit* noteField_ = nullptr;
    QRadioButton* cameTrueButton_ = nullptr;
    QRadioButton* partlyTrueButton_ = nullptr;
    QRadioButton* notTrueButton_ = nullptr;
    QRadioButton* noMarkButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QPushButton* statisticsButton_ = nullptr;
    journal::Journal& store_;
    const Dictionaries& dictionaries_;
    const Persons& persons_;
    std::function<void(int64_t)> open_;
    JournalModel* model_ = nullptr;
    QButtonGroup* marks_ = nullptr;
    StatisticsWindow* statistics_ = nullptr;
    int64_t currentId_ = 0;
    bool showing_ = false;  // filling the fields, not a user typing
};
