#include <QAccessible>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>

#include "core/deck.h"
#include "core/random.h"
#include "data/card_names.h"
#include "font_fit.h"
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

// Twelve cards as a dealt layout leaves them, some of them upside down.
const Deck kDeck{{1, true},   {6, false}, {7, true},  {19, true}, {20, false}, {27, true},
                 {38, false}, {39, true}, {40, true}, {45, true}, {51, false}, {52, true}};
const Card kCurrent{12, false};

// Offers the cards and, while the chooser is up, lets `answer` act as the user.
bool Choose(CardChooser& form, const Deck& deck, const Card& current,
            const std::function<void()>& answer) {
    bool answered = false;
    QTimer::singleShot(0, &form, [&] {
        answered = true;
        answer();
        if (form.isVisible())
            form.reject();  // a failed check above must not leave it open
    });
    const bool result = form.ChooseCard(deck, current);
    if (!answered)
        QTest::qFail("the chooser was never shown", __FILE__, __LINE__);
    return result;
}

QString RowText(const CardChooser& form, int row) {
    const QAbstractItemModel* model = CardList(&form)->model();
    return model->data(model->index(row, 0)).toString();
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
        // The rows are named from the card-name dictionary in the working directory.
        QCOMPARE(ToQString(TestNames().DisplayName({38, true}, 0)), QStringLiteral("дама червей"));
    }

    void a_new_chooser_offers_nothing() {
        CardChooser form(TestNames());
        QCOMPARE(form.windowTitle(), QStringLiteral("Выбор карты"));
        QCOMPARE(form.size(), QSize(323, 273));
        QVERIFY(form.availableCards.empty());
        QCOMPARE(form.chosenCard, (Card{0, true}));
    }

    void rows_show_the_current_card_then_the_deck() {
        CardChooser form(TestNames());
        Choose(form, kDeck, kCurrent, [&] {
            const QAbstractItemModel* model = CardList(&form)->model();
            QCOMPARE(model->rowCount(), 13);
            QCOMPARE(model->columnCount(), 1);
            QCOMPARE(model->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("Доступные карты"));
            QVERIFY(!CardList(&form)->header()->isHidden());
            QCOMPARE(CardList(&form)->header()->sectionSize(0), 218);
            QCOMPARE(RowText(form, 0), QStringLiteral("дама треф"));
            QCOMPARE(RowText(form, 1), QStringLiteral("туз треф"));
            QCOMPARE(RowText(form, 2), QStringLiteral("шестёрка треф"));
            QCOMPARE(RowText(form, 7), QStringLiteral("дама червей"));
            QCOMPARE(RowText(form, 12), QStringLiteral("король пик"));
            for (int row = 1; row < 13; ++row) {
                QCOMPARE(RowText(form, row), ToQString(TestNames().DisplayName(kDeck[row - 1], 0)));
            }
            QCOMPARE(form.OfferedCardName(13), QString());
            QCOMPARE(form.OfferedCardName(-1), QString());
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
            for (int row : {0, 1, 7, 12}) {
                QTest::addRow("row %d by %s", row, how) << row << QString::fromLatin1(how);
            }
        }
    }

    void picking_a_row_takes_that_card_out_of_the_offer() {
        QFETCH(int, row);
        QFETCH(QString, how);
        CardChooser form(TestNames());
        const bool confirmed = Choose(form, kDeck, kCurrent, [&] {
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
        QCOMPARE(form.chosenCard, expected[static_cast<std::size_t>(row)]);
        expected.erase(expected.begin() + row);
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
            ClickRow(CardList(&form), 2);
            QCOMPARE(lastCurrent.row(), 2);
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
            ClickRow(CardList(&form), 3);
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
            QCOMPARE(CardList(&form)->geometry(), QRect(8, 7, 233, 225));
            QCOMPARE(CardList(&form)->header()->sectionSize(0), 218);
            // The buttons side by side in the middle under the list, at least as designed.
            for (QPushButton* button : {OkButton(&form), CancelButton(&form)}) {
                QCOMPARE(button->y(), 240);
                QCOMPARE(button->height(), 25);
                QVERIFY(button->width() >= 75);
            }
            QCOMPARE(CancelButton(&form)->x() - OkButton(&form)->geometry().right() - 1, 13);
            QVERIFY(qAbs(OkButton(&form)->x() + CancelButton(&form)->geometry().right() + 1 -
                         323) <= 1);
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
            // More than a handful of rows show without scrolling.
            QVERIFY(CardList(&form)->viewport()->height() >=
                    10 * CardList(&form)->sizeHintForRow(0));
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
            // The empty place is named by the same rule as a card: king's name, clubs.
            QCOMPARE(RowText(form, 0), QStringLiteral("король треф"));
            ClickRow(CardList(&form), 36);
            QTest::mouseClick(OkButton(&form), Qt::LeftButton);
        });
        QVERIFY(confirmed);
        QCOMPARE(form.chosenCard, pack.back());
        QCOMPARE(form.availableCards.size(), std::size_t{36});
        QCOMPARE(form.availableCards.front(), (Card{kEmptyPlace, true}));
    }
};

ZORAVIN_QT_TEST(CardChooserTest, "forms_card_chooser_test")
#include "card_chooser_test.moc"
