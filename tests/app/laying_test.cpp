// SPDX-License-Identifier: GPL-3.0-or-later
// A fortune laid from the user's own cards in the program's windows: laid
// from the keyboard alone, kept half laid and finished, and its cards undone.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <memory>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "core/laying.h"
#include "data/card_names.h"
#include "files/layout_file.h"
#include "frame_fixture.h"
#include "interpret/summary.h"
#include "platform/text.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/card_chooser.h"
#include "ui/card_places.h"
#include "ui/card_view.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"
#include "ui/layout_window.h"
#include "window_parts.h"

namespace {

// The view that shows `place` of the layout shown.
CardView* ViewOfPlace(const LayoutWindow* child, const LayoutPlace& place) {
    for (CardView* view : child->Table().Views()) {
        if (view->Place().position == place.position && view->Place().cell == place.cell)
            return view;
    }
    qFatal("no view for the place");
}

// The first `count` cards of the pack, in its order, without the querent's.
std::vector<Card> FirstCardsOfThePack(const Card& querent, std::size_t count) {
    std::vector<Card> cards;
    for (const Card& card : OrderedPack()) {
        if (card.number != querent.number && cards.size() < count)
            cards.push_back(card);
    }
    return cards;
}

// Types `text` on `widget` key by key, as a keyboard of any layout would.
void TypeOnKeys(QWidget* widget, const QString& text) {
    for (const QChar letter : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(letter), Qt::NoModifier);
}

QString Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}

}  // namespace

class LayingTest : public QObject, FrameFixture {
    Q_OBJECT

    // «Расклад → Разложить свои карты...» for querent entry 0, named as the prompt is answered.
    LayoutWindow* LayOwnCards() {
        ScriptedDialogs dialogs;
        dialogs.names.append(QStringLiteral("Анна"));
        WindowPart<QMenu>(frame.get(), "layOwnCardsMenu")->actions().at(0)->trigger();
        return frame->ActiveLayoutWindow();
    }

    // Types `name` on the table, where the keyboard is, as a user lays a card:
    // its first letter opens the chooser, the rest goes on in its name field,
    // and Enter lays the first card left.
    bool TypeCard(const QString& name) {
        QWidget* focused = frame->focusWidget();
        if (qobject_cast<CardView*>(focused) == nullptr)
            return false;
        const ModalAnswer answer([&](QWidget* modal) {
            QCOMPARE(modal, &frame->Chooser());
            TypeOnKeys(modal->focusWidget(), name.mid(1));
            QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        });
        TypeOnKeys(focused, name.left(1));
        return answer.Answered() && !frame->Chooser().isVisible();
    }

