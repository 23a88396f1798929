// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/card_chooser.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

#include "core/card_name_parser.h"
#include "core/cp1251.h"
#include "data/card_names.h"
#include "platform/card_pictures.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"
#include "platform/text.h"

namespace {

// The designed sizes, kept at the default font; a larger font grows them.
constexpr QSize kListSize(233, 225);
constexpr int kColumnWidth = 218;
// At least this many rows show without scrolling, whatever the font.
constexpr int kShownRows = 6;

// Where a card comes in the pack: suit by suit, ace, six to king; anything
// else after the pack.
int PackOrder(const Card& card) {
    if (!IsPlayingCard(card.number))
        return 1000;
    const auto rank = std::find(kPackRanks.begin(), kPackRanks.end(), CardRank(card.number));
    return CardSuit(card.number) * 100 + static_cast<int>(rank - kPackRanks.begin());
}

}  // namespace

// The list keeps no texts of its own: it shows the offered cards in the order
// the chooser gives (the card on the table first, then the pack's order), only
// those the typed name leaves, and asks the chooser for each one's name and
// picture.
class AvailableCardsModel final : public QAbstractListModel {
  public:
    explicit AvailableCardsModel(CardChooser& form) : QAbstractListModel(&form), form(form) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(shown_.size());
    }

    // The offered card a row shows, or -1.
    int OfferAt(int row) const {
        return row >= 0 && static_cast<std::size_t>(row) < shown_.size()
                   ? shown_[static_cast<std::size_t>(row)]
                   : -1;
    }
    int RowOf(int offer) const {
        const auto at = std::find(shown_.begin(), shown_.end(), offer);
        return at == shown_.end() ? -1 : static_cast<int>(at - shown_.begin());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const int offer = OfferAt(index.isValid() ? index.row() : -1);
        if (offer < 0)
            return {};
        const Card& card = form.availableCards[static_cast<std::size_t>(offer)];
        // The first offer is the card on the table now, marked as such.
        const bool current = form.hasCurrent_ && offer == 0;
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                // An empty place is no card, whatever name the rule for cards gives it.
                return IsPlayingCard(card.number) ? form.OfferedCardName(offer)
                                                  : ToQString("пустое место"_cp);
            case Qt::DecorationRole:
                return form.Picture(card);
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

    // Shows the offered cards that `text` may be the start of a name of, the
    // card on the table first and the rest in the pack's order.
    void Show(const QString& text) {
        beginResetModel();
        shown_.clear();
        const std::string typed = FromQString(text);
        const std::string folded = FoldCardText(typed);
        const std::vector<int32_t> named = CardsNamedFrom(typed);
        for (std::size_t k = 0; k < form.availableCards.size(); ++k) {
            const Card& card = form.availableCards[k];
            const bool fits = folded.empty() ||
                              std::find(named.begin(), named.end(), card.number) != named.end() ||
                              (IsPlayingCard(card.number) &&
                               FoldCardText(form.names_.DisplayName(card, 0)).starts_with(folded));
            if (fits)
                shown_.push_back(static_cast<int>(k));
        }
        const auto first =
            shown_.begin() + (form.hasCurrent_ && !shown_.empty() && shown_.front() == 0 ? 1 : 0);
        std::stable_sort(first, shown_.end(), [&](int a, int b) {
            return PackOrder(form.availableCards[static_cast<std::size_t>(a)]) <
                   PackOrder(form.availableCards[static_cast<std::size_t>(b)]);
        });
        endResetModel();
    }

  private:
    CardChooser& form;
    std::vector<int> shown_;  // indices of availableCards, in the order shown
};

CardChooser::CardChooser(const CardNames& names, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      names_(names) {
    setObjectName(QStringLiteral("cardChooser"));
    setWindowTitle(ToQString("Выбор карты"_cp));

    model_ = new AvailableCardsModel(*this);

    placeLabel_ = new QLabel(this);
    placeLabel_->setObjectName(QStringLiteral("chooserPlace"));
    placeLabel_->hide();

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("cardFilter"));
    filter_->setPlaceholderText(ToQString("дама пик, 9 ч, туз…"_cp));
    filter_->setClearButtonEnabled(true);
    auto* filterLabel = new QLabel(ToQString("&Найти:"_cp), this);
    filterLabel->setBuddy(filter_);
    filter_->setAccessibleName(ToQString("Найти карту по названию"_cp));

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
    // The column is as wide as the widest name, so there is nothing to scroll to sideways.
    cardList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Typing on the list goes to the name field, and the arrows of the name
    // field move in the list, so either may have the focus.
    cardList_->installEventFilter(this);
    filter_->installEventFilter(this);

    okButton_ = MakeGlyphButton(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &CardChooser::PickSelected);

    cancelButton_ = MakeGlyphButton(this, QStyle::SP_DialogCancelButton, ToQString("Отмена"_cp),
                                    "cancelButton");
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    // The name field over the list, the list at the left with room to its
    // right, the two buttons centred under it. The window is as large as its
    // contents need, never smaller than designed, and follows font changes.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(13);
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    buttons->addStretch(1);

    auto* search = new QHBoxLayout;
    search->setSpacing(6);
    search->addWidget(filterLabel);
    search->addWidget(filter_, 1);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 7, 8, 8);
    layout->setHorizontalSpacing(0);
    layout->setVerticalSpacing(8);
    layout->setColumnMinimumWidth(1, 74);
    layout->addWidget(placeLabel_, 0, 0, 1, 2);
    layout->addLayout(search, 1, 0);
    layout->addWidget(cardList_, 2, 0);
    layout->addLayout(buttons, 3, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FitListToFont();

    connect(filter_, &QLineEdit::textChanged, this, &CardChooser::Narrow);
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

bool CardChooser::ChooseCard(const Deck& deck, const Card& current, const QRect& beside,
                             const QString& placeName) {
    availableCards = deck;
    availableCards.insert(availableCards.begin(), current);
    hasCurrent_ = true;
    return Choose(beside, placeName);
}

bool CardChooser::ChooseCardToLay(const Deck& unlaid, const QRect& beside, const QString& placeName,
                                  const QString& typed) {
    availableCards = unlaid;
    hasCurrent_ = false;
    return Choose(beside, placeName, typed);
}

bool CardChooser::Choose(const QRect& beside, const QString& placeName, const QString& typed) {
    beside_ = beside;
    placeLabel_->setText(placeName);
    placeLabel_->setVisible(!placeName.isEmpty());
    setAccessibleDescription(placeName);
    {
        const QSignalBlocker quiet(filter_);
        filter_->clear();
    }
    model_->Show(QString());
    cardList_->clearSelection();
    // The keyboard starts at the card on the table, nothing picked yet.
    cardList_->selectionModel()->setCurrentIndex(model_->index(0, 0),
                                                 QItemSelectionModel::NoUpdate);
    FitListToFont();
    cardList_->scrollToTop();
    cardList_->setFocus();
    if (!typed.isEmpty()) {
        filter_->setText(typed);
        filter_->setFocus();
        typedStart_ = true;
    }
    EnableOk();
    return exec() == QDialog::Accepted;
}

QString CardChooser::OfferedCardName(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= availableCards.size())
        return {};
    return ToQString(names_.DisplayName(availableCards[static_cast<std::size_t>(index)], 0));
}

