// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/card_table.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/appearance.h"
#include "platform/text.h"
#include "ui/card_view.h"

namespace {

// The table never shrinks below half its designed size: every card stays visible.
constexpr double kSmallestScale = 0.5;
// The sizes a zoom steps through, as scales of the designed table.
constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};

// Where a position's name is written on the cloth, in designed table pixels:
// in free cloth beside its cards.
struct CaptionPlace {
    Position position;
    QRect box;
    Qt::Alignment alignment;
};

const CaptionPlace kCaptionPlaces[] = {
    {kPast, {40, 118, 170, 16}, Qt::AlignLeft | Qt::AlignBottom},
    {kNearFuture, {455, 8, 190, 16}, Qt::AlignLeft | Qt::AlignTop},
    {kFarFuture, {452, 118, 172, 16}, Qt::AlignRight | Qt::AlignBottom},
    {kNearPast, {8, 240, 200, 16}, Qt::AlignRight | Qt::AlignTop},
    {kHeart, {456, 346, 191, 16}, Qt::AlignLeft | Qt::AlignTop},
};

}  // namespace

int Scaled(int designed, double scale) {
    return static_cast<int>(std::lround(designed * scale));
}

// A frame around the view that has the keyboard focus, above the cards that
// cover part of it in a fan.
class FocusMark : public QWidget {
  public:
    explicit FocusMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // The lines grow with the table: on a maximised window a frame of the
    // designed width is lost against the card's own border.
    void SetScale(double scale) {
        if (scale == scale_)
            return;
        scale_ = scale;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double outer = std::max(3.0, std::round(3 * scale_));
        const double inner = std::max(1.0, std::round(scale_));
        // A light and a dark line, so that the frame shows on any cloth and any card.
        const double o = outer / 2;
        painter.setPen(QPen(palette().color(QPalette::Highlight), outer));
        painter.drawRoundedRect(QRectF(rect()).adjusted(o, o, -o, -o), 4 * scale_, 4 * scale_);
        const double i = outer + inner / 2;
        painter.setPen(QPen(Qt::white, inner));
        painter.drawRoundedRect(QRectF(rect()).adjusted(i, i, -i, -i), 3 * scale_, 3 * scale_);
    }

  private:
    double scale_ = 1.0;
};

CardTable::CardTable(const CardNames& names, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cardTable"));
    // Creation order is stacking order: later views cover earlier ones.
    for (std::size_t i = 0; i < kCardPlaces.size(); ++i) {
        auto* view = new CardView(kCardPlaces[i], names, this);
        connect(view, &CardView::clicked, this, [this, view] { emit cardChosen(view); });
        connect(view, &CardView::focusChanged, this,
                [this, view](bool focused, Qt::FocusReason reason) {
                    ViewFocusChanged(view, focused, reason);
                });
        view->installEventFilter(this);
        views_[i] = view;
        if (kCardPlaces[i].IsQuerent())
            keyView_ = view;
    }
    // Tab, and the window's activation, come to the table at the querent's card.
    keyView_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(keyView_);
    focusMark_ = new FocusMark(this);
}

CardTable::~CardTable() = default;

void CardTable::ShowLayout(const Layout* layout) {
    for (CardView* view : views_)
        view->ShowLayout(layout);
}

void CardTable::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void CardTable::SetCaptionsShown(bool shown) {
    if (shown == captionsShown_)
        return;
    captionsShown_ = shown;
    update();
}

void CardTable::SetDesignedSize(QSize size) {
    if (size == designed_)
        return;
    designed_ = size;
    Fit();
}

QRect CardTable::TableRect() const {
    return QRect(left_, top_, Scaled(designed_.width(), scale_),
                 Scaled(designed_.height(), scale_));
}

QRect CardTable::PlaceRect(const CardPlace& place) const {
    // Edges are rounded, not sizes, so that gaps and fan overlaps scale with the cards.
    const int left = left_ + Scaled(place.left, scale_);
    const int top = top_ + Scaled(place.top, scale_);
    const int right = left_ + Scaled(place.left + kCardWidth, scale_);
    const int bottom = top_ + Scaled(place.top + kCardHeight, scale_);
    return QRect(left, top, right - left, bottom - top);
}

double CardTable::ZoomTarget(int step, double largest) const {
    if (step == 0)
        return 1.0;
    if (step > 0) {
        double target = kZoomSteps[std::size(kZoomSteps) - 1];
        for (double candidate : kZoomSteps) {
            if (candidate > scale_ + 0.01) {
                target = candidate;
                break;
            }
        }
        // Never larger than the room, though never smaller than it is either.
        return target > largest ? std::max(scale_, largest) : target;
    }
    double target = kZoomSteps[0];
    for (double candidate : kZoomSteps) {
        if (candidate < scale_ - 0.01)
            target = candidate;
    }
    return target;
}

double CardTable::ZoomStepWithin(double room) {
    double step = kZoomSteps[0];
    for (double candidate : kZoomSteps) {
        if (candidate <= room + 0.001)
            step = std::max(step, candidate);
    }
    return step;
}

void CardTable::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Fit();
}

void CardTable::Fit() {
    if (designed_.isEmpty())
        return;
    scale_ = std::max(kSmallestScale, std::min(width() / static_cast<double>(designed_.width()),
                                               height() / static_cast<double>(designed_.height())));
    left_ = std::max(0, (width() - Scaled(designed_.width(), scale_)) / 2);
    top_ = std::max(0, (height() - Scaled(designed_.height(), scale_)) / 2);
    for (CardView* view : views_)
        view->setGeometry(PlaceRect(view->Place()));
    focusMark_->SetScale(scale_);
    if (focusMark_->isVisible() && keyView_ != nullptr)
        focusMark_->setGeometry(keyView_->geometry());
    update();
}

