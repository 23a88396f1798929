// SPDX-License-Identifier: GPL-3.0-or-later
// The frame as an installed program uses it: settings kept from one run to the
// next, the recent layouts, files opened from the command line, dropped on the
// frame or handed over by a second start.
#include <sys/stat.h>
#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <memory>

#include "app/main_window.h"
#include "app/recent_files.h"
#include "app/single_instance.h"
#include "core/cp1251.h"
#include "qt_test_main.h"
#include "support.h"
#include "window_parts.h"

namespace {

// Tests the main window and the hand-over between two starts of the program, each test in a
// temporary folder of its own. A restart is played by building a second frame on the same settings
// object and reading back what the first one left there. Dialogs are answered from queues that
// have to be filled before the command that opens them is triggered. The hand-over tests put a
// socket file in the folder and reach it either through a real second start in a worker thread or
// as a bare client that writes raw bytes.
QMenu* FortuneMenu(MainWindow& frame) {
    return frame.menuBar()->findChild<QMenu*>(QStringLiteral("fortuneMenu"));
}

// Another start of the program, run beside the test's event loop: it blocks
// while it waits for the running program's answer.
SingleInstance::Role LaterStart(const QString& name, const QStringList& files) {
    // The thread writes this through a reference, so it may be read only once the thread has
    // ended.
    SingleInstance::Role role = SingleInstance::Role::Alone;
    // The later instance is created, used and destroyed inside the thread. The lambda borrows
    // `name` and `files`, which stay valid because this function does not return before the thread
    // is joined.
    std::unique_ptr<QThread> start(
        QThread::create([&] { role = SingleInstance(name).Start(files); }));
    start->start();
    // The event loop runs meanwhile, so that the running program can answer.
    const bool ended = QTest::qWaitFor([&] { return start->isFinished(); }, 10000);
    // Joins the thread even after the ten seconds have run out: a QThread must not be destroyed
    // while it runs, and the lambda still refers to locals of this function.
    start->wait();
    // A start that overran its time counts as Alone whatever it returned later, so a caller that
    // expects HandedOver fails.
    return ended ? role : SingleInstance::Role::Alone;
}

// A program of someone else's connected to the socket at `name`.
std::unique_ptr<QLocalSocket> Peer(const QString& name) {
    auto peer = std::make_unique<QLocalSocket>();
    peer->connectToServer(name);
    // The result is not checked here; each caller compares the socket's state with ConnectedState
    // before it writes.
    peer->waitForConnected(1000);
    return peer;
}

}  // namespace

// The folder and the settings are made anew around every test function, while the dictionaries are
// loaded once and shared. Frames are locals of the tests, so they are gone before cleanup()
// destroys the settings they were given by plain pointer.
class InstalledTest : public QObject {
    Q_OBJECT

    const Dictionaries dictionaries = TestDictionaries();
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<QSettings> settings;

    // Only builds a path in the test's folder and creates nothing, so it also serves to name files
    // that must not exist.
    QString File(const QString& name) const { return dir->filePath(name); }

    // All frames of one test get the same settings object, so a later frame sees an earlier one's
    // changes without waiting for them to reach the disk.
    std::unique_ptr<MainWindow> NewFrame() {
        auto frame = std::make_unique<MainWindow>(dictionaries);
        frame->UseSettings(settings.get());
        return frame;
    }

    // Tells a fortune in `frame` and saves it as `name` through the save command.
    QString SavedFortune(MainWindow& frame, const QString& name) {
        // Each call leaves another layout window open in `frame`; tests that count windows either
        // allow for it or start over with a new frame.
        frame.TellFortune(dictionaries.persons[0], "Анна"_cp.data());
        ScriptedDialogs dialogs;
        // The answer must be queued before Save is triggered, since the dialog is asked for inside
        // trigger(). The number goes with the kind of file: 1 for a layout here, 3 for the HTML
        // export further down.
        dialogs.files.append(AcceptFile(File(name), 1));
        frame.Action(Command::Save)->trigger();
        if (!dialogs.Asked("error").isEmpty())
            qWarning() << dialogs.Asked("error");
        // The path is returned even when saving failed; a failure shows only as a warning here and
        // in what the caller checks next.
        return File(name);
    }

