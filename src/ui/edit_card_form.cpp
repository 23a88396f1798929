/*
 * Offers a list of cards in a modal dialog and hands back the one picked. ChooseCard fills
 * availableCards and runs the dialog; the model reads that same list on demand, so changes to it
 * go through Refill or RemoveRow, which notify the view before and after. OK and a double click
 * both end in PickSelected, which takes the selected card out into chosenCard and closes with
 * Accepted. After a cancel, availableCards still holds every card offered.
 */
#include "ui/edit_card_form.h"

#include <QAbstractListModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

#include "core/cp1251.h"
#include "data/card_names.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"
#include "platform/text.h"

// The list keeps no texts of its own: it knows how many cards are offered and
// asks the chooser for the name of each row it shows.
class TAvailCardsModel final : public QAbstractListModel {
  public:
    explicit TAvailCardsModel(TEditCardForm& form) : QAbstractListModel(&form), form(form) {}

    // The list is flat: a valid parent is one of its rows and has no children, otherwise the tree
    // view would find the whole list again under each card.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(form.availableCards.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return form.OfferedCardName(index.row());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return ToQString("Доступные карты"_cp);
    }

    // The callback must finish its changes to availableCards before it returns, because views read
    // the rows anew once the reset ends.
    void Refill(auto&& change) {
        beginResetModel();
        change();
        endResetModel();
    }

    // The callback must remove exactly the one row announced here, or the view's rows no longer
    // match availableCards.
    void RemoveRow(int row, auto&& change) {
        beginRemoveRows(QModelIndex(), row, row);
        change();
        endRemoveRows();
    }

  private:
    TEditCardForm& form;
};

TEditCardForm::TEditCardForm(const TCardNames& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      names_(names) {
    setObjectName(QStringLiteral("EditCardForm"));
    setWindowTitle(ToQString("Выбор карты"_cp));
    setFixedSize(323, 273);

    model_ = new TAvailCardsModel(*this);

    cardList = new QTreeView(this);
    cardList->setObjectName(QStringLiteral("AvailCards"));
    cardList->setGeometry(8, 7, 233, 225);
    cardList->setModel(model_);
    cardList->setRootIsDecorated(false);
    cardList->setItemsExpandable(false);
    cardList->setUniformRowHeights(true);
    cardList->setAllColumnsShowFocus(true);
    cardList->setSelectionMode(QAbstractItemView::SingleSelection);
    cardList->setSelectionBehavior(QAbstractItemView::SelectRows);
    cardList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cardList->header()->setStretchLastSection(false);
    cardList->header()->setSectionsMovable(false);
    cardList->header()->resizeSection(0, 218);

    okButton = new TGlyphButton(QStyle::SP_DialogOkButton, QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("OkBtn"));
    okButton->setGeometry(80, 240, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TEditCardForm::PickSelected);

    cancelButton = new TGlyphButton(QStyle::SP_DialogCancelButton, ToQString("Отмена"_cp), this);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    cancelButton->setGeometry(168, 240, 75, 25);
    cancelButton->setAutoDefault(false);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The selection model exists only once setModel has run, so this connection has to come after
    // it.
    connect(cardList->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TEditCardForm::EnableOk);
    // A model reset clears the selection without a selectionChanged signal, so OK needs this
    // second trigger to be disabled after a refill.
    connect(model_, &QAbstractItemModel::modelReset, this, &TEditCardForm::EnableOk);
    connect(cardList, &QAbstractItemView::doubleClicked, this, &TEditCardForm::PickSelected);

    EnableOk();
}

TEditCardForm::~TEditCardForm() = default;

bool TEditCardForm::ChooseCard(const TColoda& deck, const TCard& current) {
    // Works on a copy of the deck with the current card put in row 0. For a deck of three, four
    // rows appear; row 2 is the deck's second card, and picking it leaves the current card and the
    // deck's first and third.
    model_->Refill([&] {
        availableCards = deck;
        availableCards.insert(availableCards.begin(), current);
    });
    cardList->clearSelection();
    cardList->setCurrentIndex(QModelIndex());
    cardList->scrollToTop();
    cardList->setFocus();
    EnableOk();
    return exec() == QDialog::Accepted;
}

QString TEditCardForm::OfferedCardName(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= availableCards.size())
        return {};
    return ToQString(names_.DisplayName(availableCards[static_cast<std::size_t>(row)], 0));
}

int TEditCardForm::SelectedRow() const {
    const QModelIndexList rows = cardList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TEditCardForm::EnableOk() {
    okButton->setEnabled(SelectedRow() >= 0);
}

void TEditCardForm::PickSelected() {
    const int row = SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= availableCards.size())
        return;
    // The card is copied out before the erase, which invalidates the iterator. Accepting comes
    // last, so the list is already reduced when ChooseCard returns.
    const auto at = availableCards.begin() + row;
    chosenCard = *at;
    model_->RemoveRow(row, [&] { availableCards.erase(at); });
    accept();
}

void TEditCardForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    // The chooser first opens at its own place near the top left of the screen.
    PlaceOnScreen(*this, QPoint(227, 179));
}