void CardTable::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (captionsShown_)
        PaintCaptions(painter);
}

void CardTable::PaintCaptions(QPainter& painter) {
    // Black or white, whichever stands out more from the cloth.
    const QColor ink = InkOn(color_);
    QFont font = this->font();
    font.setPixelSize(std::max(1, Scaled(11, scale_)));
    painter.setFont(font);
    painter.setPen(ink);
    for (const CaptionPlace& place : kCaptionPlaces) {
        const QRect box(left_ + Scaled(place.box.left(), scale_),
                        top_ + Scaled(place.box.top(), scale_), Scaled(place.box.width(), scale_),
                        Scaled(place.box.height(), scale_));
        painter.drawText(box, static_cast<int>(place.alignment) | Qt::TextDontClip,
                         ToQString(InfoOf(place.position).heading));
    }
}

void CardTable::RevealNext() {
    if (!Dealing())
        return;
    views_[kCardDealOrder[static_cast<std::size_t>(revealed_)]]->Reveal();
    ++revealed_;
}

void CardTable::RevealAll() {
    if (!Dealing())
        return;
    for (int i = revealed_; i < kCardPlaceCount; ++i)
        views_[kCardDealOrder[static_cast<std::size_t>(i)]]->Reveal();
    revealed_ = kCardPlaceCount;
    emit dealCut();
}

void CardTable::EndDealOnKeys(QWidget* widget) {
    widget->installEventFilter(this);
}

CardView* CardTable::Neighbour(const CardView* from, int key) const {
    if (from == nullptr)
        return nullptr;
    const auto centre = [](const CardPlace& place) {
        return QPointF(place.left + kCardWidth / 2.0, place.top + kCardHeight / 2.0);
    };
    const QPointF start = centre(from->Place());
    CardView* best = nullptr;
    double bestScore = 0;
    for (CardView* view : views_) {
        if (view == from)
            continue;
        const QPointF d = centre(view->Place()) - start;
        double along = 0;
        double across = 0;
        switch (key) {
            case Qt::Key_Left:
                along = -d.x();
                across = d.y();
                break;
            case Qt::Key_Right:
                along = d.x();
                across = d.y();
                break;
            case Qt::Key_Up:
                along = -d.y();
                across = d.x();
                break;
            case Qt::Key_Down:
                along = d.y();
                across = d.x();
                break;
            default:
                return nullptr;
        }
        // Only places that lie that way, the nearest first, straight lines before diagonals.
        if (along < 1)
            continue;
        const double score = along + 2 * std::abs(across);
        if (best == nullptr || score < bestScore) {
            best = view;
            bestScore = score;
        }
    }
    return best;
}

void CardTable::SetKeyView(CardView* view) {
    if (view == nullptr || view == keyView_)
        return;
    if (keyView_->hasFocus()) {
        FocusView(view);
        return;
    }
    // In a window in the background the card is the one the focus comes back to.
    const bool focusReturnsHere = window()->focusWidget() == keyView_;
    keyView_->setFocusPolicy(Qt::NoFocus);
    keyView_ = view;
    keyView_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(keyView_);
    if (focusReturnsHere)
        keyView_->setFocus(Qt::OtherFocusReason);
}

void CardTable::FocusView(CardView* view) {
    if (view != nullptr)
        view->setFocus(Qt::ShortcutFocusReason);
}

void CardTable::ViewFocusChanged(CardView* view, bool focused, Qt::FocusReason reason) {
    if (!focused) {
        if (view == keyView_)
            focusMark_->hide();
        return;
    }
    // Only the user moves the focus to another card: a window coming to the
    // front gives it back to the card that had it.
    const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                        reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (!byUser && keyView_ != nullptr && keyView_ != view) {
        keyView_->setFocus(reason);
        return;
    }
    // The focused view is the one Tab comes back to.
    if (keyView_ != view) {
        if (keyView_ != nullptr)
            keyView_->setFocusPolicy(Qt::NoFocus);
        keyView_ = view;
        keyView_->setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(keyView_);
    }
    focusMark_->setGeometry(view->geometry());
    focusMark_->raise();
    focusMark_->show();
}

void CardTable::keyPressEvent(QKeyEvent* event) {
    auto* view = qobject_cast<CardView*>(focusWidget());
    if (view == nullptr || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            FocusView(Neighbour(view, event->key()));
            break;
        case Qt::Key_Home:
            for (CardView* candidate : views_) {
                if (candidate->Place().IsQuerent())
                    FocusView(candidate);
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            emit cardChosen(view);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void CardTable::mousePressEvent(QMouseEvent* event) {
    if (Dealing())
        RevealAll();
    QWidget::mousePressEvent(event);
}

bool CardTable::eventFilter(QObject* watched, QEvent* event) {
    // Any key or a click on a card while the cards are being dealt shows them
    // all at once; Tab still moves on as well. A click on another widget
    // watched (a time button chosen mid-deal) does not: the deal goes on.
    if (Dealing()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
                case Qt::Key_Shift:
                case Qt::Key_Control:
                case Qt::Key_Alt:
                case Qt::Key_Meta:
                case Qt::Key_AltGr:
                    break;
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                    RevealAll();
                    break;
                default:
                    RevealAll();
                    return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress &&
                   qobject_cast<CardView*>(watched) != nullptr) {
            RevealAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

#include "moc_card_table.cpp"