  private slots:
    void initTestCase() {
        // Sends the writable QStandardPaths locations to test folders, which keeps the user's own
        // data out of the run.
        QStandardPaths::setTestModeEnabled(true);
        // Every start of a program here is the first on its display.
        QVERIFY(!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"));
    }

    // Runs before each test function and before each row of a data-driven one, so every row starts
    // with empty settings.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        settings =
            std::make_unique<QSettings>(File(QStringLiteral("zoravin.conf")), QSettings::IniFormat);
    }

    void cleanup() {
        // The settings go first: QSettings writes pending changes when destroyed, and its file
        // lies in the folder removed next.
        settings.reset();
        dir.reset();
    }

    void the_first_start_looks_as_it_always_has() {
        // Nothing is stored yet, so every value below is the program's own default.
        auto frame = NewFrame();
        QCOMPARE(frame->BackgroundColor(), QColor(0, 160, 0));
        QVERIFY(frame->EditMode());
        QVERIFY(frame->AnimateDeal());
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QCOMPARE(frame->LastFolder(), QDir::currentPath());
        QVERIFY(frame->Recent().Files().isEmpty());
    }

    void settings_survive_a_restart() {
        {
            // The inner block ends the first frame's life before the second is built, as a real
            // restart would.
            auto frame = NewFrame();
            frame->show();
            QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
            frame->SetBackgroundColor(QColor(10, 20, 30));
            // These commands toggle: edit mode and animation start switched on and end off, the
            // captions go the other way.
            frame->Action(Command::EditMode)->trigger();
            frame->Action(Command::AnimateDeal)->trigger();
            frame->Action(Command::PositionCaptions)->trigger();
            // A new frame is maximized, so it has to leave that state before a size of its own can
            // take hold.
            frame->setWindowState(Qt::WindowNoState);
            frame->setGeometry(40, 50, 640, 480);
            // Gives the window system time to deliver the new state and size before the frame is
            // closed.
            QTest::qWait(50);
            frame->SetLastFolder(dir->path());
            QVERIFY(frame->close());
        }
        auto frame = NewFrame();
        QCOMPARE(frame->BackgroundColor(), QColor(10, 20, 30));
        QVERIFY(!frame->EditMode());
        QVERIFY(!frame->AnimateDeal());
        QVERIFY(frame->Action(Command::PositionCaptions)->isChecked());
        QVERIFY(!(frame->windowState() & Qt::WindowMaximized));
        // Only the size is compared, because a window manager may move the window away from 40,
        // 50.
        QCOMPARE(frame->geometry().size(), QSize(640, 480));
        QCOMPARE(frame->LastFolder(), dir->path());
        QCOMPARE(frame->OpenDialog()->directory().absolutePath(), dir->path());

        // A frame without settings neither reads nor writes any.
        MainWindow plain(dictionaries);
        // This frame never got UseSettings(), so it shows the default colour although another one
        // is stored.
        QCOMPARE(plain.BackgroundColor(), QColor(0, 160, 0));
        plain.SetBackgroundColor(Qt::red);
        // Synchronising also picks up what another QSettings object may have written to the same
        // file, so a red that leaked out would show in the next check.
        settings->sync();
        QCOMPARE(QColor(settings->value("view/backgroundColor").toString()), QColor(10, 20, 30));
    }

