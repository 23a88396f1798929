#pragma once

#include <QString>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include "ui/card_view.h"

// Parts of a window found as a user's tools find them, by their object
// names; the test stops where one is missing.

template <typename Part>
Part* WindowPart(const QWidget* window, const char* name) {
    auto* part = window->findChild<Part*>(QString::fromLatin1(name));
    if (part == nullptr)
        qFatal("no %s in the window", name);
    return part;
}

// The card view of this name, as the accessibility tree knows it.
inline CardView* View(const QWidget* window, const QString& name) {
    return WindowPart<CardView>(window, name.toLatin1().constData());
}

// The button that shows the layout of `time`: 0 the past, 1 the present, 2 the future.
inline QToolButton* TimeButton(const QWidget* window, int time) {
    static const char* const kNames[] = {"pastTimeButton", "presentTimeButton", "futureTimeButton"};
    return WindowPart<QToolButton>(window, kNames[time]);
}

// The bar that holds the three time buttons.
inline QWidget* TimeBar(const QWidget* window) {
    return WindowPart<QWidget>(window, "timeBar");
}

// The timer that deals the window's cards.
inline QTimer* DealTimer(const QWidget* window) {
    return WindowPart<QTimer>(window, "dealTimer");
}
