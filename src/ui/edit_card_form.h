#pragma once

#include <QDialog>

#include "core/card.h"
#include "core/coloda.h"
#include "data/card_names.h"

class QAction;
class QPushButton;
class QTreeView;
class TAvailCardsModel;

// The "Выбор карты" chooser: the card of the clicked place first, then the
// cards still in the deck; the user picks one of them. One chooser is made at
// start-up and reused for every edit.
class TEditCardForm : public QDialog {
    Q_OBJECT

  public:
    // The cards are listed by their names in `names`, kept by reference.
    explicit TEditCardForm(const TCardNames& names, QWidget* parent = nullptr);
    ~TEditCardForm() override;

    // Offers `current` and the cards of `deck`, shows the chooser modally and
    // returns true when the user confirmed a pick. Then chosenCard holds the
    // picked card and availableCards the offered cards without it.
    bool ChooseCard(const TColoda& deck, const TCard& current);

    // The text of list row `row`: the card's name, or nothing for a row that
    // does not exist.
    QString AvailCardsData(int row) const;

    QTreeView* AvailCards;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;
    QAction* Ok1;

    TColoda availableCards;
    TCard chosenCard;

  public slots:
    void Ok1Execute();
    void Ok1Update();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // OK, a double click and Enter all pick the selected row the same way.
    void PickSelected();
    int SelectedRow() const;

    const TCardNames& names_;
    TAvailCardsModel* model;
    bool placed = false;
};

extern TEditCardForm* EditCardForm;