    // Each change writes its own key, and only that, as it is made.
    void a_change_writes_its_own_setting_data() {
        // `change` picks the case in the test's switch. An invalid `value`, as in the look and
        // reading size rows, means that only the key is checked.
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("edit mode") << 0 << "view/editMode" << QVariant(false);
        QTest::newRow("animation") << 1 << "view/animateDeal" << QVariant(false);
        QTest::newRow("captions") << 2 << "view/positionCaptions" << QVariant(true);
        QTest::newRow("journal") << 3 << "journal/keep" << QVariant(false);
        // The colour the dialog returns in case 4, in hexadecimal: 10, 20, 30 is 0a, 14, 1e.
        QTest::newRow("colour") << 4 << "view/backgroundColor" << QVariant("#0a141e");
        QTest::newRow("look") << 5 << "view/appearance" << QVariant();
        QTest::newRow("last querent") << 6 << "fortune/lastQuerent" << QVariant(3);
        QTest::newRow("reading size") << 7 << "reading/size" << QVariant();
    }
    void a_change_writes_its_own_setting() {
        QFETCH(int, change);
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        auto frame = NewFrame();
        // Attaching settings must not write any. Without this check the final list of keys could
        // not be put down to the one change made.
        QVERIFY(settings->allKeys().isEmpty());
        ScriptedDialogs dialogs;
        switch (change) {
            case 0:
                frame->Action(Command::EditMode)->trigger();
                break;
            case 1:
                frame->Action(Command::AnimateDeal)->trigger();
                break;
            case 2:
                frame->Action(Command::PositionCaptions)->trigger();
                break;
            case 3:
                frame->Action(Command::KeepJournal)->trigger();
                break;
            case 4:
                dialogs.colors.append(QColor(10, 20, 30));
                frame->Action(Command::BackgroundColor)->trigger();
                break;
            case 5:
                // Both choices go to the same key, so two triggers still leave a single entry.
                frame->Action(Command::DarkLook)->trigger();
                frame->Action(Command::SystemLook)->trigger();
                break;
            case 6:
                // The item's position is the querent's index: item 3 is stored as 3 and matches
                // persons[3] below. The name is queued first because the command asks for it.
                dialogs.names.append(QStringLiteral("Анна"));
                NewFortuneMenu(frame.get())->actions().at(3)->trigger();
                break;
            default: {
                // The fortune only gives Interpret something to work on. Told by a direct call and
                // not through the menu, it must leave no last querent behind, or the key list
                // would hold two entries.
                frame->TellFortune(dictionaries.persons[0], "Анна"_cp.data());
                // Has to be in place before the trigger, which does not return while the modal
                // reading is open.
                const ModalAnswer answer([](QWidget* reading) { reading->close(); });
                frame->Action(Command::Interpret)->trigger();
                QVERIFY(answer.Answered());
                break;
            }
        }
        // Compares the whole list, so a change that wrote a second key fails just as one that
        // wrote none.
        QCOMPARE(settings->allKeys(), QStringList{key});
        // Both sides are compared as text, so it makes no difference whether the settings give
        // back a typed value or its string form.
        if (value.isValid())
            QCOMPARE(settings->value(key).toString(), value.toString());
        // Kept for the next start, whose Ctrl+N names the querent last chosen.
        if (change == 6) {
            // The first frame is still open here, which shows that the querent was stored when
            // chosen and not on closing.
            auto next = NewFrame();
            QCOMPARE(next->LastQuerent(), 3);
            QVERIFY(next->Action(Command::NewForLastQuerent)
                        ->text()
                        .contains(ToQString(dictionaries.persons[3].displayName)));
        }
    }

    void a_tool_bar_placed_under_its_old_name_stays_where_it_was_put() {
        {
            // A frame of an earlier version: its tool bar went by another name.
            MainWindow old(dictionaries);
            auto* bar = old.findChild<QToolBar*>();
            // saveState() identifies tool bars by object name, so the bar must be renamed before
            // the state is taken.
            bar->setObjectName(QStringLiteral("ToolBar1"));
            old.addToolBar(Qt::LeftToolBarArea, bar);
            // `old` has no settings attached; the state is stored by hand and is the only key the
            // next frame finds.
            settings->setValue("frame/state", old.saveState());
        }
        {
            auto frame = NewFrame();
            auto* bar = frame->findChild<QToolBar*>();
            QCOMPARE(bar->objectName(), QStringLiteral("mainToolBar"));
            QCOMPARE(frame->toolBarArea(bar), Qt::LeftToolBarArea);
            // Moved to the other side so that the last check can tell the newly written state from
            // the old one, which said left.
            frame->addToolBar(Qt::RightToolBarArea, bar);
            QVERIFY(frame->close());
        }
        // Written back under the new name, it is read as such from then on.
        auto frame = NewFrame();
        QCOMPARE(frame->toolBarArea(frame->findChild<QToolBar*>()), Qt::RightToolBarArea);
    }

