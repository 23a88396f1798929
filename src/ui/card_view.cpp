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
class TCardViewAccessible : public QAccessibleWidget {
  public:
    explicit TCardViewAccessible(TCardView* view)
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
    TCardView* View() const { return static_cast<TCardView*>(widget()); }
};

QAccessibleInterface* CardViewAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("TCardView") && object != nullptr && object->isWidgetType())
        return new TCardViewAccessible(static_cast<TCardView*>(object));
    return nullptr;
}

// What the place is called, for a screen reader's description.
QString PlaceName(const TCardPlace& place) {
    if (place.IsQuerent())
        return QStringLiteral("Карта гадающего");
    return ToQString(PositionInfo(*place.position).heading);
}

}  // namespace

TCardView::TCardView(const TCardPlace& place, const TCardNames& names, QWidget* parent)
    : QWidget(parent), place_(place), names_(names) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CardViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QString::fromLatin1(place.viewName));
    setGeometry(place.left, place.top, kCardWidth, kCardHeight);
    setAccessibleDescription(PlaceName(place));
    // The window lets one view at a time into the Tab chain; the arrow keys move between them.
    setFocusPolicy(Qt::ClickFocus);
}

void TCardView::ShowLayout(const TRasclad* layout) {
    if (layout == layout_)
        return;
    layout_ = layout;
    CardChanged();
}

void TCardView::Reveal() {
    if (revealed_)
        return;
    revealed_ = true;
    CardChanged();
}

void TCardView::CardChanged() {
    update();
    if (revealed_)
        NotifyNameChanged();
}

const TCard* TCardView::Card() const {
    return layout_ != nullptr ? place_.Card(*layout_) : nullptr;
}

QString TCardView::AccessibleCardName() const {
    const QString place = PlaceName(place_);
    if (!revealed_)
        return QStringLiteral("%1: карта не открыта").arg(place);
    const TCard* card = Card();
    if (card == nullptr || !IsPlayingCard(card->number))
        return QStringLiteral("%1: пустое место").arg(place);
    const std::string name = names_.DisplayName(*card, 0);
    return QStringLiteral("%1: %2").arg(
        place, name.empty() ? QStringLiteral("карта %1").arg(card->number) : ToQString(name));
}

void TCardView::NotifyNameChanged() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TCardView::paintEvent(QPaintEvent*) {
    if (!revealed_)
        return;
    const TCard* card = Card();
    if (card == nullptr)
        return;
    QPainter painter(this);
    DrawCard(*card, &painter, rect());
}

void TCardView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    emit focusChanged(true, event->reason());
}

void TCardView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    emit focusChanged(false, event->reason());
}

void TCardView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TCardView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && IsClickable())
        emit clicked();
}
