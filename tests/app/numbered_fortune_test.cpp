// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered fortunes in the program: the fortune a number tells, byte for byte
// the one zoravin-cli tells from it, and the dialog that takes the number.
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/commands.h"
#include "app/main_window.h"
#include "data/dictionaries.h"
#include "frame_fixture.h"
#include "interpret/interpreter.h"
#include "platform/card_pictures.h"
#include "platform/text.h"
#include "qt_test_main.h"
#include "run_program.h"
#include "support.h"
#include "ui/interpretation_window.h"
#include "ui/layout_window.h"
#include "ui/number_dialog.h"
#include "window_parts.h"

namespace {

// What the dialog was left showing when a test answered it.
struct DialogState {
    // Holds its default when the test never reached the dialog, so an unanswered question reads as
    // a refused one with an empty problem.
    bool closed = false;
    QString problem;
};

}  // namespace

// QtTest runs init and cleanup around every data row, so each row gets a frame with no fortunes
// left from the row before. The frame, the temporary folder and the dictionaries come from the
// fixture base; QObject stays the first base because moc requires it.
class NumberedFortuneTest : public QObject, FrameFixture {
    Q_OBJECT

  public:
    // The dictionaries of the folder the test runs in, as zoravin-cli finds them there.
    NumberedFortuneTest() : FrameFixture(Dictionaries::ReadFrom(".")) {}

  private:
    // «Расклад по номеру...» answered as a user would: querent, name, number, OK.
    DialogState AskNumbered(int querent, const QString& name, const QString& number) {
        // The answer has to be in place before the action is triggered, because Answered() is read
        // as soon as trigger() returns.
        DialogState state;
        const ModalAnswer answer([&](QWidget* modal) {
            // A failed QVERIFY in here leaves only the lambda; AskNumbered still goes on and
            // returns its state.
            auto* dialog = qobject_cast<FortuneNumberDialog*>(modal);
            QVERIFY(dialog != nullptr);
            WindowPart<QComboBox>(dialog, "querentBox")->setCurrentIndex(querent);
            NameEdit(dialog)->setText(name);
            WindowPart<QLineEdit>(dialog, "numberEdit")->setText(number);
            QTest::mouseClick(
                WindowPart<QDialogButtonBox>(dialog, "buttons")->button(QDialogButtonBox::Ok),
                Qt::LeftButton);
            // Read straight after OK and before the Cancel below, which would hide a refused
            // dialog as well and make it look accepted.
            state.closed = !dialog->isVisible();
            // A child widget counts as invisible while its window is hidden, so an accepted dialog
            // reports an empty problem whatever its label still holds.
            state.problem = WindowPart<QLabel>(dialog, "problemLabel")->isVisible()
                                ? WindowPart<QLabel>(dialog, "problemLabel")->text()
                                : QString();
            // A refused number leaves the dialog open, and it must be dismissed for the test to go
            // on.
            if (!state.closed)
                QTest::mouseClick(WindowPart<QDialogButtonBox>(dialog, "buttons")
                                      ->button(QDialogButtonBox::Cancel),
                                  Qt::LeftButton);
        });
        frame->Action(Command::NumberedFortune)->trigger();
        // QVERIFY expands to a bare return, which a function returning a value cannot use; qFail
        // records the failure and lets the state be returned.
        if (!answer.Answered())
            QTest::qFail("no dialog", __FILE__, __LINE__);
        return state;
    }