    void damaged_settings_give_the_first_look() {
        // Each value is broken in its own way: text that is no colour, bytes that are no window
        // geometry, and a folder that was never created. Each must fall back to its default
        // without upsetting the others.
        settings->setValue("view/backgroundColor", "no colour");
        settings->setValue("frame/geometry", QByteArray("garbage"));
        settings->setValue("files/lastFolder", File("gone"));
        auto frame = NewFrame();
        QCOMPARE(frame->BackgroundColor(), QColor(0, 160, 0));
        QVERIFY(frame->windowState() & Qt::WindowMaximized);
        QCOMPARE(frame->LastFolder(), QDir::currentPath());
    }

    void recent_menu_sits_below_save() {
        auto frame = NewFrame();
        // The full list is compared in order, so adding, renaming or moving a command in this menu
        // means changing it here too. With no querent remembered, the second item names the
        // default one.
        const QStringList items = ActionTexts(FortuneMenu(*frame)->actions());
        QCOMPARE(items, (QStringList{"&Новый", "Новый д&ля: Король червей", "Рас&клад по номеру...",
                                     "Ра&зложить свои карты...", "Копировать но&мер",
                                     "Копировать к&артинку", "&Открыть...", "&Интепретация...",
                                     "&Сохранить...", "Последние &расклады",
                                     "Сохранить кар&тинку...", "&Печать...", "Вр&емя", "-",
                                     "&Дневник", "До&бавить в дневник", "-", "&Выход"}));
        QCOMPARE(ActionTexts(RecentFilesMenu(frame.get())->actions()),
                 (QStringList{"Список пуст", "-", "&Очистить список"}));
        // With no files listed, the clearing command stays visible but is disabled.
        QVERIFY(!RecentFilesMenu(frame.get())->actions().last()->isEnabled());
    }

    void saved_and_opened_layouts_are_listed_most_recent_first() {
        auto frame = NewFrame();
        const QString first = SavedFortune(*frame, "first.crd");
        const QString second = SavedFortune(*frame, "second.crd");
        QVERIFY(QFile::exists(first) && QFile::exists(second));
        QCOMPARE(frame->Recent().Files(), (QStringList{second, first}));
        // The save dialog's folder is the one the next dialogs start in.
        QCOMPARE(frame->LastFolder(), dir->path());
        // Setting the folder is not enough; the open dialog must really start there.
        QCOMPARE(frame->OpenDialog()->directory().absolutePath(), dir->path());

        // An export is no layout and is not listed.
        frame->TellFortune(dictionaries.persons[0], "Анна"_cp.data());
        {
            ScriptedDialogs dialogs;
            dialogs.files.append(AcceptFile(File("reading.html"), 3));
            frame->Action(Command::Save)->trigger();
        }
        QVERIFY(QFile::exists(File("reading.html")));
        // The export went through the same Save command, yet the list is as it was.
        QCOMPARE(frame->Recent().Files(), (QStringList{second, first}));

        // Opening again moves a file to the top instead of listing it twice.
        QCOMPARE(frame->OpenFiles({first}), QStringList{first});
        // `first` is still open in this frame from being saved. OpenFiles() counts it as opened
        // all the same, and it moves from second place to first.
        QCOMPARE(frame->Recent().Files(), (QStringList{first, second}));
        QCOMPARE(ActionTexts(RecentFilesMenu(frame.get())->actions()).mid(0, 2),
                 (QStringList{"&1 first.crd", "&2 second.crd"}));

        // Kept with the settings.
        auto again = NewFrame();
        QCOMPARE(again->Recent().Files(), (QStringList{first, second}));
    }

