#include "ui/edit_card_form.h"

#include <QAbstractListModel>
#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

#include "core/cp1251.h"
#include "data/card_names.h"
#include "platform/text.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"

TEditCardForm* EditCardForm = nullptr;

// The list keeps no texts of its own: it knows how many cards are offered and
// asks the chooser for the name of each row it shows.
class TAvailCardsModel final : public QAbstractListModel {
  public:
    explicit TAvailCardsModel(TEditCardForm& form) : QAbstractListModel(&form), form(form) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(form.availableCards.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return form.AvailCardsData(index.row());
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (section != 0 || orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return {};
        return ToQString("Доступные карты"_cp);
    }

    void Refill(auto&& change) {
        beginResetModel();
        change();
        endResetModel();
    }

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

    model = new TAvailCardsModel(*this);

    AvailCards = new QTreeView(this);
    AvailCards->setObjectName(QStringLiteral("AvailCards"));
    AvailCards->setGeometry(8, 7, 233, 225);
    AvailCards->setModel(model);
    AvailCards->setRootIsDecorated(false);
    AvailCards->setItemsExpandable(false);
    AvailCards->setUniformRowHeights(true);
    AvailCards->setAllColumnsShowFocus(true);
    AvailCards->setSelectionMode(QAbstractItemView::SingleSelection);
    AvailCards->setSelectionBehavior(QAbstractItemView::SelectRows);
    AvailCards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AvailCards->header()->setStretchLastSection(false);
    AvailCards->header()->setSectionsMovable(false);
    AvailCards->header()->resizeSection(0, 218);

    Ok1 = new QAction(QStringLiteral("OK"), this);
    Ok1->setObjectName(QStringLiteral("Ok1"));
    connect(Ok1, &QAction::triggered, this, &TEditCardForm::Ok1Execute);

    OkBtn = new TGlyphButton(QStyle::SP_DialogOkButton, Ok1->text(), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setGeometry(80, 240, 75, 25);
    OkBtn->setDefault(true);
    connect(Ok1, &QAction::changed, OkBtn, [this] { OkBtn->setEnabled(Ok1->isEnabled()); });
    connect(OkBtn, &QPushButton::clicked, this, &TEditCardForm::PickSelected);

    CancelBtn = new TGlyphButton(QStyle::SP_DialogCancelButton, ToQString("Отмена"_cp), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(168, 240, 75, 25);
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    connect(AvailCards->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TEditCardForm::Ok1Update);
    connect(model, &QAbstractItemModel::modelReset, this, &TEditCardForm::Ok1Update);
    connect(AvailCards, &QAbstractItemView::doubleClicked, this, &TEditCardForm::PickSelected);

    Ok1Update();
    EditCardForm = this;
}

TEditCardForm::~TEditCardForm() {
    if (EditCardForm == this)
        EditCardForm = nullptr;
}

bool TEditCardForm::ChooseCard(const TColoda& deck, const TCard& current) {
    model->Refill([&] {
        availableCards = deck;
        availableCards.insert(availableCards.begin(), current);
    });
    AvailCards->clearSelection();
    AvailCards->setCurrentIndex(QModelIndex());
    AvailCards->scrollToTop();
    AvailCards->setFocus();
    Ok1Update();
    return exec() == QDialog::Accepted;
}

QString TEditCardForm::AvailCardsData(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= availableCards.size())
        return {};
    return ToQString(names_.DisplayName(availableCards[static_cast<std::size_t>(row)], 0));
}

int TEditCardForm::SelectedRow() const {
    const QModelIndexList rows = AvailCards->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void TEditCardForm::Ok1Update() {
    Ok1->setEnabled(SelectedRow() >= 0);
}

void TEditCardForm::Ok1Execute() {
    const int row = SelectedRow();
    if (row >= 0 && static_cast<std::size_t>(row) < availableCards.size()) {
        const auto at = availableCards.begin() + row;
        chosenCard = *at;
        model->RemoveRow(row, [&] { availableCards.erase(at); });
    } else {
        chosenCard = TCard{kNoCard, true};
    }
    accept();
}

void TEditCardForm::PickSelected() {
    Ok1Update();
    if (Ok1->isEnabled())
        Ok1->trigger();
}

void TEditCardForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed)
        return;
    placed = true;
    // The chooser first opens at its own place near the top left of the screen.
    PlaceOnScreen(*this, QPoint(227, 179));
}
