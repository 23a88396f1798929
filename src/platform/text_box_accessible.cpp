// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_box_accessible.h"

#include <algorithm>

// Answers a screen reader from the state of the QTextEdit itself; no caret, selection or text is
// kept here. Incoming offsets are clamped to the text before they reach a cursor or LineAround().
// Line requests take their bounds from LineAround(), and from NextLineStart() when going forward,
// then pass through Line(), which reports the bounds and cuts the text. Caret and selection
// changes are made on a cursor copy and take effect only with setTextCursor().
TextBoxAccessible::TextBoxAccessible(QTextEdit* box)
    : QAccessibleWidget(box, QAccessible::EditableText) {}

// The cast moves the pointer to the text interface's own part of the object. A bare `this` passed
// as void* would point at the wrong base.
void* TextBoxAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TextBoxAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = Box()->isReadOnly();
    state.editable = !Box()->isReadOnly();
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void TextBoxAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const QTextCursor cursor = Box()->textCursor();
    // A text box has one selection at most, so an index other than 0 gets the empty range 0, 0.
    const bool has = selectionIndex == 0 && cursor.hasSelection();
    *startOffset = has ? cursor.selectionStart() : 0;
    *endOffset = has ? cursor.selectionEnd() : 0;
}

int TextBoxAccessible::selectionCount() const {
    return Box()->textCursor().hasSelection() ? 1 : 0;
}

void TextBoxAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void TextBoxAccessible::removeSelection(int) {
    QTextCursor cursor = Box()->textCursor();
    cursor.clearSelection();
    Box()->setTextCursor(cursor);
}

void TextBoxAccessible::setSelection(int, int startOffset, int endOffset) {
    QTextCursor cursor = CursorAt(startOffset);
    // The anchor stays at startOffset and the caret goes to endOffset, so a start beyond the end
    // selects backwards.
    cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
    Box()->setTextCursor(cursor);
}

int TextBoxAccessible::cursorPosition() const {
    return Box()->textCursor().position();
}

void TextBoxAccessible::setCursorPosition(int position) {
    Box()->setTextCursor(CursorAt(position));
}

QString TextBoxAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundary,
                                        int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
    return Line(LineAround(Clamped(offset)), startOffset, endOffset);
}

QString TextBoxAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary,
                                            int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset, endOffset);
    // The offset just before this line's start belongs to the line before. The first line has
    // none, and the answer is then an empty range at 0.
    const int start = LineAround(Clamped(offset)).first;
    if (start == 0)
        return Line({0, 0}, startOffset, endOffset);
    return Line(LineAround(start - 1), startOffset, endOffset);
}

QString TextBoxAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundary,
                                           int* startOffset, int* endOffset) const {
    if (boundary != QAccessible::LineBoundary)
        return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset, endOffset);
    // A subclass may leave a gap between lines, so the next start is asked for, not taken to be
    // the end.
    const int next = NextLineStart(LineAround(Clamped(offset)).second);
    if (next >= characterCount())
        return Line({characterCount(), characterCount()}, startOffset, endOffset);
    return Line(LineAround(next), startOffset, endOffset);
}

int TextBoxAccessible::offsetAtPoint(const QPoint& point) const {
    return Box()->cursorForPosition(Box()->viewport()->mapFromGlobal(point)).position();
}

void TextBoxAccessible::scrollToSubstring(int startIndex, int) {
    // ensureCursorVisible() scrolls to the caret, so the caret has to move there first.
    Box()->setTextCursor(CursorAt(startIndex));
    Box()->ensureCursorVisible();
}

int TextBoxAccessible::Clamped(int offset) const {
    // characterCount() itself is allowed: it is the caret's place after the last character.
    return std::clamp(offset, 0, characterCount());
}

QTextCursor TextBoxAccessible::CursorAt(int offset) const {
    QTextCursor cursor(Box()->document());
    cursor.setPosition(Clamped(offset));
    return cursor;
}

QString TextBoxAccessible::Line(std::pair<int, int> bounds, int* startOffset,
                                int* endOffset) const {
    *startOffset = bounds.first;
    *endOffset = bounds.second;
    return text(bounds.first, bounds.second);
}
