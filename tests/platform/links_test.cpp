// SPDX-License-Identifier: GPL-3.0-or-later
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "platform/links.h"
#include "qt_test_main.h"
#include "support.h"

// Registers one recorder as the desktop's handler for nine schemes, so a link that OpenLink hands
// to QDesktopServices lands in `desktop.opened` and starts no program. Each data row then checks
// three things that must agree: what IsOpenableLink says, what OpenLink returns, and what the
// recorder received. The recorder is shared by the rows, so it is emptied before each of them.
class LinksTest : public QObject {
    Q_OBJECT

    UrlRecorder desktop;
    const QStringList schemes{"http",       "https", "mailto", "file", "ftp",
                              "javascript", "smb",   "data",   "ssh"};

  private slots:
    void initTestCase() {
        for (const QString& scheme : schemes) {
            QDesktopServices::setUrlHandler(scheme, &desktop, "open");
        }
    }

    // URL handlers belong to the whole process, so they are taken back once the rows are done.
    void cleanupTestCase() {
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // QTest runs this before each data row; without it a refused link would find the URL of an
    // earlier row.
    void init() { desktop.opened.clear(); }

    void only_web_and_mail_links_reach_the_desktop_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https page") << "https://zoravin.example.org" << true;
        QTest::newRow("http page with query") << "http://example.org/a?b=c#d" << true;
        QTest::newRow("capital scheme") << "HTTPS://EXAMPLE.ORG/" << true;
        QTest::newRow("mail") << "mailto:zoravin@example.org" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("ftp") << "ftp://example.org/file" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("network share") << "smb://host/share" << false;
        QTest::newRow("inline data") << "data:text/html,<b>x</b>" << false;
        QTest::newRow("remote shell") << "ssh://host" << false;
        // QUrl reads this as a relative path with an empty scheme.
        QTest::newRow("no scheme") << "zoravin.example.org" << false;
        QTest::newRow("empty") << "" << false;
    }

    void only_web_and_mail_links_reach_the_desktop() {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        const QUrl url(link);
        QCOMPARE(IsOpenableLink(url), opens);
        QCOMPARE(OpenLink(url), opens);
        if (opens) {
            QCOMPARE(desktop.opened, QList<QUrl>{url});
        } else {
            QVERIFY(desktop.opened.isEmpty());
        }
    }
};

ZORAVIN_QT_TEST(LinksTest, "forms_links_test")
#include "links_test.moc"
