// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include "ui/card_places.h"

class CardNames;
class Layout;
class QPainter;

// The view of one card place of a layout window: a light widget of one card's
// size (at the table's scale) that paints the card its place holds in the
// layout shown, once the deal has revealed it. Where it paints nothing, the
// window's background shows through. Views of places other than the querent's
// can be clicked. Keys the view does not handle itself go on to the window.
class CardView : public QWidget {
    Q_OBJECT

  public:
    // The card names are kept by reference, for what a screen reader hears.
    CardView(const CardPlace& place, const CardNames& names, QWidget* parent);

    const CardPlace& Place() const { return place_; }
    bool IsClickable() const { return !place_.IsQuerent(); }

    // The layout whose card is shown; read at every paint, so that a card
    // replaced in it shows at the next repaint.
    void ShowLayout(const Layout* layout);
    bool IsRevealed() const { return revealed_; }
    void Reveal();
    // Repaints after the card of the place was replaced and tells a screen reader.
    void CardChanged();
    // Whether the place is empty and the next one to lay a card into, which
    // it shows with a mark and a screen reader hears.
    bool IsNextToLay() const { return nextToLay_; }
    void SetNextToLay(bool next);
    // Whether the place is there and holds no card.
    bool IsEmptyPlace() const;

    // What a screen reader calls the view: the place and, once revealed, the
    // card; before, that it lies face down.
    QString AccessibleCardName() const;

  signals:
    // A click of the left mouse button, or a screen reader's press.
    void clicked();
    // The view gained (with the reason) or lost the keyboard focus.
    void focusChanged(bool focused, Qt::FocusReason reason);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    const Card* ShownCard() const;
    void PaintEmptyPlace(QPainter& painter);
    void NotifyNameChanged();

    const CardPlace& place_;
    const CardNames& names_;
    const Layout* layout_ = nullptr;
    bool revealed_ = false;
    bool pressed_ = false;
    bool nextToLay_ = false;
};
