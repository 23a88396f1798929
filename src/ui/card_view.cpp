#include "ui/card_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/cp1251.h"
#include "data/card_names.h"
#include "platform/card_pictures.h"
#include "platform/text.h"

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

const Card* CardView::ShownCard() const {
    return layout_ != nullptr ? place_.CardIn(*layout_) : nullptr;
}

QString CardView::AccessibleCardName() const {
    const QString place = PlaceName(place_);
    if (!revealed_)
        return QStringLiteral("%1: карта рубашкой вверх").arg(place);
    const Card* card = ShownCard();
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
    DrawCard(*card, &painter, rect());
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
