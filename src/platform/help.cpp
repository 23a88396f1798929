#include "platform/help.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QPointer>
#include <QScrollBar>
#include <QSettings>
#include <QStringDecoder>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <filesystem>
#include <functional>

#include "io/search_folders.h"
#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/links.h"
#include "platform/placement.h"

namespace {

QString helpFileName;
QPointer<QSettings> helpSettings;
const QString kHelpGeometryKey = QStringLiteral("help/geometry");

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

// Shows every HTML page in the palette's colours and shows it again when the
// palette changes.
class HelpBrowser final : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

    // Called with a link's text when Tab or Shift+Tab has moved to it.
    std::function<void(const QString&)> linkReached;

    QVariant loadResource(int type, const QUrl& name) override {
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

  protected:
    bool focusNextPrevChild(bool next) override {
        // Past the last link the focus leaves the page, as Tab does anywhere.
        const bool moved = QTextBrowser::focusNextPrevChild(next);
        if (moved && hasFocus() && linkReached && textCursor().hasSelection())
            linkReached(textCursor().selectedText().simplified());
        return moved;
    }

    void changeEvent(QEvent* event) override {
        QTextBrowser::changeEvent(event);
        if (event->type() == QEvent::PaletteChange && !source().isEmpty())
            reload();
    }
};

// A browser over the help document with the usual history buttons. Links to
// other parts of the document stay inside it; web and mail links go to the
// desktop, and nothing else is followed.
class HelpWindow final : public QWidget {
  public:
    explicit HelpWindow(QWidget* owner) : QWidget(owner, Qt::Window) {
        setObjectName(QStringLiteral("helpWindow"));
        setWindowTitle(QStringLiteral("Справка — Зоравин"));
        resize(720, 600);

        auto* tools = new QToolBar(this);
        tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        browser = new HelpBrowser(this);
        browser->setObjectName(QStringLiteral("helpBrowser"));
        browser->setAccessibleName(QStringLiteral("Справка"));
        browser->setOpenLinks(false);
        // Read by keyboard as a document: a caret that the arrows move line by
        // line (a screen reader speaks the line, not the whole page), and Tab
        // going from link to link, each said as it is reached.
        browser->setTextInteractionFlags(Qt::TextBrowserInteraction | Qt::TextSelectableByKeyboard);
        browser->setFocusPolicy(Qt::StrongFocus);
        announcer = new Announcer(this);
        announcer->setObjectName(QStringLiteral("helpAnnouncer"));
        setFocusProxy(browser);

        QAction* back = tools->addAction(style()->standardIcon(QStyle::SP_ArrowBack),
                                         QStringLiteral("Назад"), browser, &QTextBrowser::backward);
        back->setObjectName(QStringLiteral("helpBackButton"));
        back->setShortcut(QKeySequence::Back);
        back->setEnabled(false);
        QAction* forward =
            tools->addAction(style()->standardIcon(QStyle::SP_ArrowForward),
                             QStringLiteral("Вперёд"), browser, &QTextBrowser::forward);
        forward->setObjectName(QStringLiteral("helpForwardButton"));
        forward->setShortcut(QKeySequence::Forward);
        forward->setEnabled(false);
        QAction* home =
            tools->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon),
                             QStringLiteral("Содержание"), browser, &QTextBrowser::home);
        home->setObjectName(QStringLiteral("helpHomeButton"));

        auto* close = new QAction(this);
        close->setShortcut(Qt::Key_Escape);
        connect(close, &QAction::triggered, this, &QWidget::close);
        addAction(close);

        connect(browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
        connect(browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
        browser->linkReached = [this](const QString& text) {
            announcer->Announce(QStringLiteral("Ссылка: %1").arg(text));
        };
        connect(browser, &QTextBrowser::sourceChanged, this,
                [this](const QUrl& url) { PutCaretAt(url.fragment()); });
        connect(browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
            const QUrl target = browser->source().resolved(link);
            if (target.isLocalFile()) {
                browser->setSource(target);
            } else {
                OpenLink(target);
            }
        });

        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(tools);
        layout->addWidget(browser);
    }

    // Shows the document from its beginning, as a help system opens its contents page.
    void ShowContents(const QString& path) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (browser->source() == url) {
            browser->verticalScrollBar()->setValue(0);
            browser->horizontalScrollBar()->setValue(0);
            PutCaretAt(QString());
        } else {
            browser->setSource(url);
        }
    }

    ~HelpWindow() override { RememberPlace(); }

  protected:
    void hideEvent(QHideEvent* event) override {
        QWidget::hideEvent(event);
        RememberPlace();
    }

  private:
    void RememberPlace() const {
        if (helpSettings != nullptr)
            helpSettings->setValue(kHelpGeometryKey, saveGeometry());
    }

    // The caret goes where the reader is taken: the top of the page, or the
    // part a link names, so that reading on by keyboard starts there.
    void PutCaretAt(const QString& anchor) {
        QTextCursor cursor(browser->document());
        if (!anchor.isEmpty()) {
            for (QTextBlock block = browser->document()->begin(); block.isValid();
                 block = block.next()) {
                if (BlockHasAnchor(block, anchor)) {
                    cursor.setPosition(block.position());
                    // Said as it is reached, like a link: where reading goes on.
                    announcer->Announce(block.text().simplified());
                    break;
                }
            }
        }
        browser->setTextCursor(cursor);
        if (!anchor.isEmpty())
            browser->scrollToAnchor(anchor);
    }

    static bool BlockHasAnchor(const QTextBlock& block, const QString& anchor) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return true;
        }
        return false;
    }

    HelpBrowser* browser;
    Announcer* announcer;
};

