// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/card_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>

#include "art/card.h"
#include "core/cp1251.h"
#include "core/laying.h"
#include "data/card_names.h"
#include "platform/appearance.h"
#include "platform/card_pictures.h"
#include "platform/text.h"
#include "ui/card_table.h"

namespace {

// Card views have no text of their own; a screen reader hears the card they
// show, and clickable ones can be pressed like buttons.
class CardViewAccessible : public QAccessibleWidget {
  public:
    explicit CardViewAccessible(CardView* view)
        : QAccessibleWidget(view,
                            view->IsClickable() ? QAccessible::Button : QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return View()->AccessibleCardName();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        if (!View()->IsClickable())
            return {};
        return {pressAction()};
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction() && View()->IsClickable())
            emit View()->clicked();
    }

  private:
    CardView* View() const { return static_cast<CardView*>(widget()); }
};

QAccessibleInterface* CardViewAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("CardView") && object != nullptr && object->isWidgetType())
        return new CardViewAccessible(static_cast<CardView*>(object));
    return nullptr;
}

// What the place is called, for a screen reader's description.
QString PlaceName(const CardPlace& place) {
    if (place.IsQuerent())
        return QStringLiteral("Карта гадающего");
    return ToQString(InfoOf(*place.position).heading);
}

}  // namespace

CardView::CardView(const CardPlace& place, const CardNames& names, QWidget* parent)
    : QWidget(parent), place_(place), names_(names) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CardViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QString::fromLatin1(place.viewName));
    setGeometry(place.left, place.top, kCardWidth, kCardHeight);
    // Its number in the position, which the name (the position and the card)
    // does not say: a screen reader's Where Am I tells both without repeating.
    if (!place.IsQuerent())
        setAccessibleDescription(QStringLiteral("место %1").arg(place.cell + 1));
    // The window lets one view at a time into the Tab chain; the arrow keys
    // move between them. The others take no focus by themselves either: a
    // window coming to the front would give it to the first of them, not to
    // the card the user left (a click still focuses a card, see below).
    setFocusPolicy(Qt::NoFocus);
}

void CardView::ShowLayout(const Layout* layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    CardChanged();
}

void CardView::Reveal() {
    if (revealed_)
        return;
    revealed_ = true;
    CardChanged();
}

void CardView::CardChanged() {
    update();
    if (revealed_)
        NotifyNameChanged();
}

void CardView::SetNextToLay(bool next) {
    if (next == nextToLay_)
        return;
    nextToLay_ = next;
    CardChanged();
}

bool CardView::IsEmptyPlace() const {
    const Card* card = ShownCard();
    return card != nullptr && card->number == kEmptyPlace && !place_.IsQuerent();
}

const Card* CardView::ShownCard() const {
    return layout_ != nullptr ? place_.CardIn(*layout_) : nullptr;
}

QString CardView::AccessibleCardName() const {
    const QString place = PlaceName(place_);
    if (!revealed_)
        return QStringLiteral("%1: карта рубашкой вверх").arg(place);
    const Card* card = ShownCard();
    // An empty place is told by its number in the teller's order, so that a
    // deal can be followed place by place.
    if (IsEmptyPlace()) {
        const QString named = ToQString(PlaceName({*place_.position, place_.cell}));
        return nextToLay_ ? QStringLiteral("%1: пусто, следующая карта").arg(named)
                          : QStringLiteral("%1: пусто").arg(named);
    }
    if (card == nullptr || !IsPlayingCard(card->number))
        return QStringLiteral("%1: пустое место").arg(place);
    const std::string name = names_.DisplayName(*card, 0);
    return QStringLiteral("%1: %2").arg(
        place, name.empty() ? QStringLiteral("карта %1").arg(card->number) : ToQString(name));
}

void CardView::NotifyNameChanged() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void CardView::paintEvent(QPaintEvent*) {
    if (!revealed_)
        return;
    const Card* card = ShownCard();
    if (card == nullptr)
        return;
    QPainter painter(this);
    if (IsEmptyPlace())
        PaintEmptyPlace(painter);
    else
        DrawCard(*card, &painter, rect());
}

void CardView::PaintEmptyPlace(QPainter& painter) {
    // What of the place shows as a dealt table would: not under the places
    // that lie above it, and not over a card that lies below it.
    const auto* table = qobject_cast<const CardTable*>(parentWidget());
    QRegion shown(rect());
    if (table != nullptr) {
        bool above = false;
        for (const CardView* other : table->Views()) {
            if (other == this) {
                above = true;
                continue;
            }
            if (above || !other->IsEmptyPlace())
                shown -= other->geometry().translated(-pos());
        }
    }
    if (shown.isEmpty())
        return;
    painter.setClipRegion(shown);
    // The outline, and the place's number in the teller's order in the
    // largest part that shows; the place to fill next stands out.
    cardart::PaintEmptyPlace(painter, QRectF(rect()));
    QRect free;
    for (const QRect& part : shown) {
        if (part.width() * part.height() > free.width() * free.height())
            free = part;
    }
    const int rank = TellerRank({*place_.position, place_.cell}) + 1;
    QFont font = this->font();
    font.setPixelSize(std::max(6, std::min(height() / 5, free.width() * 2 / 5)));
    font.setBold(nextToLay_);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    // Black or white, whichever stands out from the cloth.
    const QColor ink = InkOn(table != nullptr ? table->Color() : QColor(0, 160, 0));
    if (nextToLay_) {
        const double line = std::max(2.0, width() / 24.0);
        const QRectF frame = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
        painter.setPen(QPen(palette().color(QPalette::Highlight), line));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, width() / 12.0, width() / 12.0);
        painter.setPen(ink);
    } else {
        QColor faint = ink;
        faint.setAlpha(150);
        painter.setPen(faint);
    }
    painter.drawText(free, Qt::AlignCenter, QString::number(rank));
}

void CardView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusChanged(true, event->reason());
}

void CardView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit focusChanged(false, event->reason());
}

void CardView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    if (pressed_)
        setFocus(Qt::MouseFocusReason);
}

void CardView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && IsClickable())
        emit clicked();
}

#include "moc_card_view.cpp"
