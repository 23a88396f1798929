#pragma once

#include <QDialog>
#include <array>
#include <cstdint>
#include <optional>

#include "core/layout.h"
#include "core/positions.h"

class QCloseEvent;
class QLabel;
class QPushButton;
class QTextEdit;

// The modal "Интерпретация" window: the five texts of one layout, each in the
// box of its position under its heading, and a button that copies them. The
// frame makes one and reuses it. The window keeps its designed size and grows
// with a larger font.
class InterpretationWindow : public QDialog {
    Q_OBJECT

  public:
    explicit InterpretationWindow(QWidget* parent = nullptr);
    ~InterpretationWindow() override;

    // Puts the text of each position into its box (the sixth text has no box)
    // and shows the window modally until the user closes it.
    void ShowTexts(const LayoutTexts& texts);
    // Names the number of the fortune whose texts come next, or nothing.
    void ShowNumber(std::optional<uint32_t> number);

    // By position.
    std::array<QTextEdit*, kPositionCount> interpretationBoxes{};
    std::array<QLabel*, kPositionCount> headings{};
    // Puts the texts shown, under their headings, on the clipboard as plain text.
    QPushButton* copyButton;
    QPushButton* okButton;
    // "Расклад № 1 234 567", selectable, beside the buttons; empty without a number.
    QLabel* numberLabel;

  protected:
    // Closing only hides the window, so the next display reuses it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CopyTexts();

    LayoutTexts shown_;
    bool placed_ = false;
};
