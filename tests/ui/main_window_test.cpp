/*
 * Drives a live MainWindow through its menus, tool buttons, keys and events, then checks the
 * windows, captions, states and geometry that result. Qt Test calls the private slots itself: a
 * fresh main window is built before a test and destroyed after it, so tests share no window state,
 * while the dictionaries stay for the whole run. Slots ending in _data fill a table, and the slot
 * of the same name without that ending runs once per row. Questions that the window would put to
 * the user are answered from lists queued in a ScriptedDialogs object, which must be in place
 * before the command that asks is triggered.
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

#include "app/main_window.h"
#include "core/cp1251.h"
#include "platform/text.h"
#include "support.h"
#include "ui/layout_window.h"

namespace {

// Keeps the order of the actions and writes a separator as "-", so one list comparison covers
// captions, grouping and order. Captions keep their "&" marks; callers that don't want them strip
// them.
QStringList Texts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? "-" : action->text());
    return texts;
}

// The items of a menu as it shows them: the caption, and the shortcut after a tab.
QStringList Items(const QMenu* menu) {
    // The result depends on text() still holding the "&" mark, so "&Открыть..." with Ctrl+O comes
    // out as "&Открыть...\tCtrl+O".
    QStringList items;
    for (const QAction* action : menu->actions()) {
        QString item = action->isSeparator() ? "-" : action->text();
        // shortcut() gives the primary key sequence, so further ones of the same action don't show
        // here. An action without a shortcut gets no tab at all.
        if (!action->shortcut().isEmpty())
            item += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
        items.append(item);
    }
    return items;
}

// Searches by object name through the whole tree below the menu bar, not by caption, so a changed
// or translated title doesn't matter. An unknown name gives null, which the callers use without a
// check.
QMenu* TopMenu(MainWindow& form, const char* name) {
    return form.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

}  // namespace

// Fixture for the tests below. The dictionaries are declared before the window, so they are
// constructed first and destroyed last, and outlive any window built from them.
class MainFormTest : public QObject {
    Q_OBJECT

    const Dictionaries dictionaries = TestDictionaries();
    // Filled by init() and emptied by cleanup(); it is null outside a running test, so
    // initTestCase() must not touch it.
    std::unique_ptr<MainWindow> form;

    // Opens a window the way a user does: queues one name, triggers the menu item at position
    // entry and takes the window that became active. Its ScriptedDialogs lives just for this call,
    // so the prompt doesn't show up in the records of a test that makes its own afterwards.
    // Returns null if no window was added.
    LayoutWindow* NewFortune(const QString& name = QStringLiteral("Анна"), int entry = 0) {
        ScriptedDialogs dialogs;
        dialogs.names.append(name);
        // The count is taken before the trigger because the active window alone proves nothing: if
        // no new one opened, an older window could still be active and would be returned by
        // mistake.
        const int before = static_cast<int>(form->Children().size());
        form->newMenu->actions().at(entry)->trigger();
        return form->Children().size() > before ? form->ActiveLayoutWindow() : nullptr;
    }

  private slots:
    // Runs once, before the first init(). Later tests compare prompt captions and the main window
    // title with this name, so it has to be set before any window is made.
    void initTestCase() {
        // As the program names itself at start-up.
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
    }

    // Runs before every test function and again before every data row, so rows don't see each
    // other's windows.
    void init() {
        form = std::make_unique<MainWindow>(dictionaries);
        form->show();
        // Key clicks reach shortcuts only in an active window, and activation comes from the
        // window system some time after show(), hence the wait. A failure here skips the test
        // function.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    // Qt Test calls this even when the test function failed, so a window left over from a failed
    // test can't reach the next one.
    void cleanup() { form.reset(); }

    void both_querent_menus_hold_one_item_per_entry_in_order() {
        // The expected list comes from the dictionaries, not from fixed text, so adding a person
        // needs no change here as long as both menus follow the same order.
        QStringList names;
        for (const Person& person : dictionaries.persons)
            names.append(ToQString(person.displayName));
        // The captions as the entries give them, with a mnemonic added.
        QCOMPARE(Texts(form->newMenu->actions()).replaceInStrings(QStringLiteral("&"), QString()),
                 names);
        QCOMPARE(
            Texts(form->querentMenu->actions()).replaceInStrings(QStringLiteral("&"), QString()),
            names);
        // Compares pointers: the button must drop down this very menu, not one with equal items.
        QCOMPARE(form->newButton->menu(), form->querentMenu);
        QCOMPARE(form->newMenu->title(), QStringLiteral("&Новый"));
    }

    // The random generator is seeded with 77 before both triggers, so equal deals show that the
    // menu item and the button's item run through the same steps with the same person. Without the
    // second seeding the second deal would go on from where the first left the generator.
    void both_querent_menus_start_the_same_fortune() {
        ScriptedDialogs dialogs;
        // One name per trigger, as both paths ask for it.
        dialogs.names = {QStringLiteral("Анна"), QStringLiteral("Анна")};
        form->Generator().Seed(77);
        form->newMenu->actions().at(1)->trigger();
        // Must be read before the second trigger, which makes another window active.
        LayoutWindow* fromMenu = form->ActiveLayoutWindow();
        form->Generator().Seed(77);
        form->querentMenu->actions().at(1)->trigger();
        LayoutWindow* fromButton = form->ActiveLayoutWindow();
        // Two different windows are required; comparing one window with itself would make the
        // checks below pass for nothing.
        QVERIFY(fromMenu != nullptr && fromButton != nullptr && fromMenu != fromButton);
        QCOMPARE(fromButton->fortune.caption, fromMenu->fortune.caption);
        // Item 1 is the queen of spades. The caption is the card's name, a space and the entered
        // name; the card number is checked at the end.
        QCOMPARE(ToQString(fromButton->fortune.caption), QStringLiteral("Дама пик Анна"));
        QVERIFY(SameDeal(fromButton->fortune.past, fromMenu->fortune.past));
        QVERIFY(SameDeal(fromButton->fortune.present, fromMenu->fortune.present));
        QVERIFY(SameDeal(fromButton->fortune.future, fromMenu->fortune.future));
        QCOMPARE(fromMenu->fortune.past.querent.number, kQueenOfSpades);
    }

    void the_name_prompt_decides_whether_a_window_opens_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("windows");
        // A null string stands for both a cancelled and an empty prompt, and opens no window. Two
        // blanks are not empty, so they count as a name and open one: the answer isn't trimmed
        // before the test for emptiness.
        QTest::newRow("cancelled or empty") << QString() << 0;
        QTest::newRow("blanks") << QStringLiteral("  ") << 1;
        QTest::newRow("name") << QStringLiteral("Анна") << 1;
    }
    void the_name_prompt_decides_whether_a_window_opens() {
        QFETCH(QString, answer);
        QFETCH(int, windows);
        ScriptedDialogs dialogs;
        dialogs.names.append(answer);
        form->querentMenu->actions().at(0)->trigger();
        // The prompt must appear exactly once in every row, including the row that opens nothing.
        QCOMPARE(dialogs.Asked("input"),
                 QStringList{QStringLiteral("Пожалуйста, введите Ваше имя")});
        QCOMPARE(dialogs.lastInputCaption, QStringLiteral("Zoravin"));
        QCOMPARE(form->mdiArea->subWindowList().size(), windows);
    }

    // Qt's own input box, cancelled by the user, gives no name.
    void cancelling_the_real_name_prompt_opens_nothing() {
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
        // Has to exist before the trigger: the input box runs its own event loop, so trigger()
        // returns only after the box has closed, and the lambda is what closes it.
        const ModalAnswer answer([](QWidget* modal) {
            auto* input = qobject_cast<QInputDialog*>(modal);
            QVERIFY(input != nullptr);
            QCOMPARE(input->windowTitle(), QStringLiteral("Zoravin"));
            // A name is typed before cancelling, so the test shows that the text is dropped on
            // rejection. With an empty field, no window would open either way.
            input->findChild<QLineEdit*>()->setText(QStringLiteral("Анна"));
            input->reject();
        });
        form->newMenu->actions().at(0)->trigger();
        // Without this check the test would also pass if no box had come up at all.
        QVERIFY(answer.Answered());
        QVERIFY(form->mdiArea->subWindowList().isEmpty());
    }

    // Walks through three states: no window, one window, and none again. Interpret, Save and Print
    // must be enabled in the middle one alone, and their keys must do nothing while disabled.
    void commands_for_a_layout_window_wait_for_one() {
        const QList<QAction*> needWindow = {form->Action(Command::Interpret),
                                            form->Action(Command::Save),
                                            form->Action(Command::Print)};
        for (QAction* action : needWindow)
            QVERIFY(!action->isEnabled());
        {
            ScriptedDialogs dialogs;  // any question now would fail the test
            QTest::keyClick(form.get(), Qt::Key_F9);
            QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(dialogs.shown.isEmpty());
        }
        LayoutWindow* child = NewFortune();
        QVERIFY(child != nullptr);
        // Lets pending events run before the enabled states are read.
        QCoreApplication::processEvents();
        for (QAction* action : needWindow)
            QVERIFY(action->isEnabled());
        child->SubWindow()->close();
        // processEvents() doesn't handle deferred deletions when no event loop is running, so they
        // are sent by hand. Otherwise the closed window could still exist and the states below
        // would be read too early.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QAction* action : needWindow)
            QVERIFY(!action->isEnabled());
    }

    void shortcuts_run_their_commands() {
        LayoutWindow* child = NewFortune();
        QVERIFY(child != nullptr);
        // Made after the layout window, so entry 0 of shown belongs to Ctrl+S and entry 1 to
        // Ctrl+O.
        ScriptedDialogs dialogs;
        // Both file questions are cancelled, so nothing is written or read; the test is about
        // which dialog each key brings up.
        dialogs.files = {CancelFile(), CancelFile()};
        QTest::keyClick(form.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(form.get(), Qt::Key_O, Qt::ControlModifier);
        const QStringList asked = dialogs.Asked("file");
        QCOMPARE(asked.size(), 2);
        // The parents tell the two questions apart: saving belongs to the layout window, opening
        // to the main window.
        QCOMPARE(dialogs.shown[0].parent, child->SaveDialog());
        QCOMPARE(dialogs.shown[1].parent, form->OpenDialog());
        QCOMPARE(asked[1], QStringLiteral("Расклады (*.crd)"));
    }

    void settings_start_checked_and_green() {
        QVERIFY(form->Action(Command::EditMode)->isChecked());
        QVERIFY(form->Action(Command::EditMode)->isChecked());
        QVERIFY(form->ToolButton(Command::EditMode)->isChecked());
        QVERIFY(form->Action(Command::AnimateDeal)->isChecked());
        QVERIFY(form->EditMode() && form->AnimateDeal());
        QCOMPARE(form->BackgroundColor(), QColor(0, 160, 0));
        QVERIFY(form->isMaximized() || form->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(form->windowTitle(), QStringLiteral("Zoravin"));
    }

    // The setting starts switched on. Triggering the menu item turns it off and clicking the
    // button turns it on again; after both steps the item, the button and EditMode() must agree,
    // whichever of the two was used.
    void edit_mode_item_and_button_follow_one_setting() {
        QMenu* settings = TopMenu(*form, "settingsMenu");
        QAction* item = settings->actions().at(0);
        QCOMPARE(item, form->Action(Command::EditMode));
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!form->ToolButton(Command::EditMode)->isChecked());
        QVERIFY(!form->EditMode());
        QTest::mouseClick(form->ToolButton(Command::EditMode), Qt::LeftButton);
        QVERIFY(item->isChecked());
        QVERIFY(form->ToolButton(Command::EditMode)->isChecked());
        QVERIFY(form->EditMode());
    }

    // A command is one action: the menu item and the tool button show the same
    // one, so its state and shortcut cannot drift apart.
    void menus_and_tool_bar_share_one_action_per_command() {
        QList<QAction*> menuItems;
        // The search is recursive, so items of submenus are collected as well as those of the top
        // menus.
        for (QMenu* menu : form->menuBar()->findChildren<QMenu*>())
            menuItems += menu->actions();
        int shared = 0;
        for (QToolButton* button : form->toolBar->findChildren<QToolButton*>()) {
            QAction* action = button->defaultAction();
            // Buttons without a default action don't stand for a command.
            if (action == nullptr)
                continue;
            // Exactly one occurrence: 0 would mean a button with an action of its own, 2 the same
            // command listed in two places.
            QVERIFY2(menuItems.count(action) == 1, qPrintable(button->objectName()));
            ++shared;
        }
        // Guards against the loop passing because it skipped everything. Of the ten named buttons
        // in the tool bar order test, nine share an action with a menu.
        QCOMPARE(shared, 9);
        // No menu item stands in for another action.
        for (QAction* item : menuItems) {
            // Separators and the titles of submenus run no command, so they are left out. For the
            // rest the parent shows the origin: the main window for commands, the "new" menu for
            // persons.
            if (item->isSeparator() || item->menu() != nullptr)
                continue;
            // The recent layouts are files, not commands.
            QVERIFY2(item->parent() == form.get() || item->parent() == form->newMenu ||
                         item->parent() == form->recentMenu,
                     qPrintable(item->text()));
        }
    }

    void an_emoji_in_the_name_is_one_question_mark_in_the_caption() {
        LayoutWindow* child = NewFortune(QStringLiteral("Анна😀"));
        QVERIFY(child != nullptr);
        QCOMPARE(ToQString(child->fortune.caption), QStringLiteral("Король червей Анна?"));
        QCOMPARE(ToQString(child->fortune.querentName), QStringLiteral("Анна?"));
    }

    void a_chosen_colour_recolours_open_and_later_windows() {
        LayoutWindow* first = NewFortune();
        LayoutWindow* second = NewFortune();
        ScriptedDialogs dialogs;
        // The first answer picks a colour and the empty one cancels the second question, after
        // which the colour already in use must stay.
        dialogs.colors = {QColor(Qt::darkRed), std::nullopt};
        form->Action(Command::BackgroundColor)->trigger();
        QCOMPARE(first->Color(), QColor(Qt::darkRed));
        QCOMPARE(second->Color(), QColor(Qt::darkRed));
        form->Action(Command::BackgroundColor)->trigger();  // cancelled
        QCOMPARE(first->Color(), QColor(Qt::darkRed));
        // A window opened later takes the chosen colour as well, so the main window has to
        // remember it and not just pass it to the windows open at the time.
        QCOMPARE(NewFortune()->Color(), QColor(Qt::darkRed));
    }

    // Covers the case where no window is there to recolour: the choice must still be kept for the
    // first one opened.
    void a_colour_chosen_without_windows_colours_later_ones() {
        ScriptedDialogs dialogs;
        dialogs.colors = {QColor(Qt::darkBlue)};
        form->Action(Command::BackgroundColor)->trigger();
        QCOMPARE(NewFortune()->Color(), QColor(Qt::darkBlue));
    }

    void menus_show_their_items_in_order() {
        // Compares captions, mnemonics, shortcuts, separators and order in one go, so any change
        // to a menu has to be repeated here. Submenus such as "&Новый" appear by their title.
        QCOMPARE(Items(TopMenu(*form, "fortuneMenu")),
                 (QStringList{"&Новый", "&Открыть...\tCtrl+O", "&Интепретация...\tF9",
                              "&Сохранить...\tCtrl+S", "Последние &расклады", "&Печать...\tCtrl+P",
                              "-", "&Дневник\tCtrl+J", "До&бавить в дневник", "-", "&Выход"}));
        QCOMPARE(Items(TopMenu(*form, "windowMenu")),
                 (QStringList{"По &горизонтали", "По &вертикали", "-", "&Упорядочить всё",
                              "&Каскадом", "&Свернуть всё", "-",
                              "&Больше\tCtrl+=", "&Меньше\tCtrl+-", "&Исходный размер\tCtrl+0"}));
        QCOMPARE(Items(TopMenu(*form, "settingsMenu")),
                 (QStringList{"&Режим редактирования", "&Анимировать расклад", "&Цвет фона...",
                              "&Подписи позиций", "-", "Вести &дневник", "&Очистить дневник..."}));
        QCOMPARE(Items(TopMenu(*form, "helpMenu")),
                 (QStringList{"&Содержание\tF1", "&О программе"}));
        QCOMPARE(Texts(form->menuBar()->actions()),
                 (QStringList{"&Расклад", "&Окно", "&Настройки", "&?"}));
        QVERIFY(!form->Action(Command::PositionCaptions)->isChecked());
    }

    // Every menu, the querent lists too, gives each item a letter of its own to pick it by.
    void every_menu_item_has_a_mnemonic_of_its_own() {
        // This menu hangs on a tool button and isn't reached through the menu bar, so it is added
        // by hand; so is the "new" submenu below, as the loop takes top menus only.
        QList<const QMenu*> menus = {form->querentMenu};
        for (QAction* top : form->menuBar()->actions())
            menus.append(top->menu());
        menus.append(form->newMenu);
        QList<QAction*> bar = form->menuBar()->actions();
        // Collects the letters used so far in one list of items and fails on a repeat. A failed
        // QVERIFY2 leaves just the lambda, so the failure is recorded and the remaining menus are
        // still looked at.
        const auto check = [](const QList<QAction*>& items, const QString& where) {
            QString used;
            for (const QAction* item : items) {
                if (item->isSeparator())
                    continue;
                const QString text = item->text();
                const qsizetype mark = text.indexOf(u'&');
                // The mark must exist and have a character after it, which also keeps the index
                // below in range.
                QVERIFY2(mark >= 0 && mark + 1 < text.size(),
                         qPrintable(where + QStringLiteral(": ") + text));
                // Case is ignored, as it is when a mnemonic key is pressed: "&Новый" takes "н", so
                // "&Настройки" in the same list would clash.
                const QChar letter = text[mark + 1].toLower();
                QVERIFY2(!used.contains(letter), qPrintable(where + QStringLiteral(": ") + text));
                used.append(letter);
            }
        };
        check(bar, QStringLiteral("menu bar"));
        for (const QMenu* menu : menus)
            check(menu->actions(), menu->objectName());
    }

    void the_tool_bar_holds_its_buttons_in_order() {
        QStringList names;
        for (QAction* action : form->toolBar->actions()) {
            // Buttons are known by the object name of the widget that the tool bar holds for an
            // action; a separator is written as "-" whatever its widget is called.
            QWidget* widget = form->toolBar->widgetForAction(action);
            names.append(action->isSeparator() ? QStringLiteral("-") : widget->objectName());
        }
        QCOMPARE(names,
                 (QStringList{"newFortuneButton", "openButton", "saveButton", "interpretButton",
                              "journalButton", "-", "cascadeButton", "tileHorizontallyButton",
                              "tileVerticallyButton", "-", "editModeButton", "-", "helpButton"}));
        // These pairs must be the same object, which is what makes a button follow the text, state
        // and shortcut of its command.
        QCOMPARE(form->ToolButton(Command::Open)->defaultAction(), form->Action(Command::Open));
        QCOMPARE(form->ToolButton(Command::Save)->defaultAction(), form->Action(Command::Save));
        QCOMPARE(form->ToolButton(Command::Interpret)->defaultAction(),
                 form->Action(Command::Interpret));
        QCOMPARE(form->ToolButton(Command::Cascade)->defaultAction(),
                 form->Action(Command::Cascade));
        QCOMPARE(form->ToolButton(Command::TileHorizontally)->defaultAction(),
                 form->Action(Command::TileHorizontally));
        QCOMPARE(form->ToolButton(Command::TileVertically)->defaultAction(),
                 form->Action(Command::TileVertically));
        QCOMPARE(form->ToolButton(Command::EditMode)->defaultAction(),
                 form->Action(Command::EditMode));
        QCOMPARE(form->ToolButton(Command::HelpContents)->defaultAction(),
                 form->Action(Command::HelpContents));
        for (QToolButton* button : form->toolBar->findChildren<QToolButton*>()) {
            // Names starting with "qt_" belong to widgets that Qt adds itself, such as the button
            // for items that don't fit.
            if (button->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        }
    }

    // Every command is made as its row of the command table says, and is
    // enabled by the row's rule as windows come and go.
    void every_command_follows_its_row_of_the_table() {
        // The arguments are the state the caller has just set up, and the enabled state of every
        // row is worked out from them. Made as a lambda so that the whole table can be gone
        // through again after each change of the windows.
        const auto check = [this](bool activeWindow, bool anyWindow) {
            for (const CommandInfo& info : Commands()) {
                const QString name = QString::fromLatin1(info.name);
                QAction* action = form->findChild<QAction*>(name);
                QVERIFY2(action != nullptr, qPrintable(name));
                // The object name and the command value must lead to the same action, since other
                // code may look it up either way.
                QCOMPARE(action, form->Action(info.command));
                QCOMPARE(action->text(), info.Text());
                QCOMPARE(action->toolTip(), info.ToolTip());
                QCOMPARE(action->shortcuts(), info.Shortcuts());
                // Works in both directions: a row with an icon needs one, and a row without must
                // not have one. The two checks after it follow the same pattern.
                QCOMPARE(action->icon().isNull(), info.icon == ToolIcon::None);
                QCOMPARE(action->isCheckable(), info.toggle != Toggle::None);
                QCOMPARE(form->ToolButton(info.command) != nullptr, info.toolButton != nullptr);
                // A shortcut works with no menu open.
                QCOMPARE(form->actions().contains(action), !action->shortcuts().isEmpty());
                // Rows with any other rule are expected to be enabled all the time.
                bool enabled = true;
                if (info.enabled == EnabledWhen::LayoutWindowActive)
                    enabled = activeWindow;
                else if (info.enabled == EnabledWhen::AnyWindowOpen)
                    enabled = anyWindow;
                QVERIFY2(action->isEnabled() == enabled, qPrintable(name));
            }
        };
        // The calls go through no window, an active one, one that is open but not active, and none
        // again. The third state is the one that separates the two rules: LayoutWindowActive is
        // off while AnyWindowOpen is still on.
        check(false, false);
        LayoutWindow* child = NewFortune();
        QVERIFY(child != nullptr);
        check(true, true);
        child->SubWindow()->showMinimized();
        // Minimising alone needn't clear the active window, so it is cleared explicitly, and the
        // next line waits until the main window reports it.
        form->mdiArea->setActiveSubWindow(nullptr);
        QTRY_VERIFY(form->ActiveLayoutWindow() == nullptr);
        check(false, true);
        child->SubWindow()->close();
        // Closing finishes over several events, so both the window list and an action that depends
        // on it are polled before the last pass over the table.
        QTRY_VERIFY(form->mdiArea->subWindowList().isEmpty());
        QTRY_VERIFY(!form->Action(Command::Cascade)->isEnabled());
        check(false, false);
    }

    void every_tool_button_shows_its_hint_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("hint");
        QTest::newRow("new") << "newFortuneButton"
                             << "Новый расклад";
        QTest::newRow("open") << "openButton"
                              << "Открыть";
        QTest::newRow("save") << "saveButton"
                              << "Сохранение интерпретации расклада";
        QTest::newRow("interpret") << "interpretButton"
                                   << "Интепретация";
        QTest::newRow("cascade") << "cascadeButton"
                                 << "Окна каскадом";
        QTest::newRow("horizontal") << "tileHorizontallyButton"
                                    << "Окна по горизонтали";
        QTest::newRow("vertical") << "tileVerticallyButton"
                                  << "Оега по вертикали";
        QTest::newRow("edit mode") << "editModeButton"
                                   << "Режим редактирования";
        QTest::newRow("help") << "helpButton"
                              << "Справка";
        QTest::newRow("journal") << "journalButton"
                                 << "Дневник раскладов";
    }
    void every_tool_button_shows_its_hint() {
        QFETCH(QString, button);
        QFETCH(QString, hint);
        auto* widget = form->findChild<QToolButton*>(button);
        QVERIFY(widget != nullptr);
        // Hides a tip left from before, so that its text isn't taken for this button's.
        QToolTip::hideText();
        // Sends the tooltip event straight to the button, with a point just inside it, so there is
        // no need to move the mouse or wait for the hover delay.
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &event);
        // With no tip on screen an empty string is compared, so the failure message shows that the
        // hint was missing.
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hint);
        QToolTip::hideText();
    }

    void closing_the_frame_asks_each_modified_window_in_turn_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        using A = Dialogs::Answer;
        // Cancel ends the round at once, so the second window isn't asked. One No leads on to the
        // next question, and the frame closes only after No to both. The answers travel as int and
        // are cast back when queued.
        QTest::newRow("cancel on the first") << QList<int>{int(A::Cancel)} << 1 << false;
        QTest::newRow("no, then cancel") << QList<int>{int(A::No), int(A::Cancel)} << 2 << false;
        QTest::newRow("no to both") << QList<int>{int(A::No), int(A::No)} << 2 << true;
    }
    void closing_the_frame_asks_each_modified_window_in_turn() {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closes);
        LayoutWindow* first = NewFortune(QStringLiteral("Анна"));
        LayoutWindow* second = NewFortune(QStringLiteral("Борис"));
        first->modified = true;
        second->modified = true;
        // Left unmodified, so it must not be asked about: the highest number of questions is two,
        // although three windows are open.
        LayoutWindow* unchanged = NewFortune(QStringLiteral("Вера"));
        ScriptedDialogs dialogs;
        for (int answer : answers)
            dialogs.confirms.append(Dialogs::Answer(answer));
        QCOMPARE(form->close(), closes);
        QCOMPARE(dialogs.Asked("confirm").size(), questions);
        QCOMPARE(form->isVisible(), !closes);
        if (!closes) {
            // Nothing has closed: the windows wait for the next attempt.
            QCOMPARE(form->Children().size(), 3);
            QVERIFY(form->Children().contains(unchanged));
        }
    }

    void exit_closes_the_frame() {
        NewFortune();
        form->Action(Command::Exit)->trigger();
        QVERIFY(!form->isVisible());
    }

    void window_commands_arrange_the_layout_windows() {
        for (int i = 0; i < 3; ++i)
            NewFortune();
        // Positions of subwindows are relative to the viewport, so its rectangle is the measure
        // for every check below.
        const QRect area = form->mdiArea->viewport()->rect();
        const QList<QMdiSubWindow*> windows = form->mdiArea->subWindowList();

        form->Action(Command::TileHorizontally)->trigger();
        for (QMdiSubWindow* window : windows) {
            QCOMPARE(window->x(), 0);
            QCOMPARE(window->width(), area.width());
            // The 1 allows for rounding when the height is split in three: for 700 pixels the
            // third is 233, and 232 still passes.
            QVERIFY(window->height() >= area.height() / 3 - 1);
        }
        form->Action(Command::TileVertically)->trigger();
        for (QMdiSubWindow* window : windows) {
            QCOMPARE(window->y(), 0);
            QCOMPARE(window->height(), area.height());
            QVERIFY(window->width() >= area.width() / 3 - 1);
        }
        form->Action(Command::Cascade)->trigger();
        // The tiling before this gave the windows other sizes, so the fixed size below also shows
        // that cascading resizes them.
        QVERIFY(windows[0]->pos() != windows[1]->pos());
        for (QMdiSubWindow* window : windows)
            QCOMPARE(window->size(), QSize(667, 428));

        form->Action(Command::MinimizeAll)->trigger();
        for (QMdiSubWindow* window : windows)
            QVERIFY(window->isMinimized());
        // Puts all minimised windows on one spot first, so that their later positions can only
        // come from the arrange command.
        for (QMdiSubWindow* window : windows)
            window->move(100, 100);
        form->Action(Command::ArrangeIcons)->trigger();
        int x = 0;
        // Expects one row along the bottom edge in creation order, each window starting where the
        // previous one ends. The default order of the list isn't named here, so the order is asked
        // for explicitly.
        for (QMdiSubWindow* window : form->mdiArea->subWindowList(QMdiArea::CreationOrder)) {
            QCOMPARE(window->pos(), QPoint(x, area.height() - window->height()));
            x += window->width();
        }
    }

    void cascade_keeps_every_window_whole_and_inside_the_frame_data() {
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("count");
        QTest::newRow("one window, 1024 x 768") << QSize(1024, 768) << 1;
        QTest::newRow("five windows, 1024 x 768") << QSize(1024, 768) << 5;
        QTest::newRow("twelve windows, 1920 x 1080") << QSize(1920, 1080) << 12;
    }
    void cascade_keeps_every_window_whole_and_inside_the_frame() {
        QFETCH(QSize, frame);
        QFETCH(int, count);
        form->showNormal();
        // The main window starts maximised, and the requested size would not hold in that state.
        form->setWindowState(Qt::WindowNoState);
        form->resize(frame);
        QCoreApplication::processEvents();
        // Each window opens where the cascade goes on, wholly inside the frame.
        for (int i = 0; i < count; ++i) {
            NewFortune();
            const QMdiSubWindow* opened = form->mdiArea->activeSubWindow();
            QVERIFY(form->mdiArea->viewport()->rect().contains(opened->geometry()));
            QCOMPARE(opened->size(), QSize(667, 428));
        }
        const QList<QMdiSubWindow*> windows = form->mdiArea->subWindowList(QMdiArea::CreationOrder);
        // Shrinks one window well below the designed size, so the check shows that cascading
        // restores the size instead of just moving windows.
        windows.first()->resize(300, 120);
        form->Action(Command::Cascade)->trigger();
        const QRect area = form->mdiArea->viewport()->rect();
        for (int i = 0; i < windows.size(); ++i) {
            // The designed size, so every card shows, and nothing leaves the frame.
            QCOMPARE(windows[i]->size(), QSize(667, 428));
            QVERIFY(area.contains(windows[i]->geometry()));
            // A window at (0, 0) starts a new run and has no step to compare. In a frame 768 high,
            // a window of 428 leaves at most 340 pixels to move down, so a long cascade has to
            // start over. Within a run the step must be positive and equal in both directions.
            if (i > 0 && windows[i]->pos() != QPoint(0, 0)) {
                const QPoint step = windows[i]->pos() - windows[i - 1]->pos();
                QVERIFY(step.x() > 0 && step.x() == step.y());
            }
        }
    }

    void a_restored_window_gets_its_size_back() {
        NewFortune();
        QMdiSubWindow* window = form->mdiArea->activeSubWindow();
        // Differs from the 667 by 428 that new windows get, so falling back to that size on
        // restore would fail.
        window->resize(700, 450);
        window->showMinimized();
        QCoreApplication::processEvents();
        window->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(window->size(), QSize(700, 450));
    }

    void tiling_many_windows_fills_the_area_without_overlap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("horizontal");
        // Gives ten rows: every count once in each direction, with odd counts and a prime like 7
        // that rarely divide the area evenly.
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
        (horizontal ? form->Action(Command::TileHorizontally)
                    : form->Action(Command::TileVertically))
            ->trigger();
        const QRect area = form->mdiArea->viewport()->rect();
        const QList<QMdiSubWindow*> windows = form->mdiArea->subWindowList();
        // Every window lies inside the area and no two overlap, so if their sizes add up to the
        // whole area there can be no gap. Pixels lost in a division show up too: seven columns of
        // 142 in a width of 1000 would cover only 994. The sum is 64-bit so the product can't
        // overflow.
        qint64 covered = 0;
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY(area.contains(windows[i]->geometry()));
            covered += qint64(windows[i]->width()) * windows[i]->height();
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        }
        QCOMPARE(covered, qint64(area.width()) * area.height());
    }

    void window_commands_wait_for_a_window() {
        for (QAction* action :
             {form->Action(Command::ArrangeIcons), form->Action(Command::Cascade),
              form->Action(Command::MinimizeAll), form->Action(Command::TileHorizontally),
              form->Action(Command::TileVertically)})
            QVERIFY(!action->isEnabled());
        NewFortune();
        // The enabled state is read after pending events have run.
        QCoreApplication::processEvents();
        QVERIFY(form->Action(Command::TileVertically)->isEnabled());
    }

    void every_control_has_a_name_for_a_screen_reader() {
        for (QToolButton* button : form->toolBar->findChildren<QToolButton*>()) {
            // Qt's own helper buttons aren't controls of this program and are left out.
            if (button->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
        for (QMenu* menu : form->menuBar()->findChildren<QMenu*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* item = iface->child(i);
                // Separators have nothing to read out; the other items must have a name.
                if (item->role() == QAccessible::Separator)
                    continue;
                QVERIFY2(!item->text(QAccessible::Name).isEmpty(), qPrintable(menu->objectName()));
            }
        }
        // The area has no caption of its own on screen, so its name for a screen reader is checked
        // by exact text.
        QCOMPARE(QAccessible::queryAccessibleInterface(form->mdiArea)->text(QAccessible::Name),
                 QStringLiteral("Расклады"));
    }
};

// Supplies main() with a QApplication and runs the slots. The moc file is included after the class
// because the Q_OBJECT class is defined in this .cpp, and the generated code needs to see its full
// definition.
QTEST_MAIN(MainFormTest)
#include "main_window_test.moc"