    // Lays `card` into the place of `view` through the chooser the view opens
    // with Enter (or the mouse), picking it by its name.
    void PickInChooser(CardView* view, const Card& card, bool byMouse = false) {
        const QString name = ToQString(dictionaries.names.DisplayName(card, 0));
        if (!byMouse)
            QCOMPARE(frame->focusWidget(), view);
        const ModalAnswer answer([&](QWidget* modal) {
            TypeOnKeys(WindowPart<QWidget>(modal, "cardFilter"), name);
            QTest::keyClick(modal->focusWidget(), Qt::Key_Return);
        });
        if (byMouse)
            QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(3, 3));
        else
            QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(answer.Answered());
    }

    // F9 as the frame gives it: the five texts and the «Итог» of the reading,
    // or, where it refuses, its message, which `dialogs` answer.
    struct Reading {
        QStringList texts;
        QString summary;
        QStringList messages;
    };
    Reading Read(ScriptedDialogs& dialogs) {
        Reading reading;
        const qsizetype before = dialogs.Asked("message").size();
        InterpretationWindow& window = frame->Reading();
        const ModalAnswer answer([&](QWidget* modal) {
            if (modal != &window)
                return;
            for (QTextEdit* box : TextBoxes(&window))
                reading.texts.append(box->toPlainText());
            reading.summary = WindowPart<QTextEdit>(&window, "summaryText")->toPlainText();
            window.reject();
        });
        frame->Action(Command::Interpret)->trigger();
        reading.messages = dialogs.Asked("message").mid(before);
        return reading;
    }

  private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Zoravin")); }

    void init() { QVERIFY(StartFrame(FrameShown::WithSolidCards, FrameJournal::InFolder)); }

    void cleanup() { EndFrame(); }

    // The past laid card by card from the keyboard, in the teller's order,
    // each card typed by a name of its own: then it reads as a dealt one, the
    // journal keeps it, and the present waits empty.
    void a_whole_past_is_laid_from_the_keyboard_alone() {
        LayoutWindow* child = LayOwnCards();
        QVERIFY(child != nullptr);
        const Card querent = child->CurrentFortune().past.querent;
        QCOMPARE(querent.number, dictionaries.persons[0].card.number);
        QVERIFY(!child->CurrentFortune().number);
        QCOMPARE(EmptyPlaces(child->ShownLayout()).size(), std::size_t{kDealtPlaceCount});
        const std::vector<Card> cards = FirstCardsOfThePack(querent, kDealtPlaceCount);
        const auto order = TellerOrder();
        for (std::size_t k = 0; k < order.size(); ++k) {
            CardView* next = ViewOfPlace(child, order[k]);
            QVERIFY(next->IsNextToLay());
            QCOMPARE(frame->focusWidget(), next);
            QCOMPARE(Accessible(next),
                     ToQString(PlaceName(order[k])) + QStringLiteral(": пусто, следующая карта"));
            // The chooser offers only the cards not yet laid.
            QCOMPARE(UnlaidCards(child->ShownLayout()).size(), std::size_t{35} - k);
            QVERIFY(TypeCard(ToQString(dictionaries.names.DisplayName(cards[k], 0))));
            QCOMPARE(*CardAt(child->CurrentFortune().past, order[k]), cards[k]);
            QVERIFY(!next->IsNextToLay());
            // Recorded as soon as the past is whole, not before.
            QCOMPARE(frame->Journal().Store().Count({}), int64_t{k + 1 < order.size() ? 0 : 1});
        }
        const Fortune& fortune = child->CurrentFortune();
        QVERIFY(IsFull(fortune.past));
        QVERIFY(frame->statusBar()->currentMessage().contains(
            QStringLiteral("Прошлое разложено. Следующая карта: Настоящее, Минувшее, место 1")));
        // The next time starts empty, its first place next.
        QCOMPARE(child->Time(), 1);
        QVERIFY(ViewOfPlace(child, order[0])->IsNextToLay());
        QCOMPARE(EmptyPlaces(fortune.present).size(), std::size_t{kDealtPlaceCount});
        const auto entries =
            frame->Journal().Store().List({}, journal::SortColumn::ToldAt, true, 0, 10);
        QCOMPARE(entries.size(), std::size_t{1});
        QVERIFY(!entries[0].number);
        QCOMPARE(entries[0].kind, journal::Kind::Laid);

        // The present cannot be read yet; the past reads like any dealt layout.
        ScriptedDialogs dialogs;
        QCOMPARE(Read(dialogs).messages,
                 QStringList{QStringLiteral("В раскладе ещё нет ни одной карты.")});
        child->ShowTime(0);
        const Reading reading = Read(dialogs);
        QVERIFY(reading.messages.isEmpty());
        for (int position = 0; position < kPositionCount; ++position)
            QVERIFY(!reading.texts[position].isEmpty());
        QCOMPARE(reading.summary, ToQString(LayoutSummary(fortune, Time::Past, dictionaries.summary,
                                                          dictionaries.names)));
    }

    // Laid halfway, saved, opened again: the layout goes on at the place it
    // stopped, reading, export and print say which places are empty, and the
    // finished fortune is saved whole.
    void a_half_laid_file_is_saved_opened_and_finished() {
        LayoutWindow* child = LayOwnCards();
        QVERIFY(child != nullptr);
        const std::vector<Card> cards =
            FirstCardsOfThePack(child->CurrentFortune().past.querent, kDealtPlaceCount);
        const auto order = TellerOrder();
        for (std::size_t k = 0; k < 10; ++k)
            QVERIFY(child->Doc().LayCard(order[k], cards[k].number));
        const QString file = dir->filePath(QStringLiteral("half.crd"));
        {
            ScriptedDialogs dialogs;
            dialogs.files = {AcceptFile(file, 1), AcceptFile(dir->filePath("half.html"))};
            frame->Action(Command::Save)->trigger();
            QVERIFY(!child->IsModified());
            // An export is a reading: refused, with the empty places named.
            frame->Action(Command::Save)->trigger();
            QCOMPARE(dialogs.Asked("message").size(), 1);
            QVERIFY(dialogs.Asked("message")[0].contains(
                QStringLiteral("Прошлое: Скоро грядущее, места 2–6; Не скоро грядущее, места "
                               "1–3; На сердце, места 1–5. Настоящее: все 23. Будущее: все 23.")));
            QVERIFY(!QFile::exists(dir->filePath("half.html")));
        }
        QVERIFY(child->SubWindow()->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QCOMPARE(frame->OpenFiles({file}), QStringList{file});
        LayoutWindow* opened = frame->ActiveLayoutWindow();
        QVERIFY(opened != nullptr && opened != child);
        QVERIFY(opened->Doc().Laid());
        for (std::size_t k = 0; k < 10; ++k)
            QCOMPARE(*CardAt(opened->CurrentFortune().past, order[k]), cards[k]);
        QVERIFY(ViewOfPlace(opened, order[10])->IsNextToLay());
        QCOMPARE(UnlaidCards(opened->ShownLayout()).size(), std::size_t{25});
        {
            ScriptedDialogs dialogs;
            const Reading refused = Read(dialogs);
            QCOMPARE(refused.messages.size(), 1);
            QVERIFY(refused.messages[0].startsWith(
                QStringLiteral("Расклад разложен не до конца, пустые места: Скоро грядущее")));
            frame->Action(Command::Print)->trigger();
            QCOMPARE(dialogs.Asked("message").size(), 2);
            QVERIFY(dialogs.Asked("message")[1].startsWith(
                QStringLiteral("Гадание разложено не до конца")));
        }
        // Finished where it stopped: the rest of the past, then a card chosen
        // by a click on an empty place of the present out of order.
        for (std::size_t k = 10; k < order.size(); ++k)
            PickInChooser(ViewOfPlace(opened, order[k]), cards[k]);
        QVERIFY(IsFull(opened->CurrentFortune().past));
        // Opened from a file, it may be in the journal already: only the user adds it.
        QCOMPARE(frame->Journal().Store().Count({}), int64_t{0});
        QCOMPARE(opened->Time(), 1);
        PickInChooser(ViewOfPlace(opened, order[5]), cards[0], true);
        QCOMPARE(*CardAt(opened->CurrentFortune().present, order[5]), cards[0]);
        QVERIFY(ViewOfPlace(opened, order[0])->IsNextToLay());

        ScriptedDialogs dialogs;
        dialogs.files = {AcceptFile(file, 1)};
        frame->Action(Command::Save)->trigger();
        QVERIFY(!opened->IsModified());
        const Document::Opening again = Document::OpenFile(dictionaries, file);
        QVERIFY(again.document != nullptr);
        QCOMPARE(LayoutFileBytes(again.document->CurrentFortune()),
                 LayoutFileBytes(opened->CurrentFortune()));
        QVERIFY(!again.document->CurrentFortune().past.interpret.text[kHeart].empty());
    }

    // Ctrl+Z and Ctrl+Shift+Z take back and give again each card laid or
    // replaced, dealt fortunes too; the close question comes only while a
    // change is left.
    void undo_and_redo_each_card_and_ask_only_for_what_is_left_data() {
        QTest::addColumn<bool>("laid");
        QTest::newRow("laid") << true;
        QTest::newRow("dealt") << false;
    }
    void undo_and_redo_each_card_and_ask_only_for_what_is_left() {
        QFETCH(bool, laid);
        LayoutWindow* child =
            laid ? LayOwnCards() : frame->TellFortune(dictionaries.persons[0], "Анна"_cp.data());
        QVERIFY(child != nullptr);
        child->RevealAll();
        // Kept in a file, so that only a change is a reason to ask.
        const QString file = dir->filePath(QStringLiteral("kept.crd"));
        {
            ScriptedDialogs dialogs;
            dialogs.files = {AcceptFile(file, 1)};
            frame->Action(Command::Save)->trigger();
        }
        const LayoutPlace first = TellerOrder()[0];
        CardView* view = ViewOfPlace(child, first);
        const Layout kept = child->ShownLayout();
        const Card replacement = UnlaidCards(kept)[1];
        if (laid)
            PickInChooser(view, UnlaidCards(kept)[0], true);
        // The chooser on a card on the table replaces it.
        PickInChooser(view, replacement, true);
        const Layout changed = child->ShownLayout();
        QCOMPARE(*CardAt(changed, first), replacement);
        QVERIFY(child->IsModified());

        // (Offscreen, the frame takes keys again only now and then after a
        // dialog: the commands are given as their menu items give them.)
        QAction* undo = frame->Action(Command::Undo);
        QAction* redo = frame->Action(Command::Redo);
        QCOMPARE(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(redo->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QVERIFY(undo->isEnabled() && !redo->isEnabled());
        undo->trigger();
        if (laid) {
            QVERIFY(child->IsModified());
            QCOMPARE(*CardAt(child->ShownLayout(), first), UnlaidCards(kept)[0]);
            undo->trigger();
        }
        QVERIFY(SameDeal(child->ShownLayout(), kept));
        QVERIFY(!child->IsModified());
        QVERIFY(!undo->isEnabled() && redo->isEnabled());
        // Each step is told by what it was, where and with which card.
        QCOMPARE(frame->statusBar()->currentMessage(),
                 QStringLiteral("Отменено: %1 (Минувшее, место 1: %2)")
                     .arg(laid ? QStringLiteral("положена карта") : QStringLiteral("замена карты"),
                          ToQString(dictionaries.names.DisplayName(
                              laid ? UnlaidCards(kept)[0] : replacement, 0))));
        redo->trigger();
        if (laid)
            redo->trigger();
        QVERIFY(SameDeal(child->ShownLayout(), changed));
        // The texts read for the change come back with it.
        QCOMPARE(child->ShownLayout().interpret, changed.interpret);
        QVERIFY(child->IsModified());
        {
            ScriptedDialogs dialogs;
            dialogs.confirms = {Dialogs::Answer::Cancel};
            QVERIFY(!child->SubWindow()->close());
            QCOMPARE(dialogs.Asked("confirm").size(), 1);
        }
        undo->trigger();
        if (laid)
            undo->trigger();
        ScriptedDialogs dialogs;  // nothing is left to ask about
        QVERIFY(child->SubWindow()->close());
        QVERIFY(dialogs.shown.isEmpty());
    }

    // Backspace takes back the last card, into the time before when the one
    // shown is still empty; a laid fortune with nothing on it closes unasked.
    void backspace_takes_back_the_last_card() {
        {
            LayoutWindow* untouched = LayOwnCards();
            QVERIFY(untouched != nullptr);
            untouched->SetAsksForUnkept(true);
            ScriptedDialogs dialogs;
            QVERIFY(untouched->SubWindow()->close());
            QVERIFY(dialogs.shown.isEmpty());
        }
        LayoutWindow* child = LayOwnCards();
        QVERIFY(child != nullptr);
        const std::vector<Card> cards =
            FirstCardsOfThePack(child->CurrentFortune().past.querent, kDealtPlaceCount);
        const auto order = TellerOrder();
        for (std::size_t k = 0; k < order.size(); ++k)
            QVERIFY(child->Doc().LayCard(order[k], cards[k].number));
        QCOMPARE(child->Time(), 1);
        QCOMPARE(frame->Journal().Store().Count({}), int64_t{1});
        QTest::keyClick(frame->focusWidget(), Qt::Key_Backspace);
        QCOMPARE(child->Time(), 0);
        const int64_t kept = child->JournalId();
        QVERIFY(kept != 0);
        QCOMPARE(NextPlaceToLay(child->ShownLayout()), std::optional(order.back()));
        QVERIFY(ViewOfPlace(child, order.back())->IsNextToLay());
        QVERIFY(frame->statusBar()->currentMessage().startsWith(
            QStringLiteral("Снята карта: На сердце, место 5")));
        for (std::size_t k = 1; k < order.size(); ++k)
            QTest::keyClick(frame->focusWidget(), Qt::Key_Backspace);
        QCOMPARE(EmptyPlaces(child->ShownLayout()).size(), std::size_t{kDealtPlaceCount});
        // Every card back in the deck, in the pack's order.
        QVERIFY(child->ShownLayout().deck ==
                LayoutToLay(child->CurrentFortune().past.querent).deck);
        // Each card taken back is a step of its own to undo.
        frame->Action(Command::Undo)->trigger();
        QCOMPARE(*CardAt(child->ShownLayout(), order[0]), cards[0]);
        // Given up, the fortune stays in the journal as its past last lay whole.
        ScriptedDialogs dialogs;
        dialogs.confirms = {Dialogs::Answer::No};
        QVERIFY(child->SubWindow()->close());
        QCOMPARE(frame->Journal().Store().Count({}), int64_t{1});
        const std::unique_ptr<Document> journaled = frame->Journal().Open(kept);
        QVERIFY(journaled != nullptr);
        for (std::size_t k = 0; k < order.size(); ++k)
            QCOMPARE(*CardAt(journaled->CurrentFortune().past, order[k]), cards[k]);
    }
};

ZORAVIN_QT_TEST(LayingTest, "ui_laying_test")
#include "laying_test.moc"
