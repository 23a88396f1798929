// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>

#include "core/deck.h"
#include "core/laying.h"
#include "core/random.h"
#include "data/card_names.h"
#include "font_fit.h"
#include "platform/card_pictures.h"
#include "platform/text.h"
#include "qt_test_main.h"
#include "support.h"
#include "ui/card_chooser.h"
#include "window_parts.h"

// Failure messages name the cards.
char* toString(const Card& card) {
    return QTest::toString(
        QStringLiteral("card %1%2").arg(card.number).arg(card.upright ? "" : " (upside down)"));
}

namespace {

// Twelve cards as a dealt layout leaves them, shuffled, some of them upside down.
const Deck kDeck{{40, true},  {6, false},  {52, true}, {19, true}, {1, true},   {27, true},
                 {38, false}, {20, false}, {39, true}, {45, true}, {51, false}, {7, true}};
const Card kCurrent{12, false};
// The same twelve, by their places in kDeck, as the list shows them: suit by
// suit in the pack's order.
const int kPackOrder[] = {4, 1, 11, 3, 7, 5, 6, 8, 0, 9, 10, 2};

bool Answer(CardChooser& form, const std::function<bool()>& show,
            const std::function<void()>& answer);

// Offers the cards and, while the chooser is up, lets `answer` act as the user.
bool Choose(CardChooser& form, const Deck& deck, const Card& current,
            const std::function<void()>& answer) {
    return Answer(
        form, [&] { return form.ChooseCard(deck, current); }, answer);
}

// Shows the chooser through `show` and, while it is up, lets `answer` act as the user.
bool Answer(CardChooser& form, const std::function<bool()>& show,
            const std::function<void()>& answer) {
    bool answered = false;
    QTimer::singleShot(0, &form, [&] {
        answered = true;
        answer();
        if (form.isVisible())
            form.reject();  // a failed check above must not leave it open
    });
    const bool result = show();
    if (!answered)
        QTest::qFail("the chooser was never shown", __FILE__, __LINE__);
    return result;
}

QString RowText(const CardChooser& form, int row, int role = Qt::DisplayRole) {
    const QAbstractItemModel* model = CardList(&form)->model();
    return model->data(model->index(row, 0), role).toString();
}

// The names the list shows, top to bottom.
QStringList Rows(const CardChooser& form) {
    QStringList rows;
    for (int row = 0; row < CardList(&form)->model()->rowCount(); ++row)
        rows.append(RowText(form, row));
    return rows;
}

// The card whose picture a row shows (painted in its own colour by the tests).
int PictureOf(const CardChooser& form, int row) {
    const QAbstractItemModel* model = CardList(&form)->model();
    const QPixmap picture = model->data(model->index(row, 0), Qt::DecorationRole).value<QPixmap>();
    return CardAt(picture.toImage(), picture.toImage().rect().center());
}

QLineEdit* Filter(const QWidget* window) {
    return window->findChild<QLineEdit*>(QStringLiteral("cardFilter"));
}

// Types `text` as a user does on the list, which has the focus when the chooser opens.
// (QTest::keyClicks knows Latin letters only.)
void Type(const CardChooser& form, const QString& text) {
    for (const QChar ch : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(CardList(&form), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(CardList(&form), &release);
    }
}

void ClickRow(QTreeView* view, int row, bool twice = false) {
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index);
    const QPoint at = view->visualRect(index).center();
    if (twice) {
        // Through the window, as the windowing system delivers it: press, release,
        // and a second press that becomes the double click.
        QWindow* window = view->window()->windowHandle();
        QTest::mouseDClick(window, Qt::LeftButton, {}, view->viewport()->mapTo(view->window(), at));
    } else {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
}

Deck Offered(const Deck& deck, const Card& current) {
    Deck offered = deck;
    offered.insert(offered.begin(), current);
    return offered;
}

}  // namespace

class CardChooserTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        LoadCardPictures(PaintSolidCard);
        // The rows are named from the card-name dictionary in the working directory.
        QCOMPARE(ToQString(TestNames().DisplayName({38, true}, 0)), QStringLiteral("дама червей"));
    }

    void a_new_chooser_offers_nothing() {
        CardChooser form(TestNames());
        QCOMPARE(form.windowTitle(), QStringLiteral("Выбор карты"));
        QVERIFY(form.width() >= 323 && form.height() >= 273);
        QVERIFY(form.availableCards.empty());
        QCOMPARE(form.chosenCard, (Card{0, true}));
    }

    // The card on the table first, then the deck grouped by suit in the pack's
    // order, each row the card's picture and its name, spoken by that name.
    void rows_show_the_current_card_then_the_deck_in_pack_order() {
        CardChooser form(TestNames());
        Choose(form, kDeck, kCurrent, [&] {
            const QAbstractItemModel* model = CardList(&form)->model();
            QCOMPARE(model->rowCount(), 13);
            QCOMPARE(model->columnCount(), 1);
            QCOMPARE(model->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("Доступные карты"));
            QVERIFY(!CardList(&form)->header()->isHidden());
            QCOMPARE(RowText(form, 0), QStringLiteral("дама треф"));
            QCOMPARE(RowText(form, 1), QStringLiteral("туз треф"));
            QCOMPARE(RowText(form, 2), QStringLiteral("шестёрка треф"));
            QCOMPARE(RowText(form, 7), QStringLiteral("дама червей"));
            QCOMPARE(RowText(form, 12), QStringLiteral("король пик"));
            QCOMPARE(PictureOf(form, 0), kCurrent.number);
            QCOMPARE(form.RowOfOffered(0), 0);
            for (int k = 0; k < 12; ++k) {
                const Card& card = kDeck[static_cast<std::size_t>(kPackOrder[k])];
                const QString name = ToQString(TestNames().DisplayName(card, 0));
                QCOMPARE(RowText(form, k + 1), name);
                QCOMPARE(RowText(form, k + 1, Qt::AccessibleTextRole), name);
                QCOMPARE(PictureOf(form, k + 1), card.number);
                QCOMPARE(form.RowOfOffered(kPackOrder[k] + 1), k + 1);
                QCOMPARE(form.OfferedCardName(kPackOrder[k] + 1), name);
            }
            QCOMPARE(form.OfferedCardName(13), QString());
            QCOMPARE(form.OfferedCardName(-1), QString());
            QCOMPARE(form.RowOfOffered(13), -1);
        });
    }

    void ok_is_enabled_exactly_while_a_row_is_selected() {
        CardChooser form(TestNames());
        Choose(form, kDeck, kCurrent, [&] {
            QVERIFY(!OkButton(&form)->isEnabled());
            ClickRow(CardList(&form), 4);
            QVERIFY(OkButton(&form)->isEnabled());
            CardList(&form)->clearSelection();
            QVERIFY(!OkButton(&form)->isEnabled());
            QTest::mouseClick(OkButton(&form),
                              Qt::LeftButton);  // disabled: nothing happens
            QVERIFY(form.isVisible());
            ClickRow(CardList(&form), 2);
            QVERIFY(OkButton(&form)->isEnabled());
            form.reject();
        });
        // The next edit starts again without a selection.
        Choose(form, kDeck, kCurrent, [&] {
            QVERIFY(!CardList(&form)->selectionModel()->hasSelection());
            QVERIFY(!OkButton(&form)->isEnabled());
        });
    }

    void picking_a_row_takes_that_card_out_of_the_offer_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        for (const char* how : {"ok button", "double click", "enter key"}) {
            for (int offer : {0, 1, 7, 12}) {
                QTest::addRow("offer %d by %s", offer, how) << offer << QString::fromLatin1(how);
            }
        }
    }

    void picking_a_row_takes_that_card_out_of_the_offer() {
        QFETCH(int, row);
        QFETCH(QString, how);
        CardChooser form(TestNames());
        const int offer = row;
        const bool confirmed = Choose(form, kDeck, kCurrent, [&] {
            const int row = form.RowOfOffered(offer);
            if (how == u"double click") {
                ClickRow(CardList(&form), row, true);
                return;
            }
            ClickRow(CardList(&form), row);
            if (how == u"ok button") {
                QTest::mouseClick(OkButton(&form), Qt::LeftButton);
            } else {
                QTest::keyClick(CardList(&form), Qt::Key_Return);
            }
        });
        QVERIFY(confirmed);
        Deck expected = Offered(kDeck, kCurrent);
        QCOMPARE(form.chosenCard, expected[static_cast<std::size_t>(offer)]);
        expected.erase(expected.begin() + offer);
        QCOMPARE(form.availableCards, expected);
        QVERIFY(!form.isVisible());
    }

    // The list is named for a screen reader, and picking a row never makes
    // another row current on the way out: a screen reader would speak that card.
    void picking_speaks_no_other_card() {
        CardChooser form(TestNames());
        QCOMPARE(QAccessible::queryAccessibleInterface(CardList(&form))->text(QAccessible::Name),
                 QStringLiteral("Доступные карты"));
        QModelIndex lastCurrent;
        QObject::connect(CardList(&form)->selectionModel(), &QItemSelectionModel::currentChanged,
                         &form, [&](const QModelIndex& current) { lastCurrent = current; });
        const bool confirmed = Choose(form, kDeck, kCurrent, [&] {
            ClickRow(CardList(&form), form.RowOfOffered(2));
            QCOMPARE(lastCurrent.row(), form.RowOfOffered(2));
            QTest::keyClick(CardList(&form), Qt::Key_Return);
        });
        QVERIFY(confirmed);
        QCOMPARE(form.chosenCard, Offered(kDeck, kCurrent)[2]);
        QVERIFY(!lastCurrent.isValid());
    }

    // Nothing selected, neither Enter nor a double click on no row picks anything.
    void enter_without_a_selection_picks_nothing() {
        CardChooser form(TestNames());
        const bool confirmed = Choose(form, kDeck, kCurrent, [&] {
            QTest::keyClick(CardList(&form), Qt::Key_Return);
            QVERIFY(form.isVisible());
            const QPoint below = CardList(&form)->viewport()->rect().bottomLeft() + QPoint(5, -3);
            QTest::mouseDClick(CardList(&form)->viewport(), Qt::LeftButton, {}, below);
            QVERIFY(form.isVisible());
            form.reject();
        });
        QVERIFY(!confirmed);
        QCOMPARE(form.chosenCard, (Card{0, true}));
        QCOMPARE(form.availableCards, Offered(kDeck, kCurrent));
    }

    void cancelling_changes_nothing_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "cancel button";
        QTest::newRow("escape key") << "escape key";
        QTest::newRow("window closed") << "window closed";
    }

    void cancelling_changes_nothing() {
        QFETCH(QString, how);
        CardChooser form(TestNames());
        // An earlier edit left its pick behind.
        QVERIFY(Choose(form, kDeck, kCurrent, [&] {
            ClickRow(CardList(&form), form.RowOfOffered(3));
            QTest::mouseClick(OkButton(&form), Qt::LeftButton);
        }));
        const Card earlier = form.chosenCard;
        QCOMPARE(earlier, kDeck[2]);

        const Card current{45, false};
        const bool confirmed = Choose(form, kDeck, current, [&] {
            ClickRow(CardList(&form), 5);
            if (how == u"cancel button")
                QTest::mouseClick(CancelButton(&form), Qt::LeftButton);
            if (how == u"escape key")
                QTest::keyClick(CardList(&form), Qt::Key_Escape);
            if (how == u"window closed")
                form.close();
        });
        QVERIFY(!confirmed);
        QVERIFY(!form.isVisible());
        QCOMPARE(form.chosenCard, earlier);
        QCOMPARE(form.availableCards, Offered(kDeck, current));
    }

    void keeps_its_design_and_grows_with_a_larger_font() {
        Deck pack;
        Random random;
        pack.Fill(random);
        {
            CardChooser form(TestNames());
            VERIFY_NOTHING_CLIPPED(form);
            // The name field over the list, the list at least as designed.
            const QRect list = CardList(&form)->geometry();
            QCOMPARE(list.x(), 8);
            QVERIFY(list.width() >= 233 && list.height() >= 225);
            QVERIFY(CardList(&form)->header()->sectionSize(0) >= 218);
            QVERIFY(Filter(&form)->geometry().bottom() < list.top());
            // The buttons side by side in the middle under the list, at least as designed.
            for (QPushButton* button : {OkButton(&form), CancelButton(&form)}) {
                QCOMPARE(button->y(), list.bottom() + 1 + 8);
                QCOMPARE(button->height(), 25);
                QVERIFY(button->width() >= 75);
            }
            QCOMPARE(CancelButton(&form)->x() - OkButton(&form)->geometry().right() - 1, 13);
            QVERIFY(qAbs(OkButton(&form)->x() + CancelButton(&form)->geometry().right() + 1 -
                         form.width()) <= 1);
        }
        ApplicationFont large(14);
        CardChooser form(TestNames());
        Choose(form, pack, Card{kEmptyPlace, true}, [&] {
            VERIFY_NOTHING_CLIPPED(form);
            QVERIFY2(form.width() >= 323 && form.height() > 273,
                     qPrintable(QStringLiteral("%1 x %2").arg(form.width()).arg(form.height())));
            QCOMPARE(form.minimumSize(), form.maximumSize());
            // Every name and the heading fit in the column.
            const QHeaderView* header = CardList(&form)->header();
            QVERIFY(header->sectionSize(0) >= header->sectionSizeHint(0));
            const QFontMetrics metrics(CardList(&form)->font());
            for (int row = 0; row < CardList(&form)->model()->rowCount(); ++row) {
                const QString name = RowText(form, row);
                QVERIFY2(header->sectionSize(0) > metrics.horizontalAdvance(name),
                         qPrintable(name));
            }
            QVERIFY(CardList(&form)->width() >= header->sectionSize(0));
            // Several cards, pictures and all, show without scrolling.
            QVERIFY(CardList(&form)->viewport()->height() >=
                    6 * CardList(&form)->sizeHintForRow(0));
        });
    }

    void undealt_layout_offers_the_empty_place_and_the_whole_pack() {
        Deck pack;
        Random random;
        pack.Fill(random);
        QCOMPARE(pack.size(), std::size_t{36});
        CardChooser form(TestNames());
        const bool confirmed = Choose(form, pack, Card{kEmptyPlace, true}, [&] {
            QCOMPARE(CardList(&form)->model()->rowCount(), 37);
            // The empty place is shown as what it is, not by the rule for a
            // card's name, which would make it a second king of clubs.
            QCOMPARE(RowText(form, 0), QStringLiteral("пустое место"));
            QCOMPARE(PictureOf(form, 0), 0);
            ClickRow(CardList(&form), form.RowOfOffered(36));
            QTest::mouseClick(OkButton(&form), Qt::LeftButton);
        });
        QVERIFY(confirmed);
        QCOMPARE(form.chosenCard, pack.back());
        QCOMPARE(form.availableCards.size(), std::size_t{36});
        QCOMPARE(form.availableCards.front(), (Card{kEmptyPlace, true}));
    }

    // Typed on the list or in the name field, a name narrows the list to the
    // cards it may begin, and the first of them is picked by Enter.
    void typing_a_name_narrows_the_list_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("a rank") << QStringLiteral("туз")
                                << QStringList{"туз треф", "туз бубен", "туз червей", "туз пик"};
        QTest::newRow("a rank and a suit") << QStringLiteral("дама п") << QStringList{"дама пик"};
        QTest::newRow("upper case, ё")
            << QStringLiteral("ШЕСТЁРКА Ч") << QStringList{"шестёрка червей"};
        QTest::newRow("short") << QStringLiteral("9 ч") << QStringList{"девятка червей"};
        QTest::newRow("a designation") << QStringLiteral("10t") << QStringList{"десятка треф"};
        QTest::newRow("a suit") << QStringLiteral("бубновая")
                                << QStringList{"шестёрка бубен", "семёрка бубен", "восьмёрка бубен",
                                               "девятка бубен",  "десятка бубен", "дама бубен"};
        QTest::newRow("no card") << QStringLiteral("двойка") << QStringList{};
    }
    void typing_a_name_narrows_the_list() {
        QFETCH(QString, typed);
        QFETCH(QStringList, rows);
        CardChooser form(TestNames());
        const Deck pack = OrderedPack();
        const bool confirmed = Answer(
            form, [&] { return form.ChooseCardToLay(pack); },
            [&] {
                Type(form, typed);
                QCOMPARE(Filter(&form)->text(), typed);
                QCOMPARE(Rows(form), rows);
                QCOMPARE(OkButton(&form)->isEnabled(), !rows.isEmpty());
                QTest::keyClick(Filter(&form), Qt::Key_Return);
                if (rows.isEmpty()) {
                    QVERIFY(form.isVisible());  // nothing to pick
                    // Erasing the name brings the whole pack back, nothing picked.
                    Filter(&form)->clear();
                    QCOMPARE(Rows(form).size(), 36);
                    QVERIFY(!OkButton(&form)->isEnabled());
                }
            });
        QCOMPARE(confirmed, !rows.isEmpty());
        if (confirmed) {
            QCOMPARE(ToQString(TestNames().DisplayName(form.chosenCard, 0)), rows.first());
            QCOMPARE(form.availableCards.size(), std::size_t{35});
            QCOMPARE(form.availableCards.Find(form.chosenCard.number), -1);
        }
    }

    // Laying: only the cards not yet laid, for the place named; the arrows of
    // the name field move in the list.
    void laying_offers_only_the_unlaid_cards_and_names_the_place() {
        Layout layout = LayoutToLay(Card{38, true});
        QVERIFY(LayCard(layout, {kPast, 0}, 1));  // the ace of clubs is laid
        CardChooser form(TestNames());
        const bool confirmed = Answer(
            form,
            [&] {
                return form.ChooseCardToLay(UnlaidCards(layout), QRect(),
                                            QStringLiteral("Минувшее, место 2"));
            },
            [&] {
                QCOMPARE(Rows(form).size(), 34);
                QVERIFY(!Rows(form).contains(QStringLiteral("туз треф")));
                QVERIFY(!Rows(form).contains(QStringLiteral("дама червей")));
                QCOMPARE(RowText(form, 0), QStringLiteral("шестёрка треф"));
                QCOMPARE(form.accessibleDescription(), QStringLiteral("Минувшее, место 2"));
                Type(form, QStringLiteral("ту"));
                QCOMPARE(Rows(form), (QStringList{"туз бубен", "туз червей", "туз пик"}));
                QTest::keyClick(Filter(&form), Qt::Key_Down);
                QTest::keyClick(Filter(&form), Qt::Key_Return);
            });
        QVERIFY(confirmed);
        QCOMPARE(form.chosenCard, (Card{27, true}));  // the ace of hearts
        QCOMPARE(form.availableCards.size(), std::size_t{33});
    }
};

ZORAVIN_QT_TEST(CardChooserTest, "forms_card_chooser_test")
#include "card_chooser_test.moc"
