#pragma once

#include <QDialog>

#include "core/layout.h"

class QCloseEvent;
class QLabel;
class QPushButton;
class QTextEdit;

// The modal "Интерпретация" window: the five texts of one layout, each in the
// box of its position. One window is made at start-up and reused.
class TInterpretForm : public QDialog {
    Q_OBJECT

  public:
    explicit TInterpretForm(QWidget* parent = nullptr);
    ~TInterpretForm() override;

    // Puts texts 0..4 into their boxes (the sixth text has no box) and shows
    // the window modally until the user closes it.
    void ShowTexts(const TInterpret& texts);

    QTextEdit* fortune;
    QLabel* Label1;
    QLabel* Label2;
    QTextEdit* past;
    QLabel* Label3;
    QTextEdit* near_future;
    QLabel* Label4;
    QTextEdit* near_past;
    QLabel* Label5;
    QTextEdit* far_future;
    QPushButton* BitBtn1;

  public slots:
    void BitBtn1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // Closing only hides the window, so the next display reuses it.
    void FormClose(QCloseEvent* event);

    bool placed = false;
};

extern TInterpretForm* InterpretForm;
