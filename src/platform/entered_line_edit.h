// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLineEdit>

// A line edit that Tab enters as a screen reader expects: the focus is given
// first, and the whole text is selected after it. Selected as the focus comes,
// the caret would move in a field that has not yet said it has the focus, and
// a screen reader (Orca) takes that for the focus moving there unsaid.
class EnteredLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void focusInEvent(QFocusEvent* event) override;
};
