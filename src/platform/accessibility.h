// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QAbstractButton;
class QLabel;

// Makes a screen reader present `label` as a heading of what follows it.
void ExposeAsHeading(QLabel& label);

// Makes a screen reader present a checkable button of an exclusive group as
// one of a set of radio buttons: it says which choice is made, not "checked".
void ExposeAsRadioButton(QAbstractButton& button);

// Makes a screen reader pass over `widget` as a plain pane on the way to what
// it holds, unnamed and unspoken (a window area, say, that would otherwise be
// said before each window in it).
void ExposeAsPlainPane(QWidget& widget);

// A notice a screen reader speaks as it comes: each Announce() shows it anew
// with its text, the way desktop screen readers hear a status bar's
// notifications. It paints nothing: whoever owns it shows the text visibly.
// A screen reader hears only the window in front: a notice given while another
// window of the program is there (not a dialog of this one, which goes as it
// is said) waits until its own window comes to the front.
class Announcer : public QWidget {
  public:
    explicit Announcer(QWidget* parent);

    void Announce(const QString& text);
    // Takes the notice away once what it said no longer holds.
    void Withdraw();
    QString Text() const { return text_; }

  protected:
    void paintEvent(QPaintEvent*) override {}
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowNow();

    QString text_;
    bool waiting_ = false;
};
