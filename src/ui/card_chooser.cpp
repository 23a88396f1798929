#include "ui/card_chooser.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "core/cp1251.h"
#include "data/card_names.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"
#include "platform/text.h"

namespace {

// The designed sizes, kept at the default font; a larger font grows them.
constexpr QSize kListSize(233, 225);
constexpr int kColumnWidth = 218;
// At least this many rows show without scrolling, whatever the font.
constexpr int kShownRows = 12;

}  // namespace

// The list keeps no texts of its own: it knows how many cards are offered and
// asks the chooser for the name of each row it shows.
class AvailableCardsModel final : public QAbstractListModel {
  public:
    explicit AvailableCardsModel(CardChooser& form) : QAbstractListModel(&form), form(form) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(form.availableCards.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid())
            return {};
        // The first row is the card on the table now, marked as such.
        const bool current = index.row() == 0;
        switch (role) {
            case Qt::DisplayRole:
                return form.OfferedCardName(index.row());
            case Qt::FontRole: {
                if (!current)
                    return {};
                QFont bold = form.font();
                bold.setBold(true);
                return bold;
            }
            case Qt::ToolTipRole:
            case Qt::AccessibleDescriptionRole:
                return current ? QVariant(QStringLiteral("Карта, которая сейчас на столе"))
                               : QVariant();
            default:
                return {};
        }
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
    CardChooser& form;
};

CardChooser::CardChooser(const CardNames& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      names_(names) {
    setObjectName(QStringLiteral("cardChooser"));
    setWindowTitle(ToQString("Выбор карты"_cp));

    model_ = new AvailableCardsModel(*this);

    cardList_ = new QTreeView(this);
    cardList_->setObjectName(QStringLiteral("availableCards"));
    // What a screen reader calls the list when it takes the focus.
    cardList_->setAccessibleName(ToQString("Доступные карты"_cp));
    cardList_->setModel(model_);
    cardList_->setRootIsDecorated(false);
    cardList_->setItemsExpandable(false);
    cardList_->setUniformRowHeights(true);
    cardList_->setAllColumnsShowFocus(true);
    cardList_->setSelectionMode(QAbstractItemView::SingleSelection);
    cardList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    cardList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cardList_->header()->setStretchLastSection(false);
    cardList_->header()->setSectionsMovable(false);

    okButton_ = MakeGlyphButton(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &CardChooser::PickSelected);

    cancelButton_ = MakeGlyphButton(this, QStyle::SP_DialogCancelButton, ToQString("Отмена"_cp),
                                    "cancelButton");
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    // The designed window: the list at the top left with room to its right,
    // the two buttons centred under it. The window is as large as its contents
    // need, never smaller than designed, and follows font changes.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(13);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 7, 8, 8);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(8);
    layout->setColumnMinimumWidth(1, 74);
    layout->addWidget(cardList_, 0, 0);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FitListToFont();

    connect(cardList_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CardChooser::EnableOk);
    connect(model_, &QAbstractItemModel::modelReset, this, &CardChooser::EnableOk);
    connect(cardList_, &QAbstractItemView::doubleClicked, this, &CardChooser::PickSelected);

    EnableOk();
    // Laid out at once: the window has its size and its parts their places
    // before it is first shown.
    layout->activate();
}

CardChooser::~CardChooser() = default;

bool CardChooser::ChooseCard(const Deck& deck, const Card& current, const QRect& beside) {
    beside_ = beside;
    model_->Refill([&] {
        availableCards = deck;
        availableCards.insert(availableCards.begin(), current);
    });
    cardList_->clearSelection();
    // The keyboard starts at the card on the table, nothing picked yet.
    cardList_->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    FitListToFont();
    cardList_->scrollToTop();
    cardList_->setFocus();
    EnableOk();
    return exec() == QDialog::Accepted;
}

QString CardChooser::OfferedCardName(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= availableCards.size())
        return {};
    return ToQString(names_.DisplayName(availableCards[static_cast<std::size_t>(row)], 0));
}

int CardChooser::SelectedRow() const {
    const QModelIndexList rows = cardList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void CardChooser::EnableOk() {
    okButton_->setEnabled(SelectedRow() >= 0);
}

void CardChooser::PickSelected() {
    const int row = SelectedRow();
    if (row < 0 || static_cast<std::size_t>(row) >= availableCards.size())
        return;
    const auto at = availableCards.begin() + row;
    chosenCard = *at;
    accept();
    // Without a current row: taking the current row out of the list would make
    // the next one current, and a screen reader would speak a card the user
    // did not pick.
    cardList_->selectionModel()->clear();
    model_->RemoveRow(row, [&] { availableCards.erase(at); });
}

void CardChooser::FitListToFont() {
    // The column is as wide as the widest name it may show and its heading;
    // the list keeps the designed room for its frame and scroll bar beside it.
    const QFontMetrics metrics(cardList_->font());
    const int textMargin =
        2 * (cardList_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cardList_) + 1);
    int column = std::max(kColumnWidth, cardList_->header()->sectionSizeHint(0));
    for (int row = 0; row < model_->rowCount(); ++row)
        column = std::max(column, metrics.horizontalAdvance(OfferedCardName(row)) + textMargin);
    cardList_->header()->resizeSection(0, column);

    const int height = cardList_->header()->sizeHint().height() +
                       kShownRows * metrics.lineSpacing() + 2 * cardList_->frameWidth();
    // Fixed, as a view would otherwise ask for a default size of its own.
    cardList_->setFixedSize(
        QSize(column + kListSize.width() - kColumnWidth, std::max(kListSize.height(), height)));
}

void CardChooser::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        FitListToFont();
}

void CardChooser::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (beside_.isValid()) {
        PlaceBeside(*this, beside_);
        placed_ = true;
        return;
    }
    if (placed_)
        return;
    placed_ = true;
    // The chooser first opens at its own place near the top left of the screen.
    PlaceOnScreen(*this, QPoint(227, 179));
}

#include "moc_card_chooser.cpp"