    // Ten files are added and eight stay: the newest, 10, is on top, 1 and 2 drop out, and the
    // eighth item is 3. The paths need not exist, as adding does not look for them.
    void the_list_holds_eight_with_mnemonics_and_clears() {
        auto frame = NewFrame();
        for (int i = 1; i <= 10; ++i)
            frame->Recent().Add(File(QStringLiteral("f&%1.crd").arg(i)));
        const QStringList items = ActionTexts(RecentFilesMenu(frame.get())->actions());
        // Eight files, then the separator and the clearing command.
        QCOMPARE(items.size(), 8 + 2);
        // The first ampersand marks the digit as the mnemonic. The one in the file name is doubled
        // so that the menu shows it as a character.
        QCOMPARE(items[0], QStringLiteral("&1 f&&10.crd"));
        QCOMPARE(items[7], QStringLiteral("&8 f&&3.crd"));
        QCOMPARE(items.last(), QStringLiteral("&Очистить список"));

        RecentFilesMenu(frame.get())->actions().last()->trigger();
        QVERIFY(frame->Recent().Files().isEmpty());
        // Clearing must reach the stored list too, or the files would return at the next start.
        settings->sync();
        QVERIFY(settings->value("recentFiles").toStringList().isEmpty());
    }

    void a_vanished_file_says_so_and_leaves_the_list() {
        auto frame = NewFrame();
        const QString kept = SavedFortune(*frame, "kept.crd");
        const QString gone = SavedFortune(*frame, "gone.crd");
        // This file was saved last, so it is the first item of the menu triggered below. Its
        // window is still open, and the missing file must be reported nonetheless.
        QVERIFY(QFile::remove(gone));
        const int windows = frame->Children().size();

        ScriptedDialogs dialogs;
        RecentFilesMenu(frame.get())->actions().first()->trigger();
        QCOMPARE(dialogs.Asked("error").size(), 1);
        QVERIFY(dialogs.Asked("error")[0].contains(QStringLiteral("gone.crd")));
        QCOMPARE(frame->Recent().Files(), QStringList{kept});
        QCOMPARE(frame->Children().size(), windows);

        // The file kept is still open: its window comes forward, no second one opens.
        frame->ActiveLayoutWindow()->SubWindow()->close();
        RecentFilesMenu(frame.get())->actions().first()->trigger();
        // Still the one error from before: the dialogs keep their record through the whole test.
        QCOMPARE(dialogs.Asked("error").size(), 1);
        QCOMPARE(frame->Children().size(), windows - 1);
        QCOMPARE(frame->ActiveLayoutWindow()->FileName(), kept);
    }