int CardChooser::RowOfOffered(int index) const {
    return model_->RowOf(index);
}

void CardChooser::Narrow(const QString& text) {
    model_->Show(text);
    // What the name leaves is picked at once by Enter; with no name typed,
    // nothing is picked until the user picks it.
    const QModelIndex first = model_->index(0, 0);
    if (!text.trimmed().isEmpty() && first.isValid()) {
        cardList_->selectionModel()->setCurrentIndex(
            first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        cardList_->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    }
    cardList_->scrollToTop();
    EnableOk();
}

int CardChooser::SelectedOffer() const {
    const QModelIndexList rows = cardList_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : model_->OfferAt(rows.first().row());
}

void CardChooser::EnableOk() {
    okButton_->setEnabled(SelectedOffer() >= 0);
}

void CardChooser::PickSelected() {
    const int offer = SelectedOffer();
    if (offer < 0)
        return;
    chosenCard = availableCards[static_cast<std::size_t>(offer)];
    accept();
    // Without a current row: taking the current row out of the list would make
    // the next one current, and a screen reader would speak a card the user
    // did not pick.
    cardList_->selectionModel()->clear();
    availableCards.erase(availableCards.begin() + offer);
    hasCurrent_ = hasCurrent_ && offer != 0;
    model_->Show(filter_->text());
}

bool CardChooser::eventFilter(QObject* watched, QEvent* event) {
    // A dialog shown gives its field the focus as Tab would, which selects
    // the whole text: what was typed on the table goes on after its end.
    if (watched == filter_ && event->type() == QEvent::FocusIn && typedStart_) {
        typedStart_ = false;
        QMetaObject::invokeMethod(
            filter_, [this] { filter_->end(false); }, Qt::QueuedConnection);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (watched == cardList_) {
        const QString text = key->text();
        const bool typing = !text.isEmpty() && text.at(0).isPrint() &&
                            !(text == u" " && filter_->text().isEmpty()) &&
                            !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        const bool erasing = key->key() == Qt::Key_Backspace && !filter_->text().isEmpty();
        if (typing || erasing) {
            filter_->setFocus(Qt::OtherFocusReason);
            QApplication::sendEvent(filter_, event);
            return true;
        }
    } else if (watched == filter_) {
        switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                QApplication::sendEvent(cardList_, event);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QPixmap CardChooser::Picture(const Card& card) const {
    const QSize size = cardList_->iconSize();
    const int key = IsPlayingCard(card.number) ? card.number : 0;
    if (const auto found = pictures_.constFind(key); found != pictures_.constEnd())
        return *found;
    const qreal ratio = devicePixelRatioF();
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        DrawCard(card, &painter, QRect(QPoint(0, 0), size));
    }
    pictures_.insert(key, picture);
    return picture;
}

void CardChooser::FitListToFont() {
    const QFontMetrics metrics(cardList_->font());
    // Each card as a small picture beside its name, in the card's proportions.
    const int iconHeight = 2 * metrics.height() + 4;
    const QSize icon(iconHeight * 71 / 96, iconHeight);
    if (icon != cardList_->iconSize()) {
        cardList_->setIconSize(icon);
        pictures_.clear();
    }
    // The column is as wide as the widest name it may show, with its picture,
    // and its heading; the list keeps the designed room for its frame and
    // scroll bar beside it.
    const int textMargin =
        2 * (cardList_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cardList_) + 1);
    int column = std::max(kColumnWidth, cardList_->header()->sectionSizeHint(0));
    for (std::size_t k = 0; k < availableCards.size(); ++k)
        column = std::max(column, metrics.horizontalAdvance(OfferedCardName(static_cast<int>(k))) +
                                      icon.width() + 3 * textMargin);
    cardList_->header()->resizeSection(0, column);

    // A row holds the picture and the item's own margins around it.
    const int row = std::max(icon.height() + 8, metrics.lineSpacing());
    const int height =
        cardList_->header()->sizeHint().height() + kShownRows * row + 2 * cardList_->frameWidth();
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
