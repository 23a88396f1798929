#include "ui/card_view.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

#include "platform/card_pictures.h"

namespace {

// Card views have no text of their own; a screen reader hears the card they
// show, and clickable ones can be pressed like buttons.
class TCardViewAccessible : public QAccessibleWidget {
  public:
    explicit TCardViewAccessible(TCardView* view)
        : QAccessibleWidget(view, view->OnClick ? QAccessible::Button : QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return View()->AccessibleCardName();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override {
        if (!View()->OnClick)
            return {};
        return {pressAction()};
    }

    void doAction(const QString& actionName) override {
        if (actionName == pressAction())
            View()->Click();
    }

  private:
    TCardView* View() const { return static_cast<TCardView*>(widget()); }
};

QAccessibleInterface* CardViewAccessibleFactory(const QString& key, QObject* object) {
    if (key == QLatin1String("TCardView") && object != nullptr && object->isWidgetType())
        return new TCardViewAccessible(static_cast<TCardView*>(object));
    return nullptr;
}

}  // namespace

TCardView::TCardView(const QString& name, int left, int top, QWidget* parent) : QWidget(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(CardViewAccessibleFactory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(name);
    setGeometry(left, top, kCardWidth, kCardHeight);
}

void TCardView::Click() {
    if (OnClick)
        OnClick(this);
}

QString TCardView::AccessibleCardName() const {
    return OnDescribe ? OnDescribe(this) : QString();
}

void TCardView::NotifyNameChanged() {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void TCardView::paintEvent(QPaintEvent*) {
    if (!OnPaint)
        return;
    QPainter painter(this);
    OnPaint(this, painter);
}

void TCardView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
}

void TCardView::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click)
        Click();
}