    void every_file_opens_in_its_own_window_and_a_refused_one_does_not_stop_the_rest() {
        auto frame = NewFrame();
        const QString a = SavedFortune(*frame, "a.crd");
        const QString b = SavedFortune(*frame, "b.crd");
        QFile bad(File("bad.crd"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a layout");
        bad.close();
        // The first frame only served to make the files. It goes so that they are not already open
        // when OpenFiles() is called.
        frame.reset();

        frame = NewFrame();
        ScriptedDialogs dialogs;
        // The refused files stand between and after the good ones, one with wrong content and one
        // that does not exist. The result names just those that opened, in the order given.
        QCOMPARE(frame->OpenFiles({a, File("bad.crd"), b, File("missing.crd")}),
                 (QStringList{a, b}));
        QTest::qWait(0);
        QCOMPARE(dialogs.Asked("message").size(), 2);
        QCOMPARE(frame->Children().size(), 2);
        // The list came over from the first frame as b, a. Opening a and then b gives the same
        // order again, and the refused files do not enter it.
        QCOMPARE(frame->Recent().Files(), (QStringList{b, a}));
    }

    void dropped_layout_files_open() {
        auto frame = NewFrame();
        const QString a = SavedFortune(*frame, "a.crd");
        frame.reset();
        // A new frame has no windows, so the count after the drop is that of the dropped files
        // alone.
        frame = NewFrame();
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
        QVERIFY(frame->acceptDrops());

        QMimeData data;
        // One local file among the addresses is enough for the drag to be accepted; the web
        // address is passed over, hence a single window below.
        data.setUrls({QUrl::fromLocalFile(a), QUrl(QStringLiteral("https://example.org/x.crd"))});
        const QPoint at = frame->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frame.get(), &drop);
        QVERIFY(drop.isAccepted());
        // Waits with the event loop running, so the file may also open after the drop event has
        // been answered.
        QTRY_COMPARE(frame->Children().size(), 1);

        // Text or a web address is not taken.
        QMimeData text;
        text.setText(QStringLiteral("a.crd"));
        QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // Cleared beforehand, so that a true value afterwards could only come from the frame.
        refused.setAccepted(false);
        QApplication::sendEvent(frame.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }

    void a_second_start_hands_its_files_over() {
        // The name is a full path, which puts the socket in the test's folder, where stat() can
        // find it.
        const QString name = File(QStringLiteral("instance"));
        SingleInstance first(name);
        QCOMPARE(first.Start({}), SingleInstance::Role::Primary);
        // The spy has to be connected before the later starts, as it records only signals sent
        // after its creation.
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        // Only the user may connect.
        struct stat status {};
        QCOMPARE(::stat(QFile::encodeName(name).constData(), &status), 0);
        QVERIFY(S_ISSOCK(status.st_mode));
        // The mask covers all rights of group and others: a mode of 0600 gives 0, while 0755 would
        // give 055.
        QCOMPARE(status.st_mode & 0077, 0u);

        // The space in the second name shows that names are not split at blanks. The files need
        // not exist, since only their paths are handed over.
        QCOMPARE(LaterStart(name, {QStringLiteral("/tmp/a.crd"), QStringLiteral("/tmp/b c.crd")}),
                 SingleInstance::Role::HandedOver);
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0][0].toStringList(), (QStringList{"/tmp/a.crd", "/tmp/b c.crd"}));

        // Without files the second start only asks to come forward.
        QCOMPARE(LaterStart(name, {}), SingleInstance::Role::HandedOver);
        QCOMPARE(received.size(), 2);
        QVERIFY(received[1][0].toStringList().isEmpty());
    }

    void a_stale_socket_does_not_block_the_start() {
        const QString name = File(QStringLiteral("stale"));
        // A socket file that nobody listens on, as a crashed program leaves it.
        {
            QLocalServer crashed;
            crashed.setSocketOptions(QLocalServer::UserAccessOption);
            QVERIFY(crashed.listen(name));
        }
        QFile leftover(name);
        // Either way something lies at the socket's path when the instance starts: a dead socket
        // or, failing that, a plain file.
        if (!leftover.exists()) {
            // Qt removed it on close; make it by hand.
            QVERIFY(leftover.open(QIODevice::WriteOnly));
            leftover.close();
        }
        SingleInstance instance(name);
        QCOMPARE(instance.Start({File("x.crd")}), SingleInstance::Role::Primary);
    }

    // A running program that does not answer keeps its socket: a later start
    // runs alone rather than take it over, and a program that ended leaves
    // its place to the next start.
    void only_an_ended_program_gives_way() {
        const QString name = File(QStringLiteral("hanging"));
        {
            // Plays a program that is still running: the lock beside the socket is held, and the
            // server listens but never answers. The held lock sets this case apart from the stale
            // socket above.
            QLockFile running(name + QStringLiteral(".lock"));
            QVERIFY(running.tryLock(0));
            QLocalServer silent;
            QVERIFY(silent.listen(name));
            SingleInstance later(name);
            QCOMPARE(later.Start({}), SingleInstance::Role::Alone);
            // The later start must not have removed a socket that belongs to a running program.
            QVERIFY(QFileInfo::exists(name));
        }
        {
            SingleInstance first(name);
            QCOMPARE(first.Start({}), SingleInstance::Role::Primary);
        }
        // The instance takes its socket file away when destroyed, so the next start finds the
        // place free.
        QVERIFY(!QFileInfo::exists(name));
        SingleInstance next(name);
        QCOMPARE(next.Start({}), SingleInstance::Role::Primary);
    }

