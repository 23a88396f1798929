/*
 * Drives a real AboutBox with simulated clicks and keys and checks its texts, geometry, link
 * colours, links and help button. Addresses handed to the desktop go to a recorder that the tests
 * share and that is emptied before each of them. Message boxes are read back from a
 * ScriptedDialogs made inside the tests that need one. The palette, the current folder and the
 * help file belong to the whole process, so a test that changes them puts them back for those that
 * follow.
 */
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include "app/about_box.h"
#include "font_fit.h"
#include "platform/help.h"
#include "support.h"

// QTest runs the private slots as tests in the order they are declared, with initTestCase first,
// init before each test and cleanupTestCase last. The helpers stay outside the slots so that they
// are not taken for tests.
class AboutBoxTest : public QObject {
    Q_OBJECT

    UrlRecorder desktop;

    // What the label shows: the links are rich text.
    QString Text(const AboutBox& box, const char* name) {
        // Looked up by object name. A missing label gives a marker text, so the comparison fails
        // with a readable message and no null pointer is followed.
        const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
        if (label == nullptr)
            return QStringLiteral("<no %1>").arg(name);
        QTextDocument shown;
        shown.setHtml(label->text());
        return label->textFormat() == Qt::RichText ? shown.toPlainText() : label->text();
    }

    // A dark palette as a dark desktop theme gives, with a link colour of its own.
    static QPalette DarkPalette() {
        // The two colours given here are for buttons and windows; Qt derives the others from them,
        // and the roles the test relies on are then set outright.
        QPalette dark(QColor(45, 45, 48), QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Link, QColor(120, 200, 255));
        return dark;
    }

