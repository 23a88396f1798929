// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sentence_reading.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace {

const char* const kSentenceProperty = "zoravinReadBySentence";

// The sentence holding `offset` in `text`: where it starts and where the
// next one does (its closing blanks and line break included).
std::pair<int, int> SentenceAround(const QString& text, int offset) {
    const int length = static_cast<int>(text.size());
    if (length == 0)
        return {0, 0};
    offset = std::clamp(offset, 0, length - 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(offset);
    const int start =
        finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
    finder.setPosition(offset);
    const int end = static_cast<int>(finder.toNextBoundary());
    return {std::max(0, start), end < 0 ? length : end};
}

class SentenceTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit SentenceTextAccessible(QTextEdit* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = Box()->isReadOnly();
        state.editable = !Box()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Box()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // The selection and the caret are the box's own.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = Box()->textCursor();
        const bool has = selectionIndex == 0 && cursor.hasSelection();
        *startOffset = has ? cursor.selectionStart() : 0;
        *endOffset = has ? cursor.selectionEnd() : 0;
    }
    int selectionCount() const override { return Box()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override {
        QTextCursor cursor = Box()->textCursor();
        cursor.clearSelection();
        Box()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(Clamped(startOffset));
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        Box()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return Box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(Clamped(position));
        Box()->setTextCursor(cursor);
    }

    // A plain text's positions are its characters, one for each line break.
    QString text(int startOffset, int endOffset) const override {
        return Box()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Box()->toPlainText().size()); }

    // A "line" is the sentence: what the caret's Up and Down move by.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        return Sentence(SentenceAround(Box()->toPlainText(), offset), startOffset, endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset,
                                                              endOffset);
        const QString text = Box()->toPlainText();
        const int start = SentenceAround(text, offset).first;
        if (start == 0)
            return Sentence({0, 0}, startOffset, endOffset);
        return Sentence(SentenceAround(text, start - 1), startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset,
                                                             endOffset);
        const QString text = Box()->toPlainText();
        const int end = SentenceAround(text, offset).second;
        if (end >= text.size())
            return Sentence({end, end}, startOffset, endOffset);
        return Sentence(SentenceAround(text, end), startOffset, endOffset);
    }

    QRect characterRect(int offset) const override {
        QTextCursor cursor(Box()->document());
        cursor.setPosition(Clamped(offset));
        QRect rect = Box()->cursorRect(cursor);
        const QString text = Box()->toPlainText();
        const QChar ch = offset < text.size() ? text[offset] : QChar(u' ');
        rect.setWidth(std::max(1, Box()->fontMetrics().horizontalAdvance(ch)));
        return QRect(Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorForPosition(Box()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int) override {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(Clamped(startIndex));
        Box()->setTextCursor(cursor);
        Box()->ensureCursorVisible();
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  private:
    QTextEdit* Box() const { return static_cast<QTextEdit*>(widget()); }
    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }
    QString Sentence(std::pair<int, int> bounds, int* startOffset, int* endOffset) const {
        *startOffset = bounds.first;
        *endOffset = bounds.second;
        return text(bounds.first, bounds.second);
    }
};

QAccessibleInterface* SentenceFactory(const QString& key, QObject* object) {
    if (key != QLatin1String("QTextEdit") || object == nullptr ||
        !object->property(kSentenceProperty).toBool())
        return nullptr;
    return new SentenceTextAccessible(static_cast<QTextEdit*>(object));
}

// Up and Down go from sentence to sentence; with Shift or another modifier
// they keep the box's own meaning.
class SentenceKeys : public QObject {
  public:
    explicit SentenceKeys(QTextEdit& box) : QObject(&box), box_(box) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &box_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Down && key->key() != Qt::Key_Up) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        const QString text = box_.toPlainText();
        QTextCursor cursor = box_.textCursor();
        const auto [start, end] = SentenceAround(text, cursor.position());
        int to = cursor.position();
        if (key->key() == Qt::Key_Down)
            to = end < text.size() ? end : to;
        else
            to = start > 0 ? SentenceAround(text, start - 1).first : 0;
        cursor.setPosition(to);
        box_.setTextCursor(cursor);
        box_.ensureCursorVisible();
        return true;
    }

  private:
    QTextEdit& box_;
};

}  // namespace

void ReadBySentence(QTextEdit& box) {
    static const bool installed = [] {
        QAccessible::installFactory(SentenceFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box.setProperty(kSentenceProperty, true);
    box.installEventFilter(new SentenceKeys(box));
}
