// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLayout>
#include <QStringList>
#include <QWidget>

// Sets the application's font to `pointSize` for the life of a test, as a
// user's desktop setting would, and puts the previous font back.
class ApplicationFont {
  public:
    explicit ApplicationFont(int pointSize) : previous_(QApplication::font()) {
        QFont font = previous_;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ApplicationFont() { QApplication::setFont(previous_); }
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

  private:
    QFont previous_;
};

// Lays the window out as showing it would and names every label and button
// that is smaller than its text needs or that reaches outside the window.
inline QStringList ClippedTexts(QWidget& window) {
    if (window.layout() != nullptr)
        window.layout()->activate();
    // Parents come before their children, so each lays out inside its final place.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->layout() != nullptr)
            child->layout()->activate();
    }
    QStringList clipped;
    QList<QWidget*> widgets;
    for (QLabel* label : window.findChildren<QLabel*>())
        widgets.append(label);
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
        widgets.append(button);
    for (QWidget* widget : widgets) {
        if (widget->isHidden())
            continue;
        const QSize need = widget->sizeHint();
        const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        if (widget->width() < need.width() || widget->height() < need.height() ||
            !window.rect().contains(place)) {
            clipped.append(QStringLiteral("%1 (%2 x %3, needs %4 x %5, at %6, %7)")
                               .arg(widget->objectName())
                               .arg(widget->width())
                               .arg(widget->height())
                               .arg(need.width())
                               .arg(need.height())
                               .arg(place.x())
                               .arg(place.y()));
        }
    }
    return clipped;
}

// Fails the test naming every clipped label and button of `window`.
#define VERIFY_NOTHING_CLIPPED(window)                                              \
    do {                                                                            \
        const QStringList clipped = ClippedTexts(window);                           \
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; ")))); \
    } while (false)
