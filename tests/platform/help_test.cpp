#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "io/search_folders.h"
#include "platform/help.h"
#include "qt_test_main.h"
#include "support.h"

namespace {

void WriteFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

QByteArray Document(const QString& heading) {
    return "<html><head><meta charset=\"utf-8\"><title>Zoravin</title></head><body><h1>" +
           heading.toUtf8() +
           "</h1><p><a href=\"#end\">end</a></p><p id=\"end\">end</p></body></html>";
}

QTextBrowser* Browser() {
    return TheHelpWindow() != nullptr ? TheHelpWindow()->findChild<QTextBrowser*>() : nullptr;
}

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT

    QString startFolder;
    QTemporaryDir work;
    // A name no shipped document has, so that only the test's own files are found.
    const QString helpName =
        QStringLiteral("FormsHelpTest%1.hlp").arg(QCoreApplication::applicationPid());
    const QString documentName =
        QStringLiteral("FormsHelpTest%1.html").arg(QCoreApplication::applicationPid());

  private slots:
    void initTestCase() {
        QVERIFY(work.isValid());
        startFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(work.path()));
    }

    void cleanupTestCase() { QDir::setCurrent(startFolder); }

    void cleanup() {
        delete TheHelpWindow();
        SetHelpFile(QString());
        QFile::remove(QDir(work.path()).filePath(documentName));
        QFile::remove(QDir(QCoreApplication::applicationDirPath()).filePath(documentName));
    }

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
        QTest::newRow("dots in the name") << "my.help.hlp"
                                          << "my.help.html";
        QTest::newRow("no extension") << "Zoravin"
                                      << "Zoravin.html";
        QTest::newRow("in a folder") << "help/Zoravin.hlp"
                                     << "help/Zoravin.html";
    }

    void document_has_the_help_files_base_name() {
        QFETCH(QString, helpFile);
        QFETCH(QString, document);
        QCOMPARE(HelpDocumentName(helpFile), document);
    }

    void working_directory_comes_before_the_program_folder() {
        const QString programFolder = QDir(work.path()).filePath(QStringLiteral("program"));
        QVERIFY(QDir().mkpath(programFolder));
        const QString here = QDir(work.path()).filePath(documentName);
        const QString besideProgram = QDir(programFolder).filePath(documentName);
        WriteFile(here, Document(QStringLiteral("here")));
        WriteFile(besideProgram, Document(QStringLiteral("beside")));
        QCOMPARE(FindHelpDocument(helpName, programFolder), QFileInfo(here).absoluteFilePath());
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
        QTest::newRow("another prefix's bin") << "other/bin" << false;
        QTest::newRow("the former libexec/zoravin") << "libexec/zoravin" << false;
    }
    void installed_program_finds_its_shared_document() {
        QFETCH(QString, programFolder);
        QFETCH(bool, found);
        QTemporaryDir prefix;
        QVERIFY(prefix.isValid());
        const QDir root(prefix.path());
        QVERIFY(root.mkpath(programFolder));
        QVERIFY(root.mkpath(QStringLiteral("share/zoravin")));
        const QString document = root.filePath(QStringLiteral("share/zoravin/") + documentName);
        WriteFile(document, Document(QStringLiteral("installed")));
        const QString program = root.filePath(programFolder);
        QCOMPARE(FindHelpDocument(helpName, program),
                 found ? QFileInfo(document).absoluteFilePath() : QString());

        // ZORAVIN_DATA_DIR takes the place of the installed folder.
        const QString other = root.filePath(QStringLiteral("other-data"));
        QVERIFY(root.mkpath(QStringLiteral("other-data")));
        qputenv("ZORAVIN_DATA_DIR", other.toLocal8Bit());
        const QString missing = FindHelpDocument(helpName, program);
        WriteFile(QDir(other).filePath(documentName), Document(QStringLiteral("other")));
        const QString replaced = FindHelpDocument(helpName, program);
        qunsetenv("ZORAVIN_DATA_DIR");
        QCOMPARE(missing, QString());
        QCOMPARE(replaced, QFileInfo(QDir(other).filePath(documentName)).absoluteFilePath());
    }

    // A user's own document in their data folder comes before the installed one.
    void the_users_data_folder_comes_before_the_installed_one() {
        QTemporaryDir dataHome;
        QVERIFY(dataHome.isValid());
        const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
        QVERIFY(QDir(dataHome.path()).mkpath(QStringLiteral("zoravin")));
        const QString own =
            QDir(dataHome.path()).filePath(QStringLiteral("zoravin/") + documentName);
        WriteFile(own, Document(QStringLiteral("own")));
        const QString programFolder = QCoreApplication::applicationDirPath();
        WriteFile(QDir(programFolder).filePath(documentName), Document(QStringLiteral("beside")));
        const QString found = FindHelpDocument(helpName, programFolder);
        qputenv("XDG_DATA_HOME", oldDataHome);
        QCOMPARE(found, QFileInfo(own).absoluteFilePath());
    }

    // The running program looks in its own folder, whatever it is.
    void the_running_program_looks_beside_itself() {
        const std::filesystem::path programFolder =
            QCoreApplication::applicationDirPath().toStdString();
        const std::vector<std::filesystem::path> folders = DataSearchFolders(programFolder);
        QVERIFY(std::find(folders.begin(), folders.end(), programFolder) != folders.end());
        const QString besideProgram =
            QDir(QCoreApplication::applicationDirPath()).filePath(documentName);
        WriteFile(besideProgram, Document(QStringLiteral("beside")));
        QCOMPARE(FindHelpDocument(helpName), QFileInfo(besideProgram).absoluteFilePath());
    }

    void contents_open_in_one_reused_window() {
        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName), Document(QStringLiteral("Справка")));
        SetHelpFile(helpName);
        QWidget owner;

        ShowHelpContents(&owner);
        QVERIFY(dialogs.shown.isEmpty());
        QWidget* window = TheHelpWindow();
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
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
        QPalette dark(QColor(45, 45, 48), QColor(30, 30, 30));
        dark.setColor(QPalette::Base, QColor(20, 22, 24));
        dark.setColor(QPalette::Text, QColor(235, 235, 230));
        dark.setColor(QPalette::Link, QColor(120, 200, 255));
        const QPalette previous = QApplication::palette();

        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName),
                  "<html><head><meta charset=\"utf-8\"><style type=\"text/css\">"
                  "body { color: #222222; background-color: #fffdf7; }"
                  "h1 { color: #7a1f2b; } a { color: #7a1f2b; }"
                  "</style></head><body><h1>Справка</h1><p><a href=\"#end\">конец</a></p>"
                  "<p id=\"end\">текст</p></body></html>");
        SetHelpFile(helpName);
        if (darkFromTheStart)
            QApplication::setPalette(dark);
        ShowHelpContents(nullptr);
        if (!darkFromTheStart) {
            QApplication::setPalette(dark);
            QCoreApplication::processEvents();  // the change reaches the widgets as posted events
        }
        QTextBrowser* browser = Browser();
        const QImage page = browser != nullptr ? browser->viewport()->grab().toImage() : QImage();
        const QTextDocument* document = browser != nullptr ? browser->document() : nullptr;
        QApplication::setPalette(previous);

        QVERIFY(document != nullptr);
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(document->rootFrame()->frameFormat().background().color(),
                 dark.color(QPalette::Base));
        const QTextBlock heading = document->firstBlock();
        QCOMPARE(heading.text(), QStringLiteral("Справка"));
        QCOMPARE(heading.begin().fragment().charFormat().foreground().color(),
                 dark.color(QPalette::Text));
        const QTextFragment link = heading.next().begin().fragment();
        QVERIFY(link.charFormat().isAnchor());
        QCOMPARE(link.charFormat().foreground().color(), dark.color(QPalette::Link));
        // What the user sees: a dark page.
        QVERIFY(!page.isNull());
        QCOMPARE(QColor(page.pixel(2, page.height() - 3)), dark.color(QPalette::Base));
    }

    void missing_document_is_reported_naming_the_file() {
        ScriptedDialogs dialogs;
        SetHelpFile(helpName);
        QWidget owner;
        ShowHelpContents(&owner);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        QCOMPARE(dialogs.shown[0].parent, &owner);
        QVERIFY2(dialogs.shown[0].text.contains(helpName), qPrintable(dialogs.shown[0].text));
        QVERIFY(TheHelpWindow() == nullptr || !TheHelpWindow()->isVisible());
    }

    void no_help_file_is_reported() {
        ScriptedDialogs dialogs;
        ShowHelpContents(nullptr);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        QVERIFY(TheHelpWindow() == nullptr);
    }

    void help_asked_from_a_modal_dialog_opens_beside_it() {
        ScriptedDialogs dialogs;
        WriteFile(QDir(work.path()).filePath(documentName), Document(QStringLiteral("Справка")));
        SetHelpFile(helpName);
        QWidget owner;
        ShowHelpContents(&owner);  // first opened from a plain window
        QWidget* window = TheHelpWindow();

        QDialog dialog;
        bool shownDuringDialog = false;
        QTimer::singleShot(0, &dialog, [&] {
            ShowHelpContents(&dialog);
            shownDuringDialog = TheHelpWindow() == window && window->isVisible();
            // While a modal dialog runs, only windows that belong to it take input.
            bool belongs = false;
            for (QWidget* w = window; w != nullptr; w = w->parentWidget())
                belongs |= w == &dialog;
            shownDuringDialog = shownDuringDialog && belongs;
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(shownDuringDialog);
        QVERIFY(dialogs.shown.isEmpty());
    }
};

ZORAVIN_QT_TEST(HelpTest, "forms_help_test")
#include "help_test.moc"
