#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <array>

#include "core/positions.h"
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

// The button that shows the layout of `time`: 0 the past, 1 the present, 2 the
// future; a layout window and the interpretation window name theirs alike.
inline QAbstractButton* TimeButton(const QWidget* window, int time) {
    static const char* const kNames[] = {"pastTimeButton", "presentTimeButton", "futureTimeButton"};
    return WindowPart<QAbstractButton>(window, kNames[time]);
}

// The interpretation window's text box of a position, and its heading.
inline QTextEdit* TextBox(const QWidget* window, Position position) {
    static const char* const kNames[kPositionCount] = {"pastText", "nearPastText", "farFutureText",
                                                       "nearFutureText", "heartText"};
    return WindowPart<QTextEdit>(window, kNames[position]);
}
inline QLabel* TextHeading(const QWidget* window, Position position) {
    static const char* const kNames[kPositionCount] = {
        "pastHeading", "nearPastHeading", "farFutureHeading", "nearFutureHeading", "heartHeading"};
    return WindowPart<QLabel>(window, kNames[position]);
}
// The five text boxes, in the order of the positions.
inline std::array<QTextEdit*, kPositionCount> TextBoxes(const QWidget* window) {
    std::array<QTextEdit*, kPositionCount> boxes{};
    for (int k = 0; k < kPositionCount; ++k)
        boxes[static_cast<std::size_t>(k)] = TextBox(window, static_cast<Position>(k));
    return boxes;
}

// The bar that holds the three time buttons.
inline QWidget* TimeBar(const QWidget* window) {
    return WindowPart<QWidget>(window, "timeBar");
}

// The timer that deals the window's cards.
inline QTimer* DealTimer(const QWidget* window) {
    return WindowPart<QTimer>(window, "dealTimer");
}
