// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <filesystem>

#include "io/search_folders.h"
#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/help_browser.h"
#include "platform/links.h"
#include "platform/placement.h"

namespace {

QString helpFileName;
QPointer<QSettings> helpSettings;
const QString kHelpGeometryKey = QStringLiteral("help/geometry");

// A browser over the help document with the usual history buttons. Links to
// other parts of the document stay inside it; web and mail links go to the
// desktop, and nothing else is followed. It is a main window of its own, so
// that a screen reader presents it as a window, not as a part of the frame.
class HelpWindow final : public QMainWindow {
  public:
    explicit HelpWindow(QWidget* owner) : QMainWindow(owner) {
        setObjectName(QStringLiteral("helpWindow"));
        setWindowTitle(QStringLiteral("Справка — Zoravin"));
        resize(720, 600);

        auto* tools = addToolBar(QStringLiteral("Справка"));
        tools->setObjectName(QStringLiteral("helpToolBar"));
        tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        tools->setMovable(false);
        tools->setFloatable(false);
        tools->toggleViewAction()->setEnabled(false);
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

        setCentralWidget(browser);
    }

    // Shows the document from its beginning, as a help system opens its contents page.
    void ShowContents(const QString& path) {
        const QUrl url = QUrl::fromLocalFile(path);
        if (browser->source().adjusted(QUrl::RemoveFragment) == url) {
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
        QMainWindow::hideEvent(event);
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
