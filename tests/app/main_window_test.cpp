// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <memory>

#include "app/main_window.h"
#include "app/recent_files.h"
#include "core/cp1251.h"
#include "files/layout_file.h"
#include "frame_fixture.h"
#include "interpret/interpreter.h"
#include "platform/card_pictures.h"
#include "platform/name_dialog.h"
#include "platform/text.h"
#include "qt_test_main.h"
#include "support.h"
#include "test_files.h"
#include "ui/card_view.h"
#include "ui/layout_window.h"
#include "window_parts.h"

namespace {

// The items of a menu as it shows them: the caption, and the shortcut after a tab.
QStringList Items(const QMenu* menu) {
    // Separators become "-" whatever text they carry, and the shortcut follows a tab, so one list
    // compares order, captions, mnemonics and keys at once. An item that opens a submenu gives
    // only its own caption, so the submenu has to be passed in separately.
    QStringList items;
    for (const QAction* action : menu->actions()) {
        QString item = action->isSeparator() ? "-" : action->text();
        // shortcut() is the first key of an action; further keys, such as Ctrl+F4 beside Ctrl+W,
        // do not show here. NativeText writes the key as the platform's menus do.
        if (!action->shortcut().isEmpty())
            item += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
        items.append(item);
    }
    return items;
}

// The search goes by object name and through all descendants, so a caption may change freely, but
// the object name must match the string passed by the tests.
QMenu* TopMenu(MainWindow& frame, const char* name) {
    return frame.menuBar()->findChild<QMenu*>(QString::fromLatin1(name));
}

}  // namespace

// Qt Test runs each private slot as a test, apart from the four reserved names and the slots
// ending in _data, which fill the rows for the test of the same name. With rows, the test body
// runs once per row, with init() and cleanup() around each run, so no row sees windows opened by
// another.
class MainWindowTest : public QObject, FrameFixture {
    Q_OBJECT

    const Dictionaries noDictionaries;

  private slots:
    // Runs once, before the first init(). The frame's title and the caption of the name prompt are
    // later compared with this name, so it has to be set before a frame exists.
    void initTestCase() {
        // As the program names itself at start-up.
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
    }

    // Runs before each test and each data row. If the frame does not start, the failed check marks
    // the test as failed and its body is skipped, so the tests may use the frame without testing
    // it for null.
    void init() { QVERIFY(StartFrame(FrameShown::Active)); }

    // The counterpart of init(): windows that a test leaves open go with their frame, so tests
    // need not close what they opened.
    void cleanup() { EndFrame(); }

    // Item i of either menu has to stand for persons[i]: other tests pick a querent by index
    // through actions().at(i) and expect the entry with that index. The ampersands are removed
    // first because the captions carry a mnemonic that the entries lack.
    void both_querent_menus_hold_one_item_per_entry_in_order() {
        QStringList names;
        for (const Person& person : dictionaries.persons)
            names.append(ToQString(person.displayName));
        // The captions as the entries give them, with a mnemonic added.
        QCOMPARE(ActionTexts(NewFortuneMenu(frame.get())->actions())
                     .replaceInStrings(QStringLiteral("&"), QString()),
                 names);
        QCOMPARE(ActionTexts(QuerentMenu(frame.get())->actions())
                     .replaceInStrings(QStringLiteral("&"), QString()),
                 names);
        // Pointers are compared: the button has to open this very menu, not another one with equal
        // items.
        QCOMPARE(WindowPart<QToolButton>(frame.get(), "newFortuneButton")->menu(),
                 QuerentMenu(frame.get()));
        QCOMPARE(NewFortuneMenu(frame.get())->title(), QStringLiteral("&Новый"));
    }

    // Starts a fortune for entry 1 by each route and compares the two. The deals themselves may
    // differ, so each is checked against a fortune told again from its own number.
    void both_querent_menus_start_the_same_fortune() {
        ScriptedDialogs dialogs;
        // One name for each of the two prompts, taken in order; both are the same so that the
        // captions can be compared.
        dialogs.names = {QStringLiteral("Анна"), QStringLiteral("Анна")};
        NewFortuneMenu(frame.get())->actions().at(1)->trigger();
        LayoutWindow* fromMenu = frame->ActiveLayoutWindow();
        QuerentMenu(frame.get())->actions().at(1)->trigger();
        LayoutWindow* fromButton = frame->ActiveLayoutWindow();
        QVERIFY(fromMenu != nullptr && fromButton != nullptr && fromMenu != fromButton);
        QCOMPARE(fromButton->CurrentFortune().caption, fromMenu->CurrentFortune().caption);
        QCOMPARE(ToQString(fromButton->CurrentFortune().caption), QStringLiteral("Дама пик Анна"));
        QCOMPARE(fromMenu->CurrentFortune().past.querent.number, kQueenOfSpades);
        // Each is the fortune its number tells for that entry and name.
        for (const LayoutWindow* child : {fromMenu, fromButton}) {
            // The number is optional and is dereferenced just below, so it is checked first.
            QVERIFY(child->CurrentFortune().number);
            // The entry, the name and the number together determine the deal: telling with the
            // same three must give the same cards in all three times.
            const Fortune told =
                TellNumberedFortune(dictionaries, dictionaries.persons[1], "Анна"_cp.data(),
                                    *child->CurrentFortune().number);
            QVERIFY(SameDeal(child->CurrentFortune().past, told.past));
            QVERIFY(SameDeal(child->CurrentFortune().present, told.present));
            QVERIFY(SameDeal(child->CurrentFortune().future, told.future));
        }
    }

