// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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
// frame makes one and reuses it. It opens at its designed size, larger with a
// larger font, and the user may resize it: the boxes grow with it and scroll
// only a text longer than they are. Shown for a fortune, its title names the
// fortune and the time, and three buttons switch between the times, each with
// its own «Итог».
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
    // Names the number of the fortune whose texts come next, or nothing; it is
    // copied with the texts of a fortune.
    void ShowNumber(std::optional<uint32_t> number);

    // The texts of a fortune's layout of one time: 0 the past, 1 the present, 2 the future.
    using TextsOfTime = std::function<LayoutTexts(int time)>;
    // The «Итог» (Windows-1251) of a fortune's layout of one time, numbered as above.
    using SummaryOfTime = std::function<std::string(int time)>;
    // Shows the reading of the fortune captioned `caption` at `time`, modally;
    // the user switches times inside, each read through `texts` and
    // `summaries`. `fortuneSummary` is the whole fortune's «Итог гадания».
    void ShowFortune(const QString& caption, int time, const TextsOfTime& texts,
                     const SummaryOfTime& summaries = {}, const std::string& fortuneSummary = {});
    // The time shown by ShowFortune.
    int Time() const { return time_; }
    // A size the user gave the window before, kept from one run to the next.
    void RestoreSize(const QSize& size);

  signals:
    // The texts were put on the clipboard.
    void copied();

  protected:
    // Closing only hides the window, so the next display reuses it.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void CopyTexts();
    void Fill(const LayoutTexts& texts, const std::string& summary);
    void SetFortuneSummary(const std::string& fortuneSummary);
    void FocusFirstText();
    void ShowTime(int time);

    // By position.
    std::array<QTextEdit*, kPositionCount> interpretationBoxes_{};
    std::array<QLabel*, kPositionCount> headings_{};
    // Past, present and future, shown for a fortune.
    std::array<QPushButton*, 3> timeButtons_{};
    // «Итог» of the layout shown and «Итог гадания» of the whole fortune.
    QLabel* summaryHeading_ = nullptr;
    QTextEdit* summaryBox_ = nullptr;
    QLabel* fortuneSummaryHeading_ = nullptr;
    QTextEdit* fortuneSummaryBox_ = nullptr;
    // Puts the texts shown, under their headings, on the clipboard as plain text.
    QPushButton* copyButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    // "Расклад № 1 234 567", selectable, beside the buttons; empty without a number.
    QLabel* numberLabel_ = nullptr;
    QWidget* timeBar_ = nullptr;
    LayoutTexts shown_;
    std::string summary_;
    std::string fortuneSummary_;
    TextsOfTime textsOfTime_;
    SummaryOfTime summaryOfTime_;
    QString caption_;
    std::optional<uint32_t> number_;
    int time_ = 0;
    bool placed_ = false;
    bool sized_ = false;  // resized by the user or from the settings
};
