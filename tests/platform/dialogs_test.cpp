// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include "platform/dialogs.h"
#include "platform/name_dialog.h"
#include "qt_test_main.h"
#include "support.h"
#include "window_parts.h"

// Drives two kinds of dialog with real widgets: the message boxes and file dialog behind Dialogs,
// and the NameDialog prompt for a layout's name. Test mode for the standard paths is set once,
// before the first case. A case that blocks on a modal box prepares its ModalAnswer first, while
// the name prompt is shown without blocking, fed through its edit field and read back from its
// label, OK button and notice widget. The data functions supply the rows that QFETCH reads by
// column name.
class DialogsTest : public QObject {
    Q_OBJECT

  private slots:
    // Keeps QStandardPaths locations away from the user's real settings and data while the cases
    // run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The close question names the layout it is about in its title, and
    // answers as the button pressed.
    void a_question_about_a_layout_names_it() {
        QString title;
        QString text;
        // Has to exist before ConfirmAbout is called, because that call returns its answer after a
        // button was pressed. A failing QVERIFY in here leaves just the lambda, so title and text
        // would stay empty.
        const ModalAnswer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            box->button(QMessageBox::No)->click();
        });
        const Dialogs::Answer given = CurrentDialogs().ConfirmAbout(
            nullptr, QStringLiteral("Дама пик [*] Анна"), QStringLiteral("Сохранить?"));
        QVERIFY(answer.Answered());
        QCOMPARE(given, Dialogs::Answer::No);
        // Qt reads "[*]" in a window title as the place of the modified mark and "[*][*]" as a
        // literal "[*]". A name with "[*]" in it therefore has to reach the title doubled, or the
        // user would not see it as written. What follows the dash is left open.
        QVERIFY(title.startsWith(QStringLiteral("Дама пик [*][*] Анна — ")));
        QCOMPARE(text, QStringLiteral("Сохранить?"));
    }

    void no_completer_list_outlives_the_file_dialog() {
        QFileDialog dialog;
        // Qt's own widget dialog has completers to find; a native one would offer no such child
        // widgets. The option has to be set before show().
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        const QList<QCompleter*> completers = dialog.findChildren<QCompleter*>();
        // Without a completer both loops below would pass without checking a thing.
        QVERIFY(!completers.isEmpty());
        // What Qt leaves behind when a typed path is accepted with Enter.
        for (QCompleter* completer : completers)
            completer->popup()->show();
        // A completer's popup is a window of its own, so hiding the dialog first leaves
        // HideCompleterPopups to deal with the lists.
        dialog.hide();
        HideCompleterPopups(dialog);
        for (QCompleter* completer : completers)
            QVERIFY(!completer->popup()->isVisible());
    }

    // The prompt says, while the name is typed and before OK, which characters
    // a layout file cannot keep; OK then goes on with them replaced.
    void the_name_prompt_names_the_characters_a_file_cannot_keep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("ok");
        // Cyrillic with Ё, the hyphen and the № sign are kept, so no warning is due.
        QTest::newRow("kept") << QStringLiteral("Анна Ёлкина-Щукина №2") << QString() << true;
        // Two different characters take the plural wording and are listed in the order they occur;
        // the other Latin letters are not named.
        QTest::newRow("two letters")
            << QStringLiteral("Zoë Łucja")
            << QStringLiteral(
                   "Файл расклада не сохранит символы «ë», «Ł»: в имени они будут "
                   "заменены знаком «?». Исправьте имя или продолжите с заменой.")
            << true;
        // The rose occurs twice but is named once, in the singular. It takes two UTF-16 units in a
        // QString, so it also checks that a character is not split in half.
        QTest::newRow("emoji once")
            << QStringLiteral("🌹 Анна 🌹")
            << QStringLiteral(
                   "Файл расклада не сохранит символ «🌹»: в имени он будет "
                   "заменён знаком «?». Исправьте имя или продолжите с заменой.")
            << true;
        // Blanks give no warning, yet they are not a name: OK stays disabled.
        QTest::newRow("blanks") << QStringLiteral(" \t ") << QString() << false;
        QTest::newRow("empty") << QString() << QString() << false;
    }
    void the_name_prompt_names_the_characters_a_file_cannot_keep() {
        QFETCH(QString, typed);
        QFETCH(QString, warning);
        QFETCH(bool, ok);
        NameDialog dialog(nullptr, QStringLiteral("Zoravin"), QStringLiteral("Имя"));
        dialog.show();
        QTest::keyClicks(NameEdit(&dialog),
                         QStringLiteral("x"));  // edited, then replaced
        NameEdit(&dialog)->setText(typed);
        QCOMPARE(NameWarning(&dialog)->text(), warning);
        // The label stays visible with an empty text too, as the "kept" row shows.
        QVERIFY(NameWarning(&dialog)->isVisible());
        // Nothing of the warning is cut off.
        QVERIFY(NameWarning(&dialog)->height() >=
                NameWarning(&dialog)->heightForWidth(NameWarning(&dialog)->width()));
        // The free function and the label have to give the same wording.
        QCOMPARE(UnkeptCharactersWarning(typed), warning);
        // A warning does not disable OK; it changes the caption, so the user sees what going on
        // means.
        QCOMPARE(OkButton(&dialog)->isEnabled(), ok);
        QCOMPARE(OkButton(&dialog)->text(),
                 warning.isEmpty() ? QStringLiteral("OK") : QStringLiteral("Продолжить с заменой"));
        // Editing the name back to one the file keeps takes the warning away.
        NameEdit(&dialog)->setText(QStringLiteral("Zoe Lucja"));
        QCOMPARE(NameWarning(&dialog)->text(), QString());
        QCOMPARE(OkButton(&dialog)->text(), QStringLiteral("OK"));
        // The previous step replaced the name, so the row's text is put back before Enter.
        NameEdit(&dialog)->setText(typed);
        if (ok) {
            QTest::keyClick(NameEdit(&dialog), Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            // As typed: blanks around a name are the user's.
            QCOMPARE(dialog.Name(), typed);
        }
    }

    // What the prompt says a screen reader hears as it is said: the
    // characters a file cannot keep, and that Enter with no name is refused.
    void the_name_prompt_says_its_warnings_aloud_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("said");
        // Said as soon as the text changes, without Enter.
        QTest::newRow("unkept")
            << QStringLiteral("Zoë") << false
            << QStringLiteral(
                   "Файл расклада не сохранит символ «ë»: в имени он будет заменён знаком «?». "
                   "Исправьте имя или продолжите с заменой.");
        QTest::newRow("blanks, Enter")
            << QStringLiteral("   ") << true
            << QStringLiteral("Введите имя: расклад без имени не начать.");
        QTest::newRow("nothing, Enter")
            << QString() << true << QStringLiteral("Введите имя: расклад без имени не начать.");
        QTest::newRow("a name") << QStringLiteral("Анна") << false << QString();
    }
    void the_name_prompt_says_its_warnings_aloud() {
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        QFETCH(QString, said);
        // The fourth argument is a note: shown in a label and repeated as the edit's accessible
        // description, so a screen reader gets it with the field.
        NameDialog dialog(nullptr, QStringLiteral("Zoravin"), QStringLiteral("Имя"),
                          QStringLiteral("Расклад для: Дама червей"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(WindowPart<QLabel>(&dialog, "nameNote")->text(),
                 QStringLiteral("Расклад для: Дама червей"));
        QCOMPARE(NameEdit(&dialog)->accessibleDescription(),
                 QStringLiteral("Расклад для: Дама червей"));
        NameEdit(&dialog)->setText(typed);
        if (enter)
            QTest::keyClick(NameEdit(&dialog), Qt::Key_Return);
        // Holds for the rows with Enter as well, since their names are blank and must not close
        // the prompt.
        QVERIFY(dialog.isVisible());
        auto* notice = dialog.findChild<QWidget*>(QStringLiteral("announcer"));
        QVERIFY(notice != nullptr);
        // A hidden notice counts as silence, which is what the "a name" row expects.
        QCOMPARE(notice->isVisible()
                     ? QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name)
                     : QString(),
                 said);
        if (!said.isEmpty())
            QCOMPARE(NameWarning(&dialog)->text(), said);
    }
};

// The class with Q_OBJECT lives in a .cpp file, so its moc output is included after it.
ZORAVIN_QT_TEST(DialogsTest, "forms_dialogs_test")
#include "dialogs_test.moc"
