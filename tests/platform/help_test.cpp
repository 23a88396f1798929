// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "io/search_folders.h"
#include "platform/accessibility.h"
#include "platform/help.h"
#include "qt_test_main.h"
#include "support.h"

namespace {

// Creates or overwrites the file; the QFile destructor closes it, so the content is written out
// when the helper returns. If the file cannot be opened, the check fails the running test but
// leaves just this helper.
void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

// Builds a small page whose heading tells which copy was loaded, as the title is the same for all
// of them. The heading goes into the HTML unescaped and is encoded as UTF-8 to match the declared
// charset.
QByteArray Document(const QString& heading) {
    return "<html><head><meta charset=\"utf-8\"><title>Zoravin</title></head><body><h1>" +
           heading.toUtf8() +
           "</h1><p><a href=\"#end\">end</a></p><p id=\"end\">end</p></body></html>";
}

// Looks the browser up afresh on each call, since cleanup() deletes the window between tests; null
// while there is no window.
QTextBrowser* Browser() {
    return TheHelpWindow() != nullptr ? TheHelpWindow()->findChild<QTextBrowser*>() : nullptr;
}

}  // namespace

// Checks how the help document is named and found, and how the help window shows it. The tests run
// with a temporary folder as the working directory, because the lookup tries that directory ahead
// of the program's folder. They share process-wide state: the help file name, the one help window
// and the files in those two folders, which cleanup() resets after each test function and data
// row. A typical case writes a document, sets the help file name, calls ShowHelpContents and
// inspects TheHelpWindow(), while ScriptedDialogs lists the messages shown meanwhile.
class HelpTest : public QObject {
    Q_OBJECT

    QString startFolder;
    // Removed with its content when the test object is destroyed, which comes after
    // cleanupTestCase() has left the folder.
    QTemporaryDir work;
    // A name no shipped document has, so that only the test's own files are found.
    const QString helpName =
        QStringLiteral("FormsHelpTest%1.hlp").arg(QCoreApplication::applicationPid());
    // Same base name as helpName with the other extension: with process id 4711, asking for
    // FormsHelpTest4711.hlp has to find FormsHelpTest4711.html. The id also keeps test processes
    // running side by side from meeting each other's files.
    const QString documentName =
        QStringLiteral("FormsHelpTest%1.html").arg(QCoreApplication::applicationPid());

  private slots:
    // The starting directory is noted before the change so that it can be restored at the end.
    void initTestCase() {
        QVERIFY(work.isValid());
        startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(startFolder); }

