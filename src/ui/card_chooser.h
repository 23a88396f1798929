#pragma once

#include <QDialog>
#include <QRect>

#include "core/card.h"
#include "core/deck.h"
#include "data/card_names.h"

class QPushButton;
class QTreeView;
class AvailableCardsModel;

// The "Выбор карты" chooser: the card of the clicked place first, then the
// cards still in the deck; the user picks one of them. The frame makes one
// chooser and reuses it for every edit. It keeps its designed size and grows
// with a larger font or longer names.
class CardChooser : public QDialog {
    Q_OBJECT

  public:
    // The cards are listed by their names in `names`, kept by reference.
    explicit CardChooser(const CardNames& names, QWidget* parent = nullptr);
    ~CardChooser() override;

    // Offers `current` and the cards of `deck`, shows the chooser modally and
    // returns true when the user picked a card. Then chosenCard holds the
    // picked card and availableCards the offered cards without it.
    // The chooser opens beside `beside` (a card on the screen, in global
    // coordinates), not over it, where one is given.
    bool ChooseCard(const Deck& deck, const Card& current, const QRect& beside = QRect());

    // The name of the card offered in list row `row`, or nothing for a row
    // that does not exist.
    QString OfferedCardName(int row) const;

    Deck availableCards;
    Card chosenCard;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // OK, a double click and Enter all pick the selected row the same way.
    void PickSelected();
    void EnableOk();
    int SelectedRow() const;
    // Widens the column and the list for the names and the font in use.
    void FitListToFont();

    QTreeView* cardList_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    const CardNames& names_;
    AvailableCardsModel* model_;
    bool placed_ = false;
    QRect beside_;
};
