/*
 * Drives a real main window through its actions, shortcuts, tool buttons and close event, then
 * checks what opened, what is enabled and where the child windows lie. Every test, and every data
 * row of one, gets a new TMainForm from init() and drops it in cleanup(), so settings and windows
 * never carry over. Dialog answers are queued in a TScriptedDialogs before the action that asks,
 * and its record of what was asked is read afterwards; one test answers a real Qt box instead. A
 * slot ending in _data supplies the rows for the slot of the same name without that ending.
 */
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <memory>

#include "app/main_form.h"
#include "core/cp1251.h"
#include "platform/text.h"
#include "support.h"
#include "ui/child_form.h"

namespace {

// Separators become "-", so comparing with an expected list checks grouping as well as order.
// Texts are taken raw: mnemonic ampersands and anything after a tab count too.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? "-" : action->text());
    return texts;
}

// Looks the menu up by object name, not by its visible title. Callers dereference the result at
// once, so the name must belong to an existing menu.
QMenu* TopMenu(TMainForm& form, const char* name) {
    return form.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

}  // namespace

// Qt Test runs the private slots in declaration order. A failed QVERIFY or QCOMPARE returns from
// the function it stands in, which is why pointer checks come before the lines that use the
// pointer.
class MainFormTest : public QObject {
    Q_OBJECT

    const TDictionaries dictionaries = TestDictionaries();
    // Declared after the dictionaries it is built from, so it would also be destroyed before them.
    std::unique_ptr<TMainForm> form;

    // Opens a layout window through the New1 menu, answering the name prompt from a script that
    // lives only for this call. The child count is compared because ActiveChild() alone could
    // return an older window when nothing new opened; in that case the result is null.
    TChildForm* NewFortune(const QString& name = QStringLiteral("Анна"), int entry = 0) {
        TScriptedDialogs dialogs;
        dialogs.names.append(name);
        const int before = static_cast<int>(form->Children().size());
        form->New1->actions().at(entry)->trigger();
        return form->Children().size() > before ? form->ActiveChild() : nullptr;
    }

  private slots:
    // Runs once, before init() builds the first form. Later tests compare the prompt caption and
    // the frame title with this same word.
    void initTestCase() {
        // As the program names itself at start-up.
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
    }

    // Waits for activation because Qt matches window shortcuts only in the active window, and
    // several tests send key clicks. If the wait fails, the test body is not run.
    void init() {
        form = std::make_unique<TMainForm>(dictionaries);
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    void cleanup() { form.reset(); }

    void both_querent_menus_hold_one_item_per_entry_in_order() {
        QStringList names;
        // Expected texts follow the order of persons, so a menu index equals a dictionary index.
        // Other tests rely on this when they pick an entry with at(0) or at(1).
        for (const TPerson& person : dictionaries.persons)
            names.append(ToQString(person.displayName));
        QCOMPARE(Texts(form->New1->actions()), names);
        QCOMPARE(Texts(form->Persons->actions()), names);
        QCOMPARE(form->ToolButton1->menu(), form->Persons);
        QCOMPARE(form->New1->title(), QStringLiteral("&Новый"));
    }

    void both_querent_menus_start_the_same_fortune() {
        TScriptedDialogs dialogs;
        // One name for each of the two prompts, in the order they will appear.
        dialogs.names = {QStringLiteral("Анна"), QStringLiteral("Анна")};
        form->Random().Seed(77);
        form->New1->actions().at(1)->trigger();
        TChildForm* fromMenu = form->ActiveChild();
        // The first deal has already drawn from the generator, so it is seeded again with the same
        // value; otherwise the second deal would differ and could not be compared.
        form->Random().Seed(77);
        form->Persons->actions().at(1)->trigger();
        TChildForm* fromButton = form->ActiveChild();
        // The pointers must differ: had the second command opened nothing, ActiveChild() could
        // still give the first window, and comparing it with itself would prove nothing.
        QVERIFY(fromMenu != nullptr && fromButton != nullptr && fromMenu != fromButton);
        QCOMPARE(fromButton->Caption(), fromMenu->Caption());
        // The caption joins the querent's display name and the typed name with a space: entry 1,
        // "Дама пик", with "Анна" gives "Дама пик Анна".
        QCOMPARE(ToQString(fromButton->Caption()), QStringLiteral("Дама пик Анна"));
        QVERIFY(SameDeal(fromButton->fortune.past, fromMenu->fortune.past));
        QVERIFY(SameDeal(fromButton->fortune.present, fromMenu->fortune.present));
        QVERIFY(SameDeal(fromButton->fortune.future, fromMenu->fortune.future));
        QCOMPARE(fromMenu->fortune.past.querent.number, kQueenOfSpades);
    }

    void the_name_prompt_decides_whether_a_window_opens_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("windows");
        QTest::newRow("cancelled or empty") << QString() << 0;
        // Two blanks count as a given name and open a window; the answer is not trimmed before it
        // is judged.
        QTest::newRow("blanks") << QStringLiteral("  ") << 1;
        QTest::newRow("name") << QStringLiteral("Анна") << 1;
    }
    void the_name_prompt_decides_whether_a_window_opens() {
        QFETCH(QString, answer);
        QFETCH(int, windows);
        TScriptedDialogs dialogs;
        dialogs.names.append(answer);
        form->Persons->actions().at(0)->trigger();
        // Exactly one prompt is expected in every row, including the row where no window opens.
        QCOMPARE(dialogs.Asked("input"),
                 QStringList{QStringLiteral("Пожалуйста, введите Ваше имя")});
        QCOMPARE(dialogs.lastInputCaption, QStringLiteral("Zoravin"));
        QCOMPARE(form->ClientArea->subWindowList().size(), windows);
    }

