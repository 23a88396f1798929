// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <memory>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "core/laying.h"
#include "data/card_names.h"
#include "platform/card_pictures.h"
#include "platform/text.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/card_chooser.h"
#include "ui/card_view.h"
#include "ui/layout_window.h"
#include "window_parts.h"

namespace {

// The exact cloth colour expected of a window in a fresh frame. It is also compared with the
// pixels of views still hidden, so those must paint nothing of their own.
const QColor kGreen(0, 160, 0);

// A title as Qt shows it: "[*]" is the place of the modified mark, "[*][*]" a "[*]" as typed.
QString ShownTitle(const QWidget* window) {
    // The title is rebuilt piece by piece, because windowTitle() gives back the raw text with its
    // placeholders.
    QString shown;
    const QString title = window->windowTitle();
    // The header has no increment: each branch moves on by the length of what it has consumed.
    for (qsizetype i = 0; i < title.size();) {
        // The longer pattern has to be tried first. With the name "[*]" the raw title holds
        // "[*][*]", which yields a literal "[*]" and consumes six characters. Tested the other way
        // round, it would read as two modified marks.
        if (title.mid(i, 6) == QStringLiteral("[*][*]")) {
            shown += QStringLiteral("[*]");
            i += 6;
        } else if (title.mid(i, 3) == QStringLiteral("[*]")) {
            // In an unmodified window the placeholder vanishes without leaving a blank, so the
            // result can be compared directly with the caption.
            shown += window->isWindowModified() ? QStringLiteral("*") : QString();
            i += 3;
        } else {
            shown += title[i++];
        }
    }
    return shown;
}

// The object must have an accessible interface, since the returned pointer is dereferenced at
// once.
QString AccessibleName(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

// The notice a screen reader speaks from the status bar.
QString Announced(const MainWindow& frame) {
    // The notice is looked up by object name, so renaming that widget makes every announcement
    // read as empty here.
    auto* notice = frame.statusBar()->findChild<QWidget*>(QStringLiteral("announcer"));
    // A missing notice and a hidden one both count as silence. The frame itself must be on screen,
    // because isVisible() is false for children of a hidden window.
    if (notice == nullptr || !notice->isVisible())
        return {};
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(notice);
    // A wrong role gives a text that matches no expected announcement, so the comparison in the
    // test fails and prints the cause.
    if (accessible->role() != QAccessible::Notification)
        return QStringLiteral("(not a notification)");
    return accessible->text(QAccessible::Name);
}

}  // namespace

// Drives a real main window and checks its layout windows against the fortune they hold. A test
// opens a window with Open, advances the deal with Deal or RevealAll, and then compares the model,
// the widget state and the pixels of a grabbed image. Expected works out from the layout which
// card a point should show, and CheckShows applies that to every view. Slots ending in _data
// supply the rows of the slot they are named after, and Qt runs init and cleanup around each row,
// so no window carries over.
class LayoutWindowTest : public QObject {
    Q_OBJECT

    const Dictionaries dictionaries = TestDictionaries();
    // Holds the window under test for one row. The pointers that Open returns belong to windows
    // inside it and must not be used after cleanup.
    std::unique_ptr<MainWindow> frame;

    // The entry is an unchecked index into the test persons. The tests rely on their order: 0 is
    // the king of hearts, 1 the queen of spades, 2 the two of clubs, and 3 an entry without a card
    // of the pack.
    LayoutWindow* Open(int entry, const std::string& name = "Анна"_cp.data()) {
        return frame->TellFortune(dictionaries.persons[static_cast<std::size_t>(entry)], name);
    }

    // Calls the tick handler directly instead of waiting for the timer, so the count is exact as
    // long as no event loop runs in between. More ticks than there are cards do no harm: the
    // surplus ends the deal.
    static void Deal(LayoutWindow* child, int ticks) {
        for (int i = 0; i < ticks; ++i)
            child->DealNext();
    }

    // What the window shows, as the user sees it.
    static QImage Screen(LayoutWindow* child) { return child->grab().toImage(); }

    // A point of each view that no later view covers.
    static QPoint Probe(const ViewPlace& place) { return {place.left + 3, place.top + 3}; }

    // The card a point of the window shows: that of the topmost view there that
    // is revealed and draws one. Hidden views and empty places let what lies
    // beneath show through.
    static int Expected(QPoint point, const Layout& layout, const QStringList& revealed) {
        // Views created later lie above earlier ones, so walking backwards meets the topmost view
        // first and the first card found is the visible one.
        for (auto place = kViewPlaces.rbegin(); place != kViewPlaces.rend(); ++place) {
            if (!QRect(place->left, place->top, kCardWidth, kCardHeight).contains(point))
                continue;
            // A hidden view is passed over rather than ending the search, because a revealed card
            // below it shows through.
            if (!revealed.contains(QString::fromLatin1(place->name)))
                continue;
            // The card depends on the layout and the place, so the same point gives different
            // answers for past, present and future. A place without a playing card falls through
            // to the view beneath.
            const Card card = PlaceCard(layout, *place);
            if (IsPlayingCard(card.number))
                return card.number;
        }
        // Zero stands for bare cloth, the same value the tests expect from CardAt where no card is
        // drawn.
        return 0;
    }

    // A key pressed as the user presses it: to the active window, which gives
    // it to its focused widget after its shortcuts had their look.
    static void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the native window and not to a widget, so that shortcuts and Tab
        // handling take part. Sending it to the focused widget would skip the shortcut step.
        QWindow* window = QApplication::activeWindow() != nullptr
                              ? QApplication::activeWindow()->windowHandle()
                              : nullptr;
        // A failing QVERIFY returns from this helper alone. The failure is recorded, but the
        // calling test runs on.
        QVERIFY(window != nullptr);
        QTest::keyClick(window, key, modifiers);
    }
    static void PressTab() { PressKey(Qt::Key_Tab); }
    // Shift+Tab, as the window system reports it.
    static void PressBacktab() { PressKey(Qt::Key_Backtab, Qt::ShiftModifier); }

    // Presses Tab (or Shift+Tab) until a card has the focus, and gives that
    // card; nullptr where the keyboard never reaches the table.
    static CardView* TabUntilCard(Qt::Key key = Qt::Key_Tab) {
        // The limit keeps a broken focus chain from looping for ever. A key is pressed before the
        // first look, so a card that already has the focus is not simply handed back.
        for (int i = 0; i < 40; ++i) {
            if (key == Qt::Key_Backtab)
                PressBacktab();
            else
                PressTab();
            // qobject_cast gives nullptr both for another kind of widget and for no focused widget
            // at all, so neither needs its own test.
            if (auto* view = qobject_cast<CardView*>(QApplication::focusWidget()))
                return view;
        }
        return nullptr;
    }

    // The default for CheckShows, meaning that the deal is finished and no view is left out of the
    // search in Expected.
    static QStringList AllViews() {
        QStringList names;
        for (const ViewPlace& place : kViewPlaces)
            names.append(QString::fromLatin1(place.name));
        return names;
    }

