// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <memory>
#include <optional>

#include "app/about_box.h"
#include "app/main_window.h"
#include "core/cp1251.h"
#include "data/card_names.h"
#include "files/layout_file.h"
#include "files/tag.h"
#include "frame_fixture.h"
#include "interpret/interpreter.h"
#include "platform/card_pictures.h"
#include "platform/help.h"
#include "platform/text.h"
#include "print/document.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/card_chooser.h"
#include "ui/card_view.h"
#include "ui/interpretation_window.h"
#include "ui/layout_window.h"
#include "window_parts.h"

namespace {

// Expected names are built with the same call everywhere, so the tests compare card names without
// spelling them out; the one spelled-out name in this class belongs to a caption.
QString CardName(const Card& card) {
    return ToQString(TestNames().DisplayName(card, 0));
}

// A failed QVERIFY here returns from this helper alone: the test is marked as failed, but its
// caller runs on. The bytes reach the disk when the local QFile is destroyed at the closing brace,
// so the file is complete by the time the caller opens it.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The five boxes of the interpretation window, in text order.
std::array<QString, 5> Boxes(const InterpretationWindow& form) {
    // Index k means the same position here as in Texts(), so what the window shows and what a
    // layout holds can be compared as whole arrays. The position order is the order of the
    // Position values 0 to 4.
    std::array<QString, 5> boxes;
    for (int k = 0; k < 5; ++k)
        boxes[k] = TextBox(&form, static_cast<Position>(k))->toPlainText();
    return boxes;
}

// The stored counterpart of Boxes(): reads the texts from the layout without opening a window, and
// so without causing any text to be rebuilt.
std::array<QString, 5> Texts(const Layout& layout) {
    std::array<QString, 5> texts;
    for (int k = 0; k < 5; ++k)
        texts[k] = ToQString(layout.interpret.text[k]);
    return texts;
}

// The name must be one from kViewPlaces. An unknown one ends the whole test program through
// qFatal, which does not return, so no reference to a missing place can come back.
const ViewPlace& Place(const char* name) {
    for (const ViewPlace& place : kViewPlaces) {
        if (QString::fromLatin1(place.name) == QString::fromLatin1(name))
            return place;
    }
    qFatal("no view %s", name);
}

}  // namespace

// Drives the main frame as a user would, through clicks, keys and menu actions, then checks the
// fortune data, the windows and the files written. Dialogs block their caller, so each test
// prepares its answer first, with ModalAnswer for the frame's own windows and ScriptedDialogs for
// questions, messages and file dialogs, and triggers the action afterwards. What has to be read
// from an open dialog is copied out inside the callback. QtTest runs init() and cleanup() around
// each test function and each data row, so no frame is shared between them.
class CommandsTest : public QObject, FrameFixture {
    Q_OBJECT

    // The frame's own dialogs.
    AboutBox* about = nullptr;
    // Not owned here. The pointers are valid from init() to cleanup() and are taken afresh for
    // each new frame.
    CardChooser* chooser = nullptr;
    InterpretationWindow* interpretation = nullptr;

    // What the chooser showed during one ClickCard() call. The defaults are the values a test
    // would reject: if the callback never runs, shown stays false and okAtFirst stays true, so
    // neither check can pass by accident.
    struct Offer {
        bool shown = false;
        bool okAtFirst = true;
        QStringList rows;
    };

