// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/help_browser.h"

#include "platform/text_box_accessible.h"

#include <QAccessible>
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
class HelpPageAccessible final : public TextBoxAccessible {
  public:
    explicit HelpPageAccessible(HelpBrowser* page) : TextBoxAccessible(page) {}

    QString text(int startOffset, int endOffset) const override {
        QTextCursor cursor = CursorAt(startOffset);
        cursor.setPosition(Clamped(endOffset), QTextCursor::KeepAnchor);
        QString text = cursor.selectedText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return text;
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }

    int characterCount() const override { return Box()->document()->characterCount() - 1; }

    QRect characterRect(int offset) const override {
        const QRect rect = Box()->cursorRect(CursorAt(offset));
        return QRect(Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = offset;
        *endOffset = offset;
        return QString();
    }

  protected:
    // A line is a line as the page shows it, wrapped: where it starts, and
    // where the next begins.
    std::pair<int, int> LineAround(int offset) const override {
        const QTextBlock block = Box()->document()->findBlock(offset);
        const QTextLayout* layout = block.layout();
        const QTextLine line = layout != nullptr
                                   ? layout->lineForTextPosition(offset - block.position())
                                   : QTextLine();
        if (!line.isValid())
            return {block.position(), block.position() + block.length() - 1};
        const int start = block.position() + line.textStart();
        return {start, start + line.textLength()};
    }

    // The same block's next line, or past the block's end.
    int NextLineStart(int end) const override {
        const QTextBlock block = Box()->document()->findBlock(end);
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
