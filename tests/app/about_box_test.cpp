// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "qt_test_main.h"
#include "support.h"
#include "window_parts.h"

// Works the about box by mouse, keyboard and palette, and checks its texts, geometry and link
// colours and what its links and buttons open. One recorder stands in as the desktop's handler for
// http, https and mailto during the whole run, so followed links end up in its list instead of
// starting a browser or mail program. The list is emptied before each test function. Tests that
// expect a message, or expect none, create a ScriptedDialogs before the box and read what it
// recorded.
class AboutBoxTest : public QObject {
    Q_OBJECT

    UrlRecorder desktop;

    // What the label shows: the links are rich text.
    QString Text(const AboutBox& box, const char* name) {
        const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
        // A missing label gives a marker text, so the caller's comparison fails with the label's
        // name in it instead of a null pointer being followed.
        if (label == nullptr)
            return QStringLiteral("<no %1>").arg(name);
        // Passing the HTML through a document drops the markup, so a link is compared by the words
        // the user sees.
        QTextDocument shown;
        shown.setHtml(label->text());
        return label->textFormat() == Qt::RichText ? shown.toPlainText() : label->text();
    }

    // A dark palette as a dark desktop theme gives, with a link colour of its own.
    static QPalette DarkPalette() {
        // This constructor derives a whole palette from a button and a window colour; the roles
        // set below then replace the derived ones.
        QPalette dark(QColor(45, 45, 48), QColor(30, 30, 30));
        dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
        dark.setColor(QPalette::Text, QColor(230, 230, 230));
        dark.setColor(QPalette::Base, QColor(30, 30, 30));
        dark.setColor(QPalette::Link, QColor(120, 200, 255));
        return dark;
    }