    void a_stray_connection_is_not_read_as_files() {
        const QString name = File(QStringLiteral("stray"));
        SingleInstance first(name);
        QCOMPARE(first.Start({}), SingleInstance::Role::Primary);
        QSignalSpy received(&first, &SingleInstance::filesReceived);
        const std::unique_ptr<QLocalSocket> socket = Peer(name);
        QCOMPARE(socket->state(), QLocalSocket::ConnectedState);
        // The bytes do not begin with the marker that the requests below carry, so the server must
        // hang up without reporting files.
        socket->write(QByteArray(64, 'x'));
        QVERIFY(socket->waitForBytesWritten(1000));
        // The server lives in this same thread and can read and disconnect only while the waiting
        // macro runs the event loop.
        QTRY_COMPARE(socket->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.size(), 0);

        // A request that names a payload far larger than any list of files is
        // refused before it is read.
        const std::unique_ptr<QLocalSocket> greedy = Peer(name);
        QCOMPARE(greedy->state(), QLocalSocket::ConnectedState);
        QByteArray header;
        // The header is two 32-bit numbers, the marker and the length of the payload. The length
        // claims 4294967280 bytes while 16 follow, so a server that waited for the rest would keep
        // the connection open and fail the check below.
        QDataStream(&header, QIODevice::WriteOnly) << quint32(0x5A4F5256) << quint32(0xFFFFFFF0);
        greedy->write(header + QByteArray(16, 'y'));
        QVERIFY(greedy->waitForBytesWritten(1000));
        QTRY_COMPARE(greedy->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(received.size(), 0);

        // A request that arrives in pieces is put together before it is read.
        const std::unique_ptr<QLocalSocket> slow = Peer(name);
        QCOMPARE(slow->state(), QLocalSocket::ConnectedState);
        const QByteArray file = QByteArrayLiteral("/tmp/slow.crd");
        QByteArray request;
        // The length counts the zero byte that ends the name: 13 characters and 1 make 14, and 22
        // bytes with the header.
        QDataStream(&request, QIODevice::WriteOnly)
            << quint32(0x5A4F5256) << quint32(file.size() + 1);
        request += file + '\0';
        // The cuts fall at awkward places: after 3 bytes, inside the marker, and after 12, which
        // is 4 bytes into the name.
        for (const QByteArray& piece : {request.left(3), request.mid(3, 9), request.mid(12)}) {
            slow->write(piece);
            QVERIFY(slow->waitForBytesWritten(1000));
            // Lets the server take in each piece by itself; sent without a pause they could arrive
            // as one.
            QTest::qWait(20);
        }
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received[0][0].toStringList(), QStringList{QStringLiteral("/tmp/slow.crd")});
        QTRY_VERIFY(slow->bytesAvailable() >= 1);
        // The server answers a request it has accepted with this single byte.
        QCOMPARE(slow->read(1), QByteArrayLiteral("A"));
        // Emptied so that the count below covers the real start alone.
        received.clear();

        // The server still serves a real start afterwards.
        QCOMPARE(LaterStart(name, {QStringLiteral("/tmp/ä ö.crd")}),
                 SingleInstance::Role::HandedOver);
        QCOMPARE(received.size(), 1);
        // The name comes back with its umlauts and its space unchanged.
        QCOMPARE(received[0][0].toStringList(), QStringList{QStringLiteral("/tmp/ä ö.crd")});
    }

    void the_default_socket_is_the_users_own() {
        const QString name = SingleInstance::DefaultServerName();
        // An unset variable would match any name, which is why initTestCase() insists on it.
        QVERIFY(name.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
        QVERIFY(name.contains(QStringLiteral("zoravin-")));
    }
};

ZORAVIN_QT_TEST(InstalledTest, "ui_installed_test")
#include "installed_test.moc"
