// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help_browser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFileInfo>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// The help document brings its own colours, made for a light page. Over them
// go rules made from the palette, so that the page follows the desktop's
// colours, a dark one too.
QString PaletteRules(const QPalette& palette) {
    const auto color = [&](QPalette::ColorRole role) { return palette.color(role).name(); };
    return QStringLiteral(
               "\nbody { color: %1; background-color: %2; }\n"
               "h1, h2, h3, p.lead, td { color: %1; }\n"
               "h2 { border-bottom-color: %3; }\n"
               "p.note, pre, th { color: %1; background-color: %4; }\n"
               "a { color: %5; }\n")
        .arg(color(QPalette::Text), color(QPalette::Base), color(QPalette::Mid),
             color(QPalette::AlternateBase), color(QPalette::Link));
}

// The rules go at the end of the document's first style sheet, where they
// come after its own and so win (a style sheet of their own would lose to it).
QString WithPaletteStyle(QString html, const QPalette& palette) {
    const qsizetype styleEnd = html.indexOf(QStringLiteral("</style>"), 0, Qt::CaseInsensitive);
    if (styleEnd >= 0) {
        html.insert(styleEnd, PaletteRules(palette));
        return html;
    }
    const QString sheet =
        QStringLiteral("<style type=\"text/css\">%1</style>\n").arg(PaletteRules(palette));
    const qsizetype headEnd = html.indexOf(QStringLiteral("</head>"), 0, Qt::CaseInsensitive);
    html.insert(headEnd >= 0 ? headEnd : 0, sheet);
    return html;
}

// Qt presents a text browser as static text, a label, which a screen reader
// speaks whole as the focus reaches it, and in which it offers no caret. The
// page is presented as read-only multi-line text instead: the reader speaks
// the line at the caret and follows it as it moves.
class HelpPageAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit HelpPageAccessible(HelpBrowser* page)
        : QAccessibleWidget(page, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = Page()->textCursor();
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return Page()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override {
        QTextCursor cursor = Page()->textCursor();
        cursor.clearSelection();
        Page()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override {
        QTextCursor cursor = CursorAt(startOffset);
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        Page()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return Page()->textCursor().position(); }
    void setCursorPosition(int position) override { Page()->setTextCursor(CursorAt(position)); }

    QString text(int startOffset, int endOffset) const override {
        QTextCursor cursor = CursorAt(startOffset);
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return text;
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }

    // A line is a line as the page shows it, wrapped; words and the rest as
    // Qt finds them in the text.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundary, startOffset, endOffset);
        LineAt(Clamped(offset), startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundary, startOffset,
                                                              endOffset);
        int start = 0;
        int end = 0;
        LineAt(Clamped(offset), &start, &end);
        if (start == 0) {
            *startOffset = *endOffset = 0;
            return QString();
        }
        LineAt(start - 1, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (boundary != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundary, startOffset,
                                                             endOffset);
        int start = 0;
        int end = 0;
        LineAt(Clamped(offset), &start, &end);
        const int next = NextLineStart(end);
        if (next >= characterCount()) {
            *startOffset = *endOffset = characterCount();
            return QString();
        }
        LineAt(next, startOffset, endOffset);
        return text(*startOffset, *endOffset);
    }

    int characterCount() const override { return Page()->document()->characterCount() - 1; }

    QRect characterRect(int offset) const override {
        const QRect rect = Page()->cursorRect(CursorAt(offset));
        return QRect(Page()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Page()->cursorForPosition(Page()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int) override {
        Page()->setTextCursor(CursorAt(startIndex));
        Page()->ensureCursorVisible();
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return QString();
    }

  private:
    HelpBrowser* Page() const { return static_cast<HelpBrowser*>(widget()); }

    int Clamped(int offset) const { return std::clamp(offset, 0, characterCount()); }

    QTextCursor CursorAt(int offset) const {
        QTextCursor cursor(Page()->document());
        cursor.setPosition(Clamped(offset));
        return cursor;
    }

    // The shown line that holds `offset`: where it starts, and where the next begins.
    void LineAt(int offset, int* start, int* end) const {
        const QTextBlock block = Page()->document()->findBlock(offset);
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout != nullptr
                                   ? layout->lineForTextPosition(offset - block.position())
                                   : QTextLine();
        if (!line.isValid()) {
            *start = block.position();
            *end = block.position() + block.length() - 1;
            return;
        }
        *start = block.position() + line.textStart();
        *end = *start + line.textLength();
    }

    // The offset the line after the one ending at `end` starts at: the same
    // block's next line, or past the block's end.
    int NextLineStart(int end) const {
        const QTextBlock block = Page()->document()->findBlock(end);
        return end >= block.position() + block.length() - 1 ? block.position() + block.length()
                                                            : end;
    }
};

QAccessibleInterface* HelpPageFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("HelpBrowser"))
        return new HelpPageAccessible(static_cast<HelpBrowser*>(object));
    return nullptr;
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
    static const bool installed = [] {
        QAccessible::installFactory(HelpPageFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    QVariant resource = QTextBrowser::loadResource(type, name);
    // Qt asks for a page it has not typed yet as an unknown resource.
    const QString suffix = QFileInfo(name.path()).suffix().toLower();
    const bool page =
        type == QTextDocument::HtmlResource ||
        (type == QTextDocument::UnknownResource && (suffix == u"html" || suffix == u"htm"));
    if (!page)
        return resource;
    if (resource.typeId() == QMetaType::QString)
        return WithPaletteStyle(resource.toString(), palette());
    if (resource.typeId() != QMetaType::QByteArray)
        return resource;
    const QByteArray data = resource.toByteArray();
    QStringDecoder decoder = QStringDecoder::decoderForHtml(data);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return WithPaletteStyle(decoder(data), palette());
}

bool HelpBrowser::focusNextPrevChild(bool next) {
    // Past the last link the focus leaves the page, as Tab does anywhere.
    const bool moved = QTextBrowser::focusNextPrevChild(next);
    if (moved && hasFocus() && linkReached && textCursor().hasSelection())
        linkReached(textCursor().selectedText().simplified());
    return moved;
}

void HelpBrowser::changeEvent(QEvent* event) {
    QTextBrowser::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !source().isEmpty())
        reload();
}

#include "moc_help_browser.cpp"