    // Clicks the view as a user would and, in the chooser, picks `row`, or
    // cancels when `row` is negative.
    Offer ClickCard(CardView* view, int row) {
        // Row 0 is the card already on the table and row n is deck[n - 1], so a test that passes 3
        // expects deck[2] to land on the table.
        Offer offer;
        // During the deal the first click only shows every card.
        auto* table = qobject_cast<CardTable*>(view->parentWidget());
        // Without this extra click the one below would be spent on ending the deal and the chooser
        // would not open. A view whose parent is not a CardTable skips the step.
        if (table != nullptr && table->Dealing())
            QTest::mouseClick(view, Qt::LeftButton);
        // Must exist before the click below, because the click does not return until the chooser
        // is closed. The callback runs while the chooser is open and fills `offer` by reference.
        const ModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, chooser);
            const int rows = CardList(chooser)->model()->rowCount();
            for (int i = 0; i < rows; ++i)
                offer.rows.append(chooser->OfferedCardName(i));
            // Read before a row is clicked, since selecting another card may change the state of
            // the button.
            offer.okAtFirst = OkButton(chooser)->isEnabled();
            if (row >= 0) {
                QTreeView* list = CardList(chooser);
                // `row` counts the offer: the card on the table, then the deck.
                const QModelIndex index = list->model()->index(chooser->RowOfOffered(row), 0);
                // visualRect() of a row scrolled out of sight lies outside the viewport, and a
                // click at its centre would miss the list. The row is therefore scrolled into view
                // before its rectangle is asked for.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(index).center());
                QTest::mouseClick(OkButton(chooser), Qt::LeftButton);
            }
            // Reached with the chooser open when `row` is negative, or when the click on OK did
            // not close it. Rejecting it here ends the modal loop; otherwise the click that opened
            // it would never return.
            if (chooser->isVisible())
                chooser->reject();
        });
        // A corner of the view that no later view covers.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3, 3));
        // Stays false when the click opened no dialog, which is how the tests for the querent card
        // and for edit mode switched off see that nothing happened.
        offer.shown = answer.Answered();
        return offer;
    }

    // Shows the interpretation of the active window, through F9 or the menu,
    // and reads its five boxes.
    std::array<QString, 5> ShowInterpretation(bool byKey = false) {
        std::array<QString, 5> boxes;
        // The boxes are copied before OK is pressed, so the caller gets the texts as they stood in
        // the open window. Opening it also brings the texts of changed positions up to date in the
        // fortune, so callers compare with Texts() taken afterwards.
        const ModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, interpretation);
            boxes = Boxes(*interpretation);
            QTest::mouseClick(OkButton(interpretation), Qt::LeftButton);
        });
        // (Offscreen, the frame does not become the active window again after a
        // dialog, so only a fresh frame takes keys.)
        if (byKey)
            QTest::keyClick(frame.get(), Qt::Key_F9);
        else
            frame->Action(Command::Interpret)->trigger();
        // QVERIFY expands to a plain return and cannot be used in a function that returns a value,
        // so the failure is recorded by hand. The function then goes on and returns whatever boxes
        // it has, empty ones if the window never came.
        if (!answer.Answered())
            QTest::qFail("no interpretation window", __FILE__, __LINE__);
        if (interpretation->isVisible())
            QTest::qFail("the interpretation window stayed open", __FILE__, __LINE__);
        return boxes;
    }

  private slots:
    void initTestCase() {}

    void init() {
        // If this fails, QtTest does not run the test function, so the tests may use the frame and
        // the three dialog pointers without checking them.
        QVERIFY(StartFrame(FrameShown::WithSolidCards));
        about = &frame->AboutDialog();
        chooser = &frame->Chooser();
        interpretation = &frame->Reading();
    }

    // Runs after a failed test as well, so a check that returns early still has its frame taken
    // down before the next test begins.
    void cleanup() { EndFrame(); }

    // ---- Card editing ----

    void the_chooser_offers_the_clicked_card_then_the_deck() {
        LayoutWindow* child = TellFortune();
        const Card current = child->CurrentFortune().past.past.cards[0];
        // A copy, not a reference: the checks after the cancelled chooser compare the live deck
        // with the deck as it was before the click.
        const Deck deck = child->CurrentFortune().past.deck;
        const Offer offer = ClickCard(View(child, "pastCard1"), -1);
        QVERIFY(offer.shown);
        QVERIFY(!offer.okAtFirst);
        QStringList expected{CardName(current)};
        for (const Card& card : deck)
            expected.append(CardName(card));
        // One row for the card on the table and twelve for the cards left in the deck. The size is
        // checked before the names so that a wrong count is reported as such.
        QCOMPARE(offer.rows.size(), 13);
        QCOMPARE(offer.rows, expected);
        // Cancelled: nothing has changed.
        QCOMPARE(child->CurrentFortune().past.deck, deck);
        QCOMPARE(child->CurrentFortune().past.past.cards[0], current);
        QVERIFY(!child->IsModified());
    }

    // The card on the table is marked in the list, and the chooser leaves it in sight.
    void the_chooser_marks_the_card_on_the_table_and_opens_beside_it() {
        LayoutWindow* child = TellFortune();
        CardView* view = View(child, "pastCard1");
        QRect card;
        QRect chooserFrame;
        QModelIndex current;
        // Both flags start at the value that fails the test, so they prove something only if the
        // callback has set them.
        bool firstBold = false;
        bool secondBold = true;
        const ModalAnswer answer([&](QWidget*) {
            // Global coordinates, to match frameGeometry() of a top-level window. That geometry
            // includes the title bar and borders, so those must keep clear of the card too. Both
            // rectangles are taken while the chooser is open, since its place means nothing once
            // it is closed.
            card = QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
            chooserFrame = chooser->frameGeometry();
            current = CardList(chooser)->currentIndex();
            const QAbstractItemModel* model = CardList(chooser)->model();
            firstBold = model->index(0, 0).data(Qt::FontRole).value<QFont>().bold();
            secondBold = model->index(1, 0).data(Qt::FontRole).value<QFont>().bold();
            chooser->reject();
        });
        // Ends the deal, so that the single click below opens the chooser. ClickCard() is not used
        // here because its callback does not read geometry or fonts.
        child->RevealAll();
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(answer.Answered());
        QCOMPARE(current.row(), 0);
        QVERIFY(firstBold);
        QVERIFY(!secondBold);
        QVERIFY2(!chooserFrame.intersects(card),
                 qPrintable(QStringLiteral("chooser %1,%2 %3x%4 over card %5,%6")
                                .arg(chooserFrame.x())
                                .arg(chooserFrame.y())
                                .arg(chooserFrame.width())
                                .arg(chooserFrame.height())
                                .arg(card.x())
                                .arg(card.y())));
    }

    void picking_the_card_already_there_changes_nothing() {
        LayoutWindow* child = TellFortune();
        const Deck deck = child->CurrentFortune().past.deck;
        const Card current = child->CurrentFortune().past.past.cards[0];
        // Row 0 is the card on the table itself. ClickCard() rejects the chooser if OK leaves it
        // open, so the test holds whether choosing the same card is accepted or refused.
        QVERIFY(ClickCard(View(child, "pastCard1"), 0).shown);
        QCOMPARE(child->CurrentFortune().past.past.cards[0], current);
        QCOMPARE(child->CurrentFortune().past.deck, deck);
        QVERIFY(!child->CurrentFortune().past.past.changed);
        QVERIFY(!child->IsModified());
    }

    void picking_another_card_swaps_it_with_the_deck() {
        LayoutWindow* child = TellFortune();
        child->DealNext();
        child->DealNext();  // pastCard1 shown
        // Deck and card are copied before the edit, since the expected result is worked out from
        // the old state.
        const Deck deck = child->CurrentFortune().past.deck;
        const Card current = child->CurrentFortune().past.past.cards[0];
        QVERIFY(ClickCard(View(child, "pastCard1"), 3).shown);
        const Card picked = deck[2];
        QCOMPARE(child->CurrentFortune().past.past.cards[0], picked);
        // The picked card leaves its place in the deck and the card from the table goes to the
        // front. A deck a, b, c, d with t on the table and c picked becomes t, a, b, d: its size
        // stays the same and the other cards keep their order.
        Deck expected = deck;
        expected.erase(expected.begin() + 2);
        expected.insert(expected.begin(), current);
        QCOMPARE(child->CurrentFortune().past.deck, expected);
        // Two separate marks: `changed` belongs to one position and says that its text is out of
        // date, while the window's modified mark says that the fortune has unsaved edits. Showing
        // the interpretation clears the first and leaves the second.
        QVERIFY(child->CurrentFortune().past.past.changed);
        QVERIFY(child->IsModified());
        // The window shows the new card at once.
        QCOMPARE(CardAt(child->grab().toImage(), QPoint(43, 139)), picked.number);

        // Putting back the card that is there now keeps both marks.
        QVERIFY(ClickCard(View(child, "pastCard1"), 0).shown);
        QCOMPARE(child->CurrentFortune().past.past.cards[0], picked);
        QVERIFY(child->CurrentFortune().past.past.changed);
        QVERIFY(child->IsModified());
    }

    void each_dealt_view_edits_its_own_cell_data() {
        QTest::addColumn<QString>("view");
        for (const ViewPlace& place : kViewPlaces) {
            // Places without a position, such as the querent's card, have no cell to edit and get
            // no row.
            if (place.position)
                QTest::newRow(place.name) << QString(place.name);
        }
    }
    void each_dealt_view_edits_its_own_cell() {
        QFETCH(QString, view);
        LayoutWindow* child = TellFortune();
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        // A reference, so the comparisons below see the layout after the edit. The old cards and
        // the card to be picked are copied out first for the same reason.
        const Layout& layout = child->CurrentFortune().present;
        const ViewPlace& place = Place(qPrintable(view));
        std::array<std::vector<Card>, 5> before;
        for (int k = 0; k < 5; ++k)
            before[k] = layout.Grid(Position(k)).cards;
        const Card picked = layout.deck[0];
        // Row 1 of the offer is deck[0], the card saved in `picked`.
        QVERIFY(ClickCard(View(child, view), 1).shown);
        for (int k = 0; k < 5; ++k) {
            // Only the grid of this view's position may differ, and in one cell only. For cell 1 a
            // grid of a, b, c must become a, picked, c, while the other four grids stay equal to
            // their copies. A view wired to a neighbouring cell or position fails on one of the
            // five.
            std::vector<Card> expected = before[k];
            if (Position(k) == place.position)
                expected[static_cast<std::size_t>(place.cell)] = picked;
            QCOMPARE(layout.Grid(Position(k)).cards, expected);
        }
        // The other times are untouched.
        QVERIFY(!child->CurrentFortune().past.Grid(kPast).changed &&
                !child->CurrentFortune().future.Grid(kPast).changed);
    }

    void the_querent_card_and_edit_mode_off_open_nothing() {
        LayoutWindow* child = TellFortune();
        QVERIFY(!ClickCard(View(child, "querentCard"), 0).shown);
        // A new frame starts with edit mode on, so one trigger switches it off. The check below
        // makes sure of that before the click is judged.
        frame->Action(Command::EditMode)->trigger();
        QVERIFY(!frame->EditMode());
        const Card current = child->CurrentFortune().past.past.cards[0];
        // Row 1 would replace the card if the chooser did open, so the unchanged card is a check
        // of its own beside the missing dialog.
        QVERIFY(!ClickCard(View(child, "pastCard1"), 1).shown);
        QCOMPARE(child->CurrentFortune().past.past.cards[0], current);
        QVERIFY(!child->IsModified());
    }

    void an_undealt_layout_offers_the_empty_place_and_the_whole_pack() {
        LayoutWindow* child = TellFortune(2);  // two of clubs: not in the 36-card pack
        const Offer offer = ClickCard(View(child, "heartCard1"), 1);
        // The empty place counts as the card on the table, followed by the 36 cards of the pack.
        QCOMPARE(offer.rows.size(), 37);
        QCOMPARE(offer.rows.first(), CardName({kEmptyPlace, true}));
        // The exchange is one for one even here: deck[0] goes to the table and the empty place
        // takes the front of the deck, so the deck still holds 36 entries, one of them no card.
        QCOMPARE(child->CurrentFortune().past.deck.size(), std::size_t{36});
        QCOMPARE(child->CurrentFortune().past.deck.front(), (Card{kEmptyPlace, true}));
        QVERIFY(IsPlayingCard(child->CurrentFortune().past.heart.cards[0].number));
        QVERIFY(child->IsModified());
    }

    void a_click_during_the_deal_shows_the_cards_and_the_next_one_edits() {
        LayoutWindow* child = TellFortune();
        const Card picked = child->CurrentFortune().past.deck[0];
        QVERIFY(child->Dealing());
        // ClickCard() sees that the deal is running and clicks twice: the first click reveals the
        // cards and ends the deal, the second opens the chooser, where row 1 is deck[0].
        QVERIFY(ClickCard(View(child, "pastCard3"), 1).shown);
        QVERIFY(!child->Dealing());
        QVERIFY(View(child, "pastCard3")->IsRevealed());
        QCOMPARE(CardAt(child->grab().toImage(), QPoint(203, 139)), picked.number);
    }

    // ---- Interpretation ----

    void the_interpretation_shows_the_texts_of_the_time_shown() {
        LayoutWindow* child = TellFortune();
        // The call by key has to come first, while the frame is still fresh and takes keys. The
        // calls after it go through the menu action.
        QCOMPARE(ShowInterpretation(true), Texts(child->CurrentFortune().past));
        QCOMPARE(ShowInterpretation(), Texts(child->CurrentFortune().past));
        QTest::mouseClick(TimeButton(child, 2), Qt::LeftButton);
        QCOMPARE(ShowInterpretation(), Texts(child->CurrentFortune().future));
        // The texts are real ones from the program's dictionaries.
        QVERIFY(!Texts(child->CurrentFortune().future)[4].isEmpty());
    }

    // The reading names its fortune and time, and switches times inside,
    // the table following it.
    void the_reading_switches_times_inside() {
        LayoutWindow* child = TellFortune();
        QTest::mouseClick(TimeButton(child, 1), Qt::LeftButton);
        std::array<QString, 5> future;
        QString titleBefore;
        QString titleAfter;
        const ModalAnswer answer([&](QWidget*) {
            titleBefore = interpretation->windowTitle();
            // The reading opens on the time the table shows, here 1, the present.
            QVERIFY(TimeButton(interpretation, 1)->isChecked());
            // Switches inside the open reading. The title and the boxes must follow at once, so
            // both are read again before the window is closed.
            QTest::mouseClick(TimeButton(interpretation, 2), Qt::LeftButton);
            titleAfter = interpretation->windowTitle();
            future = Boxes(*interpretation);
            interpretation->close();
        });
        frame->Action(Command::Interpret)->trigger();
        QVERIFY(answer.Answered());
        const QString caption = ToQString(child->CurrentFortune().caption);
        QCOMPARE(titleBefore, QStringLiteral("Интерпретация — %1, настоящее").arg(caption));
        QCOMPARE(titleAfter, QStringLiteral("Интерпретация — %1, будущее").arg(caption));
        QCOMPARE(future, Texts(child->CurrentFortune().future));
        // Checked after the reading has closed: the table keeps the time chosen there and does not
        // fall back to 1.
        QCOMPARE(child->Time(), 2);
        QVERIFY(TimeButton(child, 2)->isChecked());
    }

    void copying_the_reading_says_so_in_the_status_bar() {
        TellFortune();
        QString status;
        const ModalAnswer answer([&](QWidget*) {
            QTest::mouseClick(CopyButton(interpretation), Qt::LeftButton);
            // Read while the reading is still open, so the message has to appear as part of the
            // click itself.
            status = frame->statusBar()->currentMessage();
            interpretation->close();
        });
        frame->Action(Command::Interpret)->trigger();
        QVERIFY(answer.Answered());
        QCOMPARE(status, QStringLiteral("Скопировано"));
        QVERIFY(!CopyButton(interpretation)->icon().isNull());
    }

    void after_an_edit_only_that_position_is_rebuilt() {
        LayoutWindow* child = TellFortune();
        // Taken before the edit. Four of these texts must come back unchanged; the first is
        // expected to differ because pastCard2 belongs to the first position.
        const std::array<QString, 5> before = Texts(child->CurrentFortune().past);
        QVERIFY(ClickCard(View(child, "pastCard2"), 2).shown);
        // Building a text draws random numbers. A generator seeded with 5 predicts the new text,
        // and the document's own generator gets the same seed just before the reading opens. The
        // two agree only if the edited position is the first to draw from it; rebuilding another
        // position earlier would shift the sequence and give a different text.
        Random model(5);
        const QString expected = ToQString(
            PositionText(child->CurrentFortune().past.past, child->CurrentFortune().past.querent,
                         dictionaries.values, dictionaries.names, model));
        child->Doc().Generator().Seed(5);
        const std::array<QString, 5> after = ShowInterpretation();
        QCOMPARE(after[0], expected);
        for (int k = 1; k < 5; ++k)
            QCOMPARE(after[k], before[k]);
        // Opening the reading has brought the text up to date, so the position's mark is gone, but
        // the edit itself is still unsaved.
        QVERIFY(!child->CurrentFortune().past.past.changed);
        QVERIFY(child->IsModified());
    }

    // ---- Saving and opening ----

    void a_saved_fortune_opens_again_as_it_was() {
        LayoutWindow* saved = TellFortune(1);
        // An edit before saving leaves one position with an outdated text, which the save has to
        // rebuild. The end of the test relies on this.
        QVERIFY(ClickCard(View(saved, "nearFutureCard5"), 4).shown);
        QVERIFY(saved->IsModified());
        {
            // The inner scope ends this script before the next one is set up, so the later count
            // of file dialogs covers the opening alone.
            ScriptedDialogs dialogs;
            dialogs.files.append(AcceptFile(File("fortune.crd"), 1));
            frame->Action(Command::Save)->trigger();
            QVERIFY(dialogs.Asked("error").isEmpty());
        }
        QVERIFY(!saved->IsModified());
        // The file begins with a two-byte id and a four-byte length, both low byte first: 0x88
        // 0x13 is 5000, the id of the root tag, and 0x17 is 23, the 22 letters of the signature
        // and its closing zero byte.
        QVERIFY(ReadFileBytes(File("fortune.crd")).startsWith(QByteArray("\x88\x13\x17\0\0\0", 6)));
        // The window of the file is closed: a file open already would only come to the front.
        const Fortune kept = saved->CurrentFortune();
        saved->SubWindow()->close();

        ScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(File("fortune.crd")));
        frame->Action(Command::Open)->trigger();
        QCOMPARE(dialogs.Asked("file").size(), 1);
        LayoutWindow* opened = frame->ActiveLayoutWindow();
        QVERIFY(opened != nullptr && opened != saved);
        QVERIFY(dialogs.Asked("message").isEmpty());
        QCOMPARE(opened->CurrentFortune().caption, kept.caption);
        QCOMPARE(ToQString(opened->CurrentFortune().caption), QStringLiteral("Дама пик Анна"));
        QVERIFY(SameDeal(opened->CurrentFortune().past, kept.past));
        QVERIFY(SameDeal(opened->CurrentFortune().present, kept.present));
        QVERIFY(SameDeal(opened->CurrentFortune().future, kept.future));
        QCOMPARE(ToQString(opened->CurrentFortune().querentName), QStringLiteral("Анна"));
        QVERIFY(!opened->IsModified());
        // Shown as it was left, without a deal.
        QCOMPARE(opened->Revealed(), 24);
        QVERIFY(!DealTimer(opened)->isActive());
        QVERIFY(TimeButton(opened, 0)->isChecked());

        // Shown, the texts are the ones saved, the edited position's brought up
        // to date when it was saved.
        QVERIFY(!kept.past.near_future.changed);
        // No position was marked as changed when the file was written, so nothing may be rebuilt
        // on showing and the boxes must match the saved texts exactly.
        const std::array<QString, 5> shown = ShowInterpretation();
        QCOMPARE(shown, Texts(kept.past));
    }

    void print_shows_the_pages_of_the_reading_in_a_preview() {
        LayoutWindow* child = TellFortune(0, 4);
        QVERIFY(frame->Action(Command::Print)->isEnabled());
        QCOMPARE(frame->Action(Command::Print)->shortcut(), QKeySequence(QKeySequence::Print));
        // Stays at -1 if no preview widget is found, which fails the check for at least three
        // pages.
        int pages = -1;
        int resolution = 0;
        ModalAnswer answer([&](QWidget* modal) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(modal);
            if (preview == nullptr)
                return;
            // Taken from the preview's own printer, because the number of pages depends on the
            // resolution the pages are laid out for. Planning the same fortune at another
            // resolution could give another count.
            resolution = preview->printer()->resolution();
            if (auto* pagesShown = preview->findChild<QPrintPreviewWidget*>())
                pages = pagesShown->pageCount();
            preview->reject();
        });
        frame->Action(Command::Print)->trigger();
        QVERIFY(answer.Answered());
        // A page at least for each time, and as many as the printed reading,
        // its summaries included, takes at the printer's resolution.
        Random random;
        const Interpreter reading(dictionaries, random);
        const Fortune& fortune = child->CurrentFortune();
        // Lays out the same fortune independently of the preview. Only the number of pages is
        // compared, not their text.
        const FortuneDocument document(fortune, QDate::currentDate(), dictionaries.fingerprint,
                                       reading.Summarize(fortune));
        QVERIFY(pages >= 3);
        QCOMPARE(pages, static_cast<int>(document.Plan(resolution).pages.size()));
        QVERIFY(!child->IsModified());
    }

    // Ctrl+S on a fortune kept in a file offers that file, in its folder, as a
    // layout file: accepting the dialog as it comes writes the fortune back.
    void saving_again_starts_at_the_fortunes_own_file() {
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("kept")));
        const QString file = File(QStringLiteral("kept/anna.crd"));
        LayoutWindow* child = TellFortune();
        {
            ScriptedDialogs dialogs;
            // Saved, then exported elsewhere as HTML from the same dialog.
            dialogs.files = {AcceptFile(file), AcceptFile(File(QStringLiteral("anna.html")), 3)};
            frame->Action(Command::Save)->trigger();
            // The HTML export goes to the parent folder and makes it the last folder used, while
            // the fortune's own file stays in "kept". The two now differ, so the dialog opening in
            // "kept" shows that the fortune's file takes precedence over the last folder.
            frame->Action(Command::Save)->trigger();
        }
        QCOMPARE(frame->LastFolder(), dir->path());
        child->SetModified(true);
        QString folder;
        QStringList selected;
        QString type;
        ScriptedDialogs dialogs;
        dialogs.files = {[&](QFileDialog& dialog) {
            folder = dialog.directory().absolutePath();
            selected = dialog.selectedFiles();
            type = dialog.selectedNameFilter();
            return true;  // Enter, as the dialog came up
        }};
        // Removed so that the bytes read below can only come from the save that follows, not from
        // the first one.
        QFile::remove(file);
        frame->Action(Command::Save)->trigger();
        QCOMPARE(folder, dir->filePath(QStringLiteral("kept")));
        QCOMPARE(selected, QStringList{file});
        // The type is back at layout files although the last choice in this dialog was HTML, so
        // accepting it as it stands cannot overwrite the fortune with an export.
        QCOMPARE(type, QStringLiteral("Расклады (*.crd)"));
        QVERIFY(ReadFileBytes(file).startsWith(QByteArray("\x88\x13", 2)));
        QVERIFY(!child->IsModified());
    }

    void saving_a_new_fortune_starts_in_the_last_folder_under_its_caption() {
        QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("last")));
        frame->SetLastFolder(File(QStringLiteral("last")));
        // A fortune kept nowhere as a file, its caption as a layout file gives it.
        Fortune told = TellFortune()->CurrentFortune();
        // The caption holds three characters that do not belong in a file name: a slash, a colon
        // and a question mark.
        told.caption = "Дама/бубен: Анна?"_cp;
        // Going through bytes instead of a file gives a document with a caption but no file name,
        // which makes the dialog fall back on the last folder and the caption.
        Document::Opening opening =
            Document::OpenBytes(dictionaries, LayoutFileBytes(told), QStringLiteral("test"));
        QVERIFY(opening.document != nullptr);
        LayoutWindow* child =
            frame->ShowDocument(std::move(opening.document), LayoutWindow::Opening::Dealt);
        QVERIFY(child->FileName().isEmpty());
        QCOMPARE(frame->ActiveLayoutWindow(), child);
        QString folder;
        QStringList selected;
        ScriptedDialogs dialogs;
        dialogs.files = {[&](QFileDialog& dialog) {
            folder = dialog.directory().absolutePath();
            selected = dialog.selectedFiles();
            // Refuses the dialog: only its opening state matters here.
            return false;
        }};
        frame->Action(Command::Save)->trigger();
        QCOMPARE(folder, File(QStringLiteral("last")));
        // Each of the three characters becomes an underscore and the spaces stay: "Дама/бубен:
        // Анна?" turns into "Дама_бубен_ Анна_", with the layout extension added.
        QCOMPARE(selected, QStringList{File(QStringLiteral("last/Дама_бубен_ Анна_.crd"))});
    }

    void the_chosen_file_type_sets_the_extension_data() {
        QTest::addColumn<QList<int>>("types");  // chosen in this order
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("layout file") << QList<int>{1} << "reading.crd" << QByteArray("\x88\x13", 2);
        QTest::newRow("RTF") << QList<int>{2} << "reading.rtf" << QByteArray("{\\rtf1");
        QTest::newRow("HTML") << QList<int>{3} << "reading.html" << QByteArray("<HTML>");
        QTest::newRow("PDF") << QList<int>{4} << "reading.pdf" << QByteArray("%PDF-");
        // The suffix has to follow each change of type, including the way back. If it stayed at
        // the first choice, this row would produce reading.html.
        QTest::newRow("HTML, then back")
            << QList<int>{3, 1} << "reading.crd" << QByteArray("\x88\x13", 2);
    }
    void the_chosen_file_type_sets_the_extension() {
        QFETCH(QList<int>, types);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        LayoutWindow* child = TellFortune();
        QCOMPARE(child->SaveDialog()->defaultSuffix(), QStringLiteral("crd"));
        ScriptedDialogs dialogs;
        dialogs.files.append([&](QFileDialog& dialog) {
            // The script works the dialog through its Qt widgets, which a native system dialog
            // does not have.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            for (int type : types)
                ChooseFileType(dialog, type);
            // The name is given without an extension, so the one on the written file comes from
            // the chosen type.
            dialog.selectFile(dir->filePath(QStringLiteral("reading")));
            return true;
        });
        child->SaveFortune();
        QVERIFY(QFile::exists(File(file)));
        QVERIFY(ReadFileBytes(File(file)).startsWith(start));
    }

    // An extension the program knows outranks the type shown, whatever its case: "anna.CRD" is
    // written as a layout while RTF is selected. An unknown one such as .txt leaves the decision
    // to the type shown, and the file keeps the name as typed.
    void the_typed_extension_decides_what_is_written_data() {
        QTest::addColumn<int>("type");  // the type the dialog shows
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("start");
        const QByteArray layout("\x88\x13", 2);
        QTest::newRow("HTML typed, layout files shown") << 1 << "anna.html" << QByteArray("<HTML>");
        QTest::newRow("htm typed") << 1 << "anna.htm" << QByteArray("<HTML>");
        QTest::newRow("CRD typed, RTF shown") << 2 << "anna.CRD" << layout;
        QTest::newRow("rtf typed, PDF shown") << 4 << "anna.Rtf" << QByteArray("{\\rtf1");
        QTest::newRow("pdf typed, HTML shown") << 3 << "anna.pdf" << QByteArray("%PDF-");
        QTest::newRow("another extension: the type shown") << 1 << "anna.txt" << layout;
    }
    void the_typed_extension_decides_what_is_written() {
        QFETCH(int, type);
        QFETCH(QString, typed);
        QFETCH(QByteArray, start);
        LayoutWindow* child = TellFortune();
        ScriptedDialogs dialogs;
        dialogs.files.append([&](QFileDialog& dialog) {
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            ChooseFileType(dialog, type);
            dialog.selectFile(dir->filePath(typed));
            return true;
        });
        child->SaveFortune();
        QVERIFY(dialogs.Asked("error").isEmpty());
        QVERIFY2(ReadFileBytes(File(typed)).startsWith(start), qPrintable(typed));
    }

    void exports_leave_the_unsaved_mark_as_it_was_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("modified");
        QTest::newRow("RTF, edited") << 2 << true;
        QTest::newRow("RTF, not edited") << 2 << false;
        QTest::newRow("HTML, edited") << 3 << true;
        QTest::newRow("HTML, not edited") << 3 << false;
        QTest::newRow("PDF, edited") << 4 << true;
        QTest::newRow("PDF, not edited") << 4 << false;
    }
    void exports_leave_the_unsaved_mark_as_it_was() {
        QFETCH(int, type);
        QFETCH(bool, modified);
        LayoutWindow* child = TellFortune();
        // Both starting states are tried: an export may neither clear the mark of an edited
        // fortune nor set it on an unedited one. Only saving as a layout file counts as saving.
        child->SetModified(modified);
        ScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(File("export"), type));
        child->SaveFortune();
        // Indexed by the type number. The rows use types 2 to 4, so the first two entries only
        // fill the places before them.
        const char* written[] = {"", "", "export.rtf", "export.html", "export.pdf"};
        QVERIFY(!ReadFileBytes(File(written[type])).isEmpty());
        QCOMPARE(child->IsModified(), modified);
    }

    void a_file_that_cannot_be_written_is_reported_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("layout file") << 1;
        QTest::newRow("RTF") << 2;
        QTest::newRow("HTML") << 3;
    }
    void a_file_that_cannot_be_written_is_reported() {
        QFETCH(int, type);
        LayoutWindow* child = TellFortune();
        child->SetModified(true);
        // The folder is never created, so writing must fail for each type. The name has no
        // extension, and the check on the message ends at the dot to fit whichever one is added.
        const QString target = File("no such folder/fortune");
        ScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(target, type));
        child->SaveFortune();
        const QStringList errors = dialogs.Asked("error");
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains(File("no such folder/fortune.")), qPrintable(errors[0]));
        // The fortune still counts as unsaved after a failed write, so closing the window would
        // ask about it again.
        QVERIFY(child->IsModified());
    }

    void a_failed_save_on_closing_keeps_the_window_open() {
        // A QPointer turns null when its object is deleted, which lets the last line check for the
        // deletion without touching freed memory.
        QPointer<LayoutWindow> child = TellFortune();
        child->SetModified(true);
        ScriptedDialogs dialogs;
        // Two answers for two attempts at closing: each one asks whether to save and then opens a
        // file dialog. The first file cannot be written, the second can.
        dialogs.confirms = {Dialogs::Answer::Yes, Dialogs::Answer::Yes};
        dialogs.files = {AcceptFile(File("no such folder/fortune"), 1),
                         AcceptFile(File("fortune"), 1)};
        QVERIFY(!child->SubWindow()->close());
        QCOMPARE(dialogs.Asked("error").size(), 1);
        QVERIFY(child->IsModified());
        // Saved the second time, it closes.
        QVERIFY(child->SubWindow()->close());
        QVERIFY(QFile::exists(File("fortune.crd")));
        // The closed window is deleted through a deferred event, which would wait for an event
        // loop that the test does not run. Sending those events by hand carries out the deletion
        // now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(child.isNull());
    }

    void closing_the_frame_saves_a_fortune_on_yes() {
        LayoutWindow* child = TellFortune();
        child->SetModified(true);
        ScriptedDialogs dialogs;
        dialogs.confirms = {Dialogs::Answer::Yes};
        dialogs.files = {AcceptFile(File("kept"), 1)};
        // The whole frame closes on one Yes: the question, the file dialog and the write all take
        // place inside this call.
        QVERIFY(frame->close());
        QVERIFY(QFile::exists(File("kept.crd")));
    }

    void refused_files_leave_nothing_behind_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty with `exists` false: no file at all
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        const QString notLayout = QStringLiteral("Это не файл расклада");
        const QString damaged = QStringLiteral("Файл расклада повреждён");

        Random random(1);
        Fortune fortune;
        fortune.caption = "caption";
        for (Time time : kTimes)
            fortune.LayoutFor(time) = Layout(Card{kKingOfHearts, true}, random);
        const std::string whole = LayoutFileBytes(fortune);
        const QByteArray valid(whole.data(), static_cast<qsizetype>(whole.size()));
        // Each damaged copy starts from the same valid bytes and changes one thing. The header
        // takes 6 bytes, so the signature starts at offset 6 and its closing zero byte, after 22
        // letters, is at offset 28. A change to the id, the first letter or that zero byte makes
        // the file count as no layout at all.
        QByteArray otherId = valid;
        otherId[0] = char(0x89);
        QByteArray lastByte = valid;
        lastByte[6 + 22] = 'x';
        QByteArray firstByte = valid;
        firstByte[6] = 't';
        Tag shortRoot(5000);
        // The right id and the right letters, but a length of 22 without the zero byte, which is
        // enough for the file to be refused.
        shortRoot.Append("This is a zoravin file", 22);
        const std::string shortBytes = shortRoot.Encode();

        QTest::newRow("no file") << QByteArray() << false << QStringLiteral("Файл не найден");
        QTest::newRow("empty file") << QByteArray() << true << notLayout;
        QTest::newRow("other root id") << otherId << true << notLayout;
        QTest::newRow("signature's zero byte") << lastByte << true << notLayout;
        QTest::newRow("signature's first byte") << firstByte << true << notLayout;
        QTest::newRow("22-byte signature")
            << QByteArray(shortBytes.data(), static_cast<qsizetype>(shortBytes.size())) << true
            << notLayout;
        // The start is intact, so the file is recognised as a layout and refused as damaged, with
        // a different message from the rows above.
        QTest::newRow("cut short") << valid.left(valid.size() - 10) << true << damaged;
    }
    void refused_files_leave_nothing_behind() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        LayoutWindow* earlier = TellFortune();
        const QString path = File("refused.crd");
        // Separates a missing file from an empty one: both rows carry no bytes, but they expect
        // different messages.
        if (exists)
            WriteAll(path, bytes);
        ScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(path));
        frame->OpenFortune();
        // Each refusal names the file it refused.
        QCOMPARE(dialogs.Asked("message"), QStringList{message + QStringLiteral(": ") + path});
        // A window given up during the failed opening may still be waiting for its deferred
        // deletion. It is carried out here so that the count below sees only windows that really
        // remain.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->LayoutArea()->subWindowList().size(), 1);
        QCOMPARE(frame->Children(), QList<LayoutWindow*>{earlier});
    }

    // A file whose places hold numbers no card of the pack has still opens,
    // those places empty, and says once which places they are.
    void a_file_with_numbers_outside_the_pack_opens_and_names_their_places() {
        Random random(1);
        Fortune fortune;
        fortune.caption = "caption";
        for (Time time : kTimes)
            fortune.LayoutFor(time) = Layout(Card{kKingOfHearts, true}, random);
        // Places are numbered from 1 in the message: index 1 is reported as place 2, and index 0
        // below as place 1. The second number, 0x7FFFFFFF, is the largest 32-bit signed value and
        // is reported as 2147483647.
        fortune.past.past.cards[1].number = 99;
        fortune.future.heart.cards[0].number = 0x7FFFFFFF;
        const std::string bytes = LayoutFileBytes(fortune);
        const QString path = File("odd.crd");
        WriteAll(path, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
        ScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(path));
        frame->OpenFortune();
        QCOMPARE(frame->Children().size(), 1);
        const QStringList said = dialogs.Asked("information");
        // Two bad places in two different times still give one message that lists both. It is an
        // information, not one of the refusals checked in the test above.
        QCOMPARE(said.size(), 1);
        QCOMPARE(said[0], path + QStringLiteral(": Места, где лежит не карта колоды: Прошлое, "
                                                "Минувшее, место 2 (номер 99); Будущее, На "
                                                "сердце, место 1 (номер 2147483647)."));
        QVERIFY(dialogs.Asked("message").isEmpty() && dialogs.Asked("error").isEmpty());
    }

    void cancelling_the_open_dialog_opens_nothing() {
        ScriptedDialogs dialogs;
        dialogs.files.append(CancelFile());
        frame->Action(Command::Open)->trigger();
        // Makes sure that the dialog was really asked, so that the empty window list is the result
        // of cancelling and not of an action that did nothing.
        QCOMPARE(dialogs.Asked("file").size(), 1);
        QVERIFY(frame->LayoutArea()->subWindowList().isEmpty());
    }

    // ---- About box and help ----

    void the_about_box_opens_modally() {
        const ModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, about);
            QCOMPARE(about->windowTitle(), QStringLiteral("О программе «Zoravin»"));
            OkButton(about)->click();
        });
        frame->Action(Command::About)->trigger();
        QVERIFY(answer.Answered());
        QVERIFY(!about->isVisible());
    }

    void f1_opens_the_help_contents() {
        // The name is set here because it is not part of the frame: another test changes it, and a
        // new frame would not bring it back.
        SetHelpFile(QStringLiteral("Zoravin.hlp"));
        if (FindHelpDocument(HelpFile()).isEmpty())
            QSKIP("the help document is not built");
        ScriptedDialogs dialogs;
        QTest::keyClick(frame.get(), Qt::Key_F1);
        // Covers each kind of scripted dialog at once: the help must open without any question or
        // message.
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(TheHelpWindow() != nullptr);
        QVERIFY(TheHelpWindow()->isVisible());
        TheHelpWindow()->close();
    }

    void a_missing_help_document_is_reported_by_the_help_system() {
        SetHelpFile(QStringLiteral("Nowhere.hlp"));
        ScriptedDialogs dialogs;
        frame->Action(Command::HelpContents)->trigger();
        QCOMPARE(dialogs.Asked("error").size(), 1);
        QVERIFY(dialogs.Asked("error")[0].contains(QStringLiteral("Nowhere.hlp")));
        // Puts the usual name back for later tests. A failed check above returns before this line,
        // which is why the test for F1 sets the name itself.
        SetHelpFile(QStringLiteral("Zoravin.hlp"));
    }
};

// The class is declared in a .cpp file with Q_OBJECT, so the generated moc code has to be included
// after it, as the next line does.
ZORAVIN_QT_TEST(CommandsTest, "ui_commands_test")
#include "commands_test.moc"
