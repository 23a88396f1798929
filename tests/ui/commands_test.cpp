/*
 * Drives the main window and its dialogs as a user would, covering card editing, interpretation,
 * saving and opening, and help. Each test gets a fresh frame, dialogs and temporary directory;
 * NewFortune adds a fortune window to the frame. ClickCard and ShowInterpretation work a modal
 * dialog from a TModalAnswer callback, while TScriptedDialogs supplies the answers to file dialogs
 * and questions and records what was asked. Either helper has to exist before the action that
 * opens the dialog. The outcome is read from the window's three layouts, its modified mark, its
 * painted image or the files written.
 */
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeView>
#include <memory>

#include "app/about_box.h"
#include "app/main_form.h"
#include "core/cp1251.h"
#include "core/interpret.h"
#include "data/card_names.h"
#include "files/layout_file.h"
#include "files/tag.h"
#include "platform/card_pictures.h"
#include "platform/help.h"
#include "platform/text.h"
#include "support.h"
#include "ui/card_view.h"
#include "ui/child_form.h"
#include "ui/edit_card_form.h"
#include "ui/interpret_form.h"

namespace {

QString CardName(const TCard& card) {
    return ToQString(CardDisplayName(card, 0));
}

// A file that cannot be opened reads as empty, so the callers' checks on its content fail for a
// missing file too.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is closed by its destructor, so the bytes are on disk before the caller has the program
// open it. A failed QVERIFY marks the test as failed but returns only from this helper.
void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The five boxes of the interpretation window, in text order.
std::array<QString, 5> Boxes(const TInterpretForm& form) {
    return {form.past->toPlainText(), form.near_past->toPlainText(), form.far_future->toPlainText(),
            form.near_future->toPlainText(), form.fortune->toPlainText()};
}

// Index k means the same as in Boxes: 0 past, 1 near past, 2 far future, 3 near future, 4 fortune.
// The two arrays can therefore be compared directly.
std::array<QString, 5> Texts(const TRasclad& layout) {
    std::array<QString, 5> texts;
    for (int k = 0; k < 5; ++k)
        texts[k] = ToQString(layout.interpret.text[k]);
    return texts;
}

// An unknown name ends the program through qFatal, so the reference always points into the table.
const TViewPlace& Place(const char* name) {
    for (const TViewPlace& place : kViewPlaces) {
        if (QString::fromLatin1(place.name) == QString::fromLatin1(name))
            return place;
    }
    qFatal("no view %s", name);
}

}  // namespace

class CommandsTest : public QObject {
    Q_OBJECT

    const TPersons persons = TestPersons();
    // Written once in initTestCase and shared by the tests, unlike dir, which init replaces for
    // each of them.
    QTemporaryDir pictures;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<TMainForm> frame;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TEditCardForm> chooser;
    std::unique_ptr<TInterpretForm> interpretation;

    // The test does not own the window returned. Closing it can delete it, so a test that closes
    // one holds it in a QPointer.
    TChildForm* NewFortune(int entry = 0) {
        return new TChildForm(*frame, "Анна"_cp.data(), persons[static_cast<std::size_t>(entry)]);
    }

    QString File(const QString& name) const { return dir->filePath(name); }

    struct TOffer {
        // The defaults describe a chooser that never opened: not shown and without rows. okAtFirst
        // starts as true so that a check for a disabled OK button cannot pass by accident.
        bool shown = false;
        bool okAtFirst = true;
        QStringList rows;
    };

