// SPDX-License-Identifier: GPL-3.0-or-later
// One fortune's document: its own generator, opening, and what the journal
// keeps of it when the user gives up or keeps its changes.
#include <QAction>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "files/layout_file.h"
#include "frame_fixture.h"
#include "qt_test_main.h"
#include "support.h"
#include "test_files.h"
#include "ui/card_places.h"
#include "ui/fortune_document.h"
#include "ui/journal/fortune_journal.h"
#include "ui/layout_window.h"

namespace {

// The places of the past's dealt cards, one of each position.
std::vector<const CardPlace*> OnePlaceOfEachPosition() {
    // The loops pick the first match in kCardPlaces for each position, so the result has the order
    // of the list below: index 0 lies in kPast, 1 in kNearPast, 3 in kFarFuture. Tests pick single
    // places by these indexes, so a reordered list changes what they edit. A position without a
    // place would be left out and shift the later ones. The pointers lead into kCardPlaces itself,
    // since the loop takes its entries by reference.
    std::vector<const CardPlace*> places;
    for (Position position : {kPast, kNearPast, kNearFuture, kFarFuture, kHeart}) {
        for (const CardPlace& place : kCardPlaces) {
            if (place.position == position) {
                places.push_back(&place);
                break;
            }
        }
    }
    return places;
}

// Replaces the card of each place by the first of the deck, as a pick in the
// chooser does.
void ReplaceEach(Document& document, const std::vector<const CardPlace*>& places) {
    for (const CardPlace* place : places) {
        // Read afresh for each place, because the replacement before it has changed the shown
        // layout.
        Deck deck = document.ShownLayout().deck;
        // Copied out before the erase, which would leave a reference to the front card invalid.
        const Card picked = deck.front();
        deck.erase(deck.begin());
        // The card that lay at the place takes the picked one's position in the deck, so the deck
        // keeps its size and no card is lost or doubled.
        deck.insert(deck.begin(), *place->CardIn(document.ShownLayout()));
        document.ReplaceCard(*place, picked, deck);
    }
}

}  // namespace

// Checks documents made directly and documents behind the windows of a frame. Fortunes are
// compared as the bytes LayoutFileBytes writes, which lets a document, a file and a journal entry
// be held against each other.
class DocumentTest : public QObject, FrameFixture {
    Q_OBJECT

    journal::Journal& Store() { return frame->Journal().Store(); }

  private slots:
    // Qt Test calls init and cleanup around each test function and each data row, so every row has
    // a frame of its own.
    void init() { QVERIFY(StartFrame(FrameShown::Hidden, FrameJournal::InFolder)); }
    void cleanup() { EndFrame(); }

    // Two documents of the same fortune read the same texts for the same
    // edits, whatever other documents drew from their generators meanwhile.
    void the_texts_of_a_fortune_never_depend_on_another() {
        // Made before the other document draws anything, while its twin is made after. With one
        // generator between them the two would draw from different points of its sequence.
        Document first(dictionaries, dictionaries.persons[0], "Анна"_cp.data(), 7);
        {
            Document other(dictionaries, dictionaries.persons[1], "Иван"_cp.data(), 9);
            ReplaceEach(other, OnePlaceOfEachPosition());
            other.FortuneWithTexts();
            const Document::Opening opened = Document::OpenBytes(
                dictionaries, LayoutFileBytes(other.CurrentFortune()), QStringLiteral("test"));
            QVERIFY(opened.document != nullptr);
        }
        // The same person, name and number 7 as the first, so that any difference in the texts
        // could come only from what happened in between.
        Document second(dictionaries, dictionaries.persons[0], "Анна"_cp.data(), 7);
        ReplaceEach(first, OnePlaceOfEachPosition());
        ReplaceEach(second, OnePlaceOfEachPosition());
        // Both had the same replacements in the same order; the texts are asked for only now,
        // after the other document is gone.
        QCOMPARE(LayoutFileBytes(first.FortuneWithTexts()),
                 LayoutFileBytes(second.FortuneWithTexts()));
        // Two documents without any texts would be equal too, so the texts must differ from those
        // of a default Fortune.
        QVERIFY(first.CurrentFortune().past.interpret != Fortune{}.past.interpret);
    }