    // Draws the widget off the screen and looks for a single pixel of exactly `color`. Smoothed
    // glyph edges are blends and do not count, so some pixel must be fully covered. The pixels are
    // compared as opaque, so a translucent `color` would never match.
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
            // The handler's slot is found by its name, "open", at run time, so renaming it in the
            // recorder would not fail the build here.
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
        }
    }

    void cleanupTestCase() {
        // The handlers are registered for the whole process, so they are taken away while the
        // recorder, a member of this object, still exists.
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    // Runs before each test function, so the counts of opened addresses below cover that test's
    // own actions only.
    void init() { desktop.opened.clear(); }

    void shows_the_program_and_the_authors_addresses() {
        AboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе «Zoravin»"));
        QCOMPARE(box.size(), QSize(288, 203));
        // Equal minimum and maximum sizes mean the user cannot resize the box.
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(Text(box, "productName"), QStringLiteral("Zoravin"));
        QCOMPARE(Text(box, "version"), QStringLiteral("Версия 1.3"));
        QCOMPARE(Text(box, "licenceLink"), QStringLiteral("Лицензия: GNU GPL 3 или новее"));
        QCOMPARE(Text(box, "webCaption"), QStringLiteral("WWW:"));
        QCOMPARE(Text(box, "emailCaption"), QStringLiteral("E-mail:"));
        QCOMPARE(Text(box, "fidoCaption"), QStringLiteral("Fido:"));
        QCOMPARE(Text(box, "webLink"), QString::fromUtf8(ZORAVIN_WEB_URL));
        QCOMPARE(Text(box, "emailLink"), QString::fromUtf8(ZORAVIN_EMAIL));
        QCOMPARE(Text(box, "fidoLink"), QString::fromUtf8(ZORAVIN_FIDO));
        QCOMPARE(HelpButton(&box)->text(), QStringLiteral("Справка"));
        QCOMPARE(OkButton(&box)->text(), QStringLiteral("OK"));
        QCOMPARE(AboutPanel(&box)->geometry(), QRect(8, 8, 273, 153));
        for (QLabel* link : {WebLink(&box), EmailLink(&box), FidoLink(&box)}) {
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
        // Every label fits in the panel.
        for (const QLabel* label : AboutPanel(&box)->findChildren<QLabel*>()) {
            // A label's geometry is relative to its parent and contentsRect() to the panel itself,
            // so the two compare directly for labels lying straight on the panel.
            QVERIFY2(AboutPanel(&box)->contentsRect().contains(label->geometry()),
                     qPrintable(label->objectName()));
        }
    }

    void keeps_its_design_and_grows_with_a_larger_font() {
        {
            // The inner scope ends this box before the font changes, so the box below is laid out
            // with the larger font from the start.
            AboutBox box;
            VERIFY_NOTHING_CLIPPED(box);
            QCOMPARE(box.size(), QSize(288, 203));
            QCOMPARE(AboutPanel(&box)->geometry(), QRect(8, 8, 273, 153));
            // The buttons side by side in the middle under the panel, at least as designed.
            for (QPushButton* button : {HelpButton(&box), OkButton(&box)}) {
                QCOMPARE(button->y(), 170);
                QCOMPARE(button->height(), 25);
                QVERIFY(button->width() >= 75);
            }
            // right() is the last pixel inside a rectangle, hence the extra 1. With Help at x 64
            // and 75 wide, right() is 138; OK at x 149 then leaves 149 - 138 - 1 = 10 pixels
            // between them.
            QCOMPARE(OkButton(&box)->x() - HelpButton(&box)->geometry().right() - 1, 10);
            // The left margin plus the right end of OK equals the box's width when the pair is
            // centred: 64 + 223 + 1 = 288 for two buttons 75 wide. A sum off by 2 is a pair
            // shifted by one pixel, which rounding may cause.
            QVERIFY(qAbs(HelpButton(&box)->x() + OkButton(&box)->geometry().right() + 1 - 288) <=
                    2);
        }
        ApplicationFont large(14);
        AboutBox box;
        box.show();
        VERIFY_NOTHING_CLIPPED(box);
        QVERIFY2(box.width() > 288 && box.height() > 203,
                 qPrintable(QStringLiteral("%1 x %2").arg(box.width()).arg(box.height())));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        // The link's geometry is in the panel's coordinates and the panel's is in the box's, so
        // the link is moved by the panel's position before the two are compared.
        QVERIFY(AboutPanel(&box)->geometry().contains(
            FidoLink(&box)->geometry().translated(AboutPanel(&box)->pos())));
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
            // The result is kept rather than checked at once: a failing QVERIFY returns from the
            // function, and the dark palette would stay set for the tests that follow.
            const bool shown = Shows(WebLink(&box), link) && Shows(EmailLink(&box), link) &&
                               Shows(FidoLink(&box), link);
            QApplication::setPalette(previous);
            QVERIFY(shown);
        }
        // A palette that changes while the box exists.
        AboutBox box;
        box.show();
        // The colour must be absent at first, or finding it after the change would prove nothing.
        QVERIFY(!Shows(WebLink(&box), link));
        box.setPalette(dark);
        for (QLabel* label : {WebLink(&box), EmailLink(&box), FidoLink(&box)}) {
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
        // focusWidget() is null while no window of the program is active, and the key clicks below
        // are sent to whatever it returns.
        QVERIFY(QTest::qWaitForWindowActive(&box));
        OkButton(&box)->setFocus(Qt::OtherFocusReason);
        QList<QWidget*> visited;
        // Six steps leave room for the four links and the two buttons, wherever in the round the
        // links come.
        for (int step = 0; step < 6; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget());
        }
        for (QLabel* link : {WebLink(&box), EmailLink(&box), FidoLink(&box)}) {
            QVERIFY2(visited.contains(link), qPrintable(link->objectName()));
        }
        QVERIFY(
            !visited.contains(WindowPart<QLabel>(&box, "webCaption")));  // captions are no stops

        // One Tab for each link, and Enter follows the link that has the focus.
        OkButton(&box)->setFocus(Qt::OtherFocusReason);
        // The bound makes a link that Tab cannot reach fail the comparison below instead of
        // looping forever.
        for (int step = 0; step < 6 && QApplication::focusWidget() != WebLink(&box); ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), WebLink(&box));
        QTest::keyClick(WebLink(&box), Qt::Key_Return);
        // A single Tab must lead from the web link to the mail link, with no stop between them.
        QTest::keyClick(WebLink(&box), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), EmailLink(&box));
        QTest::keyClick(EmailLink(&box), Qt::Key_Return);
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0], QUrl(QString::fromUtf8(ZORAVIN_WEB_URL)));
        QCOMPARE(desktop.opened[1],
                 QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZORAVIN_EMAIL)));
        QVERIFY(box.isVisible());  // Enter on a link follows it, it does not press OK

        QTest::keyClick(EmailLink(&box), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), FidoLink(&box));
        QTest::keyClick(FidoLink(&box), Qt::Key_Return);
        QCOMPARE(dialogs.Asked(QStringLiteral("information")).size(), 1);
        QCOMPARE(desktop.opened.size(), 2);  // nothing of Fido goes to the desktop
    }

    // The licence's link, reached from the keyboard, opens the licence's text.
    void the_licence_links_to_its_text() {
        AboutBox box;
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        auto* licence = WindowPart<QLabel>(&box, "licenceLink");
        OkButton(&box)->setFocus(Qt::OtherFocusReason);
        for (int step = 0; step < 6 && QApplication::focusWidget() != licence; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), licence);
        QTest::keyClick(licence, Qt::Key_Return);
        // Comparing the whole list also checks that nothing else was opened.
        QCOMPARE(desktop.opened,
                 QList<QUrl>{QUrl(QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html"))});
    }

    void fido_addresses_answer_with_a_joke() {
        ScriptedDialogs dialogs;
        AboutBox box;
        box.show();
        // The right button comes first and must do nothing, so the one message counted below can
        // only come from the left click.
        QTest::mouseClick(FidoLink(&box), Qt::RightButton);
        QVERIFY(dialogs.shown.isEmpty());
        QTest::mouseClick(FidoLink(&box), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("information"));
        // The message must have the box as its parent, which ties it to the box and not to some
        // other window.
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
        QTest::mouseClick(WebLink(&box), Qt::LeftButton);
        QTest::mouseClick(EmailLink(&box), Qt::LeftButton);
        // Clicked before the count is taken, so an address opened by the caption would show as a
        // third entry.
        QTest::mouseClick(WindowPart<QLabel>(&box, "emailCaption"),
                          Qt::LeftButton);  // the caption is no link
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0], QUrl(QString::fromUtf8(ZORAVIN_WEB_URL)));
        QCOMPARE(desktop.opened[1],
                 QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZORAVIN_EMAIL)));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void ok_and_closing_only_hide_the_box() {
        AboutBox box;
        // exec() blocks in an event loop of its own, so the click is queued beforehand and the
        // zero timer delivers it once that loop runs.
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(OkButton(&box), Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
        QTimer::singleShot(0, &box, [&] { box.close(); });
        // Returning at all is part of the check: close() has to end the loop as the button does.
        box.exec();
        QVERIFY(!box.isVisible());
        // Still there to be shown again.
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(OkButton(&box), Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
    }

    void help_button_opens_the_programs_help() {
        QTemporaryDir work;
        QVERIFY(work.isValid());
        const QString startFolder = QDir::currentPath();
        // The help file is named below without a folder, so the working folder is moved to where
        // the document is written.
        QVERIFY(QDir::setCurrent(work.path()));
        // The process id keeps the name apart from that of another run of this test and from any
        // real help file.
        const QString name = QStringLiteral("AboutHelp%1").arg(QCoreApplication::applicationPid());
        {
            // The scope closes the file, so its contents are on disk before the help is opened.
            QFile document(QDir(work.path()).filePath(name + QStringLiteral(".html")));
            QVERIFY(document.open(QIODevice::WriteOnly));
            document.write("<html><body><h1>Zoravin</h1><p>help contents</p></body></html>");
        }

        ScriptedDialogs dialogs;
        AboutBox box;
        // The name ends in .hlp while the document written above ends in .html: the help is
        // expected to find the document by the shared base name.
        SetHelpFile(name + QStringLiteral(".hlp"));
        bool helpShown = false;
        QTimer::singleShot(0, &box, [&] {
            QTest::mouseClick(HelpButton(&box), Qt::LeftButton);
            const QWidget* help = TheHelpWindow();
            // Only recorded here and checked after exec(): a QVERIFY failing inside the lambda
            // would return before accept(), and the box would stay open.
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
        box.show();
        QTest::mouseClick(HelpButton(&box), Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        QVERIFY(dialogs.shown[0].text.contains(HelpFile()));

        // The help window is reached through a global function and is not tied to this box's life,
        // so it is deleted here, and the help file name is cleared for later tests.
        delete TheHelpWindow();
        SetHelpFile(QString());
        // Left before `work` goes out of scope, since some systems refuse to remove a folder that
        // is the current one.
        QDir::setCurrent(startFolder);
    }
};

ZORAVIN_QT_TEST(AboutBoxTest, "forms_about_test")
#include "about_box_test.moc"