    // Draws the widget into an image and looks for one pixel of exactly this colour. The smoothed
    // edges of letters are blends and do not match, so at least one pixel has to be fully covered.
    static bool Shows(QWidget* widget, const QColor& color) {
        const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (QColor(image.pixel(x, y)) == color)
                    return true;
            }
        }
        return false;
    }

  private slots:
    void initTestCase() {
        for (const char* scheme : {"http", "https", "mailto"}) {
            // Qt calls the recorder's "open" slot by name for these schemes, so no browser or mail
            // program starts during the tests.
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
        }
    }

    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "mailto"}) {
            // The handlers are registered for the whole application and point at a member of this
            // object, so they must not outlast it.
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    void init() { desktop.opened.clear(); }

    void shows_the_program_and_the_authors_addresses() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе «Zoravin»"));
        QCOMPARE(box.size(), QSize(288, 203));
        // Equal minimum and maximum sizes mean that the user can't resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(Text(box, "ProductName"), QStringLiteral("Zoravin"));
        QCOMPARE(Text(box, "Version"), QStringLiteral("Версия 1.3"));
        QCOMPARE(Text(box, "Comments"), QStringLiteral("WWW:"));
        QCOMPARE(Text(box, "emailCaption"), QStringLiteral("E-mail:"));
        QCOMPARE(Text(box, "fidoCaption"), QStringLiteral("Fido:"));
        QCOMPARE(Text(box, "webLink"), QString::fromUtf8(ZORAVIN_WEB_URL));
        QCOMPARE(Text(box, "emailLink"), QString::fromUtf8(ZORAVIN_EMAIL));
        QCOMPARE(Text(box, "fidoLink"), QString::fromUtf8(ZORAVIN_FIDO));
        QCOMPARE(box.helpButton->text(), QStringLiteral("Справка"));
        QCOMPARE(box.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(box.panel->geometry(), QRect(8, 8, 273, 153));
        for (QLabel* link : {box.webLink, box.emailLink, box.fidoLink}) {
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
        // Every label fits in the panel.
        for (const QLabel* label : box.panel->findChildren<QLabel*>()) {
            // The geometry of a label is relative to the panel it lies in, as is contentsRect(),
            // which also leaves out the frame.
            QVERIFY2(box.panel->contentsRect().contains(label->geometry()),
                     qPrintable(label->objectName()));
        }
    }

    void keeps_its_design_and_grows_with_a_larger_font() {
        {
            AboutBox box;
            VERIFY_NOTHING_CLIPPED(box);
            QCOMPARE(box.size(), QSize(288, 203));
            QCOMPARE(box.panel->geometry(), QRect(8, 8, 273, 153));
            // The buttons side by side in the middle under the panel, at least as designed.
            for (QPushButton* button : {box.helpButton, box.okButton}) {
                QCOMPARE(button->y(), 170);
                QCOMPARE(button->height(), 25);
                QVERIFY(button->width() >= 75);
            }
            // QRect::right() is x + width - 1, so one more pixel is taken off to get the true gap
            // of 10.
            QCOMPARE(box.okButton->x() - box.helpButton->geometry().right() - 1, 10);
            // Compares the margins left and right of the button pair. With two buttons 75 wide and
            // the gap of 10, the pair runs from 64 to 224, and 64 + 224 - 288 = 0. Two pixels are
            // allowed for rounding.
            QVERIFY(qAbs(box.helpButton->x() + box.okButton->geometry().right() + 1 - 288) <= 2);
        }
        // Has to come before the box, which is then built and laid out with the larger font.
        ApplicationFont large(14);
        AboutBox box;
        box.show();
        VERIFY_NOTHING_CLIPPED(box);
        QVERIFY2(box.width() > 288 && box.height() > 203,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        // The link's position is relative to the panel, so it is moved by the panel's own position
        // before the two rectangles are compared in the box's coordinates.
        QVERIFY(
            box.panel->geometry().contains(box.fidoLink->geometry().translated(box.panel->pos())));
    }

    void links_take_the_palettes_link_colour() {
        const QPalette dark = DarkPalette();
        const QColor link = dark.color(QPalette::Link);
        {
            // A box made under a dark desktop palette.
            const QPalette previous = QApplication::palette();
            QApplication::setPalette(dark);
            AboutBox box;
            box.show();
            // Kept in a variable and checked after the palette is restored: a failing QVERIFY
            // returns at once and would leave the dark palette to the later tests.
            const bool shown =
                Shows(box.webLink, link) && Shows(box.emailLink, link) && Shows(box.fidoLink, link);
            QApplication::setPalette(previous);
            QVERIFY(shown);
        }
        // A palette that changes while the box exists.
        AboutBox box;
        box.show();
        // Makes sure that the normal palette doesn't show this colour already; otherwise finding
        // it below would prove nothing.
        QVERIFY(!Shows(box.webLink, link));
        // Set on the box alone, so the labels have to pick up the change from their parent.
        box.setPalette(dark);
        for (QLabel* label : {box.webLink, box.emailLink, box.fidoLink}) {
            QVERIFY2(Shows(label, link), qPrintable(label->objectName()));
            // Still the same address to read.
            QVERIFY(!Text(box, qPrintable(label->objectName())).isEmpty());
        }
        QCOMPARE(Text(box, "webLink"), QString::fromUtf8(ZORAVIN_WEB_URL));
    }

    void links_are_reached_and_followed_from_the_keyboard() {
        ScriptedDialogs dialogs;
        AboutBox box;
        box.show();
        box.activateWindow();
        // No widget of the box has the keyboard focus until its window is active, and
        // focusWidget() could be null in the loops below.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.okButton->setFocus(Qt::OtherFocusReason);
        QList<QWidget*> visited;
        // Six presses are enough to go round two buttons and three links from OK, whatever their
        // order.
        for (int step = 0; step < 6; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        for (QLabel* link : {box.webLink, box.emailLink, box.fidoLink}) {
            QVERIFY2(visited.contains(link), qPrintable(link->objectName()));
        }
        QVERIFY(!visited.contains(box.webCaption));  // captions are no stops

        // One Tab for each link, and Enter follows the link that has the focus.
        box.okButton->setFocus(Qt::OtherFocusReason);
        // The step count bounds the loop, so a link that can't be reached ends in a failed
        // comparison and not in an endless loop.
        for (int step = 0; step < 6 && QApplication::focusWidget() != box.webLink; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box.webLink);
        QTest::keyClick(box.webLink, Qt::Key_Return);
        QTest::keyClick(box.webLink, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box.emailLink);
        QTest::keyClick(box.emailLink, Qt::Key_Return);
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0], QUrl(QString::fromUtf8(ZORAVIN_WEB_URL)));
        QCOMPARE(desktop.opened[1],
                 QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZORAVIN_EMAIL)));
        QVERIFY(box.isVisible());  // Enter on a link follows it, it does not press OK

        QTest::keyClick(box.emailLink, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box.fidoLink);
        QTest::keyClick(box.fidoLink, Qt::Key_Return);
        QCOMPARE(dialogs.Asked(QStringLiteral("information")).size(), 1);
        QCOMPARE(desktop.opened.size(), 2);  // nothing of Fido goes to the desktop
    }

    void fido_addresses_answer_with_a_joke() {
        ScriptedDialogs dialogs;
        AboutBox box;
        box.show();
        // Only the left button follows a link; a right click must bring up nothing.
        QTest::mouseClick(box.fidoLink, Qt::RightButton);
        QVERIFY(dialogs.shown.isEmpty());
        QTest::mouseClick(box.fidoLink, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("information"));
        // The box is the parent, so that the message belongs to it and not to some other window.
        QCOMPARE(dialogs.shown[0].parent, &box);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Боюсь, что вам все-таки придется самим запустить деда(или кого "
                                "вы там юзаете), если хотите нетмыльнуть мне :)"));
        QVERIFY(desktop.opened.isEmpty());
    }

    void web_and_mail_labels_open_the_desktop_programs() {
        ScriptedDialogs dialogs;
        AboutBox box;
        box.show();
        QTest::mouseClick(box.webLink, Qt::LeftButton);
        QTest::mouseClick(box.emailLink, Qt::LeftButton);
        QTest::mouseClick(box.emailCaption, Qt::LeftButton);  // the caption is no link
        // Three clicks but two addresses: the one on the caption must add nothing.
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0], QUrl(QString::fromUtf8(ZORAVIN_WEB_URL)));
        QCOMPARE(desktop.opened[1],
                 QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZORAVIN_EMAIL)));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void ok_and_closing_only_hide_the_box() {
        AboutBox box;
        // exec() does not return until the box is finished, so the click is queued first and is
        // delivered once the dialog's own event loop runs.
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(box.okButton, Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
        // Closing has to end exec() as well, or the test would hang here.
        QTimer::singleShot(0, &box, [&] { box.close(); });
        box.exec();
        QVERIFY(!box.isVisible());
        // Still there to be shown again.
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(box.okButton, Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
    }

    void help_button_opens_the_programs_help() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString startFolder = QDir::currentPath();
        // The help file is given below as a bare name, so the current folder is where the document
        // is put for it to be found.
        QVERIFY(QDir::setCurrent(work.path()));
        // The process id keeps the name from matching a real help document or that of another test
        // run.
        const QString name = QStringLiteral("AboutHelp%1").arg(QCoreApplication::applicationPid());
        {
            // The block closes the file, and so flushes it, before the help window reads it.
            QFile document(QDir(work.path()).filePath(name + QStringLiteral(".html")));
            QVERIFY(document.open(QIODevice::WriteOnly));
            document.write("<html><body><h1>Zoravin</h1><p>help contents</p></body></html>");
        }

        ScriptedDialogs dialogs;
        AboutBox box;
        // The name set ends in .hlp while the document on disk ends in .html: the help code has to
        // get from one to the other by the shared base name.
        SetHelpFile(name + QStringLiteral(".hlp"));
        bool helpShown = false;
        QTimer::singleShot(0, &box, [&] {
            QTest::mouseClick(box.helpButton, Qt::LeftButton);
            const QWidget* help = TheHelpWindow();
            // The result is stored and not checked here. A failing QVERIFY would return from the
            // lambda alone, skip accept() and leave exec() waiting. The null test comes first
            // because the window may not have been made.
            helpShown = help != nullptr && help->isVisible() &&
                        help->findChild<QTextBrowser*>()->toPlainText().contains(
                            QStringLiteral("help contents"));
            box.accept();
        });
        box.exec();
        QVERIFY(helpShown);
        QVERIFY(dialogs.shown.isEmpty());

        // Without the document the user is told which help file is missing.
        SetHelpFile(QStringLiteral("NoSuchHelp%1.hlp").arg(QCoreApplication::applicationPid()));
        // Shown without exec() this time, so the click is handled directly and the test goes on
        // after it.
        box.show();
        QTest::mouseClick(box.helpButton, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        // The expected name comes from HelpFile(), so the message must contain the name just as
        // the program holds it.
        QVERIFY(dialogs.shown[0].text.contains(HelpFile()));

        // Removes the window so that no later test finds it open. The current folder is changed
        // back before the temporary folder is deleted at the end of the function.
        delete TheHelpWindow();
        SetHelpFile(QString());
        QDir::setCurrent(startFolder);
    }
};

// Supplies main(), which creates the QApplication and runs the slots. The moc include stays below
// the class because the generated code needs its full definition.
QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
