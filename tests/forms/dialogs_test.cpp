/*
 * Checks that HideCompleterPopups takes down every completer popup of a file dialog: the popups
 * are shown by hand, the dialog is hidden, and after the call none may still be visible.
 */
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTest>

#include "platform/dialogs.h"

class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void no_completer_list_outlives_the_file_dialog() {
        QFileDialog dialog;
        // A native dialog would have no Qt completers among its children to find.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        const QList<QCompleter*> completers = dialog.findChildren<QCompleter*>();
        QVERIFY(!completers.isEmpty());
        // What Qt leaves behind when a typed path is accepted with Enter.
        for (QCompleter* completer : completers)
            completer->popup()->show();
        dialog.hide();
        HideCompleterPopups(dialog);
        for (QCompleter* completer : completers)
            QVERIFY(!completer->popup()->isVisible());
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
