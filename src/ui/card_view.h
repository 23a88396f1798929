#pragma once

#include <QString>
#include <QWidget>

#include "ui/card_places.h"

class TCardNames;
class TRasclad;

// The view of one card place of a layout window: a light widget of one card's
// size that paints the card its place holds in the layout shown, once the deal
// has revealed it. Where it paints nothing, the window's background shows
// through. Views of places other than the querent's can be clicked.
class TCardView : public QWidget {
    Q_OBJECT

  public:
    // The card names are kept by reference, for what a screen reader hears.
    TCardView(const TCardPlace& place, const TCardNames& names, QWidget* parent);

    const TCardPlace& Place() const { return place_; }
    bool IsClickable() const { return !place_.IsQuerent(); }

    // The layout whose card is shown; read at every paint, so that a card
    // replaced in it shows at the next repaint.
    void ShowLayout(const TRasclad* layout);
    bool IsRevealed() const { return revealed_; }
    void Reveal();
    // Repaints after the card of the place was replaced and tells a screen reader.
    void CardChanged();

    // What a screen reader calls the view.
    QString AccessibleCardName() const;

  signals:
    // A click of the left mouse button, or a screen reader's press.
    void clicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    const TCard* Card() const;
    void NotifyNameChanged();

    const TCardPlace& place_;
    const TCardNames& names_;
    const TRasclad* layout_ = nullptr;
    bool revealed_ = false;
    bool pressed_ = false;
};