    static void CheckShows(LayoutWindow* child, const Layout& layout,
                           const QStringList& revealed = AllViews()) {
        // One grab serves all the views, so they are judged from the same moment.
        const QImage screen = Screen(child);
        for (const ViewPlace& place : kViewPlaces) {
            // The expected value is looked up for the point and not for the view, because a place
            // without a card lets a lower one show there.
            QCOMPARE(CardAt(screen, Probe(place)), Expected(Probe(place), layout, revealed));
        }
    }

  private slots:
    void initTestCase() {}

    void init() {
        frame = std::make_unique<MainWindow>(dictionaries);
        // Shown before any test starts, since focus, activation and the visibility of the status
        // bar notice all need a visible frame.
        frame->show();
        // Runs before any layout window is opened. The tests turn pixels back into card numbers
        // through CardAt, which needs these painted cards in place of ordinary pictures.
        LoadCardPictures(PaintSolidCard);
    }

    // Without this the assignment in init would build the next frame while the old one was still
    // alive, because the new object is made before the old one is released.
    void cleanup() { frame.reset(); }

    // Exactly one blank joins entry and name, and the name is not trimmed: two leading blanks give
    // three in the caption, and a name of three blanks gives four. The bracketed star row is the
    // one that needs escaping in the window title.
    void caption_is_the_entry_a_blank_and_the_name_as_typed_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("plain") << 0 << "Анна"
                               << "Король червей Анна";
        QTest::newRow("blanks kept") << 1 << "  Анна "
                                     << "Дама пик   Анна ";
        QTest::newRow("only blanks") << 1 << "   "
                                     << "Дама пик    ";
        QTest::newRow("bracketed star") << 0 << "[*]"
                                        << "Король червей [*]";
    }
    void caption_is_the_entry_a_blank_and_the_name_as_typed() {
        QFETCH(int, entry);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        // The name passes through the program's own text type and is converted back for each
        // comparison, so the round trip must keep blanks and brackets.
        LayoutWindow* child = Open(entry, FromQString(name));
        QCOMPARE(ToQString(child->CurrentFortune().caption), caption);
        QCOMPARE(ToQString(child->CurrentFortune().querentName), name);
        // What the title bar shows: the caption as typed, and the mark of a change.
        QCOMPARE(ShownTitle(child->SubWindow()), caption);
        // The mark goes behind the whole caption. For the name "[*]" the title must then end in
        // "[*]*", the first star typed and the second the mark.
        child->SetModified(true);
        QCOMPARE(ShownTitle(child->SubWindow()), caption + u'*');
    }

    // The mark comes with a replaced card and goes with the layout file saved.
    void a_changed_fortune_is_marked_in_its_title() {
        QTemporaryDir dir;
        LayoutWindow* child = Open(0);
        child->RevealAll();
        QVERIFY(!child->SubWindow()->isWindowModified());
        // The search result is dereferenced unchecked, so the name must exist among the card
        // places.
        const CardPlace& place = *std::find_if(
            kCardPlaces.begin(), kCardPlaces.end(),
            [](const CardPlace& p) { return p.viewName == std::string_view("pastCard1"); });
        // Held by value, so it stays the same whatever the replacement does to the deck.
        const Card other = child->ShownLayout().deck.front();
        child->ReplaceCard(place, other, child->ShownLayout().deck);
        QVERIFY(child->SubWindow()->isWindowModified());
        ScriptedDialogs dialogs;
        // The answer is queued before the action is triggered, because Save asks for its file
        // while trigger() is still running. Type 3 is the HTML export, which must leave the mark;
        // type 1 below is the layout file, which clears it.
        dialogs.files.append(AcceptFile(dir.filePath("reading.html"), 3));
        frame->Action(Command::Save)->trigger();
        QVERIFY(child->SubWindow()->isWindowModified());
        dialogs.files.append(AcceptFile(dir.filePath("fortune.crd"), 1));
        frame->Action(Command::Save)->trigger();
        QVERIFY(!child->SubWindow()->isWindowModified());
    }

    void a_new_window_shows_the_past_and_waits_to_deal() {
        LayoutWindow* child = Open(0);
        QVERIFY(TimeButton(child, 0)->isChecked());
        QVERIFY(!TimeButton(child, 1)->isChecked());
        QVERIFY(!TimeButton(child, 2)->isChecked());
        // Addresses are compared, not contents: the window must show the fortune's own layout and
        // not an equal copy of it.
        QCOMPARE(&child->ShownLayout(), &child->CurrentFortune().past);
        QCOMPARE(child->Revealed(), 0);
        QVERIFY(!child->IsModified());
        // The timer is already running although nothing is revealed yet, because the test has not
        // let the event loop deliver a tick.
        QVERIFY(DealTimer(child)->isActive());
        QCOMPARE(child->Color(), kGreen);
        QCOMPARE(frame->ActiveLayoutWindow(), child);
        // The size at scale 1 in a frame of its default size. The scaling and zoom tests start
        // from the same figure.
        QCOMPARE(child->SubWindow()->size(), QSize(667, 428));
        const Qt::WindowFlags flags = child->SubWindow()->windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        // Each layout was dealt for the querent's card from its own deck.
        for (const Layout* layout :
             {&child->CurrentFortune().past, &child->CurrentFortune().present,
              &child->CurrentFortune().future}) {
            QCOMPARE(layout->querent.number, kKingOfHearts);
            // What is left after dealing: the querent's card, 23 dealt places and these 12 make 36
            // cards.
            QCOMPARE(layout->deck.size(), std::size_t{12});
        }
    }

    void current_layout_follows_the_time_buttons() {
        LayoutWindow* child = Open(0);
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        QCOMPARE(&child->ShownLayout(), &child->CurrentFortune().present);
        QTest::mouseClick(TimeButton(child, 2), Qt::LeftButton);
        QCOMPARE(&child->ShownLayout(), &child->CurrentFortune().future);
        // The three buttons exclude one another, so pressing the future has released both others.
        QVERIFY(!TimeButton(child, 0)->isChecked() && !TimeButton(child, 1)->isChecked());
        // The button that is down stays down.
        QTest::mouseClick(TimeButton(child, 2), Qt::LeftButton);
        QVERIFY(TimeButton(child, 2)->isChecked());
        QCOMPARE(&child->ShownLayout(), &child->CurrentFortune().future);
        QTest::mouseClick(TimeButton(child, 0), Qt::LeftButton);
        QCOMPARE(&child->ShownLayout(), &child->CurrentFortune().past);
    }

    void views_lie_at_their_places_in_creation_order() {
        LayoutWindow* child = Open(0);
        // The element types differ in signedness, hence the cast here and at the index below.
        QCOMPARE(child->Table().Views().size(), std::size_t(kViewPlaces.size()));
        for (int i = 0; i < kViewPlaces.size(); ++i) {
            // Position in Views() equals position in kViewPlaces. Expected relies on this order
            // for what lies on top, and other tests rely on it when they name a view by a fixed
            // index.
            const CardView* view = child->Table().Views()[static_cast<std::size_t>(i)];
            QCOMPARE(view->objectName(), QString::fromLatin1(kViewPlaces[i].name));
            QCOMPARE(view->geometry(),
                     QRect(kViewPlaces[i].left, kViewPlaces[i].top, kCardWidth, kCardHeight));
        }
    }

    void the_deal_reveals_one_view_per_tick_in_deal_order() {
        LayoutWindow* child = Open(0);
        // The deal order is not the creation order: the querent's card comes first here but has
        // index 7 in kViewPlaces. The groups hold 1, 3, 6, 6, 3 and 5 cards, 24 in all.
        const QStringList order = {
            "querentCard",     "pastCard1",       "pastCard2",       "pastCard3",
            "nearPastCard1",   "nearPastCard2",   "nearPastCard3",   "nearPastCard4",
            "nearPastCard5",   "nearPastCard6",   "nearFutureCard1", "nearFutureCard2",
            "nearFutureCard3", "nearFutureCard4", "nearFutureCard5", "nearFutureCard6",
            "farFutureCard1",  "farFutureCard2",  "farFutureCard3",  "heartCard1",
            "heartCard2",      "heartCard3",      "heartCard4",      "heartCard5"};
        for (const CardView* view : child->Table().Views())
            QVERIFY(!view->IsRevealed());
        for (int tick = 1; tick <= 24; ++tick) {
            child->DealNext();
            QCOMPARE(child->Revealed(), tick);
            // All views are checked after each tick, so a card shown too early fails as well as
            // one shown too late. At tick 5 the indexes 0 to 4 are up, which ends with
            // nearPastCard1.
            for (int i = 0; i < order.size(); ++i)
                QCOMPARE(View(child, order[i])->IsRevealed(), i < tick);
            // Still running even after tick 24, because revealing the last card does not itself
            // stop the timer.
            QVERIFY(DealTimer(child)->isActive());
        }
        // The 25th tick finds nothing left to reveal and stops the timer, leaving the count at 24.
        child->DealNext();
        QCOMPARE(child->Revealed(), 24);
        QVERIFY(!DealTimer(child)->isActive());
    }

    void the_screen_shows_what_the_deal_has_revealed() {
        LayoutWindow* child = Open(0);
        // Taken before the first tick, so every probe point must show cloth, including those where
        // views overlap.
        const QImage first = Screen(child);
        for (const ViewPlace& place : kViewPlaces)
            QCOMPARE(first.pixelColor(Probe(place)), kGreen);
        Deal(child, 1);
        QCOMPARE(CardAt(Screen(child), Probe(kViewPlaces[7])), kKingOfHearts);  // the querent
        QCOMPARE(CardAt(Screen(child), Probe(kViewPlaces[4])), 0);              // pastCard1 not yet
        // Three more ticks make four in all: the querent's card and the three cards of the past.
        Deal(child, 3);
        const QImage fourTicks = Screen(child);
        for (const char* name : {"pastCard1", "pastCard2", "pastCard3"}) {
            const auto place =
                std::find_if(kViewPlaces.begin(), kViewPlaces.end(),
                             [&](const ViewPlace& p) { return p.name == QString(name); });
            QCOMPARE(CardAt(fourTicks, Probe(*place)),
                     PlaceCard(child->CurrentFortune().past, *place).number);
        }
        // The fifth and sixth ticks would be the first to touch the near past, so this place still
        // shows cloth.
        QCOMPARE(fourTicks.pixelColor(Probe(kViewPlaces[0])),
                 kGreen);  // nearPastCard2 still hidden
    }

    void the_timer_deals_every_100_milliseconds() {
        // The clock starts before the window, whose deal timer starts as it
        // opens: opening a window may take a while on a busy machine.
        QElapsedTimer clock;
        clock.start();
        LayoutWindow* child = Open(0);
        // On a busy machine a late tick and the next can fall into one poll,
        // so the first reveal is watched for, not the count of exactly one.
        QTRY_VERIFY_WITH_TIMEOUT(child->Revealed() >= 1, 1000);
        // Ten milliseconds below the interval, as slack for a timer that fires slightly early.
        QVERIFY(clock.elapsed() >= 90);
        QTRY_VERIFY_WITH_TIMEOUT(!DealTimer(child)->isActive(), 10000);
        QCOMPARE(child->Revealed(), 24);
        // The timer stops at the 25th tick, nominally after 2500 milliseconds, so this bound
        // leaves one whole interval of slack.
        QVERIFY(clock.elapsed() >= 2400);
    }

    void without_animation_the_first_tick_reveals_everything() {
        LayoutWindow* child = Open(0);
        // Animation is on in a new frame, so one trigger switches it off; the next line confirms
        // the direction of the toggle.
        frame->Action(Command::AnimateDeal)->trigger();
        QVERIFY(!frame->AnimateDeal());
        child->DealNext();
        QCOMPARE(child->Revealed(), 24);
        for (const CardView* view : child->Table().Views())
            QVERIFY(view->IsRevealed());
        // Without animation the same tick that reveals the cards also stops the timer. No extra
        // tick is needed, unlike in the animated deal.
        QVERIFY(!DealTimer(child)->isActive());
        CheckShows(child, child->CurrentFortune().past);
    }

    void switching_animation_off_mid_deal_reveals_the_rest_at_the_next_tick() {
        LayoutWindow* child = Open(0);
        Deal(child, 5);
        // The setting is read at each tick and not when the window opens, so the 19 cards still
        // hidden after five ticks all come up at the next one.
        frame->Action(Command::AnimateDeal)->trigger();
        child->DealNext();
        QCOMPARE(child->Revealed(), 24);
        for (const CardView* view : child->Table().Views())
            QVERIFY(view->IsRevealed());
        QVERIFY(!DealTimer(child)->isActive());
        // Switching it on again changes nothing for a finished deal.
        frame->Action(Command::AnimateDeal)->trigger();
        // A tick after the end changes nothing, which matters because the timer is not the only
        // caller of DealNext.
        child->DealNext();
        QCOMPARE(child->Revealed(), 24);
    }

    // Sampling each view at a corner that a later view would cover shows that
    // later views lie above earlier ones (heartCard3 over heartCard2 ...).
    void each_view_paints_its_cell_of_the_current_time() {
        LayoutWindow* child = Open(1);
        Deal(child, 24);
        CheckShows(child, child->CurrentFortune().past);
        // What is revealed belongs to the views and not to a layout, so the present appears
        // complete without being dealt again.
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        CheckShows(child, child->CurrentFortune().present);
        QTest::mouseClick(TimeButton(child, 2), Qt::LeftButton);
        CheckShows(child, child->CurrentFortune().future);
    }

    void switching_time_mid_deal_shows_the_other_layout_and_the_deal_goes_on() {
        LayoutWindow* child = Open(0);
        // Six ticks cover the querent's card, the three of the past and the first two of the near
        // past, which are the names passed to CheckShows below.
        Deal(child, 6);
        QTest::mouseClick(TimeButton(child, 2), Qt::LeftButton);
        QCOMPARE(child->Revealed(), 6);
        CheckShows(child, child->CurrentFortune().future,
                   {"querentCard", "pastCard1", "pastCard2", "pastCard3", "nearPastCard1",
                    "nearPastCard2"});
        // The deal continues at the seventh place instead of starting over for the newly chosen
        // layout.
        Deal(child, 1);
        QCOMPARE(child->Revealed(), 7);
        QVERIFY(View(child, "nearPastCard3")->IsRevealed());
    }

    // The two of clubs is a playing card although no layout is dealt for it, so it alone is drawn.
    // The last entry has no card, and 0 is what CardAt gives for cloth.
    void an_undealt_layout_shows_only_a_querent_card_of_the_pack_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("shown");
        QTest::newRow("two of clubs") << 2 << kTwoOfClubs;
        QTest::newRow("no card") << 3 << 0;
    }
    void an_undealt_layout_shows_only_a_querent_card_of_the_pack() {
        QFETCH(int, entry);
        QFETCH(int, shown);
        LayoutWindow* child = Open(entry);
        Deal(child, 24);
        CheckShows(child, child->CurrentFortune().past);
        // CheckShows takes its expectation from the layout itself, so a wrong querent card there
        // would agree with the screen. This compares with a fixed number.
        QCOMPARE(CardAt(Screen(child), Probe(kViewPlaces[7])), shown);  // the querent
    }

    void an_upside_down_card_is_shown_as_upright() {
        LayoutWindow* child = Open(0);
        Deal(child, 24);
        // A reference into the window's own fortune, so it shows the replacements made below
        // without being fetched again.
        const Layout& past = child->CurrentFortune().past;
        const CardPlace& place = *std::find_if(
            kCardPlaces.begin(), kCardPlaces.end(),
            [](const CardPlace& p) { return p.viewName == std::string_view("pastCard1"); });
        // The same card is put back with a known orientation, since the dealt one may lie either
        // way up. Only the orientation then differs between the two images.
        child->ReplaceCard(place, Card{past.past.cards[0].number, true}, past.deck);
        QVERIFY(past.past.cards[0].upright);
        const QImage upright = Screen(child);
        child->ReplaceCard(place, Card{past.past.cards[0].number, false}, past.deck);
        QVERIFY(!past.past.cards[0].upright);
        // The whole window is compared and not just one probe, so the orientation may not leave a
        // trace anywhere in it.
        QCOMPARE(Screen(child), upright);
    }

    void windows_are_coloured_like_the_frame_setting() {
        frame->SetBackgroundColor(QColor(10, 20, 30));
        LayoutWindow* child = Open(0);
        // The point lies near the corner, outside every card, so it shows cloth whatever has been
        // dealt.
        QCOMPARE(Screen(child).pixelColor(5, 5), QColor(10, 20, 30));
    }

    // The close question, whether a window closes, and what is left behind.
    void closing_asks_only_about_unsaved_edits_data() {
        // The rows show that saving alone does not let an edited window close: after Yes, the
        // changes must have gone into a layout file. A cancelled dialog or an export leaves the
        // window open and still modified.
        QTest::addColumn<bool>("modified");
        QTest::addColumn<int>("answer");  // Dialogs::Answer, -1 for no question
        QTest::addColumn<int>("saveAs");  // file type saved on Yes; 0 cancels the dialog
        QTest::addColumn<bool>("closes");
        QTest::newRow("never edited") << false << -1 << 0 << true;
        QTest::newRow("No") << true << int(Dialogs::Answer::No) << 0 << true;
        QTest::newRow("Cancel") << true << int(Dialogs::Answer::Cancel) << 0 << false;
        QTest::newRow("Yes, layout file") << true << int(Dialogs::Answer::Yes) << 1 << true;
        QTest::newRow("Yes, dialog cancelled") << true << int(Dialogs::Answer::Yes) << 0 << false;
        QTest::newRow("Yes, RTF export") << true << int(Dialogs::Answer::Yes) << 2 << false;
        QTest::newRow("Yes, HTML export") << true << int(Dialogs::Answer::Yes) << 3 << false;
    }
    void closing_asks_only_about_unsaved_edits() {
        QFETCH(bool, modified);
        QFETCH(int, answer);
        QFETCH(int, saveAs);
        QFETCH(bool, closes);
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        // Only the answers a row should use up are queued. The check further down that both queues
        // are empty then fails if an expected question was not asked.
        if (answer >= 0)
            dialogs.confirms.append(Dialogs::Answer(answer));
        if (answer == int(Dialogs::Answer::Yes))
            dialogs.files.append(saveAs == 0 ? CancelFile()
                                             : AcceptFile(dir.filePath("fortune"), saveAs));
        // A QPointer turns null when the window is deleted, which is how the test sees that
        // closing really destroyed it.
        QPointer<LayoutWindow> child = Open(0);
        child->SetModified(modified);
        // Fetched before closing, because the window may be gone by the time the question's
        // subject is compared.
        const QString caption = ToQString(child->CurrentFortune().caption);
        QCOMPARE(child->SubWindow()->close(), closes);
        const QStringList expected =
            answer < 0
                ? QStringList()
                : QStringList{QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?")};
        QCOMPARE(dialogs.Asked("confirm"), expected);
        QCOMPARE(dialogs.Subjects("confirm"), answer < 0 ? QStringList() : QStringList{caption});
        QVERIFY(dialogs.confirms.isEmpty() && dialogs.files.isEmpty());
        // Deferred deletion waits for an event loop, which a test body does not run. Without this
        // call the pointer below would still be set after a successful close.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(child.isNull(), closes);
        // The area's list of subwindows must agree with the pointer, so that no empty frame stays
        // behind.
        QCOMPARE(frame->LayoutArea()->subWindowList().isEmpty(), closes);
        if (!closes) {
            QCOMPARE(child->IsModified(), modified);
            // Still protected: the next attempt asks again.
            dialogs.confirms.append(Dialogs::Answer::Cancel);
            QVERIFY(!child->SubWindow()->close());
            // Dialogs asked are counted from the start of the row: one from the first attempt and
            // one from this one.
            QCOMPARE(dialogs.Asked("confirm").size(), 2);
        }
    }

    // The subwindow size at which the table is `scale` times its designed size.
    static QSize WindowSizeFor(LayoutWindow* child, double scale) {
        // The title bar and borders of the subwindow, which keep their size while the table
        // scales. The local name hides the member, which a static function could not use anyway.
        const QSize frame = child->SubWindow()->size() - child->size();
        const QSize designed = child->DesignedSize();
        // The time bar keeps its 29 pixels at every scale, so it is taken off before scaling and
        // added back. A designed height of 400 at scale 2 gives 371 * 2 + 29 = 771.
        return frame + QSize(qRound(designed.width() * scale),
                             qRound((designed.height() - 29) * scale) + 29);
    }

    void the_table_scales_with_the_window_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("designed") << 1.0;
        QTest::newRow("twice") << 2.0;
        QTest::newRow("one and a half") << 1.5;
        QTest::newRow("half") << 0.5;
    }
    void the_table_scales_with_the_window() {
        QFETCH(double, scale);
        LayoutWindow* child = Open(1);
        child->RevealAll();
        QCOMPARE(child->SubWindow()->size(), QSize(667, 428));
        // The check that the window opened at exactly scale 1; WindowSizeFor needs the designed
        // size to mean that.
        QCOMPARE(child->DesignedSize(), child->size());
        child->SubWindow()->resize(WindowSizeFor(child, scale));
        // Window sizes are whole pixels: the scale is as near as they allow.
        QVERIFY(qAbs(child->Table().Scale() - scale) < 0.003);
        // Whole factors turn whole pixels into whole pixels, so no rounding is involved and the
        // scale must be exact.
        if (scale == 1.0 || scale == 2.0)
            QCOMPARE(child->Table().Scale(), scale);
        // From here on the scale actually reached is used. Positions computed from the requested
        // one could round to a neighbouring pixel.
        scale = child->Table().Scale();
        for (int i = 0; i < kViewPlaces.size(); ++i) {
            // The far edge is scaled and rounded by itself instead of adding a scaled width to the
            // near edge, so a card may be a pixel wider or narrower than its neighbour. The corner
            // of a QRect is inclusive, hence the minus one.
            const ViewPlace& place = kViewPlaces[i];
            // Edges scale, so that gaps and overlaps grow with the cards.
            const QRect expected(QPoint(qRound(place.left * scale), qRound(place.top * scale)),
                                 QPoint(qRound((place.left + kCardWidth) * scale) - 1,
                                        qRound((place.top + kCardHeight) * scale) - 1));
            QCOMPARE(child->Table().Views()[static_cast<std::size_t>(i)]->geometry(), expected);
            QVERIFY(child->rect().contains(expected));
        }
        // The time buttons lie one row below the table.
        QCOMPARE(
            TimeBar(child)->geometry(),
            QRect(0, qRound((child->DesignedSize().height() - 29) * scale), child->width(), 29));
        // The screen shows each card where its view lies, at its scale.
        const QImage screen = Screen(child);
        for (const ViewPlace& place : kViewPlaces) {
            // The offset into the card is two real pixels at every scale, which still falls inside
            // the uncovered corner when the table is halved.
            const QPoint probe(qRound(place.left * scale) + 2, qRound(place.top * scale) + 2);
            QCOMPARE(CardAt(screen, probe), PlaceCard(child->CurrentFortune().past, place).number);
        }
    }

    void the_table_never_shrinks_below_half_and_fills_a_maximised_window() {
        LayoutWindow* child = Open(0);
        // Far below the minimum on purpose: the window must stop at half scale instead of taking
        // this size.
        child->SubWindow()->resize(100, 80);
        // One pixel of tolerance, because half of an odd size can be rounded either way.
        QVERIFY(qAbs(child->SubWindow()->width() - WindowSizeFor(child, 0.5).width()) <= 1);
        QVERIFY(qAbs(child->SubWindow()->height() - WindowSizeFor(child, 0.5).height()) <= 1);
        QVERIFY(qAbs(child->Table().Scale() - 0.5) < 0.003);
        for (const CardView* view : child->Table().Views())
            QVERIFY(child->rect().contains(view->geometry()));
        // The frame is enlarged first, since a maximised subwindow can get no larger than the area
        // it lives in.
        frame->resize(1600, 1000);
        child->SubWindow()->showMaximized();
        QVERIFY(child->Table().Scale() > 1.5);
        // Centred across a wide window, with every card and the time bar inside it.
        QRect cards;
        // Uniting with the empty starting rectangle gives the first view's geometry, so the result
        // is the box around all the cards.
        for (const CardView* view : child->Table().Views())
            cards |= view->geometry();
        QVERIFY(child->rect().contains(cards));
        // The left and right margins need not be equal, because the cards do not fill the table
        // symmetrically. Up to 60 designed pixels of difference are allowed, scaled like the
        // table.
        QVERIFY(qAbs(cards.left() - (child->width() - cards.right())) <
                qRound(60 * child->Table().Scale()));
        QVERIFY(TimeBar(child)->geometry().top() >= cards.bottom());
        QVERIFY(TimeBar(child)->geometry().bottom() <= child->height());
        // Restored, it has the size it had before.
        child->SubWindow()->showNormal();
        QVERIFY(qAbs(child->Table().Scale() - 0.5) < 0.003);
    }

    void a_tall_window_keeps_the_time_bar_at_its_bottom_and_the_table_centred_above() {
        LayoutWindow* child = Open(0);
        child->RevealAll();
        frame->resize(1200, 1000);
        // As tiled side by side: the designed width, much taller.
        child->SubWindow()->resize(child->SubWindow()->width(), child->SubWindow()->height() + 300);
        // The unchanged width limits the scale, so the extra height turns into empty cloth and not
        // into larger cards.
        QCOMPARE(child->Table().Scale(), 1.0);
        const QRect bar = TimeBar(child)->geometry();
        // QRect::bottom() is the last row inside the rectangle, so it is compared with the height
        // less one.
        QVERIFY(qAbs(bar.bottom() - (child->height() - 1)) <= 1);
        // The whole table moves down as one, into the middle of the room above the bar.
        const int tableHeight = child->DesignedSize().height() - 29;
        // Half of the spare room above the bar. With the 300 pixels added above, that is about
        // 150, so the check below also proves that the window really became taller.
        const int drop = (bar.top() - tableHeight) / 2;
        QVERIFY(drop > 100);
        const QImage screen = Screen(child);
        for (int i = 0; i < kViewPlaces.size(); ++i) {
            const ViewPlace& place = kViewPlaces[i];
            const QRect view = child->Table().Views()[static_cast<std::size_t>(i)]->geometry();
            // Every view keeps its designed left edge and moves down by the same amount. A card
            // centred separately would fail here.
            QCOMPARE(view.topLeft(), QPoint(place.left, place.top + drop));
            QCOMPARE(CardAt(screen, view.topLeft() + QPoint(2, 2)),
                     PlaceCard(child->CurrentFortune().past, place).number);
        }
        // Above the table is bare cloth.
        QCOMPARE(screen.pixelColor(child->width() / 2, drop / 2), child->Color());
    }

    void the_focus_frame_grows_with_the_table() {
        LayoutWindow* child = Open(0);
        child->RevealAll();
        // Focus is given only in an active window, so the test waits for that before it looks for
        // the focused card.
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        QTRY_COMPARE(QApplication::focusWidget(), View(child, "querentCard"));
        const QColor highlight = child->palette().color(QPalette::Highlight);
        // The colour a few pixels into the card from the middle of its top edge.
        const auto inside = [child](int inset) {
            const QRect card = View(child, "querentCard")->geometry();
            return Screen(child).pixelColor(card.center().x(), card.top() + inset);
        };
        QCOMPARE(inside(1), highlight);
        // At scale 1 the frame covers an inset of 1 pixel but not of 5. At scale 2 it must reach 5
        // as well, which a frame of fixed width would not.
        QVERIFY(inside(5) != highlight);
        child->SubWindow()->resize(WindowSizeFor(child, 2.0));
        QCOMPARE(child->Table().Scale(), 2.0);
        QCOMPARE(inside(1), highlight);
        QCOMPARE(inside(5), highlight);
    }

    void the_zoom_commands_resize_the_active_window_in_steps() {
        LayoutWindow* child = Open(0);
        // Reads the scale at the moment of the call. The tolerance is needed because window sizes
        // are whole pixels and may not give the step exactly.
        const auto near = [child](double scale) {
            return qAbs(child->Table().Scale() - scale) < 0.003;
        };
        QCOMPARE(frame->Action(Command::ZoomIn)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_Equal));
        QCOMPARE(frame->Action(Command::ZoomOut)->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_Minus));
        QCOMPARE(frame->Action(Command::ZoomReset)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
        frame->Action(Command::ZoomOut)->trigger();
        // The steps are quarters: 1.0 goes to 0.75 and then to 0.5.
        QVERIFY(near(0.75));
        frame->Action(Command::ZoomOut)->trigger();
        QVERIFY(near(0.5));
        frame->Action(Command::ZoomIn)->trigger();
        QVERIFY(near(0.75));
        frame->Action(Command::ZoomReset)->trigger();
        QCOMPARE(child->SubWindow()->size(), QSize(667, 428));
        QCOMPARE(child->Table().Scale(), 1.0);
        // Five quarter steps from 1.0 would end below zero, so this shows that zooming out stops
        // at the half.
        for (int i = 0; i < 5; ++i)
            frame->Action(Command::ZoomOut)->trigger();
        QVERIFY(near(0.5));
        // Never beyond the area the window lives in.
        for (int i = 0; i < 12; ++i)
            frame->Action(Command::ZoomIn)->trigger();
        // The geometry of a subwindow is relative to the area's viewport, so it is the viewport's
        // own rectangle that must contain it.
        QVERIFY(frame->LayoutArea()->viewport()->rect().contains(child->SubWindow()->geometry()));
    }

    // A window opened larger in a large frame returns to that size, not to
    // the designed one, with «Исходный размер».
    void the_original_size_is_the_one_a_window_opened_at() {
        // Leaves any maximised or minimised state first, so that the size set next is really the
        // frame's size.
        frame->showNormal();
        frame->setWindowState(Qt::WindowNoState);
        frame->resize(1920, 1080);
        // Lets the resize reach the layout area before a window is opened, since the opening size
        // depends on the room there.
        QCoreApplication::processEvents();
        LayoutWindow* child = Open(0);
        const double opened = child->Table().Scale();
        const QSize size = child->SubWindow()->size();
        // Guards the test itself: if the window opened at the designed size, returning to either
        // size would look the same.
        QVERIFY(opened > 1.0);
        frame->Action(Command::ZoomOut)->trigger();
        frame->Action(Command::ZoomOut)->trigger();
        QVERIFY(child->Table().Scale() < opened);
        frame->Action(Command::ZoomReset)->trigger();
        QCOMPARE(child->Table().Scale(), opened);
        QCOMPARE(child->SubWindow()->size(), size);
    }

    // Tab, the arrows and Enter replace a card without the mouse.
    void the_keyboard_reaches_and_replaces_a_card() {
        LayoutWindow* child = Open(0);
        child->RevealAll();
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        QVERIFY(QTest::qWaitForWindowActive(child));
        // A window just opened has the keyboard at the querent's card.
        QTRY_COMPARE(QApplication::focusWidget(), View(child, "querentCard"));
        // The window has two stops for Tab: the table and the time bar, where the
        // arrow keys choose the time. Tab goes round them both ways.
        PressTab();
        // Tab enters the time bar at the checked button and not at the first one as such, which
        // the return to button 1 below shows.
        QCOMPARE(QApplication::focusWidget(), TimeButton(child, 0));
        // An arrow key moves the focus and checks the button in one step, so the time shown
        // changes with it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), TimeButton(child, 1));
        QVERIFY(TimeButton(child, 1)->isChecked());
        QCOMPARE(TabUntilCard(), View(child, "querentCard"));
        PressBacktab();
        QCOMPARE(QApplication::focusWidget(), TimeButton(child, 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(TimeButton(child, 0)->isChecked());
        QCOMPARE(TabUntilCard(Qt::Key_Backtab), View(child, "querentCard"));
        QCOMPARE(AccessibleName(View(child, "querentCard"))
                     .startsWith(QStringLiteral("Карта гадающего: ")),
                 true);
        // The focus frame lies over the focused card.
        auto marks = child->Table().findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // The focus frame is recognised by two traits: it lets mouse events through and it is
        // visible. The iterator found is used to the end of the test, so the list must stay
        // unchanged and the frame must be one widget that moves from card to card.
        const auto mark = std::find_if(marks.begin(), marks.end(), [](QWidget* w) {
            return w->testAttribute(Qt::WA_TransparentForMouseEvents) && w->isVisible();
        });
        QVERIFY(mark != marks.end());
        QCOMPARE((*mark)->geometry(), View(child, "querentCard")->geometry());
        // By where they lie: left of the querent the past, its last card first.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), View(child, "pastCard3"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), View(child, "pastCard2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), View(child, "querentCard"));
        // The arrows follow positions on the table and not the deal order: the card above the
        // querent's is the fifth of the near future.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), View(child, "nearFutureCard5"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // The first step down is not checked by itself. Two steps from the card above the
        // querent's must end at the card below it.
        QCOMPARE(QApplication::focusWidget(), View(child, "nearPastCard2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), View(child, "nearPastCard3"));
        QCOMPARE((*mark)->geometry(), View(child, "nearPastCard3")->geometry());
        // Tab and Shift+Tab come back to the card last focused, with its frame,
        // whichever way round they come.
        PressTab();
        QVERIFY(qobject_cast<QToolButton*>(QApplication::focusWidget()) != nullptr);
        // With the focus on the time bar the frame is hidden, so it does not mark a card that keys
        // would no longer reach.
        QVERIFY(!(*mark)->isVisible());
        QCOMPARE(TabUntilCard(), View(child, "nearPastCard3"));
        QVERIFY((*mark)->isVisible());
        QCOMPARE((*mark)->geometry(), View(child, "nearPastCard3")->geometry());
        PressBacktab();
        QVERIFY(qobject_cast<QToolButton*>(QApplication::focusWidget()) != nullptr);
        QCOMPARE(TabUntilCard(Qt::Key_Backtab), View(child, "nearPastCard3"));
        QVERIFY((*mark)->isVisible());
        QCOMPARE((*mark)->geometry(), View(child, "nearPastCard3")->geometry());

        // With edit mode off Enter tells why nothing happens.
        frame->Action(Command::EditMode)->setChecked(false);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(frame->statusBar()->currentMessage().contains(QStringLiteral("выключен")));
        frame->Action(Command::EditMode)->setChecked(true);

        // Enter opens the chooser; the deck's first card in the pack's order,
        // listed next, replaces the card.
        const Card before = child->CurrentFortune().past.near_past.cards[2];
        // Fetched before the replacement, which takes this card out of the unlaid ones and would
        // change the front.
        const Card offered = UnlaidCards(child->CurrentFortune().past).front();
        // Must exist before the key press: the chooser is modal, so keyClick returns only once the
        // chooser has been answered.
        const ModalAnswer answer([](QWidget* modal) {
            auto* chooser = qobject_cast<CardChooser*>(modal);
            QVERIFY(chooser != nullptr);
            // The keyboard starts on the card being replaced, the first row.
            QTest::keyClick(CardList(chooser), Qt::Key_Down);
            QTest::keyClick(CardList(chooser), Qt::Key_Return);
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Proves that a chooser really opened. Otherwise the checks inside the lambda would never
        // have run and could not fail.
        QVERIFY(answer.Answered());
        QCOMPARE(child->CurrentFortune().past.near_past.cards[2], offered);
        QVERIFY(child->CurrentFortune().past.near_past.cards[2] != before);
        QVERIFY(child->IsModified());
        QCOMPARE(AccessibleName(View(child, "nearPastCard3")),
                 QStringLiteral("Только что минувшее: ") +
                     ToQString(TestNames().DisplayName(offered, 0)));
        // Index 12 in creation order is the view of nearPastCard3, so the new card is checked on
        // screen as well as in the fortune.
        QCOMPARE(CardAt(Screen(child), Probe(kViewPlaces[12])), offered.number);
    }

    void a_key_or_a_click_during_the_deal_shows_every_card_data() {
        QTest::addColumn<int>("how");  // 0 Esc, 1 another key, 2 a click on a card, 3 on the cloth
        QTest::newRow("Esc") << 0;
        QTest::newRow("a letter") << 1;
        QTest::newRow("click on a card") << 2;
        QTest::newRow("click on the cloth") << 3;
    }
    void a_key_or_a_click_during_the_deal_shows_every_card() {
        QFETCH(int, how);
        LayoutWindow* child = Open(0);
        // Three ticks reveal the querent's card and two of the past. The near past card clicked in
        // one row is therefore still hidden.
        Deal(child, 3);
        // A copy taken before the input, so that a replacement made by the click would show up as
        // a difference.
        const Card card = child->CurrentFortune().past.near_past.cards[0];
        switch (how) {
            case 0:
                // The key is sent straight to the view, so this test does not depend on the frame
                // being the active window.
                QTest::keyClick(View(child, "querentCard"), Qt::Key_Escape);
                break;
            case 1:
                QTest::keyClick(View(child, "querentCard"), Qt::Key_A);
                break;
            case 2:
                QTest::mouseClick(View(child, "nearPastCard1"), Qt::LeftButton);
                break;
            default:
                // The point lies on the cloth outside every card, so the click reaches the window
                // itself and not a view.
                QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(5, 5));
                break;
        }
        QCOMPARE(child->Revealed(), 24);
        QVERIFY(!DealTimer(child)->isActive());
        for (const CardView* view : child->Table().Views())
            QVERIFY(view->IsRevealed());
        // The click that ended the deal did not also replace a card.
        QCOMPARE(child->CurrentFortune().past.near_past.cards[0], card);
        QVERIFY(!child->IsModified());
    }

    void a_click_with_edit_mode_off_says_why_nothing_happens() {
        LayoutWindow* child = Open(0);
        // Ends the deal first, because a click during the deal would just finish it and not be
        // taken as an attempt to edit.
        child->RevealAll();
        frame->Action(Command::EditMode)->setChecked(false);
        QTest::mouseClick(View(child, "pastCard1"), Qt::LeftButton);
        QVERIFY(
            frame->statusBar()->currentMessage().contains(QStringLiteral("Режим редактирования")));
        QVERIFY(!child->IsModified());
    }

    void position_captions_are_written_beside_their_cards_when_asked() {
        LayoutWindow* child = Open(0);
        child->RevealAll();
        child->SubWindow()->resize(WindowSizeFor(child, 2));
        // Taken after the resize and before the captions are switched on, so the captions are the
        // only difference between the two images.
        const QImage plain = Screen(child);
        QVERIFY(!frame->ShowPositionCaptions());
        frame->Action(Command::PositionCaptions)->trigger();
        const QImage captioned = Screen(child);
        // Dark letters on the green cloth (they contrast more with it than light
        // ones would), above the past's cards at twice the size.
        int inked = 0;
        // The strip covers designed columns 40 to 139 and rows 118 to 133, doubled for the scale.
        // A pixel counts if it has changed and is darker than grey 60; the green cloth itself has
        // grey 160 * 16 / 32 = 80 and stays out.
        for (int y = 2 * 118; y < 2 * 134; ++y)
            for (int x = 2 * 40; x < 2 * 140; ++x)
                inked += captioned.pixelColor(x, y) != plain.pixelColor(x, y) &&
                                 qGray(captioned.pixel(x, y)) < 60
                             ? 1
                             : 0;
        QVERIFY2(inked > 40, qPrintable(QString::number(inked)));
        // No caption covers a card.
        for (const ViewPlace& place : kViewPlaces) {
            // Four pixels at double size are two designed pixels inside the corner, where no later
            // view covers the card.
            const QPoint probe(2 * place.left + 4, 2 * place.top + 4);
            QCOMPARE(captioned.pixelColor(probe), plain.pixelColor(probe));
        }
        // Dark letters on a light cloth.
        frame->SetBackgroundColor(QColor(230, 230, 200));
        // The colour was changed with the window already open, so the grab also shows that open
        // windows follow the setting.
        const QImage light = Screen(child);
        // No comparison with a plain image is needed here: this cloth has a grey of about 225, far
        // above the limit of 80, so a dark pixel can only be lettering.
        int dark = 0;
        for (int y = 2 * 118; y < 2 * 134; ++y)
            for (int x = 2 * 40; x < 2 * 140; ++x)
                dark += qGray(light.pixel(x, y)) < 80 ? 1 : 0;
        QVERIFY(dark > 40);
    }

    // A screen reader finds the 24 cards below the window, each named and
    // where it lies on screen, at any size of the window.
    void the_accessibility_tree_holds_every_card_where_it_lies() {
        LayoutWindow* child = Open(0);
        Deal(child, 24);
        for (const double scale : {1.0, 1.5}) {
            // Run at a whole and at a broken scale, because rounding comes into play only at the
            // second.
            child->ResizeToScale(scale);
            QVERIFY(qAbs(child->Table().Scale() - scale) < 0.003);
            QList<QAccessibleInterface*> cards;
            QList<QAccessibleInterface*> pending{QAccessible::queryAccessibleInterface(child)};
            // Walks the whole tree breadth first from the window, so a card is found at whatever
            // depth it hangs.
            while (!pending.isEmpty()) {
                QAccessibleInterface* node = pending.takeFirst();
                // A node without an object or with another kind of widget gives nullptr and is not
                // collected, but its children are still visited.
                if (qobject_cast<CardView*>(node->object()) != nullptr)
                    cards.append(node);
                for (int i = 0; i < node->childCount(); ++i)
                    pending.append(node->child(i));
            }
            // The exact count catches a card missing from the tree as well as one reachable by two
            // ways.
            QCOMPARE(cards.size(), kCardPlaceCount);
            for (QAccessibleInterface* card : cards) {
                // A static cast is enough, since only objects that passed the qobject_cast above
                // are in the list.
                const auto* view = static_cast<CardView*>(card->object());
                QCOMPARE(card->text(QAccessible::Name), view->AccessibleCardName());
                // This word belongs to the name of a card lying face down, so none may carry it
                // once all 24 ticks are done.
                QVERIFY(!card->text(QAccessible::Name).contains(QStringLiteral("рубашкой")));
                // Accessible rectangles are in screen coordinates, so the view's corner is mapped
                // to the screen before comparing.
                QCOMPARE(card->rect(), QRect(view->mapToGlobal(QPoint(0, 0)), view->size()));
                // Edges are rounded, so a size may be a pixel off the exact one.
                QVERIFY(qAbs(view->width() - kCardWidth * scale) <= 1);
                QVERIFY(qAbs(view->height() - kCardHeight * scale) <= 1);
            }
        }
    }

    void card_views_tell_a_screen_reader_the_card_they_show() {
        LayoutWindow* child = Open(0);
        // Before its tick a card is named by its place alone; its value must not be given away to
        // a screen reader early.
        QCOMPARE(AccessibleName(View(child, "pastCard1")),
                 QStringLiteral("Минувшее: карта рубашкой вверх"));
        // The second tick is the one that turns up pastCard1, after the querent's card.
        Deal(child, 2);
        const Card card = child->CurrentFortune().past.past.cards[0];
        QCOMPARE(AccessibleName(View(child, "pastCard1")),
                 QStringLiteral("Минувшее: ") + ToQString(TestNames().DisplayName(card, 0)));
        // Without this an empty display name on both sides would satisfy the comparison above.
        QVERIFY(!TestNames().DisplayName(card, 0).empty());
        // The place's number, which the name does not say.
        QCOMPARE(View(child, "pastCard1")->accessibleDescription(), QStringLiteral("место 1"));
        // The querent's place has no number, so its description stays empty.
        QCOMPARE(View(child, "querentCard")->accessibleDescription(), QString());
        // Both names are read again after the switch, so a name remembered from the past would
        // fail.
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        QCOMPARE(
            AccessibleName(View(child, "pastCard1")),
            QStringLiteral("Минувшее: ") + ToQString(TestNames().DisplayName(
                                               child->CurrentFortune().present.past.cards[0], 0)));
        QCOMPARE(
            AccessibleName(View(child, "querentCard")),
            QStringLiteral("Карта гадающего: ") +
                ToQString(TestNames().DisplayName(child->CurrentFortune().present.querent, 0)));
        // The querent's card is a picture; a dealt card can be pressed like a button.
        QCOMPARE(QAccessible::queryAccessibleInterface(View(child, "querentCard"))->role(),
                 QAccessible::Graphic);
        QAccessibleInterface* dealt =
            QAccessible::queryAccessibleInterface(View(child, "pastCard1"));
        QCOMPARE(dealt->role(), QAccessible::Button);
        // Pressing is the one action offered, matching the button role.
        QCOMPARE(dealt->actionInterface()->actionNames(),
                 QStringList{QAccessibleActionInterface::pressAction()});
        QCOMPARE(AccessibleName(TimeButton(child, 0)), QStringLiteral("Прошлое"));
        QCOMPARE(TimeButton(child, 0)->accessibleDescription(), QStringLiteral("Ваше прошлое"));
        QCOMPARE(AccessibleName(TimeButton(child, 2)), QStringLiteral("Будущее"));
    }

    void the_end_of_the_deal_and_the_time_shown_are_announced() {
        LayoutWindow* child = Open(0);
        Deal(child, 23);
        // One card is still hidden after 23 ticks, so nothing may be announced yet.
        QCOMPARE(Announced(*frame), QString());
        // Covers the tick that reveals the last card and the one that stops the timer; the text
        // must be there after both.
        Deal(child, 2);
        QCOMPARE(Announced(*frame), QStringLiteral("Карты разложены: прошлое"));
        QCOMPARE(frame->statusBar()->currentMessage(), QStringLiteral("Карты разложены: прошлое"));
        QTest::mouseClick(TimeButton(child, 2), Qt::LeftButton);
        QCOMPARE(Announced(*frame), QStringLiteral("Показано будущее"));
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        QCOMPARE(Announced(*frame), QStringLiteral("Показано настоящее"));
        // Ended early by the user, the deal is announced as well, once.
        LayoutWindow* second = Open(1);
        Deal(second, 3);
        // Clearing the message also takes the notice away, as the next line checks, so a later
        // announcement cannot be mistaken for this old one.
        frame->statusBar()->clearMessage();
        QCOMPARE(Announced(*frame), QString());
        second->RevealAll();
        QCOMPARE(Announced(*frame), QStringLiteral("Карты разложены: прошлое"));
        frame->statusBar()->clearMessage();
        // A tick that arrives after RevealAll must not announce the end a second time.
        Deal(second, 1);
        QCOMPARE(Announced(*frame), QString());
        // The time buttons are one choice of three.
        QAccessibleInterface* present = QAccessible::queryAccessibleInterface(TimeButton(child, 1));
        QCOMPARE(present->role(), QAccessible::RadioButton);
        // These are the buttons of the first window, where the last click chose the present.
        // Opening the second window has not changed that.
        QVERIFY(present->state().checked);
        QVERIFY(!QAccessible::queryAccessibleInterface(TimeButton(child, 0))->state().checked);
        QCOMPARE(present->text(QAccessible::Name), QStringLiteral("Настоящее"));
    }
};

// The generated file is included below because a Q_OBJECT class declared in a .cpp file needs its
// meta-object code compiled in the same unit.
ZORAVIN_QT_TEST(LayoutWindowTest, "ui_layout_window_test")
#include "layout_window_test.moc"
