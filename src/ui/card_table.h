// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <array>

#include "ui/card_places.h"

class CardNames;
class CardView;
class FocusMark;
class Layout;

// The cloth with the 24 card places of a layout, as the user sees and plays
// it: it scales the table to its own size, keeping the proportions, paints the
// cloth and the names of the positions, turns the cards over as they are dealt
// and moves the keyboard focus from card to card. Each place is a CardView, a
// child widget with its own name and rectangle on screen, which screen readers
// and tests find. Which layout it shows, and what a chosen card leads to, is
// the business of whoever holds the table; it knows nothing of files.
// A designed length at `scale`, rounded to whole pixels as the table draws it.
int Scaled(int designed, double scale);

class CardTable : public QWidget {
    Q_OBJECT

  public:
    // The card names are kept by reference, for what a screen reader hears.
    CardTable(const CardNames& names, QWidget* parent);
    ~CardTable() override;

    // The card views, one for each of kCardPlaces and in its order, which is
    // stacking order.
    const std::array<CardView*, kCardPlaceCount>& Views() const { return views_; }
    // The layout whose cards the views show; read at every paint.
    void ShowLayout(const Layout* layout);

    QColor Color() const { return color_; }
    void SetColor(const QColor& color);
    // Whether the names of the positions are written on the cloth.
    void SetCaptionsShown(bool shown);
    bool CaptionsShown() const { return captionsShown_; }

    // The size of the table at scale 1; the table is scaled to fit the widget
    // and centred in it, never below half that size.
    QSize DesignedSize() const { return designed_; }
    void SetDesignedSize(QSize size);
    // How many widget pixels one pixel of the designed table takes.
    double Scale() const { return scale_; }
    // Where the scaled table lies in the widget.
    QRect TableRect() const;
    // Where card `place` lies at the current scale.
    QRect PlaceRect(const CardPlace& place) const;
    // Scales and centres the table in the widget's size now; a resize of a
    // widget that is not shown yet would do it only once it is.
    void Fit();
    // The scale one zoom step larger (1) or smaller (-1) than the current one,
    // or the designed one (0); a step up goes no further than `largest`.
    double ZoomTarget(int step, double largest) const;
    // The largest zoom step no larger than `room`, the smallest if none is.
    static double ZoomStepWithin(double room);

    // The deal: how many cards are face up, in the order of kCardDealOrder.
    int Revealed() const { return revealed_; }
    bool Dealing() const { return revealed_ < kCardPlaceCount; }
    // Turns the next card over; the last one does not end the deal by itself:
    // the deal's owner decides when it has ended.
    void RevealNext();
    // Turns every card left over at once; while the deal was still on, says
    // so with dealCut().
    void RevealAll();
    // A key pressed on `widget` while the cards are dealt shows them all at
    // once, as a key or a click on the table does.
    void EndDealOnKeys(QWidget* widget);

    // The view the Tab key brings the focus to, and the arrow keys move on from.
    CardView* KeyView() const { return keyView_; }
    // Makes `view` the key view, with the focus when a card of the table has it.
    void SetKeyView(CardView* view);
    // The view next to `from` in the direction of an arrow key, by where they
    // lie on the table; nullptr where there is none.
    CardView* Neighbour(const CardView* from, int key) const;

  signals:
    // A card was clicked, pressed by a screen reader, or chosen with Enter or Space.
    void cardChosen(CardView* view);
    // The deal was cut short, every card turned over before its time.
    void dealCut();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PaintCaptions(QPainter& painter);
    void FocusView(CardView* view);
    void ViewFocusChanged(CardView* view, bool focused, Qt::FocusReason reason);

    std::array<CardView*, kCardPlaceCount> views_{};
    CardView* keyView_ = nullptr;
    FocusMark* focusMark_ = nullptr;
    QColor color_;
    bool captionsShown_ = false;
    QSize designed_;
    double scale_ = 1.0;
    int left_ = 0;  // where the scaled table starts, centred in a wide widget
    int top_ = 0;   // and in a tall one
    int revealed_ = 0;
};