    // A null string stands for a cancelled prompt. An answer of blanks alone counts as no name,
    // while blanks around a name are accepted and kept: " Анна  " gives a caption with two spaces
    // before the name, one as separator and one typed, and two after it.
    void the_name_prompt_decides_whether_a_window_opens_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("windows");
        QTest::newRow("cancelled or empty") << QString() << 0;
        QTest::newRow("blanks") << QStringLiteral("  ") << 0;
        QTest::newRow("name") << QStringLiteral("Анна") << 1;
        QTest::newRow("blanks around a name") << QStringLiteral(" Анна  ") << 1;
    }
    void the_name_prompt_decides_whether_a_window_opens() {
        QFETCH(QString, answer);
        QFETCH(int, windows);
        ScriptedDialogs dialogs;
        dialogs.names.append(answer);
        QuerentMenu(frame.get())->actions().at(0)->trigger();
        // The list holds exactly one question, so a blank answer ends the command and does not
        // bring the prompt up again.
        QCOMPARE(dialogs.Asked("input"),
                 QStringList{QStringLiteral("Пожалуйста, введите Ваше имя")});
        QCOMPARE(dialogs.lastInputCaption, QStringLiteral("Zoravin"));
        QCOMPARE(frame->LayoutArea()->subWindowList().size(), windows);
        // The caption has the name as typed, with nothing trimmed.
        if (windows > 0)
            QCOMPARE(ToQString(frame->ActiveLayoutWindow()->CurrentFortune().caption),
                     ToQString(dictionaries.persons[0].displayName) + u' ' + answer);
    }

    // The real name prompt, cancelled by the user, gives no name.
    void cancelling_the_real_name_prompt_opens_nothing() {
        QApplication::setApplicationName(QStringLiteral("Zoravin"));
        // The answer has to be set up before the menu item is triggered: the prompt is modal, so
        // trigger() returns only after this function has dismissed it.
        const ModalAnswer answer([this](QWidget* modal) {
            auto* input = qobject_cast<NameDialog*>(modal);
            QVERIFY(input != nullptr);
            QCOMPARE(input->windowTitle(), QStringLiteral("Zoravin"));
            // It says whom the fortune is for.
            QCOMPARE(
                WindowPart<QLabel>(input, "nameNote")->text(),
                QStringLiteral("Расклад для: ") + ToQString(dictionaries.persons[0].displayName));
            // A valid name is typed before the prompt is rejected, so the test shows that
            // cancelling wins over the text in the field and not merely that an empty field opens
            // nothing.
            NameEdit(input)->setText(QStringLiteral("Анна"));
            input->reject();
        });
        NewFortuneMenu(frame.get())->actions().at(0)->trigger();
        // Without this check the test would also pass if no prompt had appeared, since the
        // function with the checks would never have run.
        QVERIFY(answer.Answered());
        QVERIFY(frame->LayoutArea()->subWindowList().isEmpty());
    }

    // Follows the three commands through the life of one window: disabled before it, enabled while
    // it is there, disabled again once it is gone.
    void commands_for_a_layout_window_wait_for_one() {
        const QList<QAction*> needWindow = {frame->Action(Command::Interpret),
                                            frame->Action(Command::Save),
                                            frame->Action(Command::Print)};
        for (QAction* action : needWindow)
            QVERIFY(!action->isEnabled());
        {
            ScriptedDialogs dialogs;  // any question now would fail the test
            // The keys go to the frame itself. A disabled action does not answer its shortcut, so
            // neither a reading nor a save dialog may come up.
            QTest::keyClick(frame.get(), Qt::Key_F9);
            QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
            QVERIFY(dialogs.shown.isEmpty());
        }
        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr);
        // Lets events posted while the window opened be handled before the actions are looked at.
        QCoreApplication::processEvents();
        for (QAction* action : needWindow)
            QVERIFY(action->isEnabled());
        child->SubWindow()->close();
        // Deferred deletes are not carried out by processEvents() outside a running event loop, so
        // they are sent explicitly. Only then is the closed window destroyed and the state of the
        // actions final.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        for (QAction* action : needWindow)
            QVERIFY(!action->isEnabled());
    }

    // Both dialogs are cancelled, so nothing is written or opened. The parents tell the two
    // commands apart: Ctrl+S asks through the dialog of the layout window, Ctrl+O through that of
    // the frame.
    void shortcuts_run_their_commands() {
        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr);
        ScriptedDialogs dialogs;
        // The answers are used in the order of the key presses, one for each file dialog.
        dialogs.files = {CancelFile(), CancelFile()};
        QTest::keyClick(frame.get(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(frame.get(), Qt::Key_O, Qt::ControlModifier);
        const QStringList asked = dialogs.Asked("file");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(dialogs.shown[0].parent, child->SaveDialog());
        QCOMPARE(dialogs.shown[1].parent, frame->OpenDialog());
        QCOMPARE(asked[1], QStringLiteral("Расклады (*.crd)|Все файлы (*)"));
    }

    // The state of a fresh frame, before any choice. The menu item, the tool button and the
    // frame's own getter are checked separately because they have to agree from the start, not
    // only after the first toggle.
    void settings_start_checked_and_green() {
        QVERIFY(frame->Action(Command::EditMode)->isChecked());
        QVERIFY(frame->Action(Command::EditMode)->isChecked());
        QVERIFY(frame->ToolButton(Command::EditMode)->isChecked());
        QVERIFY(frame->Action(Command::AnimateDeal)->isChecked());
        QVERIFY(frame->EditMode() && frame->AnimateDeal());
        QCOMPARE(frame->BackgroundColor(), QColor(0, 160, 0));
        QVERIFY(frame->isMaximized() || frame->windowState().testFlag(Qt::WindowMaximized));
        QCOMPARE(frame->windowTitle(), QStringLiteral("Zoravin"));
    }

    // Changes the setting once from each end, through the menu item and then through the button,
    // and looks at the item, the button and the getter after each change. The second change brings
    // the setting back to on.
    void edit_mode_item_and_button_follow_one_setting() {
        QMenu* settings = TopMenu(*frame, "settingsMenu");
        QAction* item = settings->actions().at(0);
        QCOMPARE(item, frame->Action(Command::EditMode));
        item->trigger();
        QVERIFY(!item->isChecked());
        QVERIFY(!frame->ToolButton(Command::EditMode)->isChecked());
        QVERIFY(!frame->EditMode());
        QTest::mouseClick(frame->ToolButton(Command::EditMode), Qt::LeftButton);
        QVERIFY(item->isChecked());
        QVERIFY(frame->ToolButton(Command::EditMode)->isChecked());
        QVERIFY(frame->EditMode());
    }

    // A command is one action: the menu item and the tool button show the same
    // one, so its state and shortcut cannot drift apart.
    void menus_and_tool_bar_share_one_action_per_command() {
        QList<QAction*> menuItems;
        // The search is recursive, so the items of submenus are collected as well as those of the
        // top menus.
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
            menuItems += menu->actions();
        int shared = 0;
        for (QToolButton* button : MainToolBar(frame.get())->findChildren<QToolButton*>()) {
            // A button without a default action, such as one that only opens a menu, has no
            // command to compare and is passed over.
            QAction* action = button->defaultAction();
            if (action == nullptr)
                continue;
            // Exactly one menu item must be the same action object: 0 would mean a command
            // reachable only from the tool bar, 2 the same command listed twice.
            QVERIFY2(menuItems.count(action) == 1, qPrintable(button->objectName()));
            ++shared;
        }
        // The count keeps the loop from passing emptily if buttons lost their default actions. The
        // bar has eleven named buttons and two of them carry no default action, which leaves nine.
        QCOMPARE(shared, 9);
        // No menu item stands in for another action.
        for (QAction* item : menuItems) {
            // Separators and items that open a submenu are no commands. For the rest the parent is
            // the test: it must be the frame, or one of the menus that hold an entry for each
            // querent or file.
            if (item->isSeparator() || item->menu() != nullptr)
                continue;
            // The recent layouts are files, not commands.
            QVERIFY2(item->parent() == frame.get() ||
                         item->parent() == NewFortuneMenu(frame.get()) ||
                         item->parent() == WindowPart<QMenu>(frame.get(), "layOwnCardsMenu") ||
                         item->parent() == RecentFilesMenu(frame.get()),
                     qPrintable(item->text()));
        }
    }

    void an_emoji_in_the_name_is_one_question_mark_in_the_caption() {
        LayoutWindow* child = NewFortuneFromMenu(QStringLiteral("Анна😀"));
        QVERIFY(child != nullptr);
        QCOMPARE(ToQString(child->CurrentFortune().caption), QStringLiteral("Король червей Анна?"));
        QCOMPARE(ToQString(child->CurrentFortune().querentName), QStringLiteral("Анна?"));
    }

    // The first answer is a colour and the second an empty optional, which stands for a cancelled
    // dialog. Both open windows must take the colour, not just the active one, and cancelling must
    // leave the colour as it was, for open windows and for the next one opened.
    void a_chosen_colour_recolours_open_and_later_windows() {
        LayoutWindow* first = NewFortuneFromMenu();
        LayoutWindow* second = NewFortuneFromMenu();
        ScriptedDialogs dialogs;
        dialogs.colors = {QColor(Qt::darkRed), std::nullopt};
        frame->Action(Command::BackgroundColor)->trigger();
        QCOMPARE(first->Color(), QColor(Qt::darkRed));
        QCOMPARE(second->Color(), QColor(Qt::darkRed));
        frame->Action(Command::BackgroundColor)->trigger();  // cancelled
        QCOMPARE(first->Color(), QColor(Qt::darkRed));
        QCOMPARE(NewFortuneFromMenu()->Color(), QColor(Qt::darkRed));
    }

    // Captions start hidden and the deal starts animated, so one trigger of each action turns both
    // round. The open window has to follow at once, while the later one gets the values as it is
    // created.
    void the_table_settings_reach_open_and_later_windows() {
        LayoutWindow* open = NewFortuneFromMenu();
        QVERIFY(!open->Table().CaptionsShown());
        QVERIFY(open->Animated());
        frame->Action(Command::PositionCaptions)->trigger();
        frame->Action(Command::AnimateDeal)->trigger();
        QVERIFY(open->Table().CaptionsShown());
        QVERIFY(!open->Animated());
        LayoutWindow* later = NewFortuneFromMenu();
        QVERIFY(later->Table().CaptionsShown());
        QVERIFY(!later->Animated());
    }

    // With no window open, only the frame can hold the chosen colour until a window comes to take
    // it.
    void a_colour_chosen_without_windows_colours_later_ones() {
        ScriptedDialogs dialogs;
        dialogs.colors = {QColor(Qt::darkBlue)};
        frame->Action(Command::BackgroundColor)->trigger();
        QCOMPARE(NewFortuneFromMenu()->Color(), QColor(Qt::darkBlue));
    }

    // The lists are compared whole, so an added, moved or renamed item, or a changed key, has to
    // be entered here too. The time and appearance menus appear in their parent lists as bare
    // captions and are therefore compared on their own.
    void menus_show_their_items_in_order() {
        QCOMPARE(
            Items(TopMenu(*frame, "fortuneMenu")),
            (QStringList{"&Новый", "Новый д&ля: Король червей\tCtrl+N", "Рас&клад по номеру...",
                         "Ра&зложить свои карты...", "Копировать но&мер", "Копировать к&артинку",
                         "&Открыть...\tCtrl+O", "&Интепретация...\tF9", "&Сохранить...\tCtrl+S",
                         "Последние &расклады", "Сохранить кар&тинку...", "&Печать...\tCtrl+P",
                         "Вр&емя", "-", "&Дневник\tCtrl+J", "До&бавить в дневник", "-",
                         "&Выход\tCtrl+Q"}));
        QCOMPARE(Items(WindowPart<QMenu>(frame.get(), "timeMenu")),
                 (QStringList{"&Прошлое\tAlt+1", "&Настоящее\tAlt+2", "&Будущее\tAlt+3"}));
        QCOMPARE(Items(TopMenu(*frame, "windowMenu")),
                 (QStringList{"&Закрыть\tCtrl+W", "-", "По &горизонтали", "По &вертикали", "-",
                              "&Упорядочить всё", "&Каскадом", "&Свернуть всё", "-",
                              "&Больше\tCtrl+=", "&Меньше\tCtrl+-", "&Исходный размер\tCtrl+0"}));
        QCOMPARE(Items(TopMenu(*frame, "settingsMenu")),
                 (QStringList{"&Режим редактирования", "&Анимировать расклад", "&Цвет фона...",
                              "&Подписи позиций", "&Оформление", "-", "Вести &дневник",
                              "О&чистить дневник..."}));
        QCOMPARE(Items(WindowPart<QMenu>(frame.get(), "appearanceMenu")),
                 (QStringList{"&Как в системе", "&Светлое", "&Тёмное"}));
        QCOMPARE(Items(TopMenu(*frame, "helpMenu")),
                 (QStringList{"&Содержание\tF1", "&О программе"}));
        QCOMPARE(ActionTexts(frame->menuBar()->actions()),
                 (QStringList{"&Расклад", "&Правка", "&Окно", "&Настройки", "&?"}));
        QCOMPARE(Items(TopMenu(*frame, "editMenu")),
                 (QStringList{"&Отменить\tCtrl+Z", "&Повторить\tCtrl+Shift+Z"}));
        QVERIFY(!frame->Action(Command::PositionCaptions)->isChecked());
    }

    // Every menu, the querent lists too, gives each item a letter of its own to pick it by.
    void every_menu_item_has_a_mnemonic_of_its_own() {
        // The querent menu of the tool button is not reached through the menu bar, so it is added
        // by hand, as are the submenus below: the loop over the bar takes only the top menus.
        QList<const QMenu*> menus = {QuerentMenu(frame.get())};
        for (QAction* top : frame->menuBar()->actions())
            menus.append(top->menu());
        menus.append(NewFortuneMenu(frame.get()));
        menus.append(WindowPart<QMenu>(frame.get(), "timeMenu"));
        menus.append(WindowPart<QMenu>(frame.get(), "appearanceMenu"));
        QList<QAction*> bar = frame->menuBar()->actions();
        // Takes the letter after the first ampersand, in lower case, and fails if it is missing or
        // already used in the same menu: "Вр&емя" uses "е", so no other item there may mark "е" or
        // "Е". A failed check returns from this lambda only, so the remaining menus are still
        // looked at.
        const auto check = [](const QList<QAction*>& items, const QString& where) {
            QString used;
            for (const QAction* item : items) {
                if (item->isSeparator())
                    continue;
                const QString text = item->text();
                const qsizetype mark = text.indexOf(u'&');
                QVERIFY2(mark >= 0 && mark + 1 < text.size(),
                         qPrintable(where + QStringLiteral(": ") + text));
                const QChar letter = text[mark + 1].toLower();
                QVERIFY2(!used.contains(letter), qPrintable(where + QStringLiteral(": ") + text));
                used.append(letter);
            }
        };
        // The captions of the bar form a group of their own, since Alt and a letter choose among
        // them.
        check(bar, QStringLiteral("menu bar"));
        for (const QMenu* menu : menus)
            check(menu->actions(), menu->objectName());
    }

    void the_tool_bar_holds_its_buttons_in_order() {
        QStringList names;
        for (QAction* action : MainToolBar(frame.get())->actions()) {
            // The order comes from the bar's actions, and the object names from the widgets that
            // show them. A separator is written as "-" without asking its widget for a name.
            QWidget* widget = MainToolBar(frame.get())->widgetForAction(action);
            names.append(action->isSeparator() ? QStringLiteral("-") : widget->objectName());
        }
        QCOMPARE(names,
                 (QStringList{"newFortuneButton", "layOwnCardsButton", "openButton", "saveButton",
                              "interpretButton", "journalButton", "-", "cascadeButton",
                              "tileHorizontallyButton", "tileVerticallyButton", "-",
                              "editModeButton", "-", "helpButton"}));
        // The same pointer on both sides means that the button runs the command's own action, so
        // its enabled and checked states come from there.
        QCOMPARE(frame->ToolButton(Command::Open)->defaultAction(), frame->Action(Command::Open));
        QCOMPARE(frame->ToolButton(Command::Save)->defaultAction(), frame->Action(Command::Save));
        QCOMPARE(frame->ToolButton(Command::Interpret)->defaultAction(),
                 frame->Action(Command::Interpret));
        QCOMPARE(frame->ToolButton(Command::Cascade)->defaultAction(),
                 frame->Action(Command::Cascade));
        QCOMPARE(frame->ToolButton(Command::TileHorizontally)->defaultAction(),
                 frame->Action(Command::TileHorizontally));
        QCOMPARE(frame->ToolButton(Command::TileVertically)->defaultAction(),
                 frame->Action(Command::TileVertically));
        QCOMPARE(frame->ToolButton(Command::EditMode)->defaultAction(),
                 frame->Action(Command::EditMode));
        QCOMPARE(frame->ToolButton(Command::HelpContents)->defaultAction(),
                 frame->Action(Command::HelpContents));
        for (QToolButton* button : MainToolBar(frame.get())->findChildren<QToolButton*>()) {
            // Names beginning with "qt_" belong to buttons that Qt adds by itself, such as the one
            // for tools that do not fit; the program gives those no icon.
            if (button->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
        }
    }

    // What a user can ask for as windows come and go, and without querents.
    void commands_are_offered_as_the_frame_allows_data() {
        // Each row names a situation, which the test body brings about, and the full set of
        // actions enabled in it. The sets build on each other: some commands need nothing, some
        // any window, some an active layout window.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("offered");
        const QStringList always = {"openAction",    "numberedFortuneAction", "newForLastAction",
                                    "exitAction",    "journalAction",         "helpContentsAction",
                                    "editModeAction"};
        // These need only an open window, so they stay enabled when the single window is minimised
        // and none is active.
        const QStringList arranging = {"cascadeAction", "tileHorizontallyAction",
                                       "tileVerticallyAction", "arrangeAction",
                                       "minimizeAllAction"};
        // These act on the active layout window and are disabled as soon as there is none, even if
        // a minimised one is still open.
        const QStringList onWindow = {"interpretAction",   "saveAction",   "printAction",
                                      "closeWindowAction", "zoomInAction", "futureAction",
                                      "addToJournalAction"};
        QTest::newRow("no window") << "none" << always;
        QTest::newRow("a new fortune")
            << "new" << always + arranging + onWindow + QStringList{"copyNumberAction"};
        // Same as the row for a new fortune but without copying the number: a fortune read from a
        // file has no number to copy.
        QTest::newRow("a fortune from a file") << "file" << always + arranging + onWindow;
        QTest::newRow("only a minimised window") << "minimised" << always + arranging;
        QTest::newRow("the last window closed") << "closed" << always;
        // Without querents only the command that repeats the last querent drops out, compared with
        // the row without windows.
        QStringList bare = always;
        bare.removeAll(QStringLiteral("newForLastAction"));
        QTest::newRow("no querents") << "no querents" << bare;
    }
    void commands_are_offered_as_the_frame_allows() {
        QFETCH(QString, situation);
        QFETCH(QStringList, offered);
        // The fixture's frame is replaced, and the old one is destroyed once the new one has been
        // built. The dictionaries are a member of the test class, so they last longer than this
        // function. The new frame is not shown, which does not matter for the state of its
        // actions.
        if (situation == QStringLiteral("no querents"))
            frame = std::make_unique<MainWindow>(noDictionaries);
        if (situation != QStringLiteral("none") && situation != QStringLiteral("no querents")) {
            LayoutWindow* child = NewFortuneFromMenu();
            QVERIFY(child != nullptr);
            if (situation == QStringLiteral("file")) {
                const QString file = File(QStringLiteral("anna.crd"));
                // The bytes of the fortune are written straight to the file, so no save dialog
                // takes part. The window is then closed, and what remains is only the fortune
                // opened from the file.
                WriteFileBytes(file.toStdString(), LayoutFileBytes(child->CurrentFortune()));
                child->SubWindow()->close();
                QCOMPARE(frame->OpenFiles({file}), QStringList{file});
            } else if (situation == QStringLiteral("minimised")) {
                child->SubWindow()->showMinimized();
                // The active window is cleared explicitly, so the state does not depend on whether
                // minimising the window deactivates it. The next line waits until the frame
                // reports no active window.
                frame->LayoutArea()->setActiveSubWindow(nullptr);
                QTRY_VERIFY(frame->ActiveLayoutWindow() == nullptr);
            } else if (situation == QStringLiteral("closed")) {
                child->SubWindow()->close();
                QTRY_VERIFY(frame->LayoutArea()->subWindowList().isEmpty());
                // Gives the event loop one more turn after the window has left the area, so that
                // work posted meanwhile is done before the actions are checked.
                QTest::qWait(0);
            }
        }
        // Lists the names the rows may use. A name offered by a row but absent here would never be
        // looked at, so a new name has to be added in both places.
        const QStringList checked = {"openAction",
                                     "numberedFortuneAction",
                                     "newForLastAction",
                                     "exitAction",
                                     "journalAction",
                                     "helpContentsAction",
                                     "editModeAction",
                                     "cascadeAction",
                                     "tileHorizontallyAction",
                                     "tileVerticallyAction",
                                     "arrangeAction",
                                     "minimizeAllAction",
                                     "interpretAction",
                                     "saveAction",
                                     "printAction",
                                     "closeWindowAction",
                                     "zoomInAction",
                                     "futureAction",
                                     "addToJournalAction",
                                     "copyNumberAction"};
        for (const QString& name : checked) {
            const QAction* action = frame->findChild<QAction*>(name);
            QVERIFY2(action != nullptr, qPrintable(name));
            // Checked in both directions: an action the row offers must be enabled, and one it
            // leaves out must be disabled.
            QVERIFY2(action->isEnabled() == offered.contains(name), qPrintable(name));
        }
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
        auto* widget = frame->findChild<QToolButton*>(button);
        QVERIFY(widget != nullptr);
        // Qt shows one tip for the whole application, so a hint left by an earlier row is
        // dismissed before this one is asked for.
        QToolTip::hideText();
        // The event is sent directly instead of hovering and waiting for the delay. It carries the
        // same point twice, in the button's coordinates and in the screen's.
        QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(widget, &event);
        QCOMPARE(QToolTip::isVisible() ? QToolTip::text() : QString(), hint);
        QToolTip::hideText();
    }

    // Two of three windows are modified, so at most two questions may come. A Cancel stops the
    // closing at once: in the first row the second window is not asked any more. The answers
    // travel as int and are turned back into the enumeration in the test.
    void closing_the_frame_asks_each_modified_window_in_turn_data() {
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closes");
        using A = Dialogs::Answer;
        QTest::newRow("cancel on the first") << QList<int>{int(A::Cancel)} << 1 << false;
        QTest::newRow("no, then cancel") << QList<int>{int(A::No), int(A::Cancel)} << 2 << false;
        QTest::newRow("no to both") << QList<int>{int(A::No), int(A::No)} << 2 << true;
    }
    void closing_the_frame_asks_each_modified_window_in_turn() {
        QFETCH(QList<int>, answers);
        QFETCH(int, questions);
        QFETCH(bool, closes);
        LayoutWindow* first = NewFortuneFromMenu(QStringLiteral("Анна"));
        LayoutWindow* second = NewFortuneFromMenu(QStringLiteral("Борис"));
        first->SetModified(true);
        second->SetModified(true);
        // Opened last and left unmodified: it must cause no question, yet must still be there when
        // the closing is cancelled.
        LayoutWindow* unchanged = NewFortuneFromMenu(QStringLiteral("Вера"));
        ScriptedDialogs dialogs;
        for (int answer : answers)
            dialogs.confirms.append(Dialogs::Answer(answer));
        QCOMPARE(frame->close(), closes);
        QCOMPARE(dialogs.Asked("confirm").size(), questions);
        QCOMPARE(frame->isVisible(), !closes);
        if (!closes) {
            // Nothing has closed: the windows wait for the next attempt.
            QCOMPARE(frame->Children().size(), 3);
            QVERIFY(frame->Children().contains(unchanged));
        }
    }

    void exit_closes_the_frame() {
        NewFortuneFromMenu();
        frame->Action(Command::Exit)->trigger();
        QVERIFY(!frame->isVisible());
    }

    // Runs the commands one after another on the same three windows, so each starts from the
    // arrangement the previous one left and has to set everything it relies on itself.
    void window_commands_arrange_the_layout_windows() {
        for (int i = 0; i < 3; ++i)
            NewFortuneFromMenu();
        const QRect area = frame->LayoutArea()->viewport()->rect();
        const QList<QMdiSubWindow*> windows = frame->LayoutArea()->subWindowList();

        // Tiling horizontally puts the windows below each other, each as wide as the area. The
        // height is checked with one pixel to spare because the area need not divide by three: 500
        // pixels give 500 / 3 - 1 = 165 as the least height.
        frame->Action(Command::TileHorizontally)->trigger();
        for (QMdiSubWindow* window : windows) {
            QCOMPARE(window->x(), 0);
            QCOMPARE(window->width(), area.width());
            QVERIFY(window->height() >= area.height() / 3 - 1);
        }
        frame->Action(Command::TileVertically)->trigger();
        for (QMdiSubWindow* window : windows) {
            QCOMPARE(window->y(), 0);
            QCOMPARE(window->height(), area.height());
            QVERIFY(window->width() >= area.width() / 3 - 1);
        }
        frame->Action(Command::Cascade)->trigger();
        QVERIFY(windows[0]->pos() != windows[1]->pos());
        // The size has to be the designed one again, although the tiling before gave the windows
        // other sizes.
        for (QMdiSubWindow* window : windows)
            QCOMPARE(window->size(), QSize(667, 428));

        frame->Action(Command::MinimizeAll)->trigger();
        for (QMdiSubWindow* window : windows)
            QVERIFY(window->isMinimized());
        // The minimised windows are piled up on one spot, so the arranging below has something to
        // do and cannot pass on positions they already had.
        for (QMdiSubWindow* window : windows)
            window->move(100, 100);
        frame->Action(Command::ArrangeIcons)->trigger();
        int x = 0;
        // The icons have to stand along the lower edge in the order of creation, each starting
        // where the one before ends: with widths of 160 the positions would be 0, 160 and 320.
        for (QMdiSubWindow* window : frame->LayoutArea()->subWindowList(QMdiArea::CreationOrder)) {
            QCOMPARE(window->pos(), QPoint(x, area.height() - window->height()));
            x += window->width();
        }
    }

    void cascade_keeps_every_window_whole_and_inside_the_frame_data() {
        QTest::addColumn<QSize>("frameSize");
        QTest::addColumn<int>("count");
        QTest::newRow("one window, 1024 x 768") << QSize(1024, 768) << 1;
        QTest::newRow("five windows, 1024 x 768") << QSize(1024, 768) << 5;
        QTest::newRow("twelve windows, 1920 x 1080") << QSize(1920, 1080) << 12;
    }
    void cascade_keeps_every_window_whole_and_inside_the_frame() {
        QFETCH(QSize, frameSize);
        QFETCH(int, count);
        // The frame starts maximised, so that state is cleared first; otherwise the size set next
        // need not take effect. The events are then processed so that the window area has its new
        // size before windows open in it.
        frame->showNormal();
        frame->setWindowState(Qt::WindowNoState);
        frame->resize(frameSize);
        QCoreApplication::processEvents();
        // Each window opens where the cascade goes on, wholly inside the frame.
        // A frame larger than the designed one opens them larger, keeping the
        // table's proportions.
        const bool larger = frameSize.width() > 800;
        for (int i = 0; i < count; ++i) {
            NewFortuneFromMenu();
            const QMdiSubWindow* opened = frame->LayoutArea()->activeSubWindow();
            QVERIFY(frame->LayoutArea()->viewport()->rect().contains(opened->geometry()));
            if (!larger) {
                QCOMPARE(opened->size(), QSize(667, 428));
                continue;
            }
            const auto* child = qobject_cast<LayoutWindow*>(opened->widget());
            // The least scale depends on the width of the frame: 1024 pixels are not above 1600,
            // so 1.25 is asked for, while 1920 pixels ask for 1.5.
            QVERIFY(child->Table().Scale() >= (frameSize.width() > 1600 ? 1.5 : 1.25));
            QVERIFY(opened->width() > 667 && opened->height() > 428);
        }
        const QList<QMdiSubWindow*> windows =
            frame->LayoutArea()->subWindowList(QMdiArea::CreationOrder);
        // The first window is made too small on purpose, so the cascade has to restore its size
        // and not merely move it.
        windows.first()->resize(300, 120);
        frame->Action(Command::Cascade)->trigger();
        const QRect area = frame->LayoutArea()->viewport()->rect();
        for (int i = 0; i < windows.size(); ++i) {
            // The designed size, so every card shows, and nothing leaves the frame.
            QCOMPARE(windows[i]->size(), QSize(667, 428));
            QVERIFY(area.contains(windows[i]->geometry()));
            // A window at the origin begins a new run of the cascade, so its distance to the one
            // before says nothing and is skipped. Within a run each step goes right and down by
            // the same amount.
            if (i > 0 && windows[i]->pos() != QPoint(0, 0)) {
                const QPoint step = windows[i]->pos() - windows[i - 1]->pos();
                QVERIFY(step.x() > 0 && step.x() == step.y());
            }
        }
    }

    void a_restored_window_gets_its_size_back() {
        NewFortuneFromMenu();
        QMdiSubWindow* window = frame->LayoutArea()->activeSubWindow();
        // A size different from the designed 667 by 428, so a window that came back at its default
        // size would be noticed. The events between the changes of state let each take effect
        // before the next.
        window->resize(700, 450);
        window->showMinimized();
        QCoreApplication::processEvents();
        window->showNormal();
        QCoreApplication::processEvents();
        QCOMPARE(window->size(), QSize(700, 450));
    }

    // The counts go past three on purpose: 5 and 7 windows do not fill a regular grid, so the rows
    // or columns have to take unequal shares and still leave no gap.
    void tiling_many_windows_fills_the_area_without_overlap_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("horizontal");
        for (int count : {1, 2, 4, 5, 7}) {
            QTest::addRow("%d horizontally", count) << count << true;
            QTest::addRow("%d vertically", count) << count << false;
        }
    }
    // Three checks together prove an exact cover: each window lies inside the area, no two
    // overlap, and their sizes add up to that of the area. With any one of them missing, a gap or
    // an overlap could go unnoticed.
    void tiling_many_windows_fills_the_area_without_overlap() {
        QFETCH(int, count);
        QFETCH(bool, horizontal);
        for (int i = 0; i < count; ++i)
            NewFortuneFromMenu();
        (horizontal ? frame->Action(Command::TileHorizontally)
                    : frame->Action(Command::TileVertically))
            ->trigger();
        const QRect area = frame->LayoutArea()->viewport()->rect();
        const QList<QMdiSubWindow*> windows = frame->LayoutArea()->subWindowList();
        qint64 covered = 0;
        for (int i = 0; i < windows.size(); ++i) {
            QVERIFY(area.contains(windows[i]->geometry()));
            covered += qint64(windows[i]->width()) * windows[i]->height();
            // Starting at i + 1 compares each pair once, so 5 windows give 10 comparisons, and no
            // window is compared with itself.
            for (int j = i + 1; j < windows.size(); ++j)
                QVERIFY(!windows[i]->geometry().intersects(windows[j]->geometry()));
        }
        QCOMPARE(covered, qint64(area.width()) * area.height());
    }

    // The opposite state is checked on one action after a window has opened, so the test would
    // also notice commands that stay disabled for good.
    void window_commands_wait_for_a_window() {
        for (QAction* action :
             {frame->Action(Command::ArrangeIcons), frame->Action(Command::Cascade),
              frame->Action(Command::MinimizeAll), frame->Action(Command::TileHorizontally),
              frame->Action(Command::TileVertically)})
            QVERIFY(!action->isEnabled());
        NewFortuneFromMenu();
        QCoreApplication::processEvents();
        QVERIFY(frame->Action(Command::TileVertically)->isEnabled());
    }

    // Every key the program answers to, what it reaches, and that a menu shows it.
    void shortcuts_reach_their_commands_and_the_menus_show_them_data() {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("press");  // safe to press in this test
        // The flag defaults to true; the rows that pass false check only that the key belongs to
        // the command and do not send it. Two rows may name the same action, as Ctrl+W and Ctrl+F4
        // do.
        const auto row = [](const char* name, QKeyCombination key, const char* action,
                            bool press = true) {
            QTest::newRow(name) << QKeySequence(key) << QString::fromLatin1(action) << press;
        };
        row("new for the last querent", Qt::CTRL | Qt::Key_N, "newForLastAction");
        row("open", Qt::CTRL | Qt::Key_O, "openAction");
        row("reading", QKeyCombination(Qt::Key_F9), "interpretAction", false);
        row("save", Qt::CTRL | Qt::Key_S, "saveAction");
        row("print", Qt::CTRL | Qt::Key_P, "printAction", false);
        row("past", Qt::ALT | Qt::Key_1, "pastAction");
        row("present", Qt::ALT | Qt::Key_2, "presentAction");
        row("future", Qt::ALT | Qt::Key_3, "futureAction");
        row("close window", Qt::CTRL | Qt::Key_W, "closeWindowAction");
        row("close window, the other key", Qt::CTRL | Qt::Key_F4, "closeWindowAction");
        row("zoom in", Qt::CTRL | Qt::Key_Equal, "zoomInAction");
        row("zoom in, the plus key", Qt::CTRL | Qt::Key_Plus, "zoomInAction");
        row("zoom out", Qt::CTRL | Qt::Key_Minus, "zoomOutAction");
        row("designed size", Qt::CTRL | Qt::Key_0, "zoomResetAction");
        row("help", QKeyCombination(Qt::Key_F1), "helpContentsAction", false);
        row("quit", Qt::CTRL | Qt::Key_Q, "exitAction");
    }
    void shortcuts_reach_their_commands_and_the_menus_show_them() {
        QFETCH(QKeySequence, key);
        QFETCH(QString, action);
        QFETCH(bool, press);
        QList<QAction*> menuItems;
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>())
            menuItems += menu->actions();
        QAction* target = nullptr;
        // The action is looked for among the menu items and not in the whole frame, so a command
        // that has a key but stands in no menu leaves the target null and fails.
        for (QAction* item : menuItems) {
            if (item->objectName() == action)
                target = item;
        }
        QVERIFY2(target != nullptr, "no menu shows the command");
        // All keys of the action are searched, since the second ones, such as Ctrl+F4 or Ctrl and
        // plus, are not what shortcut() returns.
        QVERIFY(target->shortcuts().contains(key));
        // No other command claims the key.
        for (QAction* other : frame->findChildren<QAction*>()) {
            if (other != target)
                QVERIFY2(!other->shortcuts().contains(key), qPrintable(other->objectName()));
        }
        if (!press)
            return;

        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr);
        child->RevealAll();
        // As a user has it: the querent's card has the focus.
        child->Table().KeyView()->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(child->Table().KeyView()->hasFocus());
        ScriptedDialogs dialogs;
        // Answers for the commands that ask something: a cancelled file dialog and an empty name.
        // The commands thus run up to their question and then leave things as they are. Rows that
        // ask nothing do not use them.
        dialogs.files = {CancelFile()};
        dialogs.names = {QString()};
        QSignalSpy triggered(target, &QAction::triggered);
        // The key goes to the focused card, not to the frame, so the test also shows that the card
        // lets it pass on to the shortcuts.
        QTest::keyClick(child->Table().KeyView(), key[0].key(), key[0].keyboardModifiers());
        // Exactly one trigger: 0 would mean the key was swallowed, 2 that it was handled twice.
        QCOMPARE(triggered.size(), 1);
    }

    // Ctrl+W closes the window with the focus on a card, asking first when it has edits.
    void closing_a_window_from_the_keyboard_asks_as_its_close_button_does() {
        // This window is not modified and not active; it shows that only the active window is
        // closed and asked about.
        LayoutWindow* kept = NewFortuneFromMenu();
        LayoutWindow* child = NewFortuneFromMenu();
        child->RevealAll();
        child->SetModified(true);
        child->Table().KeyView()->setFocus();
        {
            ScriptedDialogs dialogs;
            dialogs.confirms = {Dialogs::Answer::Cancel};
            // Cancelled first: the window stays open and modified, which is why the second key
            // further down brings the question again.
            QTest::keyClick(child->Table().KeyView(), Qt::Key_W, Qt::ControlModifier);
            QCOMPARE(
                dialogs.Asked("confirm"),
                QStringList{QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?")});
            // The question names the fortune it is about, since several windows may be open.
            QCOMPARE(dialogs.Subjects("confirm"),
                     QStringList{ToQString(child->CurrentFortune().caption)});
            QCOMPARE(frame->Children().size(), 2);
        }
        {
            ScriptedDialogs dialogs;
            dialogs.confirms = {Dialogs::Answer::No};
            QTest::keyClick(child->Table().KeyView(), Qt::Key_F4, Qt::ControlModifier);
            // The closed window is destroyed later by a posted event, which is sent now so that
            // the list of windows holds only the remaining one.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCOMPARE(frame->Children(), QList<LayoutWindow*>{kept});
        }
    }

    void ctrl_n_tells_a_new_fortune_for_the_querent_last_used() {
        // Entry 2 is used, not the first one, so a command that simply fell back to the first
        // querent would fail here.
        LayoutWindow* first = NewFortuneFromMenu(QStringLiteral("Анна"), 2);
        QVERIFY(first != nullptr);
        QVERIFY(frame->Action(Command::NewForLastQuerent)
                    ->text()
                    .endsWith(ToQString(dictionaries.persons[2].displayName)));
        ScriptedDialogs dialogs;
        dialogs.names = {QStringLiteral("Вера")};
        QTest::keyClick(first->Table().KeyView(), Qt::Key_N, Qt::ControlModifier);
        LayoutWindow* second = frame->ActiveLayoutWindow();
        QVERIFY(second != first);
        // The querent's card is the same although the name is new: the command remembers the
        // entry, and the name is asked for each time.
        QCOMPARE(second->CurrentFortune().past.querent, first->CurrentFortune().past.querent);
        QCOMPARE(frame->LastQuerent(), 2);
    }

    // The time can be changed by key, by button and by switching windows; after each the menu must
    // show the time of the active window. The times count from 0 for the past to 2 for the future.
    void the_time_keys_and_menu_follow_the_window_shown() {
        LayoutWindow* child = NewFortuneFromMenu();
        child->RevealAll();
        QVERIFY(frame->Action(Command::ShowPast)->isChecked());
        QTest::keyClick(child->Table().KeyView(), Qt::Key_3, Qt::AltModifier);
        QCOMPARE(child->Time(), 2);
        QVERIFY(TimeButton(child, 2)->isChecked());
        QVERIFY(frame->Action(Command::ShowFuture)->isChecked());
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        QVERIFY(frame->Action(Command::ShowPresent)->isChecked());
        // Another window brings its own time to the menu.
        LayoutWindow* other = NewFortuneFromMenu();
        QCoreApplication::processEvents();
        QCOMPARE(other->Time(), 0);
        QVERIFY(frame->Action(Command::ShowPast)->isChecked());
    }

    // With a Latin layout active, Alt and the key under «Р» open «Расклад»,
    // and in it the key under «О» picks «Открыть...».
    void cyrillic_mnemonics_answer_the_keys_of_a_latin_layout() {
        QMenu* fortune = TopMenu(*frame, "fortuneMenu");
        // The key is sent as a Latin layout would send it, H with Alt. The menu may open only
        // after some events, so the next line waits for it before a second key goes to it.
        QTest::keyClick(frame.get(), Qt::Key_H, Qt::AltModifier);
        QTRY_VERIFY(fortune->isVisible());
        ScriptedDialogs dialogs;
        // The answer is in place before the second key is sent, because that key starts the
        // command that asks for a file.
        dialogs.files = {CancelFile()};
        QTest::keyClick(fortune, Qt::Key_J);
        QTRY_COMPARE(dialogs.Asked("file").size(), 1);
        QCOMPARE(dialogs.shown[0].parent, frame->OpenDialog());
    }

    void a_file_open_already_comes_to_the_front_and_names_itself() {
        const QString file = File(QStringLiteral("anna.crd"));
        LayoutWindow* saved = NewFortuneFromMenu();
        {
            ScriptedDialogs dialogs;
            dialogs.files = {AcceptFile(file)};
            frame->Action(Command::Save)->trigger();
        }
        QCOMPARE(saved->FileName(), file);
        LayoutWindow* other = NewFortuneFromMenu();
        // Makes sure the other window is in front first; without this the later check that the
        // saved one came forward would prove nothing.
        QCOMPARE(frame->ActiveLayoutWindow(), other);

        // The same file is given by another spelling of its path, with "/./" in it. It must be
        // recognised all the same: the number of windows stays 2, while the result returns the
        // path as it was passed.
        QCOMPARE(frame->OpenFiles({dir->path() + QStringLiteral("/./anna.crd")}),
                 QStringList{dir->path() + QStringLiteral("/./anna.crd")});
        QCOMPARE(frame->Children().size(), 2);
        QCOMPARE(frame->ActiveLayoutWindow(), saved);
        // The caption stays the fortune's; the file shows on hovering and in the status bar.
        QCOMPARE(saved->windowTitle(), ToQString(saved->CurrentFortune().caption) + "[*]");
        QCOMPARE(saved->SubWindow()->toolTip(), QDir::toNativeSeparators(file));
        auto* label = frame->statusBar()->findChild<QLabel*>(QStringLiteral("activeFileLabel"));
        QVERIFY(label != nullptr && label->isVisible());
        QCOMPARE(label->text(), QDir::toNativeSeparators(file));
        frame->LayoutArea()->setActiveSubWindow(other->SubWindow());
        // Switching to a window without a file has to empty the label, or it would go on naming
        // the file of the window before.
        QCOMPARE(label->text(), QString());
    }

    void recent_entries_of_one_name_show_their_folders() {
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("a")) &&
                QDir(dir->path()).mkpath(QStringLiteral("b")));
        const QString a = File(QStringLiteral("a/anna.crd"));
        const QString b = File(QStringLiteral("b/anna.crd"));
        const QString c = File(QStringLiteral("b/ivan.crd"));
        // The list is set directly: only the folders have been created, not the files, and the
        // entries must appear all the same. Two of the three share a file name and the third
        // stands alone, so only the first two need their folder.
        frame->Recent().SetFiles({a, b, c});
        const QList<QAction*> items = RecentFilesMenu(frame.get())->actions();
        // The folder as written, the home folder as "~".
        const QString sep = QDir::separator();
        // Only the beginning and the end are compared, because the middle comes from the temporary
        // folder, which differs from run to run.
        QVERIFY2(items[0]->text().startsWith(QStringLiteral("&1 anna.crd — ")) &&
                     items[0]->text().endsWith(sep + QStringLiteral("a")),
                 qPrintable(items[0]->text()));
        QVERIFY2(items[1]->text().startsWith(QStringLiteral("&2 anna.crd — ")) &&
                     items[1]->text().endsWith(sep + QStringLiteral("b")),
                 qPrintable(items[1]->text()));
        QCOMPARE(items[2]->text(), QStringLiteral("&3 ivan.crd"));
        QCOMPARE(items[1]->toolTip(), QDir::toNativeSeparators(b));
    }

    void f9_during_the_deal_ends_it_first() {
        LayoutWindow* child = NewFortuneFromMenu();
        // The precondition of the test: if the deal were over already, the checks below would pass
        // without showing anything.
        QVERIFY(child->Dealing());
        // Runs while the reading is open, so it sees the state at that moment: the deal must have
        // ended before the reading appeared, not after it. Closing the window lets the key press
        // below return.
        const ModalAnswer answer([&](QWidget* modal) {
            QVERIFY(!child->Dealing());
            modal->close();
        });
        QTest::keyClick(frame.get(), Qt::Key_F9);
        QVERIFY(answer.Answered());
        QVERIFY(!child->Dealing());
    }

    // On a maximised layout window the three time buttons share the width, all raised.
    void the_time_bar_spreads_its_buttons_across_the_window() {
        // The frame leaves its maximised state so that the size set here holds. It is wide enough
        // for the bar to pass 1200 pixels, where buttons of their natural width would leave much
        // of it empty.
        frame->showNormal();
        frame->setWindowState(Qt::WindowNoState);
        frame->resize(1600, 1000);
        LayoutWindow* child = NewFortuneFromMenu();
        child->SubWindow()->showMaximized();
        QCoreApplication::processEvents();
        const int width = TimeBar(child)->width();
        QVERIFY(width > 1200);
        int covered = 0;
        for (const char* name : {"pastTimeButton", "presentTimeButton", "futureTimeButton"}) {
            const auto* button = WindowPart<QToolButton>(child, name);
            QVERIFY(!button->autoRaise());
            // The limits leave room for margins and spacing: on a bar 1500 pixels wide each button
            // must exceed 375, and the three together 1350.
            QVERIFY(button->width() > width / 4);
            covered += button->width();
        }
        QVERIFY(covered > width * 9 / 10);
        QVERIFY(TimeButton(child, 0)->isChecked() && !TimeButton(child, 1)->isChecked());
    }

    // «Окно» ends with the open windows, the active one checked; each item
    // brings its window to the front with the keyboard in it.
    void the_window_menu_lists_the_open_windows() {
        QMenu* menu = TopMenu(*frame, "windowMenu");
        const auto listed = [menu] {
            // The list of windows is filled when the menu is about to open. Emitting the signal by
            // hand does the same without putting a popup on the screen.
            emit menu->aboutToShow();
            QStringList items;
            for (const QAction* item : menu->actions()) {
                if (item->objectName() == QStringLiteral("windowListItem"))
                    items.append((item->isChecked() ? "* " : "  ") + item->text());
            }
            return items;
        };
        QVERIFY(listed().isEmpty());
        QList<LayoutWindow*> windows;
        // The second name contains an ampersand. In a menu caption it has to be doubled to show as
        // a character and not mark a mnemonic, hence "Б&&б" in the expected item.
        for (const QString& name : {QStringLiteral("Анна"), QStringLiteral("Б&б")})
            windows.append(NewFortuneFromMenu(name));
        QCOMPARE(listed(), (QStringList{"  &1 Король червей Анна", "* &2 Король червей Б&&б"}));
        // Opened again, the menu lists them anew, not twice.
        QCOMPARE(listed().size(), 2);
        for (QAction* item : menu->actions()) {
            if (item->text().startsWith(QStringLiteral("&1 ")))
                item->trigger();
        }
        QCOMPARE(frame->ActiveLayoutWindow(), windows[0]);
        // Being active is not enough: the focus must lie inside the window too, so that keys reach
        // its cards at once.
        QVERIFY(windows[0]->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(listed(), (QStringList{"* &1 Король червей Анна", "  &2 Король червей Б&&б"}));
    }

    // The table as a picture: a PNG of the cards as they lie, and the same
    // picture on the clipboard, each said in the status bar.
    void a_picture_of_the_table_is_saved_and_copied() {
        // The painted pictures are loaded before the window opens, so that the card at a point of
        // the saved image can later be told from its colour.
        LoadCardPictures(PaintSolidCard);
        LayoutWindow* child = NewFortuneFromMenu();
        QVERIFY(child != nullptr);
        const QString file = File(QStringLiteral("table.png"));
        {
            ScriptedDialogs dialogs;
            dialogs.files.append(AcceptFile(file));
            frame->Action(Command::SavePicture)->trigger();
            QCOMPARE(dialogs.Asked("file"), QStringList{QStringLiteral("Картинки PNG (*.png)")});
        }
        // The deal was ended for it: every card is in the picture.
        QVERIFY(!child->Dealing());
        QCOMPARE(frame->statusBar()->currentMessage(),
                 QStringLiteral("Картинка сохранена: ") + file);
        const QImage saved(file);
        const QRect table = child->Table().TableRect();
        // The table is measured in logical pixels and the image in device pixels: at a ratio of 2
        // a table of 600 by 400 gives an image of 1200 by 800.
        QCOMPARE(saved.size(), table.size() * child->devicePixelRatio());
        // The picture starts at the corner of the table, so that corner is subtracted from the
        // card's place: with the table at (10, 20), a centre at (110, 120) becomes (100, 100), and
        // (200, 200) in the image at a ratio of 2.
        const QRect querent = View(child, "querentCard")->geometry().translated(-table.topLeft());
        QCOMPARE(CardAt(saved, querent.center() * child->devicePixelRatio()),
                 child->CurrentFortune().past.querent.number);
        frame->Action(Command::CopyPicture)->trigger();
        // Images of different pixel formats do not compare as equal, so the copy is first brought
        // to the format of the file read back.
        QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(saved.format()), saved);
        QCOMPARE(frame->statusBar()->currentMessage(),
                 QStringLiteral("Картинка расклада скопирована"));
        // A folder that cannot be written is said, and nothing is left there.
        {
            ScriptedDialogs dialogs;
            // The folder "gone" was never created, so the write has to fail. The message must
            // contain the path, so that the user sees which file was not saved.
            dialogs.files.append(AcceptFile(File(QStringLiteral("gone/table.png"))));
            frame->Action(Command::SavePicture)->trigger();
            QCOMPARE(dialogs.Asked("error").size(), 1);
            QVERIFY(dialogs.Asked("error")[0].contains(QStringLiteral("gone/table.png")));
        }
    }

    void every_control_has_a_name_for_a_screen_reader() {
        for (QToolButton* button : MainToolBar(frame.get())->findChildren<QToolButton*>()) {
            // Buttons that Qt adds by itself are left out; the program gives them no names.
            if (button->objectName().startsWith(QStringLiteral("qt_")))
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(button);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(button->objectName()));
        }
        for (QMenu* menu : frame->menuBar()->findChildren<QMenu*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
            // Asks the accessible interface and not the action, since that is what a screen reader
            // receives. Separators have no name to give and are skipped.
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* item = iface->child(i);
                if (item->role() == QAccessible::Separator)
                    continue;
                QVERIFY2(!item->text(QAccessible::Name).isEmpty(), qPrintable(menu->objectName()));
            }
        }
        // Named by their roles alone, they are not said twice, nor before each card.
        for (QWidget* part :
             std::initializer_list<QWidget*>{frame->LayoutArea(), frame->statusBar()})
            QVERIFY2(QAccessible::queryAccessibleInterface(part)->text(QAccessible::Name).isEmpty(),
                     qPrintable(part->objectName()));
        // The window area is passed over as a plain pane, not said as a layered one.
        QCOMPARE(QAccessible::queryAccessibleInterface(frame->LayoutArea())->role(),
                 QAccessible::Pane);
        QCOMPARE(QAccessible::queryAccessibleInterface(MainToolBar(frame.get()))
                     ->text(QAccessible::Name),
                 QStringLiteral("Команды"));
    }
};

// Stands after the complete class. The class with Q_OBJECT is defined in a .cpp file, so the code
// that moc generates for it has to be included here as well.
ZORAVIN_QT_TEST(MainWindowTest, "ui_main_window_test")
#include "main_window_test.moc"