    // Runs after a failed test too, so the next one starts without a window, a help file name or a
    // stray document. The document is removed beside the test program as well, since some tests
    // have to write it there.
    void cleanup() {
        delete TheHelpWindow();
        SetHelpFile(QString());
        QFile::remove(QDir(work.path()).filePath(documentName));
        QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath(documentName));
    }

    // The first check relies on cleanup() having cleared the name that an earlier test set.
    void help_file_is_empty_until_set() {
        QVERIFY(HelpFile().isEmpty());
        SetHelpFile(QStringLiteral("Zoravin.hlp"));
        QCOMPARE(HelpFile(), QStringLiteral("Zoravin.hlp"));
    }

    void document_has_the_help_files_base_name_data() {
        QTest::addColumn<QString>("helpFile");
        QTest::addColumn<QString>("document");
        QTest::newRow("bare name") << "Zoravin.hlp"
                                   << "Zoravin.html";
        // Just the last extension is replaced; the earlier dot belongs to the name.
        QTest::newRow("dots in the name") << "my.help.hlp"
                                          << "my.help.html";
        // With no extension to replace, .html is appended.
        QTest::newRow("no extension") << "Zoravin"
                                      << "Zoravin.html";
        // The folder part is carried over unchanged.
        QTest::newRow("in a folder") << "help/Zoravin.hlp"
                                     << "help/Zoravin.html";
    }

    void document_has_the_help_files_base_name() {
        QFETCH(QString, helpFile);
        QFETCH(QString, document);
        QCOMPARE(HelpDocumentName(helpFile), document);
    }

    // Puts the same document in both places and removes them one by one, so the result steps from
    // the working directory to the program's folder to an empty string. The program's folder is
    // passed in, which lets a temporary one stand for it.
    void working_directory_comes_before_the_program_folder() {
        const QString programFolder = QDir(work.path()).filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(programFolder));
        const QString here = QDir(work.path()).filePath(documentName);
        const QString besideProgram = QDir(programFolder).filePath(documentName);
        WriteFile(here, Document(QStringLiteral("here")));
        WriteFile(besideProgram, Document(QStringLiteral("beside")));
        QCOMPARE(FindHelpDocument(helpName, programFolder), QFileInfo(here).absoluteFilePath());
        // With the first choice gone, the second has to be found by the same call.
        QFile::remove(here);
        QCOMPARE(FindHelpDocument(helpName, programFolder),
                 QFileInfo(besideProgram).absoluteFilePath());
        QFile::remove(besideProgram);
        QCOMPARE(FindHelpDocument(helpName, programFolder), QString());
    }

    // Installed, the program lies in <prefix>/bin/ and its help in
    // <prefix>/share/zoravin/, as the install rules put them.
    void installed_program_finds_its_shared_document_data() {
        QTest::addColumn<QString>("programFolder");
        QTest::addColumn<bool>("found");
        QTest::newRow("bin") << "bin" << true;
        // This program's prefix is <root>/other, which has no share/zoravin of its own. The
        // document under <root>/share/zoravin belongs to another prefix and must not be picked up.
        QTest::newRow("another prefix's bin") << "other/bin" << false;
        // From this folder the shared one is deliberately not reached.
        QTest::newRow("the former libexec/zoravin") << "libexec/zoravin" << false;
    }
    void installed_program_finds_its_shared_document() {
        QFETCH(QString, programFolder);
        QFETCH(bool, found);
        // A fresh prefix per row, so folders made for one row cannot make another one succeed.
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(programFolder));
        QVERIFY(root.mkpath(QStringLiteral("share/zoravin")));
        const QString document = root.filePath(QStringLiteral("share/zoravin/") + documentName);
        WriteFile(document, Document(QStringLiteral("installed")));
        const QString program = root.filePath(programFolder);
        // The working directory and the program's folder hold no such document here, so a hit can
        // come from the shared folder alone.
        QCOMPARE(FindHelpDocument(helpName, program),
                 found ? QFileInfo(document).absoluteFilePath() : QString());

        // ZORAVIN_DATA_DIR takes the place of the installed folder.
        const QString other = root.filePath(QStringLiteral("other-data"));
        // Still empty at the first lookup below: the installed document exists but must not be
        // found, which shows that the variable replaces the folder rather than adding one.
        QVERIFY(root.mkpath(QStringLiteral("other-data")));
        qputenv("ZORAVIN_DATA_DIR", other.toLocal8Bit());
        const QString missing = FindHelpDocument(helpName, program);
        // Now the replacement folder has the document, and it is found in the rows with found =
        // false too, whatever the program's folder.
        WriteFile(QDir(other).filePath(documentName), Document(QStringLiteral("other")));
        const QString replaced = FindHelpDocument(helpName, program);
        // Unset before the results are compared: a failing QCOMPARE returns at once and would
        // leave the variable set for the tests that follow.
        qunsetenv("ZORAVIN_DATA_DIR");
        QCOMPARE(missing, QString());
        QCOMPARE(replaced, QFileInfo(QDir(other).filePath(documentName)).absoluteFilePath());
    }

    // A user's own document in their data folder comes before the installed one.
    void the_users_data_folder_comes_before_the_installed_one() {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        // XDG_DATA_HOME names the base folder; the lookup goes to its zoravin subfolder, where the
        // document is written below.
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        QVERIFY(QDir(dataHome.path()).mkpath(QStringLiteral("zoravin")));
        const QString own =
            QDir(dataHome.path()).filePath(QStringLiteral("zoravin/") + documentName);
        WriteFile(own, Document(QStringLiteral("own")));
        const QString programFolder = QCoreApplication::applicationDirPath();
        // The competing copy lies beside the test program, so the lookup has two candidates and
        // its order decides.
        WriteFile(QDir(programFolder).filePath(documentName), Document(QStringLiteral("beside")));
        const QString found = FindHelpDocument(helpName, programFolder);
        qputenv("XDG_DATA_HOME", oldDataHome);
        QCOMPARE(found, QFileInfo(own).absoluteFilePath());
    }

    // The running program looks in its own folder, whatever it is.
    void the_running_program_looks_beside_itself() {
        const std::filesystem::path programFolder =
            QCoreApplication::applicationDirPath().toStdString();
        // The general list of data folders has to contain the program's own folder, as the help
        // lookup is expected to search there.
        const std::vector<std::filesystem::path> folders = DataSearchFolders(programFolder);
        QVERIFY(std::find(folders.begin(), folders.end(), programFolder) != folders.end());
        const QString besideProgram =
            QDir(QCoreApplication::applicationDirPath()).filePath(documentName);
        WriteFile(besideProgram, Document(QStringLiteral("beside")));
        // Without a second argument the lookup uses the running program's folder. This test writes
        // nothing to the working directory, which would otherwise win.
        QCOMPARE(FindHelpDocument(helpName), QFileInfo(besideProgram).absoluteFilePath());
    }

    // Follows the window through opening, closing and opening again. Closing has to hide it rather
    // than delete it, so that the second call can bring the same object back.
    void contents_open_in_one_reused_window() {
        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName), Document(QStringLiteral("Справка")));
        SetHelpFile(helpName);
        QWidget owner;

        ShowHelpContents(&owner);
        // An entry here would mean that a message was shown instead of the help.
        QVERIFY(dialogs.shown.isEmpty());
        QWidget* window = TheHelpWindow();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        // A separate window that is not modal, so the user can go on working in the owner while
        // reading.
        QVERIFY(window->isWindow());
        QVERIFY(!window->isModal());
        QVERIFY(window->windowTitle().contains(QStringLiteral("Справка")));
        QVERIFY(Browser() != nullptr);
        QCOMPARE(Browser()->source(),
                 QUrl::fromLocalFile(QDir(work.path()).absoluteFilePath(documentName)));
        QVERIFY(Browser()->toPlainText().contains(QStringLiteral("Справка")));

        window->close();
        QVERIFY(!window->isVisible());
        ShowHelpContents(&owner);
        // Same pointer as before: the hidden window was shown again, not replaced by a second one.
        QCOMPARE(TheHelpWindow(), window);
        QVERIFY(window->isVisible());
    }

    // The document's own colours are for a light page; the window shows it in
    // the palette's colours instead, whether the palette is dark from the
    // start or turns dark while the window is open.
    void page_follows_the_palette_data() {
        QTest::addColumn<bool>("darkFromTheStart");
        QTest::newRow("dark from the start") << true;
        QTest::newRow("turns dark while open") << false;
    }
    void page_follows_the_palette() {
        QFETCH(bool, darkFromTheStart);
        // The constructor derives a whole palette from a button and a window colour. The three
        // roles checked below are then set to values of their own, so a mix-up between them would
        // show.
        QPalette dark(QColor(45, 45, 48), QColor(30, 30, 30));
        dark.setColor(QPalette::Base, QColor(20, 22, 24));
        dark.setColor(QPalette::Text, QColor(235, 235, 230));
        dark.setColor(QPalette::Link, QColor(120, 200, 255));
        // The palette belongs to the whole application and has to be put back for the later tests.
        const QPalette previous = QApplication::palette();

        ScriptedDialogs dialogs;
        // The style sheet sets dark text on a nearly white page, and none of its colours equals
        // one of the palette's. A colour left over from the document would therefore fail the
        // comparisons.
        WriteFile(QDir(work.path()).filePath(documentName),
                  "<html><head><meta charset=\"utf-8\"><style type=\"text/css\">"
                  "body { color: #222222; background-color: #fffdf7; }"
                  "h1 { color: #7a1f2b; } a { color: #7a1f2b; }"
                  "</style></head><body><h1>Справка</h1><p><a href=\"#end\">конец</a></p>"
                  "<p id=\"end\">текст</p></body></html>");
        SetHelpFile(helpName);
        // Either the palette is dark before the page is loaded, or the loaded page has to be
        // recoloured afterwards.
        if (darkFromTheStart)
            QApplication::setPalette(dark);
        ShowHelpContents(nullptr);
        if (!darkFromTheStart) {
            QApplication::setPalette(dark);
            QCoreApplication::processEvents();  // the change reaches the widgets as posted events
        }
        QTextBrowser* browser = Browser();
        // Grabbed while the dark palette is still set, as the pixel check needs the page as the
        // user would see it.
        const QImage page = browser != nullptr ? browser->viewport()->grab().toImage() : QImage();
        const QTextDocument* document = browser != nullptr ? browser->document() : nullptr;
        // Restored ahead of the first check, since a failing one leaves the function. No events
        // are processed between here and the end, so the document is examined as the dark palette
        // left it.
        QApplication::setPalette(previous);

        QVERIFY(document != nullptr);
        QVERIFY(dialogs.shown.isEmpty());
        // The page background is a property of the document's root frame, not of a text block.
        QCOMPARE(document->rootFrame()->frameFormat().background().color(),
                 dark.color(QPalette::Base));
        // The first block is the h1 and the next one the paragraph with the link, so the two
        // fragments cover plain text and link colour.
        const QTextBlock heading = document->firstBlock();
        QCOMPARE(heading.text(), QStringLiteral("Справка"));
        QCOMPARE(heading.begin().fragment().charFormat().foreground().color(),
                 dark.color(QPalette::Text));
        const QTextFragment link = heading.next().begin().fragment();
        QVERIFY(link.charFormat().isAnchor());
        QCOMPARE(link.charFormat().foreground().color(), dark.color(QPalette::Link));
        // What the user sees: a dark page.
        QVERIFY(!page.isNull());
        // A point near the lower left corner, clear of the short text at the top: in a page 400
        // pixels high it is column 2, row 397.
        QCOMPARE(QColor(page.pixel(2, page.height() - 3)), dark.color(QPalette::Base));
    }

    // The help file is set but no document was written, so the lookup comes back empty. One error
    // is expected, belonging to the window that asked and naming the file that was looked for.
    void missing_document_is_reported_naming_the_file() {
        ScriptedDialogs dialogs;
        SetHelpFile(helpName);
        QWidget owner;
        ShowHelpContents(&owner);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        QCOMPARE(dialogs.shown[0].parent, &owner);
        QVERIFY2(dialogs.shown[0].text.contains(helpName), qPrintable(dialogs.shown[0].text));
        // Both no window and a hidden one are accepted; an empty help window on screen is not.
        QVERIFY(TheHelpWindow() == nullptr || !TheHelpWindow()->isVisible());
    }

    // Nothing sets a help file here, and cleanup() cleared the last one. The error has to appear
    // without an owner too, and no window may be created for it.
    void no_help_file_is_reported() {
        ScriptedDialogs dialogs;
        ShowHelpContents(nullptr);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        QVERIFY(TheHelpWindow() == nullptr);
    }

    // Read by keyboard: the page opens with a caret at its top, the arrows move
    // it, Tab goes to a link and says which, Enter follows it and the caret
    // goes to where it leads.
    void the_page_is_read_by_keyboard() {
        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName),
                  "<html><head><meta charset=\"utf-8\"></head><body><h1>Справка</h1>"
                  "<p>Первая строка.</p><p><a href=\"#cards\">О картах</a></p>"
                  "<p>Ещё текст.</p><h2 id=\"cards\">Карты</h2><p>Колода.</p></body></html>");
        SetHelpFile(helpName);
        ShowHelpContents(nullptr);
        QTextBrowser* browser = Browser();
        QVERIFY(browser != nullptr);
        // Keyboard focus is given to a widget of the active window, so the focus check has to wait
        // for activation.
        QVERIFY(QTest::qWaitForWindowActive(TheHelpWindow()));
        QCOMPARE(QApplication::focusWidget(), browser);
        // The first flag gives the caret and arrow keys, the second lets Tab and Enter work on
        // links.
        QVERIFY(browser->textInteractionFlags() & Qt::TextSelectableByKeyboard);
        QVERIFY(browser->textInteractionFlags() & Qt::LinksAccessibleByKeyboard);
        QCOMPARE(browser->accessibleName(), QStringLiteral("Справка"));
        QCOMPARE(browser->textCursor().position(), 0);
        // A screen reader meets a window, and in it read-only text with a
        // caret whose line it speaks, not a label it would speak whole.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(TheHelpWindow());
        QVERIFY(window != nullptr);
        QCOMPARE(window->role(), QAccessible::Window);
        QAccessibleInterface* page = QAccessible::queryAccessibleInterface(browser);
        QVERIFY(page != nullptr);
        QCOMPARE(page->role(), QAccessible::EditableText);
        QVERIFY(page->state().readOnly && page->state().multiLine && page->state().focused);
        QCOMPARE(page->text(QAccessible::Name), QStringLiteral("Справка"));
        QAccessibleTextInterface* text = page->textInterface();
        QVERIFY(text != nullptr);
        // Asks for the line through the accessibility interface, as a screen reader would, instead
        // of through the text cursor. The start and end offsets are required by the call and not
        // used here.
        const auto lineAtCaret = [&] {
            int start = 0;
            int end = 0;
            return text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start,
                                      &end);
        };
        QCOMPARE(lineAtCaret(), QStringLiteral("Справка"));
        // Down moves from the heading to the paragraph below. The cursor and the accessible line
        // are both compared, because the two could disagree.
        QTest::keyClick(browser, Qt::Key_Down);
        QCOMPARE(browser->textCursor().block().text(), QStringLiteral("Первая строка."));
        QCOMPARE(lineAtCaret(), QStringLiteral("Первая строка."));

        // The caret stands before the link, so Tab selects "О картах", the next link after it.
        QTest::keyClick(browser, Qt::Key_Tab);
        QCOMPARE(browser->textCursor().selectedText(), QStringLiteral("О картах"));
        // Looked up by object name as a plain QWidget and then cast, as Text() belongs to
        // Announcer.
        auto* announcer = dynamic_cast<Announcer*>(
            TheHelpWindow()->findChild<QWidget*>(QStringLiteral("helpAnnouncer")));
        QVERIFY(announcer != nullptr);
        QCOMPARE(announcer->Text(), QStringLiteral("Ссылка: О картах"));

        // Following the link has to move four things together: the source's fragment, the caret,
        // the announced text and the focus, which stays in the page.
        QTest::keyClick(browser, Qt::Key_Return);
        QCOMPARE(browser->source().fragment(), QStringLiteral("cards"));
        QCOMPARE(browser->textCursor().block().text(), QStringLiteral("Карты"));
        QCOMPARE(announcer->Text(), QStringLiteral("Карты"));
        QCOMPARE(QApplication::focusWidget(), browser);

        // Opened again, it starts at the top once more.
        ShowHelpContents(nullptr);
        QCOMPARE(browser->textCursor().position(), 0);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Lines are the page's lines as wrapped: read one after another they give
    // the whole text, each in turn, forwards and back.
    void the_page_is_read_line_by_line_as_shown() {
        ScriptedDialogs dialogs;
        QString paragraph;
        // Twelve sentences in one paragraph are far too long for one line in the narrow window
        // below.
        for (int i = 0; i < 12; ++i)
            paragraph += QStringLiteral("Карты ложатся по кругу, и каждая говорит своё. ");
        WriteFile(QDir(work.path()).filePath(documentName),
                  "<html><head><meta charset=\"utf-8\"></head><body><h1>Справка</h1><p>" +
                      paragraph.toUtf8() + "</p><p>Конец.</p></body></html>");
        SetHelpFile(helpName);
        ShowHelpContents(nullptr);
        // The width is fixed here and the lines are read after the window is exposed, so they are
        // those of the final layout.
        TheHelpWindow()->resize(360, 400);
        QVERIFY(QTest::qWaitForWindowExposed(TheHelpWindow()));
        QTextBrowser* browser = Browser();
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(browser)->textInterface();
        QVERIFY(text != nullptr);

        QStringList lines;
        QList<int> starts;
        int start = 0;
        int end = 0;
        QString line = text->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
        // An empty line marks the end of the text. The limit of 100 stops the loop should the same
        // line come back again and again.
        while (!line.isEmpty() && lines.size() < 100) {
            lines.append(line);
            starts.append(start);
            // The start of the current line goes in by value and the same variable receives the
            // start of the next one, which steps the loop forward.
            line = text->textAfterOffset(start, QAccessible::LineBoundary, &start, &end);
        }
        QCOMPARE(lines.first(), QStringLiteral("Справка"));
        QCOMPARE(lines.last(), QStringLiteral("Конец."));
        // The heading and the last paragraph take one line apiece, so more than four lines means
        // at least three for the long paragraph.
        QVERIFY2(lines.size() > 4, qPrintable(lines.join(u'|')));  // the paragraph is wrapped
        // Joined without separators, the lines have to equal the page's text without its line
        // breaks: a character lost or read twice at a wrap, even a blank, would show.
        QCOMPARE(lines.join(QString()), browser->toPlainText().remove(u'\n'));
        // Starts at 1, as the first line has none before it. Going back from the start of line i
        // has to give line i - 1 with the same start offset as on the way forward.
        for (qsizetype i = 1; i < lines.size(); ++i) {
            QCOMPARE(text->textBeforeOffset(starts[i], QAccessible::LineBoundary, &start, &end),
                     lines[i - 1]);
            QCOMPARE(start, starts[i - 1]);
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Opened first beside, not over, the frame's menu and tool bar; then where
    // it was left, in this run and the next.
    void the_window_leaves_the_frames_bars_in_sight_and_stays_where_it_was_left() {
        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName), Document(QStringLiteral("Справка")));
        SetHelpFile(helpName);
        // An INI file in the temporary folder, so the user's own settings play no part.
        QSettings settings(QDir(work.path()).filePath(QStringLiteral("help-place.conf")),
                           QSettings::IniFormat);
        // The pointer is handed over, so the settings object has to outlive its use; it is taken
        // back at the end of the test.
        RememberHelpPlaceIn(&settings);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        auto owner = std::make_unique<QMainWindow>();
        owner->menuBar()->addMenu(QStringLiteral("Расклад"));
        owner->addToolBar(QStringLiteral("Инструменты"))->addAction(QStringLiteral("Новый"));
        owner->setCentralWidget(new QWidget(owner.get()));
        // The owner fills the usable screen, which leaves no room beside it: the help window has
        // to overlap it, but below the bars.
        owner->setGeometry(area);
        owner->show();
        QVERIFY(QTest::qWaitForWindowExposed(owner.get()));
        // Covers the title, menu and tool bar over the full width, down to the row above the
        // central widget. A QRect made from two corners includes both, hence the - 1: with the
        // central widget starting at row 100, the last row is 99.
        const QRect bars(owner->frameGeometry().topLeft(),
                         QPoint(owner->frameGeometry().right(),
                                owner->centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1));

        ShowHelpContents(owner.get());
        QWidget* window = TheHelpWindow();
        QVERIFY(window != nullptr);
        QVERIFY(!window->frameGeometry().intersects(bars));
        QVERIFY(area.contains(window->geometry()));

        // Differs from the automatic place in position and size. With a screen area starting at 0,
        // 0 it is 400 by 300 pixels at 60, 80.
        const QRect moved(area.topLeft() + QPoint(60, 80), QSize(400, 300));
        window->setGeometry(moved);
        window->close();
        ShowHelpContents(owner.get());
        QCOMPARE(window->geometry(), moved);

        // The next run: a new frame and a new window, at the place left.
        owner.reset();
        QVERIFY(TheHelpWindow() == nullptr);
        QWidget other;
        other.show();
        ShowHelpContents(&other);
        QVERIFY(TheHelpWindow() != nullptr);
        QCOMPARE(TheHelpWindow()->geometry(), moved);
        // The window goes first and the settings pointer after it, both before the local settings
        // object is destroyed.
        delete TheHelpWindow();
        RememberHelpPlaceIn(nullptr);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // The window already exists with another owner when the dialog asks for help. It has to be the
    // same window, visible, and moved under the dialog, or it could not be used while the dialog
    // runs.
    void help_asked_from_a_modal_dialog_opens_beside_it() {
        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName), Document(QStringLiteral("Справка")));
        SetHelpFile(helpName);
        QWidget owner;
        ShowHelpContents(&owner);  // first opened from a plain window
        QWidget* window = TheHelpWindow();

        QDialog dialog;
        bool shownDuringDialog = false;
        // exec() blocks, so the request is queued beforehand and runs inside the dialog's own
        // event loop.
        QTimer::singleShot(0, &dialog, [&] {
            ShowHelpContents(&dialog);
            // Noted in a variable and checked after exec(), so that dialog.accept() is reached
            // whatever the result; otherwise exec() would not return.
            shownDuringDialog = TheHelpWindow() == window && window->isVisible();
            // While a modal dialog runs, only windows that belong to it take input.
            bool belongs = false;
            // Climbs from the help window through its parents; meeting the dialog on the way
            // proves that the window now belongs to it and no longer to the first owner.
            for (QWidget* w = window; w != nullptr; w = w->parentWidget())
                belongs |= w == &dialog;
            shownDuringDialog = shownDuringDialog && belongs;
            dialog.accept();
        });
        dialog.exec();
        // Starts out false, so it also fails if the queued call did not run.
        QVERIFY(shownDuringDialog);
        QVERIFY(dialogs.shown.isEmpty());
    }
};

ZORAVIN_QT_TEST(HelpTest, "forms_help_test")
#include "help_test.moc"
