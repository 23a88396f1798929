// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QTextCursor>
#include <QTextEdit>
#include <utility>

// What a screen reader is told of a multi-line text box: its caret and
// selection, which are the box's own, and its text line by line, where what
// counts as a line is the subclass's to say.
class TextBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TextBoxAccessible(QTextEdit* box);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    using QAccessibleTextInterface::text;
    using QAccessibleWidget::text;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override;

    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;

  protected:
    QTextEdit* Box() const { return static_cast<QTextEdit*>(widget()); }
    int Clamped(int offset) const;
    QTextCursor CursorAt(int offset) const;

    // The line that holds `offset` (within the text): where it starts and
    // where it ends.
    virtual std::pair<int, int> LineAround(int offset) const = 0;
    // Where the line after the one ending at `end` starts.
    virtual int NextLineStart(int end) const { return end; }

  private:
    QString Line(std::pair<int, int> bounds, int* startOffset, int* endOffset) const;
};