QPointer<HelpWindow> helpWindow;

// The part of `owner` the help must leave in sight: a main window's menu and
// tool bars (what sits above its central widget), or a whole dialog.
QRect KeptInSight(const QWidget& owner) {
    const QRect frame = owner.frameGeometry();
    const auto* main = qobject_cast<const QMainWindow*>(&owner);
    if (main == nullptr || main->centralWidget() == nullptr)
        return frame;
    const int barsBottom = main->centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1;
    return QRect(frame.topLeft(), QPoint(frame.right(), std::max(frame.top(), barsBottom)));
}

// The first showing: where the user left it last time, else beside what it
// must not cover.
void PlaceHelpWindow(QWidget& window, const QWidget* owner) {
    const QByteArray geometry = helpSettings != nullptr
                                    ? helpSettings->value(kHelpGeometryKey).toByteArray()
                                    : QByteArray();
    if (!geometry.isEmpty() && window.restoreGeometry(geometry)) {
        FitToScreen(window);
        return;
    }
    if (owner != nullptr && owner->isVisible())
        PlaceClearOf(window, KeptInSight(*owner));
    else
        CentreOnScreen(window);
}

bool IsWithin(const QWidget* widget, const QWidget* ancestor) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

}  // namespace

void SetHelpFile(const QString& fileName) {
    helpFileName = fileName;
}

QString HelpFile() {
    return helpFileName;
}

QString HelpDocumentName(const QString& helpFile) {
    const QFileInfo info(helpFile);
    const QString name = info.completeBaseName() + QStringLiteral(".html");
    const QString folder = info.path();
    return folder == QStringLiteral(".") ? name : QDir(folder).filePath(name);
}

QString FindHelpDocument(const QString& helpFile) {
    return FindHelpDocument(helpFile, QCoreApplication::applicationDirPath());
}

QString FindHelpDocument(const QString& helpFile, const QString& programFolder) {
    if (helpFile.isEmpty())
        return {};
    const QString document = HelpDocumentName(helpFile);
    if (QFileInfo(document).isAbsolute()) {
        return QFileInfo(document).isFile() ? document : QString();
    }
    // Looked for where the dictionaries are: a user's own document comes first,
    // as a user's own dictionaries do.
    const std::filesystem::path found =
        FindInFolders(DataSearchFolders(QFile::encodeName(programFolder).toStdString()),
                      QFile::encodeName(document).toStdString());
    return found.empty() ? QString()
                         : QFileInfo(QFile::decodeName(found.c_str())).absoluteFilePath();
}

void ShowHelpContents(QWidget* parent) {
    const QString helpFile = HelpFile();
    if (helpFile.isEmpty()) {
        CurrentDialogs().Error(parent,
                               QStringLiteral("Справка недоступна: файл справки не задан."));
        return;
    }
    const QString document = FindHelpDocument(helpFile);
    if (document.isEmpty()) {
        CurrentDialogs().Error(parent, QStringLiteral("Не удаётся открыть файл справки «%1»: "
                                                      "документ «%2» не найден.")
                                           .arg(helpFile, HelpDocumentName(helpFile)));
        return;
    }

    QWidget* owner = parent != nullptr ? parent->window() : nullptr;
    if (helpWindow == nullptr) {
        helpWindow = new HelpWindow(owner);
        PlaceHelpWindow(*helpWindow, owner);
    } else if (QWidget* modal = QApplication::activeModalWidget();
               modal != nullptr && !IsWithin(helpWindow, modal)) {
        // A window outside the modal dialog that asks for help would take no
        // input until the dialog closes; under the dialog it stays usable.
        const QRect geometry = helpWindow->geometry();
        helpWindow->setParent(modal, Qt::Window);
        helpWindow->setGeometry(geometry);
    }
    helpWindow->ShowContents(document);
    helpWindow->show();
    helpWindow->raise();
    helpWindow->activateWindow();
    helpWindow->setFocus(Qt::OtherFocusReason);
}

void RememberHelpPlaceIn(QSettings* settings) {
    helpSettings = settings;
}

QWidget* TheHelpWindow() {
    return helpWindow;
}
