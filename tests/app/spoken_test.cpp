// SPDX-License-Identifier: GPL-3.0-or-later
// What the frame tells a screen reader, and where it leaves the keyboard: the
// status bar's values, the notices of the commands, the close question and
// the focus after a window closes.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "app/main_window.h"
#include "frame_fixture.h"
#include "platform/text.h"
#include "print/document.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/card_view.h"
#include "ui/journal/fortune_journal.h"
#include "ui/layout_window.h"
#include "ui/number_dialog.h"
#include "window_parts.h"

namespace {

// The notice a screen reader last heard from the frame's status bar.
QString Notice(const MainWindow& frame) {
    auto* notice = frame.statusBar()->findChild<QWidget*>(QStringLiteral("announcer"));
    if (notice == nullptr || !notice->isVisible())
        return {};
    return QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name);
}

QString SpokenName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

}  // namespace

class SpokenTest : public QObject, FrameFixture {
    Q_OBJECT

  private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zoravin")); }

    void init() { QVERIFY(StartFrame(FrameShown::Active)); }

    void cleanup() { EndFrame(); }

    // A screen reader reading the status bar hears the number and the file,
    // as they are shown, not what the labels are called.
    void the_status_bar_speaks_its_values() {
        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr && child->CurrentFortune().number);
        auto* number = WindowPart<QLabel>(frame.get(), "fortuneNumberLabel");
        QCOMPARE(SpokenName(number),
                 QStringLiteral("Расклад № ") + FortuneNumberText(*child->CurrentFortune().number));
        const QString file = dir->filePath(QStringLiteral("anna.crd"));
        {
            ScriptedDialogs dialogs;
            dialogs.files.append(AcceptFile(file, 1));
            frame->Action(Command::Save)->trigger();
        }
        QCOMPARE(SpokenName(WindowPart<QLabel>(frame.get(), "activeFileLabel")), file);
    }

    void commands_say_what_they_did_data() {
        QTest::addColumn<Command>("command");
        QTest::addColumn<QString>("said");  // %1 the number as shown, %2 the file
        QTest::newRow("copy the number")
            << Command::CopyNumber << QStringLiteral("Номер расклада %1 скопирован");
        QTest::newRow("save") << Command::Save << QStringLiteral("Сохранено: %2");
    }
    void commands_say_what_they_did() {
        QFETCH(Command, command);
        QFETCH(QString, said);
        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr);
        QGuiApplication::clipboard()->clear();
        const QString file = dir->filePath(QStringLiteral("said.crd"));
        {
            ScriptedDialogs dialogs;
            if (command == Command::Save)
                dialogs.files.append(AcceptFile(file, 1));
            frame->Action(command)->trigger();
        }
        const uint32_t number = *child->CurrentFortune().number;
        said.replace(QStringLiteral("%1"), FortuneNumberText(number))
            .replace(QStringLiteral("%2"), file);
        QCOMPARE(Notice(*frame), said);
        QCOMPARE(frame->statusBar()->currentMessage(), Notice(*frame));
        if (command == Command::CopyNumber)
            QCOMPARE(QGuiApplication::clipboard()->text(), QString::number(number));
    }

    // The chooser says which card it replaces, and a time chosen from the
    // keyboard says the card the keyboard is on, which now shows another.
    void the_card_in_hand_is_said_as_it_changes() {
        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr);
        child->RevealAll();
        CardView* view = View(child, "pastCard1");
        view->setFocus();
        const QString past =
            ToQString(TestNames().DisplayName(child->CurrentFortune().past.past.cards[0], 0));
        QString place;
        {
            const ModalAnswer answer([&](QWidget* modal) {
                place = WindowPart<QLabel>(modal, "chooserPlace")->text();
                QCOMPARE(modal->accessibleDescription(), place);
                modal->close();
            });
            // A corner of the view that no later view covers.
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3, 3));
            QVERIFY(answer.Answered());
        }
        QCOMPARE(place, QStringLiteral("Заменить: Минувшее, место 1 — ") + past);
        // Offscreen, the frame is not made active again after a dialog.
        QTRY_VERIFY(!WindowPart<QWidget>(frame.get(), "cardChooser")->isVisible());
        frame->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), frame.get());
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_2, Qt::AltModifier);
        QCOMPARE(Notice(*frame), QStringLiteral("Показано настоящее. Минувшее: ") +
                                     ToQString(TestNames().DisplayName(
                                         child->CurrentFortune().present.past.cards[0], 0)));
    }

    // Ctrl+W leaves the keyboard on the window now in front, and on the
    // frame's first button once none is left.
    void closing_a_window_leaves_the_focus_somewhere() {
        LayoutWindow* first = NewFortuneFromMenu(QStringLiteral("Анна"));
        LayoutWindow* second = NewFortuneFromMenu(QStringLiteral("Борис"));
        QVERIFY(first != nullptr && second != nullptr);
        first->RevealAll();
        second->RevealAll();
        second->Table().KeyView()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->Children(), QList<LayoutWindow*>{first});
        QVERIFY(QApplication::focusWidget() != nullptr);
        QVERIFY2(first->isAncestorOf(QApplication::focusWidget()),
                 qPrintable(QApplication::focusWidget()->objectName()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_W, Qt::ControlModifier);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(frame->Children().isEmpty());
        QCOMPARE(QApplication::focusWidget(),
                 WindowPart<QToolButton>(frame.get(), "newFortuneButton"));
    }

    // Four windows open, two changed and two kept nowhere: the frame asks
    // once about each, naming it, and nothing asks again as they go.
    void closing_the_frame_asks_once_about_each_window_by_name() {
        frame->UseJournal(dir->filePath(QStringLiteral("journal.sqlite")).toStdString());
        QStringList captions;
        for (const QString& name : {QStringLiteral("Анна"), QStringLiteral("Борис"),
                                    QStringLiteral("Вера"), QStringLiteral("Глеб")}) {
            LayoutWindow* child = NewFortuneFromMenu(name);
            QVERIFY(child != nullptr);
            // The last two are told with the journal off: kept nowhere.
            if (captions.size() < 2)
                child->SetModified(true);
            frame->Action(Command::KeepJournal)->setChecked(captions.size() < 1);
            captions.prepend(ToQString(child->CurrentFortune().caption));
        }
        const QList<LayoutWindow*> children = frame->Children();
        ScriptedDialogs dialogs;
        dialogs.confirms = QList<Dialogs::Answer>(4, Dialogs::Answer::No);
        QVERIFY(frame->close());
        // The windows closing with the frame ask nothing more: a question
        // with no answer left would fail the test.
        for (LayoutWindow* child : children)
            QVERIFY(child->SubWindow()->close());
        QCOMPARE(dialogs.Subjects("confirm"), captions);
    }

    // «Расклад по номеру» offers the querent last used first.
    void the_numbered_fortune_starts_on_the_querent_last_used() {
        QVERIFY(NewFortuneFromMenu(QStringLiteral("Анна"), 1) != nullptr);
        int offered = -1;
        {
            const ModalAnswer answer([&](QWidget* modal) {
                offered = WindowPart<QComboBox>(modal, "querentBox")->currentData().toInt();
                modal->close();
            });
            frame->Action(Command::NumberedFortune)->trigger();
            QVERIFY(answer.Answered());
        }
        QCOMPARE(offered, 1);
    }

    // A fortune opened from the journal, while the journal is in front,
    // shows its number in the status bar.
    void a_fortune_from_the_journal_shows_its_number() {
        frame->UseJournal(dir->filePath(QStringLiteral("journal.sqlite")).toStdString());
        LayoutWindow* told = NewFortuneFromMenu();
        QVERIFY(told != nullptr && told->JournalId() != 0);
        const QString number =
            QStringLiteral("Расклад № ") + FortuneNumberText(*told->CurrentFortune().number);
        const int64_t id = told->JournalId();
        {
            ScriptedDialogs dialogs;
            QVERIFY(told->SubWindow()->close());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NewFortuneFromMenu(QStringLiteral("Борис"));
        frame->Action(Command::ShowJournal)->trigger();
        emit frame->Journal().openRequested(id);
        QCOMPARE(ToQString(frame->ActiveLayoutWindow()->CurrentFortune().querentName),
                 QStringLiteral("Анна"));
        QCOMPARE(WindowPart<QLabel>(frame.get(), "fortuneNumberLabel")->text(), number);
    }
};

ZORAVIN_QT_TEST(SpokenTest, "ui_spoken_test")
#include "spoken_test.moc"