    // Qt's own input box, cancelled by the user, gives no name.
    void cancelling_the_real_name_prompt_opens_nothing() {
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
        // Must exist before the action is triggered, because the modal box runs its own event loop
        // and trigger() does not return until the box is dismissed.
        const TModalAnswer answer([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input != nullptr);
            QCOMPARE(input->windowTitle(), QStringLiteral("Zoravin"));
            // A valid name is filled in first, so the test shows that rejecting the box discards
            // even usable text.
            input->findChild<QLineEdit*>()->setText(QStringLiteral("Анна"));
            input->reject();
        });
        form->New1->actions().at(0)->trigger();
        // Without this check the test would also pass if no box had appeared at all.
        QVERIFY(answer.Answered());
        QVERIFY(form->ClientArea->subWindowList().isEmpty());
    }

    void commands_for_a_layout_window_wait_for_one() {
        const QList<QAction*> needWindow = {form->Interpret2, form->Save1, form->Interpret3,
                                            form->Save2};
        for (QAction* action : needWindow)
            QVERIFY(!action->isEnabled());
        {
            TScriptedDialogs dialogs;  // any question now would fail the test
            // Both shortcuts belong to disabled actions here, so neither may lead to a dialog.
            QTest::keyClick(form.get(), Qt::Key_F9);
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(dialogs.shown.isEmpty());
        }
        TChildForm* child = NewFortune();
        QVERIFY(child != nullptr);
        // Lets posted events run first, so the check holds even if the actions are updated through
        // the event queue.
        QCoreApplication::processEvents();
        for (QAction* action : needWindow)
            QVERIFY(action->isEnabled());
        child->SubWindow()->close();
        // processEvents() does not reliably deliver deferred deletions when called straight from a
        // test, so they are sent explicitly. The call after it then handles whatever the window's
        // removal has posted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QAction* action : needWindow)
            QVERIFY(!action->isEnabled());
    }

    void shortcuts_run_their_commands() {
        // A window is needed first, since Save1 is disabled without one.
        TChildForm* child = NewFortune();
        QVERIFY(child != nullptr);
        TScriptedDialogs dialogs;
        // Both file dialogs are cancelled; the test cares only about which dialogs appeared. Save
        // is pressed first, so index 0 is the save dialog and index 1 the open dialog, told apart
        // by their parents.
        dialogs.files = {CancelFile(), CancelFile()};
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        const QStringList asked = dialogs.Asked("file");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(dialogs.shown[0].parent, child->SaveDlg());
        QCOMPARE(dialogs.shown[1].parent, form->OpenDlg());
        QCOMPARE(asked[1], QStringLiteral("Расклады (*.crd)"));
    }

    void settings_start_checked_and_green() {
        QVERIFY(form->Editmode2->isChecked());
        QVERIFY(form->EditMode1->isChecked());
        QVERIFY(form->ShowCardName2->isChecked());
        QVERIFY(form->Animaterasclad1->isChecked());
        // The getters must agree with the check marks tested above.
        QVERIFY(form->EditMode() && form->AnimateDeal());
        QCOMPARE(form->ColorDlg.Color, QColor(0, 160, 0));
        QVERIFY(form->isMaximized() || form->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(form->windowTitle(), QStringLiteral("Zoravin"));
    }

    void edit_mode_item_and_button_follow_one_setting() {
        // Edit mode starts on, so this switches it off from the menu, and the later click switches
        // it on from the tool button. Each direction must reach both actions, the button and the
        // getter.
        form->EditMode1->trigger();
        QVERIFY(!form->Editmode2->isChecked());
        QVERIFY(!form->EditMode1->isChecked());
        QVERIFY(!form->ShowCardName2->isChecked());
        QVERIFY(!form->EditMode());
        QTest::mouseClick(form->ShowCardName2, Qt::LeftButton);
        QVERIFY(form->Editmode2->isChecked());
        QVERIFY(form->EditMode1->isChecked());
        QVERIFY(form->EditMode());
    }

    void a_chosen_colour_recolours_open_and_later_windows() {
        TChildForm* first = NewFortune();
        TChildForm* second = NewFortune();
        TScriptedDialogs dialogs;
        // The second answer, nullopt, is a cancelled colour dialog, which must leave the colour as
        // it was.
        dialogs.colors = {QColor(Qt::darkRed), std::nullopt};
        form->BkColor1->trigger();
        QCOMPARE(first->Color(), QColor(Qt::darkRed));
        QCOMPARE(second->Color(), QColor(Qt::darkRed));
        form->BkColor1->trigger();  // cancelled
        QCOMPARE(first->Color(), QColor(Qt::darkRed));
        // A window opened after the cancelled dialog still takes dark red, the last colour chosen,
        // not the initial green.
        QCOMPARE(NewFortune()->Color(), QColor(Qt::darkRed));
    }

    void a_colour_chosen_without_windows_colours_later_ones() {
        TScriptedDialogs dialogs;
        dialogs.colors = {QColor(Qt::darkBlue)};
        // No window exists to receive the colour, so the choice has to outlive the dialog and
        // reach the window opened next.
        form->BkColor1->trigger();
        QCOMPARE(NewFortune()->Color(), QColor(Qt::darkBlue));
    }

    void menus_show_their_items_in_order() {
        // Qt shows the part after a tab in the menu's shortcut column, so these comparisons cover
        // the displayed shortcuts too.
        QCOMPARE(Texts(TopMenu(*form, "Rasclad1")->actions()),
                 (QStringList{"&Новый", "Открыть...\tCtrl+O", "Интепретация...\tF9",
                              "Сохранить...\tCtrl+S", "-", "&Выход"}));
        QCOMPARE(Texts(TopMenu(*form, "Window1")->actions()),
                 (QStringList{"По &горизонтали", "По &вертикали", "-", "&Упорядочить всё",
                              "&Каскадом", "&Свернуть всё"}));
        QCOMPARE(Texts(TopMenu(*form, "Options1")->actions()),
                 (QStringList{"Режим редактирования", "Анимировать расклад", "Цвет фона..."}));
        QCOMPARE(Texts(TopMenu(*form, "Help1")->actions()),
                 (QStringList{"&Содержание\tF1", "О программе"}));
        QCOMPARE(Texts(form->menuBar()->actions()),
                 (QStringList{"Расклад", "&Окно", "Настройки", "?"}));
    }

    void the_tool_bar_holds_its_buttons_in_order() {
        QStringList names;
        for (QAction* action : form->ToolBar1->actions()) {
            // The bar lists actions, while the names sit on the widgets that show them, hence the
            // lookup. Separators are recorded as "-".
            QWidget* widget = form->ToolBar1->widgetForAction(action);
            names.append(action->isSeparator() ? QStringLiteral("-") : widget->objectName());
        }
        QCOMPARE(names, (QStringList{"ToolButton1", "Open3", "ToolButton2", "Interpret1", "-",
                                     "ToolButton5", "ToolButton6", "ToolButton7", "-",
                                     "ShowCardName2", "-", "ToolButton9"}));
        // A button takes its text, icon, enabled state and check mark from its default action, so
        // these pairs tie each button to its menu command.
        QCOMPARE(form->Open3->defaultAction(), form->Open1);
        QCOMPARE(form->ToolButton2->defaultAction(), form->Save1);
        QCOMPARE(form->Interpret1->defaultAction(), form->Interpret2);
        QCOMPARE(form->ToolButton5->defaultAction(), form->WindowCascade1);
        QCOMPARE(form->ToolButton6->defaultAction(), form->WindowTileHorizontal1);
        QCOMPARE(form->ToolButton7->defaultAction(), form->WindowTileVertical1);
        QCOMPARE(form->ShowCardName2->defaultAction(), form->Editmode2);
        QCOMPARE(form->ToolButton9->defaultAction(), form->HelpContents1);
        for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>()) {
            // Qt adds buttons of its own to a tool bar, such as the overflow button, and names
            // them with a "qt_" prefix; they are not the form's to equip.
            if (button->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        }
    }

    void only_some_tool_buttons_show_their_hints_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");  // empty: the button shows none
        QTest::newRow("new") << "ToolButton1" << QString();
        QTest::newRow("open") << "Open3" << QString();
        QTest::newRow("save") << "ToolButton2" << QString();
        QTest::newRow("interpret") << "Interpret1"
                                   << "Интепретация";
        QTest::newRow("cascade") << "ToolButton5"
                                 << "Окна каскадом";
        QTest::newRow("horizontal") << "ToolButton6"
                                    << "Окна по горизонтали";
        QTest::newRow("vertical") << "ToolButton7"
                                  << "Оега по вертикали";
        QTest::newRow("edit mode") << "ShowCardName2" << QString();
        QTest::newRow("help") << "ToolButton9"
                              << "Справка";
    }
    void only_some_tool_buttons_show_their_hints() {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        auto* widget = form->findChild<QToolButton*>(button);
        QVERIFY(widget != nullptr);
        // The tooltip is shared by the whole application, so one left from elsewhere could be
        // taken for this button's.
        QToolTip::hideText();
        // Sending the event directly avoids moving the mouse and waiting for the hover delay.
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &event);
        // No visible tip is read as an empty string, which matches the rows with an empty hint.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hint);
        QToolTip::hideText();
    }

    void closing_the_frame_asks_each_modified_window_in_turn_data() {
        // Answers travel as plain integers, a type the data table handles readily, and are cast
        // back to TDialogs::Answer in the test.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        using A = TDialogs::Answer;
        // Cancel ends the round at once, so the second modified window is never asked about; No
        // moves on to the next one.
        QTest::newRow("cancel on the first") << QList<int>{int(A::Cancel)} << 1 << false;
        QTest::newRow("no, then cancel") << QList<int>{int(A::No), int(A::Cancel)} << 2 << false;
        QTest::newRow("no to both") << QList<int>{int(A::No), int(A::No)} << 2 << true;
    }
    void closing_the_frame_asks_each_modified_window_in_turn() {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closes);
        TChildForm* first = NewFortune(QStringLiteral("Анна"));
        TChildForm* second = NewFortune(QStringLiteral("Борис"));
        first->modified = true;
        second->modified = true;
        // Left unmodified, so it must raise no question: three windows are open, yet two refusals
        // to save give only two questions.
        TChildForm* unchanged = NewFortune(QStringLiteral("Вера"));
        TScriptedDialogs dialogs;
        for (int answer : answers)
            dialogs.confirms.append(TDialogs::Answer(answer));
        QCOMPARE(form->close(), closes);
        QCOMPARE(dialogs.Asked("confirm").size(), questions);
        QCOMPARE(form->isVisible(), !closes);
        // In the row "no, then cancel" the first window has already been answered with No when the
        // second is cancelled, and it must still be among the three.
        if (!closes) {
            // Nothing has closed: the windows wait for the next attempt.
            QCOMPARE(form->Children().size(), 3);
            QVERIFY(form->Children().contains(unchanged));
        }
    }

    void exit_closes_the_frame() {
        // A new window is not modified, so leaving needs no scripted answer.
        NewFortune();
        form->Exit1->trigger();
        QVERIFY(!form->isVisible());
    }

    void window_commands_arrange_the_layout_windows() {
        for (int i = 0; i < 3; ++i)
            NewFortune();
        // Subwindow positions are relative to the viewport, so its rectangle is the frame of
        // reference for every check below.
        const QRect area = form->ClientArea->viewport()->rect();
        const QList<QMdiSubWindow*> windows = form->ClientArea->subWindowList();

        form->WindowTileHorizontal1->trigger();
        for (QMdiSubWindow* window : windows) {
            QCOMPARE(window->x(), 0);
            QCOMPARE(window->width(), area.width());
            // The slack of one pixel allows for rounding: in an area 500 high, 500 / 3 is 166, so
            // 165 is still accepted.
            QVERIFY(window->height() >= area.height() / 3 - 1);
        }
        form->WindowTileVertical1->trigger();
        for (QMdiSubWindow* window : windows) {
            QCOMPARE(window->y(), 0);
            QCOMPARE(window->height(), area.height());
            QVERIFY(window->width() >= area.width() / 3 - 1);
        }
        form->WindowCascade1->trigger();
        QVERIFY(windows[0]->pos() != windows[1]->pos());

        form->WindowMinimizeAll1->trigger();
        for (QMdiSubWindow* window : windows)
            QVERIFY(window->isMinimized());
        // Piles the minimised windows on one spot, so the row checked below can only come from the
        // arrange command.
        for (QMdiSubWindow* window : windows)
            window->move(100, 100);
        form->WindowArrange1->trigger();
        int x = 0;
        for (QMdiSubWindow* window : form->ClientArea->subWindowList(QMdiArea::CreationOrder)) {
            // Windows stand on the bottom edge from left to right in creation order, each starting
            // where the last one ended: with widths of 160 the x values are 0, 160 and 320. The
            // row must not wrap, so the area has to be wide enough for all three.
            QCOMPARE(window->pos(), QPoint(x, area.height() - window->height()));
            x += window->width();
        }
    }

    void tiling_many_windows_fills_the_area_without_overlap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("horizontal");
        // Five and seven are prime, so equal cells could hold them only in a single row or column;
        // any other grid needs cells of different sizes.
        for (int count : {1, 2, 4, 5, 7}) {
            QTest::addRow("%d horizontally", count) << count << true;
            QTest::addRow("%d vertically", count) << count << false;
        }
    }
    void tiling_many_windows_fills_the_area_without_overlap() {
        QFETCH(int, count);
        QFETCH(bool, horizontal);
        for (int i = 0; i < count; ++i)
            NewFortune();
        (horizontal ? form->WindowTileHorizontal1 : form->WindowTileVertical1)->trigger();
        const QRect area = form->ClientArea->viewport()->rect();
        const QList<QMdiSubWindow*> windows = form->ClientArea->subWindowList();
        // Three facts together prove an exact tiling: each window lies inside the area, no two
        // overlap, and their sizes add up to the whole. Four windows of 450 by 300 cover 540000,
        // just as an area of 900 by 600 does; a gap would make the sum smaller.
        qint64 covered = 0;
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY(area.contains(windows[i]->geometry()));
            covered += qint64(windows[i]->width()) * windows[i]->height();
            // Starting at i + 1 tests each pair once and never a window against itself.
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        }
        QCOMPARE(covered, qint64(area.width()) * area.height());
    }

    void window_commands_wait_for_a_window() {
        for (QAction* action :
             {form->WindowArrange1, form->WindowCascade1, form->WindowMinimizeAll1,
              form->WindowTileHorizontal1, form->WindowTileVertical1})
            QVERIFY(!action->isEnabled());
        NewFortune();
        // Gives a queued update of the actions the chance to run before the check.
        QCoreApplication::processEvents();
        QVERIFY(form->WindowTileVertical1->isEnabled());
    }

    void every_control_has_a_name_for_a_screen_reader() {
        for (QToolButton* button : form->ToolBar1->findChildren<QToolButton*>()) {
            if (button->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
        // The search is recursive, so menus nested below the top ones are checked as well.
        for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* item = iface->child(i);
                // Separators carry no text, so they are exempt from the name check.
                if (item->role() == QAccessible::Separator)
                    continue;
                QVERIFY2(!item->text(QAccessible::Name).isEmpty(), qPrintable(menu->objectName()));
            }
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(form->ClientArea)->text(QAccessible::Name),
                 QStringLiteral("Расклады"));
    }
};

// Supplies main() with a QApplication and runs the slots. The .moc include after it is needed
// because the Q_OBJECT class is declared in a source file, so its generated code must be compiled
// here.
QTEST_MAIN(MainFormTest)
#include "main_form_test.moc"
