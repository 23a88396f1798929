// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sentence_reading.h"

#include "platform/text_box_accessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextEdit>
#include <algorithm>
#include <utility>

namespace {

// Makes a text box move and read by sentence instead of by visual line. A property marks the box;
// the accessibility factory looks for it and gives such a box an interface whose lines are
// sentences, while a key filter moves the caret on Up and Down. Both take their bounds from
// SentenceAround over the same plain text, so the caret's steps and the lines a screen reader is
// given agree.
const char* const kSentenceProperty = "zoravinReadBySentence";

// The sentence holding `offset` in `text`: where it starts and where the
// next one does (its closing blanks and line break included).
std::pair<int, int> SentenceAround(const QString& text, int offset) {
    const int length = static_cast<int>(text.size());
    if (length == 0)
        return {0, 0};
    // A caret after the last character belongs to the last sentence. In "Да. Нет." offset 8
    // becomes 7 and gives 4 to 8.
    offset = std::clamp(offset, 0, length - 1);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    finder.setPosition(offset);
    const int start =
        finder.isAtBoundary() ? offset : static_cast<int>(finder.toPreviousBoundary());
    // The search for the start may have moved the finder, so it is put back before looking for the
    // end.
    finder.setPosition(offset);
    const int end = static_cast<int>(finder.toNextBoundary());
    return {std::max(0, start), end < 0 ? length : end};
}

class SentenceTextAccessible : public TextBoxAccessible {
  public:
    explicit SentenceTextAccessible(QTextEdit* box) : TextBoxAccessible(box) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return Box()->toPlainText();
        return QAccessibleWidget::text(t);
    }

    // A plain text's positions are its characters, one for each line break.
    QString text(int startOffset, int endOffset) const override {
        return Box()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Box()->toPlainText().size()); }

    // The caret's rectangle gives the place and height, the character's advance the width. Past
    // the end a blank is measured, and the width is at least 1 for characters that have none.
    QRect characterRect(int offset) const override {
        QRect rect = Box()->cursorRect(CursorAt(offset));
        const QString text = Box()->toPlainText();
        const QChar ch = offset < text.size() ? text[offset] : QChar(u' ');
        rect.setWidth(std::max(1, Box()->fontMetrics().horizontalAdvance(ch)));
        return QRect(Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    // The whole text is reported as one run without attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

  protected:
    // A "line" is the sentence: what the caret's Up and Down move by.
    std::pair<int, int> LineAround(int offset) const override {
        return SentenceAround(Box()->toPlainText(), offset);
    }
};

QAccessibleInterface* SentenceFactory(const QString& key, QObject* object) {
    // Null lets Qt go on to other factories. The key names a class the object is or derives from,
    // which the cast below relies on.
    if (key != QLatin1String("QTextEdit") || object == nullptr ||
        !object->property(kSentenceProperty).toBool())
        return nullptr;
    return new SentenceTextAccessible(static_cast<QTextEdit*>(object));
}

// Up and Down go from sentence to sentence; with Shift or another modifier
// they keep the box's own meaning.
class SentenceKeys : public QObject {
  public:
    // The box is also the parent, so the filter goes with it and the reference stays good.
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
        // In "Да. Нет." Down from 1 goes to 4, and from 5 stays put, as no sentence follows. Up
        // from 5 goes to 0, the start of the sentence before; within the first sentence it goes to
        // the start of the text.
        if (key->key() == Qt::Key_Down)
            to = end < text.size() ? end : to;
        else
            to = start > 0 ? SentenceAround(text, start - 1).first : 0;
        // Moves the anchor as well, so a selection is dropped.
        cursor.setPosition(to);
        box_.setTextCursor(cursor);
        box_.ensureCursorVisible();
        return true;
    }

  private:
    QTextEdit& box_;
};

}  // namespace

// Call it before anything asks for the box's accessible interface: Qt keeps the one it has already
// made, and the property would come too late.
void ReadBySentence(QTextEdit& box) {
    // One factory serves every box, so it is installed on the first call only.
    static const bool installed = [] {
        QAccessible::installFactory(SentenceFactory);
        return true;
    }();
    Q_UNUSED(installed);
    box.setProperty(kSentenceProperty, true);
    box.installEventFilter(new SentenceKeys(box));
}