    // Clicks the view as a user would and, in the chooser, picks `row`, or
    // cancels when `row` is negative.
    TOffer ClickCard(TCardView* view, int row) {
        TOffer offer;
        // Set up before the click, because the click does not return until the modal chooser has
        // closed.
        const TModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, chooser.get());
            const int rows = chooser->AvailCards->model()->rowCount();
            for (int i = 0; i < rows; ++i)
                offer.rows.append(chooser->AvailCardsData(i));
            // Read before a row is picked, since picking one is what should enable the button.
            offer.okAtFirst = chooser->OkBtn->isEnabled();
            if (row >= 0) {
                QTreeView* list = chooser->AvailCards;
                const QModelIndex index = list->model()->index(row, 0);
                // A row outside the visible part of the list has no place in the viewport to
                // click, so it is scrolled into view first.
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(index).center());
                QTest::mouseClick(chooser->OkBtn, Qt::LeftButton);
            }
            // Ends the cancelling case, and also a chooser that OK did not close; otherwise the
            // dialog would stay open and block the test.
            if (chooser->isVisible())
                chooser->reject();
        });
        // A corner of the view that no later view covers.
        QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3, 3));
        offer.shown = answer.Answered();
        return offer;
    }

    // Shows the interpretation of the active window, through F9 or the menu,
    // and reads its five boxes.
    std::array<QString, 5> ShowInterpretation(bool byKey = false) {
        std::array<QString, 5> boxes;
        const TModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, interpretation.get());
            // Copied before the button is clicked, while the window is still showing its texts.
            boxes = Boxes(*interpretation);
            QTest::mouseClick(interpretation->BitBtn1, Qt::LeftButton);
        });
        // (Offscreen, the frame does not become the active window again after a
        // dialog, so only a fresh frame takes keys.)
        if (byKey)
            QTest::keyClick(frame.get(), Qt::Key_F9);
        else
            frame->Interpret3->trigger();
        // qFail records the failure and goes on. The QFAIL macro ends in a return without a value,
        // which does not fit a function returning the boxes.
        if (!answer.Answered())
            QTest::qFail("no interpretation window", __FILE__, __LINE__);
        if (interpretation->isVisible())
            QTest::qFail("the interpretation window stayed open", __FILE__, __LINE__);
        return boxes;
    }

  private slots:
    void initTestCase() {
        // When initTestCase fails, Qt Test runs none of the test functions.
        QVERIFY(pictures.isValid());
        WriteCardPictures(pictures.path());
    }

    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // The frame comes first because the three dialogs are constructed with a pointer to it.
        frame = std::make_unique<TMainForm>(persons);
        about = std::make_unique<TAboutBox>(frame.get());
        chooser = std::make_unique<TEditCardForm>(frame.get());
        interpretation = std::make_unique<TInterpretForm>(frame.get());
        frame->show();
        // Key clicks such as F9 and F1 need the frame to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(frame.get()));
        LoadCardPictures(pictures.path());
    }

    void cleanup() {
        // The reverse of the order in init: the dialogs go while the frame they were given still
        // exists.
        interpretation.reset();
        chooser.reset();
        about.reset();
        frame.reset();
        dir.reset();
    }

    // ---- Card editing ----

    void the_chooser_offers_the_clicked_card_then_the_deck() {
        TChildForm* child = NewFortune();
        // Taken by value, as is the deck, so that both still hold the state from before the click.
        const TCard current = child->pastLayout.past.cards[0];
        const TColoda deck = child->pastLayout.deck;
        const TOffer offer = ClickCard(child->C16, -1);
        QVERIFY(offer.shown);
        QVERIFY(!offer.okAtFirst);
        QStringList expected{CardName(current)};
        for (const TCard& card : deck)
            expected.append(CardName(card));
        // The card in place plus the 12 left in the deck.
        QCOMPARE(offer.rows.size(), 13);
        QCOMPARE(offer.rows, expected);
        // Cancelled: nothing has changed.
        QCOMPARE(child->pastLayout.deck, deck);
        QCOMPARE(child->pastLayout.past.cards[0], current);
        QVERIFY(!child->modified);
    }

    void picking_the_card_already_there_changes_nothing() {
        TChildForm* child = NewFortune();
        const TColoda deck = child->pastLayout.deck;
        const TCard current = child->pastLayout.past.cards[0];
        // Row 0 is the card in place, so this accepts the dialog with OK but without a change,
        // unlike the cancelled case.
        QVERIFY(ClickCard(child->C16, 0).shown);
        QCOMPARE(child->pastLayout.past.cards[0], current);
        QCOMPARE(child->pastLayout.deck, deck);
        QVERIFY(!child->pastLayout.past.changed);
        QVERIFY(!child->modified);
    }

    void picking_another_card_swaps_it_with_the_deck() {
        TChildForm* child = NewFortune();
        // The deal reveals the views step by step on a timer; calling its handler directly avoids
        // waiting for it.
        child->TimerTimer();
        child->TimerTimer();  // C16 shown
        const TColoda deck = child->pastLayout.deck;
        const TCard current = child->pastLayout.past.cards[0];
        QVERIFY(ClickCard(child->C16, 3).shown);
        // Row 0 is the card in place, so row 3 is deck[2].
        const TCard picked = deck[2];
        QCOMPARE(child->pastLayout.past.cards[0], picked);
        TColoda expected = deck;
        // The picked card leaves before the old one goes in front; the other way round, index 2
        // would hold a different card. With x in place and a deck of a, b, c, d, picking c leaves
        // x, a, b, d.
        expected.erase(expected.begin() + 2);
        expected.insert(expected.begin(), current);
        QCOMPARE(child->pastLayout.deck, expected);
        QVERIFY(child->pastLayout.past.changed);
        QVERIFY(child->modified);
        // The window shows the new card at once.
        QCOMPARE(CardAt(child->grab().toImage(), QPoint(43, 139)), picked.number);

        // Putting back the card that is there now keeps both marks.
        QVERIFY(ClickCard(child->C16, 0).shown);
        QCOMPARE(child->pastLayout.past.cards[0], picked);
        QVERIFY(child->pastLayout.past.changed);
        QVERIFY(child->modified);
    }

    void each_dealt_view_edits_its_own_cell_data() {
        QTest::addColumn<QString>("view");
        for (const TViewPlace& place : kViewPlaces) {
            // Views without a position have no dealt cell to edit and get no data row.
            if (place.position != nullptr)
                QTest::newRow(place.name) << QString(place.name);
        }
    }
    void each_dealt_view_edits_its_own_cell() {
        QFETCH(QString, view);
        TChildForm* child = NewFortune();
        // Switches away from the past, which a new window shows first, so that an edit landing in
        // the wrong layout is noticed.
        QTest::mouseClick(child->PresentBtn, Qt::LeftButton);
        TRasclad& layout = child->presentLayout;
        const TViewPlace& place = Place(qPrintable(view));
        std::array<std::vector<TCard>, 5> before;
        for (int k = 0; k < 5; ++k)
            before[k] = layout.Position(k).cards;
        // Copied before the click, because the swap changes the deck. Row 1 in the chooser is
        // deck[0].
        const TCard picked = layout.deck[0];
        QVERIFY(ClickCard(child->View(view.toStdString()), 1).shown);
        for (int k = 0; k < 5; ++k) {
            std::vector<TCard> expected = before[k];
            // The table holds a pointer to member, so the position is recognised by its address.
            // Only the cell named there may differ; the other four positions must equal their
            // copies.
            if (&layout.Position(k) == &(layout.*(place.position)))
                expected[static_cast<std::size_t>(place.cell)] = picked;
            QCOMPARE(layout.Position(k).cards, expected);
        }
        // The other times are untouched.
        QVERIFY(!child->pastLayout.Position(0).changed && !child->futureLayout.Position(0).changed);
    }

    void the_querent_card_and_edit_mode_off_open_nothing() {
        TChildForm* child = NewFortune();
        // No chooser opens, so the row is never used.
        QVERIFY(!ClickCard(child->C1, 0).shown);
        // Edit mode is on in a new frame, so one trigger turns it off. C16 is a view that does
        // open the chooser while the mode is on.
        frame->Editmode2->trigger();
        QVERIFY(!frame->EditMode());
        const TCard current = child->pastLayout.past.cards[0];
        QVERIFY(!ClickCard(child->C16, 1).shown);
        QCOMPARE(child->pastLayout.past.cards[0], current);
        QVERIFY(!child->modified);
    }

    void an_undealt_layout_offers_the_empty_place_and_the_whole_pack() {
        TChildForm* child = NewFortune(2);  // two of clubs: not in the 36-card pack
        const TOffer offer = ClickCard(child->ztn1, 1);
        // The empty place in row 0 and the 36 cards of the pack.
        QCOMPARE(offer.rows.size(), 37);
        QCOMPARE(offer.rows.first(), CardName({kEmptyPlace, true}));
        // Picking from an undealt layout is a swap as well: one card leaves the pack and the empty
        // place goes to its front, so the size stays 36.
        QCOMPARE(child->pastLayout.deck.size(), std::size_t{36});
        QCOMPARE(child->pastLayout.deck.front(), (TCard{kEmptyPlace, true}));
        QVERIFY(IsPlayingCard(child->pastLayout.fortune.cards[0].number));
        QVERIFY(child->modified);
    }

    void an_edit_during_the_deal_shows_when_the_view_is_revealed() {
        TChildForm* child = NewFortune();
        const TCard picked = child->pastLayout.deck[0];
        QVERIFY(ClickCard(child->C3, 1).shown);
        // The edit changes the layout but does not reveal the view ahead of its turn.
        QCOMPARE(child->C3->Tag, 0);
        // Four steps bring the deal far enough for C3 to be painted.
        for (int i = 0; i < 4; ++i)
            child->TimerTimer();
        QCOMPARE(CardAt(child->grab().toImage(), QPoint(203, 139)), picked.number);
    }

    // ---- Interpretation ----

    void the_interpretation_shows_the_texts_of_the_time_shown() {
        TChildForm* child = NewFortune();
        // The key is tried first, while the frame is still fresh; the menu command must then show
        // the same texts.
        QCOMPARE(ShowInterpretation(true), Texts(child->pastLayout));
        QCOMPARE(ShowInterpretation(), Texts(child->pastLayout));
        QTest::mouseClick(child->FutureBtn, Qt::LeftButton);
        QCOMPARE(ShowInterpretation(), Texts(child->futureLayout));
        // The texts are real ones from the program's dictionaries.
        QVERIFY(!Texts(child->futureLayout)[4].isEmpty());
    }

    void after_an_edit_only_that_position_is_rebuilt() {
        TChildForm* child = NewFortune();
        const std::array<QString, 5> before = Texts(child->pastLayout);
        QVERIFY(ClickCard(child->C5, 2).shown);
        // The wording depends on the std::rand sequence, so the same seed is set before the
        // expected text is built and again before the window builds its own.
        std::srand(5);
        const QString expected =
            ToQString(PositionText(child->pastLayout.past, child->pastLayout.FemaleQuerent()));
        std::srand(5);
        const std::array<QString, 5> after = ShowInterpretation();
        // This also shows that nothing was rebuilt ahead of position 0, since that would have used
        // up the first random numbers.
        QCOMPARE(after[0], expected);
        for (int k = 1; k < 5; ++k)
            QCOMPARE(after[k], before[k]);
        // Showing the texts settles the position's own mark, but the edit itself is still unsaved.
        QVERIFY(!child->pastLayout.past.changed);
        QVERIFY(child->modified);
    }

    // ---- Saving and opening ----

    void a_saved_fortune_opens_again_as_it_was() {
        TChildForm* saved = NewFortune(1);
        QVERIFY(ClickCard(saved->C7, 4).shown);
        QVERIFY(saved->modified);
        {
            // The inner scope removes this script before the one for opening is set up.
            TScriptedDialogs dialogs;
            dialogs.files.append(AcceptFile(File("fortune.crd"), 1));
            frame->Save2->trigger();
            QVERIFY(dialogs.Asked("error").isEmpty());
        }
        QVERIFY(!saved->modified);
        // The id 5000 (0x1388) in two bytes, low byte first, then the signature's length 23 in
        // four. The size is passed explicitly because the zero bytes would otherwise end the
        // string.
        QVERIFY(ReadAll(File("fortune.crd")).startsWith(QByteArray("\x88\x13\x17\0\0\0", 6)));

        TScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(File("fortune.crd")));
        frame->Open2->trigger();
        QCOMPARE(dialogs.Asked("file").size(), 1);
        TChildForm* opened = frame->ActiveChild();
        // The opened fortune becomes the active window, and it is a new one beside the window it
        // was saved from.
        QVERIFY(opened != nullptr && opened != saved);
        QVERIFY(opened->Loaded());
        QVERIFY(dialogs.Asked("message").isEmpty());
        QCOMPARE(opened->Caption(), saved->Caption());
        QCOMPARE(ToQString(opened->Caption()), QStringLiteral("Дама пик Анна"));
        QVERIFY(SameDeal(opened->pastLayout, saved->pastLayout));
        QVERIFY(SameDeal(opened->presentLayout, saved->presentLayout));
        QVERIFY(SameDeal(opened->futureLayout, saved->futureLayout));
        // Only the finished caption comes back from the file; the name inside it is not split off
        // again.
        QVERIFY(opened->querentName.empty());
        QVERIFY(!opened->modified);
        QCOMPARE(opened->revealCount, 0);
        QVERIFY(opened->PastBtn->isChecked());

        // Shown, the texts are built from the cards that were read.
        TRasclad& layout = opened->pastLayout;
        std::array<std::string, 5> expected;
        std::srand(11);
        // The window builds its texts in this order. Each one takes numbers from the same random
        // sequence, so building them here as 0 to 4 would give other wordings.
        for (int k : {2, 3, 0, 1, 4})
            expected[k] = PositionText(layout.Position(k), layout.FemaleQuerent());
        // Starts the sequence again, so that the window draws the same numbers as the loop above.
        std::srand(11);
        const std::array<QString, 5> shown = ShowInterpretation();
        for (int k = 0; k < 5; ++k)
            QCOMPARE(shown[k], ToQString(expected[k]));
    }

    void the_chosen_file_type_sets_the_extension_data() {
        QTest::addColumn<QList<int>>("types");  // chosen in this order
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("layout file") << QList<int>{1} << "reading.crd" << QByteArray("\x88\x13", 2);
        QTest::newRow("RTF") << QList<int>{2} << "reading.rtf" << QByteArray("{\\rtf1");
        QTest::newRow("HTML") << QList<int>{3} << "reading.html" << QByteArray("<HTML>");
        // Choosing HTML first and then the layout file shows that the suffix follows the last
        // choice and does not stick at html.
        QTest::newRow("HTML, then back")
            << QList<int>{3, 1} << "reading.crd" << QByteArray("\x88\x13", 2);
    }
    void the_chosen_file_type_sets_the_extension() {
        QFETCH(QList<int>, types);
        QFETCH(QString, file);
        QFETCH(QByteArray, start);
        TChildForm* child = NewFortune();
        QCOMPARE(child->SaveDlg()->defaultSuffix(), QStringLiteral("crd"));
        TScriptedDialogs dialogs;
        dialogs.files.append([&](QFileDialog& dialog) {
            // The type and name are set on Qt's own dialog widgets, which a native dialog would
            // not use.
            dialog.setOption(QFileDialog::DontUseNativeDialog);
            for (int type : types)
                ChooseFileType(dialog, type);
            // Given without an extension, so the one on the written file can only come from the
            // chosen type.
            dialog.selectFile(dir->filePath(QStringLiteral("reading")));
            return true;
        });
        child->SaveFortune();
        QVERIFY(QFile::exists(File(file)));
        QVERIFY(ReadAll(File(file)).startsWith(start));
    }

    void exports_leave_the_unsaved_mark_as_it_was_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("modified");
        QTest::newRow("RTF, edited") << 2 << true;
        QTest::newRow("RTF, not edited") << 2 << false;
        QTest::newRow("HTML, edited") << 3 << true;
        QTest::newRow("HTML, not edited") << 3 << false;
    }
    void exports_leave_the_unsaved_mark_as_it_was() {
        QFETCH(int, type);
        QFETCH(bool, modified);
        TChildForm* child = NewFortune();
        // Set directly, so that both states can be tried without editing a card.
        child->modified = modified;
        TScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(File("export"), type));
        child->SaveFortune();
        QVERIFY(!ReadAll(File(type == 2 ? "export.rtf" : "export.html")).isEmpty());
        // Only a save as a layout file clears the mark, because an export cannot be opened again
        // as a fortune.
        QCOMPARE(child->modified, modified);
    }

    void a_file_that_cannot_be_written_is_reported_data() {
        QTest::addColumn<int>("type");
        QTest::newRow("layout file") << 1;
        QTest::newRow("RTF") << 2;
        QTest::newRow("HTML") << 3;
    }
    void a_file_that_cannot_be_written_is_reported() {
        QFETCH(int, type);
        TChildForm* child = NewFortune();
        child->modified = true;
        // The folder does not exist in the fresh directory, so writing fails for all three types.
        const QString target = File("no such folder/fortune");
        TScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(target, type));
        child->SaveFortune();
        const QStringList errors = dialogs.Asked("error");
        QCOMPARE(errors.size(), 1);
        // The path stops at the dot because the extension after it differs with the type.
        QVERIFY2(errors[0].contains(File("no such folder/fortune.")), qPrintable(errors[0]));
        QVERIFY(child->modified);
    }

    void a_failed_save_on_closing_keeps_the_window_open() {
        QPointer<TChildForm> child = NewFortune();
        child->modified = true;
        TScriptedDialogs dialogs;
        // One answer and one file for each of the two attempts to close: the first target cannot
        // be written, the second can.
        dialogs.confirms = {TDialogs::Answer::Yes, TDialogs::Answer::Yes};
        dialogs.files = {AcceptFile(File("no such folder/fortune"), 1),
                         AcceptFile(File("fortune"), 1)};
        // close() returns false when the window refuses to close.
        QVERIFY(!child->SubWindow()->close());
        QCOMPARE(dialogs.Asked("error").size(), 1);
        QVERIFY(child->modified);
        // Saved the second time, it closes.
        QVERIFY(child->SubWindow()->close());
        QVERIFY(QFile::exists(File("fortune.crd")));
        // Deletion is put off until the event loop runs, which it does not do here by itself, so
        // the pending deletions are carried out now. The QPointer then turns null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(child.isNull());
    }

    void closing_the_frame_saves_a_fortune_on_yes() {
        TChildForm* child = NewFortune();
        child->modified = true;
        TScriptedDialogs dialogs;
        dialogs.confirms = {TDialogs::Answer::Yes};
        // Yes leads on to the file dialog, where the chosen type adds .crd to the bare name.
        dialogs.files = {AcceptFile(File("kept"), 1)};
        QVERIFY(frame->close());
        QVERIFY(QFile::exists(File("kept.crd")));
    }

    void refused_files_leave_nothing_behind_data() {
        QTest::addColumn<QByteArray>("bytes");  // empty with `exists` false: no file at all
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        const QString notLayout = QStringLiteral("Это не файл расклада");
        const QString damaged = QStringLiteral("Файл расклада повреждён");

        TRasclad layout(TCard{kKingOfHearts, true});
        // One layout stands for all three times, since only the framing of the file matters here.
        const std::string whole = LayoutFileBytes("caption", layout, layout, layout);
        const QByteArray valid(whole.data(), static_cast<qsizetype>(whole.size()));
        QByteArray otherId = valid;
        // Turns the id 0x1388 into 0x1389, that is 5000 into 5001, and leaves the rest intact.
        otherId[0] = char(0x89);
        QByteArray lastByte = valid;
        // The signature starts after 2 bytes of id and 4 of length. Its 22 letters take bytes 6 to
        // 27, so byte 28 is the closing zero.
        lastByte[6 + 22] = 'x';
        QByteArray firstByte = valid;
        // The signature begins with a capital T, so this differs in case alone.
        firstByte[6] = 't';
        TTag shortRoot(5000);
        // The right id and text, but a length of 22 instead of 23 because the closing zero is left
        // out.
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
        // The signature at the start is still whole, so the file counts as a layout and is refused
        // as damaged instead.
        QTest::newRow("cut short") << valid.left(valid.size() - 10) << true << damaged;
    }
    void refused_files_leave_nothing_behind() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        // An earlier window shows that a refusal neither closes nor replaces what is already open.
        TChildForm* earlier = NewFortune();
        const QString path = File("refused.crd");
        if (exists)
            WriteAll(path, bytes);
        TScriptedDialogs dialogs;
        dialogs.files.append(AcceptFile(path));
        frame->Open1Execute();
        // Each refusal names the file it refused.
        QCOMPARE(dialogs.Asked("message"), QStringList{message + QStringLiteral(": ") + path});
        // A window made for the refused file may only be waiting for its deletion, so that is
        // carried out before the windows are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frame->ClientArea->subWindowList().size(), 1);
        QCOMPARE(frame->Children(), QList<TChildForm*>{earlier});
    }

    void cancelling_the_open_dialog_opens_nothing() {
        TScriptedDialogs dialogs;
        dialogs.files.append(CancelFile());
        frame->Open2->trigger();
        QCOMPARE(dialogs.Asked("file").size(), 1);
        QVERIFY(frame->ClientArea->subWindowList().isEmpty());
    }

    // ---- About box and help ----

    void the_about_box_opens_modally() {
        // The box is closed from inside the callback, because the trigger below returns only after
        // that.
        const TModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, about.get());
            QCOMPARE(about->windowTitle(), QStringLiteral("О программе «Zoravin»"));
            about->BitBtn1->click();
        });
        frame->About2->trigger();
        QVERIFY(answer.Answered());
        QVERIFY(!about->isVisible());
    }

    void f1_opens_the_help_contents() {
        SetHelpFile(QStringLiteral("Zoravin.hlp"));
        if (FindHelpDocument(HelpFile()).isEmpty())
            QSKIP("the help document is not built");
        TScriptedDialogs dialogs;
        QTest::keyClick(frame.get(), Qt::Key_F1);
        // Opening the help must not have raised an error or any other dialog.
        QVERIFY(dialogs.shown.isEmpty());
        QVERIFY(HelpWindow() != nullptr);
        QVERIFY(HelpWindow()->isVisible());
        // The help window is not among the objects that cleanup releases, so the test closes it
        // itself.
        HelpWindow()->close();
    }

    void a_missing_help_document_is_reported_by_the_help_system() {
        SetHelpFile(QStringLiteral("Nowhere.hlp"));
        TScriptedDialogs dialogs;
        frame->Contents1->trigger();
        QCOMPARE(dialogs.Asked("error").size(), 1);
        QVERIFY(dialogs.Asked("error")[0].contains(QStringLiteral("Nowhere.hlp")));
        // The help file's name is shared by the whole program and outlasts the frame, so the usual
        // one is put back for later tests.
        SetHelpFile(QStringLiteral("Zoravin.hlp"));
    }
};

QTEST_MAIN(CommandsTest)
#include "commands_test.moc"
