// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <vector>

#include "core/card.h"
#include "core/deck.h"
#include "data/card_names.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;
class AvailableCardsModel;

// The "Выбор карты" chooser: each card offered as its picture with its name,
// the card of the clicked place first, then the others grouped by suit in the
// pack's order; typing a name («дама пик», «9 ч», «туз», «qp») narrows the
// list, so a card is picked from the keyboard alone: type, arrows, Enter. The
// frame makes one chooser and reuses it for every edit. It keeps at least its
// designed size and grows with a larger font or longer names.
class CardChooser : public QDialog {
    Q_OBJECT

  public:
    // The cards are listed by their names in `names`, kept by reference.
    explicit CardChooser(const CardNames& names, QWidget* parent = nullptr);
    ~CardChooser() override;

    // Offers `current` and the cards of `deck`, shows the chooser modally and
    // returns true when the user picked a card. Then chosenCard holds the
    // picked card and availableCards the offered cards without it, in the
    // order offered (`current` first, then the deck's order).
    // The chooser opens beside `beside` (a card on the screen, in global
    // coordinates), not over it, where one is given. `placeName` says which
    // place the card is for («Скоро грядущее, место 3»), where given.
    bool ChooseCard(const Deck& deck, const Card& current, const QRect& beside = QRect(),
                    const QString& placeName = QString());
    // For laying one's own cards: offers only `unlaid` (UnlaidCards of the
    // layout), as no card lies in the place yet, and otherwise works as
    // ChooseCard. The caller lays chosenCard with LayCard, which keeps the deck.
    // `typed` is what the user began the name with on the table, already in
    // the name field.
    bool ChooseCardToLay(const Deck& unlaid, const QRect& beside = QRect(),
                         const QString& placeName = QString(), const QString& typed = QString());

    // The name of offered card `index` (of availableCards), or nothing for an
    // index that does not exist.
    QString OfferedCardName(int index) const;
    // The list row that shows offered card `index`, or -1 where the typed
    // name leaves it out or there is no such card.
    int RowOfOffered(int index) const;

    Deck availableCards;
    Card chosenCard;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class AvailableCardsModel;

    bool Choose(const QRect& beside, const QString& placeName, const QString& typed = QString());
    // OK, a double click and Enter all pick the selected row the same way.
    void PickSelected();
    void EnableOk();
    void Narrow(const QString& text);
    int SelectedOffer() const;
    // Widens the column and the list for the names and the font in use.
    void FitListToFont();
    // The card's picture at the list's icon size, painted once for each card.
    QPixmap Picture(const Card& card) const;

    QLabel* placeLabel_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTreeView* cardList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    const CardNames& names_;
    AvailableCardsModel* model_;
    bool hasCurrent_ = false;  // availableCards[0] is the card on the table
    bool placed_ = false;
    bool typedStart_ = false;  // the name field holds what was typed on the table
    QRect beside_;
    mutable QHash<int, QPixmap> pictures_;
};
