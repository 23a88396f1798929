#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include "app/about_box.h"
#include "platform/help.h"
#include "support.h"

class AboutBoxTest : public QObject {
    Q_OBJECT

    TUrlRecorder desktop;

    QString Text(const TAboutBox& box, const char* name) {
        const auto* label = box.findChild<QLabel*>(QString::fromLatin1(name));
        return label != nullptr ? label->text() : QStringLiteral("<no %1>").arg(name);
    }

  private slots:
    void initTestCase() {
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop, "open");
        }
    }

    void cleanupTestCase() {
        for (const char* scheme : {"http", "https", "mailto"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
    }

    void init() { desktop.opened.clear(); }

    void shows_the_program_and_the_authors_addresses() {
        TAboutBox box;
        QCOMPARE(box.windowTitle(), QStringLiteral("О программе «Zoravin»"));
        QCOMPARE(box.size(), QSize(288, 203));
        QCOMPARE(box.minimumSize(), box.maximumSize());
        QCOMPARE(Text(box, "ProductName"), QStringLiteral("Zoravin"));
        QCOMPARE(Text(box, "Version"), QStringLiteral("Версия 1.3"));
        QCOMPARE(Text(box, "Comments"), QStringLiteral("WWW:"));
        QCOMPARE(Text(box, "Label1"), QStringLiteral("E-mail:"));
        QCOMPARE(Text(box, "Label4"), QStringLiteral("Fido:"));
        QCOMPARE(Text(box, "Label2"), QString::fromUtf8(ZORAVIN_WEB_URL));
        QCOMPARE(Text(box, "Label3"), QString::fromUtf8(ZORAVIN_EMAIL));
        QCOMPARE(Text(box, "Label5"), QString::fromUtf8(ZORAVIN_FIDO));
        QCOMPARE(box.helpButton->text(), QStringLiteral("Справка"));
        QCOMPARE(box.okButton->text(), QStringLiteral("OK"));
        QCOMPARE(box.panel->geometry(), QRect(8, 8, 273, 153));
        for (QLabel* link : {box.webLink, box.emailLink, box.fidoLink}) {
            QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
        }
        // Every label fits in the panel.
        for (const QLabel* label : box.panel->findChildren<QLabel*>()) {
            QVERIFY2(box.panel->contentsRect().contains(label->geometry()),
                     qPrintable(label->objectName()));
        }
    }

    void fido_addresses_answer_with_a_joke() {
        TScriptedDialogs dialogs;
        TAboutBox box;
        box.show();
        QTest::mouseClick(box.fidoLink, Qt::RightButton);
        QVERIFY(dialogs.shown.isEmpty());
        QTest::mouseClick(box.fidoLink, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("information"));
        QCOMPARE(dialogs.shown[0].parent, &box);
        QCOMPARE(dialogs.shown[0].text,
                 QStringLiteral("Боюсь, что вам все-таки придется самим запустить деда(или кого "
                                "вы там юзаете), если хотите нетмыльнуть мне :)"));
        QVERIFY(desktop.opened.isEmpty());
    }

    void web_and_mail_labels_open_the_desktop_programs() {
        TScriptedDialogs dialogs;
        TAboutBox box;
        box.show();
        QTest::mouseClick(box.webLink, Qt::LeftButton);
        QTest::mouseClick(box.emailLink, Qt::LeftButton);
        QTest::mouseClick(box.emailCaption, Qt::LeftButton);  // the caption is no link
        QCOMPARE(desktop.opened.size(), 2);
        QCOMPARE(desktop.opened[0], QUrl(QString::fromUtf8(ZORAVIN_WEB_URL)));
        QCOMPARE(desktop.opened[1],
                 QUrl(QStringLiteral("mailto:") + QString::fromUtf8(ZORAVIN_EMAIL)));
        QVERIFY(dialogs.shown.isEmpty());
    }

    void ok_and_closing_only_hide_the_box() {
        TAboutBox box;
        QTimer::singleShot(0, &box, [&] { QTest::mouseClick(box.okButton, Qt::LeftButton); });
        QCOMPARE(box.exec(), int(QDialog::Accepted));
        QVERIFY(!box.isVisible());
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
        QVERIFY(QDir::setCurrent(work.path()));
        const QString name = QStringLiteral("AboutHelp%1").arg(QCoreApplication::applicationPid());
        {
            QFile document(QDir(work.path()).filePath(name + QStringLiteral(".html")));
            QVERIFY(document.open(QIODevice::WriteOnly));
            document.write("<html><body><h1>Zoravin</h1><p>help contents</p></body></html>");
        }

        TScriptedDialogs dialogs;
        TAboutBox box;
        SetHelpFile(name + QStringLiteral(".hlp"));
        bool helpShown = false;
        QTimer::singleShot(0, &box, [&] {
            QTest::mouseClick(box.helpButton, Qt::LeftButton);
            const QWidget* help = HelpWindow();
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
        QTest::mouseClick(box.helpButton, Qt::LeftButton);
        QCOMPARE(dialogs.shown.size(), 1);
        QCOMPARE(dialogs.shown[0].kind, QStringLiteral("error"));
        QVERIFY(dialogs.shown[0].text.contains(HelpFile()));

        delete HelpWindow();
        SetHelpFile(QString());
        QDir::setCurrent(startFolder);
    }
};

QTEST_MAIN(AboutBoxTest)
#include "about_box_test.moc"
