#pragma once

#include <QDialog>
#include <array>
#include <string>

#include "core/layout.h"
#include "core/positions.h"

class QCloseEvent;
class QLabel;
class QPushButton;
class QTextEdit;

// The modal "Интерпретация" window: the five texts of one layout, each in the
// box of its position under its heading, the layout's «Итог» and the whole
// fortune's «Итог гадания» below them, and a button that copies them all. The
// frame makes one and reuses it. The window keeps its designed size and grows
// with a larger font.
class InterpretationWindow : public QDialog {
    Q_OBJECT

  public:
    explicit InterpretationWindow(QWidget* parent = nullptr);
    ~InterpretationWindow() override;

    // Puts the text of each position into its box (the sixth text has no box),
    // and the summaries (Windows-1251) into theirs, and shows the window
    // modally until the user closes it.
    void ShowTexts(const LayoutTexts& texts, const std::string& summary = {},
                   const std::string& fortuneSummary = {});

    // By position.
    std::array<QTextEdit*, kPositionCount> interpretationBoxes{};
    std::array<QLabel*, kPositionCount> headings{};
    // «Итог» of the layout shown and «Итог гадания» of the whole fortune.
    QLabel* summaryHeading;
    QTextEdit* summaryBox;
    QLabel* fortuneSummaryHeading;
    QTextEdit* fortuneSummaryBox;
    // Puts the texts shown, under their headings, on the clipboard as plain text.
    QPushButton* copyButton;
    QPushButton* okButton;

  protected:
    // Closing only hides the window, so the next display reuses it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CopyTexts();

    LayoutTexts shown_;
    std::string summary_;
    std::string fortuneSummary_;
    bool placed_ = false;
};