    void opening_gives_a_document_or_a_reason_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        const Document told(dictionaries, dictionaries.persons[1], "Анна"_cp.data(), 3);
        const std::string layout = LayoutFileBytes(told.CurrentFortune());
        QTest::newRow("a layout") << QByteArray::fromStdString(layout) << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not a layout") << QByteArray("not a layout at all") << false;
        // The first 40 bytes of a layout that opens whole in the row above, so only its length can
        // be the cause of the refusal.
        QTest::newRow("cut short") << QByteArray::fromStdString(layout.substr(0, 40)) << false;
    }
    void opening_gives_a_document_or_a_reason() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        const QString file = dir->filePath(QStringLiteral("fortune.crd"));
        // The same bytes go in by file and from memory, and both ways must come to the same
        // verdict.
        WriteFileBytes(file.toStdString(), bytes.toStdString());
        const Document::Opening fromFile = Document::OpenFile(dictionaries, file);
        const Document::Opening fromBytes =
            Document::OpenBytes(dictionaries, bytes.toStdString(), QStringLiteral("Дневник"));
        QCOMPARE(fromFile.document != nullptr, opens);
        QCOMPARE(fromBytes.document != nullptr, opens);
        // No window is made for either, whatever came of it.
        QVERIFY(frame->LayoutArea()->subWindowList().isEmpty());
        // A refusal says what was refused: the file's name, or the name handed to OpenBytes
        // followed by a colon. The return matters, as there is no document to look at below.
        if (!opens) {
            QVERIFY(fromFile.refusal.contains(QStringLiteral("fortune.crd")));
            QVERIFY(fromBytes.refusal.startsWith(QStringLiteral("Дневник: ")));
            return;
        }
        QCOMPARE(fromFile.document->FileName(), QFileInfo(file).absoluteFilePath());
        QVERIFY(fromBytes.document->FileName().isEmpty());
        for (const Document* opened : {fromFile.document.get(), fromBytes.document.get()}) {
            // Writing the opened fortune gives back the very bytes it was read from, and opening
            // alone counts as no change, even for bytes that have no file.
            QCOMPARE(LayoutFileBytes(opened->CurrentFortune()), bytes.toStdString());
            QVERIFY(!opened->IsModified() && !opened->NeverSaved());
        }
    }

    // «Нет» to the close question leaves the journal's entry as the fortune
    // was last kept; «Отмена» leaves it with the edits, and so does «Да».
    void the_journal_keeps_what_the_user_keeps_data() {
        QTest::addColumn<bool>("savedBefore");
        QTest::addColumn<int>("answer");  // Dialogs::Answer
        QTest::addColumn<bool>("keepsEdits");
        QTest::newRow("No, as told") << false << int(Dialogs::Answer::No) << false;
        QTest::newRow("No, as last saved") << true << int(Dialogs::Answer::No) << false;
        QTest::newRow("Cancel") << false << int(Dialogs::Answer::Cancel) << true;
        QTest::newRow("Yes") << true << int(Dialogs::Answer::Yes) << true;
    }
    void the_journal_keeps_what_the_user_keeps() {
        QFETCH(bool, savedBefore);
        QFETCH(int, answer);
        QFETCH(bool, keepsEdits);
        ScriptedDialogs dialogs;
        LayoutWindow* child = frame->TellFortune(dictionaries.persons[0], "Анна"_cp.data(), 11);
        Document& document = child->Doc();
        // Taken while the window is open. After the close below, the test relies on this id and
        // the copied bytes and leaves the document alone.
        const int64_t id = document.JournalId();
        QVERIFY(id != 0);
        const QString file = dir->filePath(QStringLiteral("anna.crd"));
        // An edit goes before the save, so the last kept state differs from the fortune as told
        // and the two «No» rows expect different bytes.
        if (savedBefore) {
            ReplaceEach(document, {OnePlaceOfEachPosition()[0]});
            dialogs.files.append(AcceptFile(file, 1));
            frame->Action(Command::Save)->trigger();
            QVERIFY(!document.IsModified());
        }
        const std::string kept = LayoutFileBytes(document.FortuneWithTexts());
        QCOMPARE(*Store().LayoutBytes(id), kept);

        // Index 3 is another place than the one edited before the save, so this edit does not
        // touch the saved one.
        ReplaceEach(document, {OnePlaceOfEachPosition()[3]});
        const std::string edited = LayoutFileBytes(document.FortuneWithTexts());
        QVERIFY(edited != kept);
        // The journal has the edits before any question is asked, so «No» has to put the kept
        // state back, not merely skip a write.
        QCOMPARE(*Store().LayoutBytes(id), edited);

        dialogs.confirms.append(Dialogs::Answer(answer));
        if (answer == int(Dialogs::Answer::Yes))
            dialogs.files.append(AcceptFile(file, 1));
        const bool closed = child->SubWindow()->close();
        // QWidget::close returns false when the window declines to close, which only «Cancel»
        // should cause.
        QCOMPARE(closed, answer != int(Dialogs::Answer::Cancel));
        QCOMPARE(*Store().LayoutBytes(id), keepsEdits ? edited : kept);
        if (answer == int(Dialogs::Answer::Yes))
            QCOMPARE(ReadFileBytes(file).toStdString(), edited);
    }

    // An exit that one window refuses changes none of the others.
    void a_refused_exit_gives_up_no_changes() {
        ScriptedDialogs dialogs;
        LayoutWindow* first = frame->TellFortune(dictionaries.persons[0], "Анна"_cp.data(), 1);
        LayoutWindow* second = frame->TellFortune(dictionaries.persons[1], "Анна"_cp.data(), 2);
        ReplaceEach(first->Doc(), {OnePlaceOfEachPosition()[1]});
        ReplaceEach(second->Doc(), {OnePlaceOfEachPosition()[1]});
        const std::string edited = LayoutFileBytes(first->Doc().FortuneWithTexts());
        // Asked topmost first: the second says «Нет», the first «Отмена».
        dialogs.confirms = {Dialogs::Answer::No, Dialogs::Answer::Cancel};
        QVERIFY(!frame->close());
        // Both questions were asked, so the «No» came before the refusal. Dropping the second's
        // changes at once would have lost them although the exit did not happen.
        QCOMPARE(dialogs.Asked("confirm").size(), 2);
        QVERIFY(first->Doc().IsModified() && second->Doc().IsModified());
        QCOMPARE(LayoutFileBytes(first->Doc().CurrentFortune()), edited);
        QCOMPARE(*Store().LayoutBytes(first->Doc().JournalId()), edited);
    }

    // After a reading the journal holds the texts it showed.
    void after_a_reading_the_journal_holds_the_texts_shown() {
        LayoutWindow* child = frame->TellFortune(dictionaries.persons[1], "Анна"_cp.data(), 5);
        // ReplaceEach edits the shown layout, so after this the replaced cards are the future's,
        // which is the layout checked below.
        child->Doc().ShowTime(2);
        ReplaceEach(child->Doc(), OnePlaceOfEachPosition());
        // Set up before the trigger, which does not return until the reading is closed.
        const ModalAnswer answer([](QWidget* reading) { reading->close(); });
        frame->Action(Command::Interpret)->trigger();
        QVERIFY(answer.Answered());
        const Layout& future = child->Doc().CurrentFortune().future;
        for (Position position : {kPast, kHeart})
            QVERIFY(!future.Grid(position).changed);
        // Compared through CurrentFortune, as it stands after the reading, without asking for the
        // texts again.
        QCOMPARE(*Store().LayoutBytes(child->Doc().JournalId()),
                 LayoutFileBytes(child->Doc().CurrentFortune()));
    }
};

ZORAVIN_QT_TEST(DocumentTest, "ui_fortune_document_test")
#include "fortune_document_test.moc"
