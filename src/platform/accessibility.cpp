// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

// Tells screen readers what certain widgets are, and speaks notices through an otherwise invisible
// widget. The Expose functions only mark a widget with a property; Factory reads the marks when Qt
// asks for the widget's accessible interface and picks the matching class. Qt keeps an interface
// once made, so a widget has to be marked before it is first asked about. Announcer works by being
// hidden and shown, and holds a notice back while another window is in front.
const char* const kHeadingProperty = "zoravinHeading";
const char* const kRadioProperty = "zoravinRadioButton";
const char* const kPaneProperty = "zoravinPlainPane";

// "R&&D &Team" becomes "R&D Team". The pairs are set aside as a control character first, because
// removing single marks would take both halves of a pair.
QString WithoutMnemonic(QString text) {
    // "&&" stands for a plain "&"; a single one marks the mnemonic.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(u'\x01', u'&');
    return text;
}

class HeadingAccessible : public QAccessibleWidget {
  public:
    explicit HeadingAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Heading) {}

    QString text(QAccessible::Text t) const override {
        // A name set on the widget itself wins; the label's text serves only when there is none.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutMnemonic(static_cast<QLabel*>(widget())->text());
        return QAccessibleWidget::text(t);
    }
};

class RadioButtonAccessible : public QAccessibleWidget {
  public:
    explicit RadioButtonAccessible(QAbstractButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return WithoutMnemonic(Button()->text());
        return QAccessibleWidget::text(t);
    }

    // Qt's state for a plain widget knows nothing of checking, so both flags are added here, read
    // from the button at each call.
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.checkable = true;
        state.checked = Button()->isChecked();
        return state;
    }

    // Replaces the base class's list, so pressing is the one action offered.
    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& actionName) override {
        // click() takes the button's usual route, with its signals and its group's exclusive
        // choice, and does nothing on a disabled button.
        if (actionName == pressAction())
            Button()->click();
    }

  private:
    QAbstractButton* Button() const { return static_cast<QAbstractButton*>(widget()); }
};

class AnnouncerAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        // Read from the announcer at the time of asking, so the interface holds no copy that could
        // go stale.
        if (t == QAccessible::Name)
            return static_cast<Announcer*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

// Qt asks with each class name of the object's hierarchy in turn; the classes
// here have no meta-object of their own, so they are known by Qt's base names.
QAccessibleInterface* Factory(const QString& key, QObject* object) {
    // Returning null leaves the object to Qt's other factories and its own interfaces.
    if (object == nullptr || !object->isWidgetType())
        return nullptr;
    if (key == QLatin1String("QLabel") && object->property(kHeadingProperty).toBool())
        return new HeadingAccessible(static_cast<QLabel*>(object));
    // Tested without regard to the key, so it already answers for the most derived class name,
    // before Qt reaches its own button interface.
    if (object->property(kRadioProperty).toBool()) {
        if (auto* button = qobject_cast<QAbstractButton*>(object))
            return new RadioButtonAccessible(button);
    }
    // Asked first with the object's own class, before Qt's own interface for it.
    if (object->property(kPaneProperty).toBool() && object->metaObject()->className() == key)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Pane);
    if (key == QLatin1String("QWidget")) {
        // qobject_cast would need Q_OBJECT, which Announcer does not declare.
        if (auto* announcer = dynamic_cast<Announcer*>(object))
            return new AnnouncerAccessible(announcer);
    }
    return nullptr;
}

// The static's initializer runs once, so the factory is installed a single time however many
// widgets are exposed.
void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    Q_UNUSED(installed);
}

}  // namespace

void ExposeAsHeading(QLabel& label) {
    InstallFactory();
    label.setProperty(kHeadingProperty, true);
}

void ExposeAsPlainPane(QWidget& widget) {
    InstallFactory();
    widget.setProperty(kPaneProperty, true);
}

void ExposeAsRadioButton(QAbstractButton& button) {
    InstallFactory();
    button.setProperty(kRadioProperty, true);
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    InstallFactory();
    setObjectName(QStringLiteral("announcer"));
    // ShowNow lays this widget over its parent's whole area, so it must let clicks through and
    // never take the focus.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::Announce(const QString& text) {
    // Hidden and shown again: a screen reader speaks a notice as it appears,
    // the same words twice as well.
    hide();
    text_ = text;
    const QWidget* front = QApplication::activeWindow();
    // Speaks at once when no window of the program is active, when its own is, or when a modal
    // dialog is open. Otherwise the notice waits for eventFilter.
    if (front == nullptr || front == window() || QApplication::activeModalWidget() != nullptr) {
        ShowNow();
        return;
    }
    // A second notice during the wait replaces the text without installing the filter again, so
    // only the latest is spoken.
    if (!waiting_)
        window()->installEventFilter(this);
    waiting_ = true;
}

void Announcer::ShowNow() {
    if (parentWidget() != nullptr)
        setGeometry(parentWidget()->rect());
    show();
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (waiting_ && watched == window() && event->type() == QEvent::ActivationChange &&
        window()->isActiveWindow()) {
        // Cleared before the delayed showing, so one activation shows the notice once and a new
        // Announce can start its own wait.
        waiting_ = false;
        window()->removeEventFilter(this);
        // Once the focus has come back and been said.
        QTimer::singleShot(0, this, [this] {
            // Before the timer fires, Withdraw may have emptied the text or a new notice may have
            // begun to wait; neither should be shown now. Passing `this` as context drops the call
            // if the announcer is destroyed.
            if (!text_.isEmpty() && !waiting_)
                ShowNow();
        });
    }
    return QWidget::eventFilter(watched, event);
}

// Emptying the text also cancels a showing that eventFilter has already queued.
void Announcer::Withdraw() {
    hide();
    text_.clear();
    if (waiting_)
        window()->removeEventFilter(this);
    waiting_ = false;
}