    // Saves the active fortune through the save command as a layout file.
    void Save(const QString& path) {
        // The scripted answers must exist while the command runs. A failed check here returns from
        // Save alone, and the calling test carries on with its next line.
        ScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(path, 1));
        frame->Action(Command::Save)->trigger();
        QVERIFY(dialogs.Asked("error").isEmpty());
    }

    // What zoravin-cli writes for the same querent, name and number, run in
    // the same folder with no data folder of the user's.
    QByteArray CliFortune(int querent, const QString& name, uint32_t number,
                          CliRun* run = nullptr) {
        // Named by the number, so the tool's file lies beside the program's own in the test folder
        // without overwriting it.
        const QString output = File(QStringLiteral("cli-%1.crd").arg(number));
        RunOptions options;
        options.env = {"XDG_DATA_HOME=" + dir->path().toStdString(),
                       "HOME=" + dir->path().toStdString(), "ZORAVIN_DATA_DIR"};
        // The number is unsigned, so 2147483648 reaches the tool as those digits and not as a
        // negative value. toStdString passes the Cyrillic names as UTF-8.
        const CliRun done =
            RunProgram({ZORAVIN_CLI, "new", "--querent", std::to_string(querent), "--name",
                        name.toStdString(), "--seed", std::to_string(number), output.toStdString()},
                       options);
        // Handed over before the status is looked at, so a caller can read the error output of a
        // failed run too.
        if (run != nullptr)
            *run = done;
        // A failed run gives an empty array, so a caller comparing it with a file should know that
        // the file is not empty.
        return done.status == 0 ? ReadFileBytes(output) : QByteArray();
    }

  private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // The data rows pick querents 0 to 3. A failure here keeps QtTest from running any of the
        // tests.
        QVERIFY(dictionaries.persons.size() >= 4);
    }

    void init() { QVERIFY(StartFrame(FrameShown::WithSolidCards)); }

    // Runs after a failed test as well, so the frame does not outlive it.
    void cleanup() { EndFrame(); }

    void the_program_and_the_tool_tell_the_same_fortune_data() {
        // QFETCH needs the exact column types, hence uint for the number. "typed" goes into the
        // field, "number" is the value expected from it, and "shown" is its grouping in the status
        // bar.
        QTest::addColumn<int>("querent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<uint>("number");
        QTest::addColumn<QString>("shown");
        // The seed 0 is taken as 1 by the generator, in both.
        QTest::newRow("zero") << 0 << QStringLiteral("Анна") << QStringLiteral("0") << 0u
                              << QStringLiteral("0");
        QTest::newRow("one") << 1 << QStringLiteral("Пётр") << QStringLiteral("1") << 1u
                             << QStringLiteral("1");
        // Typed with plain spaces but shown with no-break ones (U+00A0): both spellings stand for
        // 123456789.
        QTest::newRow("grouped by blanks")
            << 2 << QStringLiteral("Мария") << QStringLiteral("123 456 789") << 123456789u
            << QStringLiteral("123\u00A0456\u00A0789");
        // 2147483648 is 2^31, the first value a signed 32-bit integer cannot hold.
        QTest::newRow("grouped as shown")
            << 3 << QStringLiteral("Анна") << QStringLiteral("2\u00A0147\u00A0483\u00A0648")
            << 2147483648u << QStringLiteral("2\u00A0147\u00A0483\u00A0648");
        // 4294967295 is 2^32 - 1, the top of the range; the blanks at both ends must be ignored.
        QTest::newRow("largest") << 0 << QStringLiteral("Ёлка") << QStringLiteral(" 4294967295 ")
                                 << 4294967295u << QStringLiteral("4\u00A0294\u00A0967\u00A0295");
    }

    void the_program_and_the_tool_tell_the_same_fortune() {
        QFETCH(int, querent);
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(uint, number);
        QFETCH(QString, shown);
        const DialogState state = AskNumbered(querent, name, typed);
        QVERIFY2(state.closed, qPrintable(state.problem));
        LayoutWindow* child = frame->ActiveLayoutWindow();
        QVERIFY(child != nullptr);
        // Compared as an optional, so a fortune without a number fails here instead of being
        // dereferenced.
        QCOMPARE(child->CurrentFortune().number, std::optional<uint32_t>(number));
        QCOMPARE(FortuneNumberLabel(frame.get())->text(), QStringLiteral("Расклад № ") + shown);
        // Cards dealt by the generator do not change what is saved, however far the deal is.
        Save(File(QStringLiteral("program.crd")));
        const QByteArray program = ReadFileBytes(File(QStringLiteral("program.crd")));
        // Checked first, since a failed tool run also yields an empty array and two empty ones
        // would compare equal.
        QVERIFY(!program.isEmpty());
        CliRun run;
        QCOMPARE(CliFortune(querent, name, number, &run), program);
        // The number was given: the tool says nothing about it.
        QCOMPARE(QString::fromStdString(run.err), QString());
    }

    void a_new_fortune_is_told_again_by_its_number() {
        ScriptedDialogs dialogs;
        // One name for each of the two fortunes, and the same one, so the name cannot be what
        // tells them apart.
        dialogs.names = {QStringLiteral("Анна"), QStringLiteral("Анна")};
        // The third entry of the menu is querent 2, the index given to the tool below.
        NewFortuneMenu(frame.get())->actions().at(2)->trigger();
        LayoutWindow* first = frame->ActiveLayoutWindow();
        NewFortuneMenu(frame.get())->actions().at(2)->trigger();
        LayoutWindow* second = frame->ActiveLayoutWindow();
        QVERIFY(first != nullptr && second != nullptr && first != second);
        // Both optionals must hold a value before the next check dereferences them.
        QVERIFY(first->CurrentFortune().number && second->CurrentFortune().number);
        // Each fortune its own number, not the next draw of one generator.
        QVERIFY(*first->CurrentFortune().number != *second->CurrentFortune().number);
        // Save writes the active fortune, which is the second one as the last opened.
        Save(File(QStringLiteral("second.crd")));
        QCOMPARE(CliFortune(2, QStringLiteral("Анна"), *second->CurrentFortune().number),
                 ReadFileBytes(File(QStringLiteral("second.crd"))));
    }

    void the_number_is_shown_and_copied_digits_alone() {
        // With no fortune open there is nothing to copy.
        QVERIFY(!frame->Action(Command::CopyNumber)->isEnabled());
        QVERIFY(AskNumbered(1, QStringLiteral("Анна"), QStringLiteral("1234567")).closed);
        QCOMPARE(FortuneNumberLabel(frame.get())->text(),
                 QStringLiteral("Расклад № 1\u00A0234\u00A0567"));
        QVERIFY(FortuneNumberLabel(frame.get())->textInteractionFlags() &
                Qt::TextSelectableByMouse);
        QVERIFY(frame->Action(Command::CopyNumber)->isEnabled());
        frame->Action(Command::CopyNumber)->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1234567"));
        // What the program shows is what its dialog takes.
        const QString shown =
            FortuneNumberLabel(frame.get())->text().mid(QStringLiteral("Расклад № ").size());
        // Cutting off the prefix leaves the digits with their no-break spaces, which must parse
        // back to 1234567.
        QCOMPARE(ParseFortuneNumber(shown), std::optional<uint32_t>(1234567));

        InterpretationWindow& reading = frame->Reading();
        QString inReading;
        {
            // The label is read while the reading is open, then accept() closes it. The braces end
            // this answer before the next one is set up.
            const ModalAnswer answer([&](QWidget*) {
                inReading = WindowPart<QLabel>(&reading, "numberLabel")->text();
                reading.accept();
            });
            frame->Action(Command::Interpret)->trigger();
            QVERIFY(answer.Answered());
        }
        QCOMPARE(inReading, QStringLiteral("Расклад № 1\u00A0234\u00A0567"));

        // Opened from a file, a fortune has no number to show or copy.
        Save(File(QStringLiteral("saved.crd")));
        // Closed first: a file already open would only bring its window forward.
        QVERIFY(frame->ActiveLayoutWindow()->SubWindow()->close());
        QVERIFY(!frame->OpenFiles({File(QStringLiteral("saved.crd"))}).isEmpty());
        QVERIFY(!frame->ActiveLayoutWindow()->CurrentFortune().number);
        QCOMPARE(FortuneNumberLabel(frame.get())->text(), QString());
        QVERIFY(!frame->Action(Command::CopyNumber)->isEnabled());
        {
            // The same reading object is shown a second time, so this also proves that 1 234 567
            // from the first showing is cleared.
            const ModalAnswer answer([&](QWidget*) {
                inReading = WindowPart<QLabel>(&reading, "numberLabel")->text();
                reading.accept();
            });
            frame->Action(Command::Interpret)->trigger();
            QVERIFY(answer.Answered());
        }
        QCOMPARE(inReading, QString());
    }

    void bad_numbers_are_refused_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("letters") << QStringLiteral("abc");
        QTest::newRow("negative") << QStringLiteral("-1");
        // 5 is within the range, so the sign alone is the reason to refuse it; the same holds for
        // 1e9 and its exponent.
        QTest::newRow("plus") << QStringLiteral("+5");
        QTest::newRow("fraction") << QStringLiteral("12,5");
        QTest::newRow("exponent") << QStringLiteral("1e9");
        // 2^32, one too many. Grouping by blanks is accepted elsewhere, so only the size can
        // refuse it.
        QTest::newRow("one past the largest") << QStringLiteral("4 294 967 296");
        // 2^64 + 1, which would wrap round to 1 in 64-bit arithmetic and pass for a good number.
        QTest::newRow("far too long") << QStringLiteral("18446744073709551617");
        // Arabic-Indic digits are digits to Unicode, but only 0 to 9 are taken.
        QTest::newRow("other digits") << QStringLiteral("١٢٣");
    }

    void bad_numbers_are_refused() {
        QFETCH(QString, typed);
        // The name is a good one, so a refusal can come only from the number.
        const DialogState state = AskNumbered(0, QStringLiteral("Анна"), typed);
        QVERIFY(!state.closed);
        QVERIFY(state.problem.contains(QStringLiteral("от 0 до 4\u00A0294\u00A0967\u00A0295")));
        QCOMPARE(frame->ActiveLayoutWindow(), nullptr);
        // The parser is asked directly too, so that the dialog and the function behind the range
        // cannot disagree.
        QCOMPARE(ParseFortuneNumber(typed), std::nullopt);
    }

    void a_fortune_needs_a_name() {
        // The number is valid here, which leaves the missing name as the one cause of the refusal.
        const DialogState state = AskNumbered(0, QString(), QStringLiteral("5"));
        QVERIFY(!state.closed);
        QCOMPARE(state.problem, QStringLiteral("Введите имя."));
        QCOMPARE(frame->ActiveLayoutWindow(), nullptr);
    }

    void the_dialog_is_named_and_its_fields_by_their_labels() {
        FortuneNumberDialog dialog(dictionaries.persons, frame.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Расклад по номеру"));
        QCOMPARE(WindowPart<QComboBox>(&dialog, "querentBox")->accessibleName(),
                 QStringLiteral("Гадающий"));
        QCOMPARE(NameEdit(&dialog)->accessibleName(), QStringLiteral("Имя"));
        QCOMPARE(WindowPart<QLineEdit>(&dialog, "numberEdit")->accessibleName(),
                 QStringLiteral("Номер"));
        // count() is an int and size() is unsigned; QCOMPARE wants both sides of one type.
        QCOMPARE(WindowPart<QComboBox>(&dialog, "querentBox")->count(),
                 static_cast<int>(dictionaries.persons.size()));
        for (QLabel* label : dialog.findChildren<QLabel*>()) {
            // Labels with no buddy name no field and are passed over. The ampersand marks the
            // shortcut letter and is not part of the spoken name.
            if (label->buddy() != nullptr)
                QCOMPARE(QString(label->text()).remove(u'&'), label->buddy()->accessibleName());
        }
        // In the menu right after «Новый» and its shortcut for the last querent.
        QMenu* fortuneMenu = frame->findChild<QMenu*>(QStringLiteral("fortuneMenu"));
        QVERIFY(fortuneMenu != nullptr);
        const QList<QAction*> actions = fortuneMenu->actions();
        const qsizetype at = actions.indexOf(frame->Action(Command::NewForLastQuerent));
        QVERIFY(at == actions.indexOf(NewFortuneMenu(frame.get())->menuAction()) + 1);
        // Guards at(at + 1) below, which must not be called past the end of the list.
        QVERIFY(at + 1 < actions.size());
        QCOMPARE(actions.at(at + 1), frame->Action(Command::NumberedFortune));
        QCOMPARE(frame->Action(Command::NumberedFortune)->text().remove(u'&'),
                 QStringLiteral("Расклад по номеру..."));
    }
};

ZORAVIN_QT_TEST(NumberedFortuneTest, "ui_numbered_fortune_test")
#include "numbered_fortune_test.moc"
