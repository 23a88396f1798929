// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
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

// Controls of the program's windows that the tests reach often.
// The card chooser's list of cards.
inline QTreeView* CardList(const QWidget* window) {
    return WindowPart<QTreeView>(window, "availableCards");
}
// A dialog's OK button.
inline QPushButton* OkButton(const QWidget* window) {
    return WindowPart<QPushButton>(window, "okButton");
}
// A dialog's cancel button.
inline QPushButton* CancelButton(const QWidget* window) {
    return WindowPart<QPushButton>(window, "cancelButton");
}
// The about box's help button.
inline QPushButton* HelpButton(const QWidget* window) {
    return WindowPart<QPushButton>(window, "helpButton");
}
// The interpretation window's copy button.
inline QPushButton* CopyButton(const QWidget* window) {
    return WindowPart<QPushButton>(window, "copyButton");
}
// The journal window's table of fortunes.
inline QTableView* JournalTable(const QWidget* window) {
    return WindowPart<QTableView>(window, "journalTable");
}
// The journal window's note of the chosen fortune.
inline QPlainTextEdit* NoteField(const QWidget* window) {
    return WindowPart<QPlainTextEdit>(window, "noteField");
}
// The frame's «Новый» menu of querents.
inline QMenu* NewFortuneMenu(const QWidget* window) {
    return WindowPart<QMenu>(window, "newFortuneMenu");
}
// The querents the tool bar's new-fortune button drops down.
inline QMenu* QuerentMenu(const QWidget* window) {
    return WindowPart<QMenu>(window, "querentMenu");
}
// The frame's «Последние расклады».
inline QMenu* RecentFilesMenu(const QWidget* window) {
    return WindowPart<QMenu>(window, "recentFilesMenu");
}
// The frame's tool bar.
inline QToolBar* MainToolBar(const QWidget* window) {
    return WindowPart<QToolBar>(window, "mainToolBar");
}
// The frame's «Расклад № …» in the status bar.
inline QLabel* FortuneNumberLabel(const QWidget* window) {
    return WindowPart<QLabel>(window, "fortuneNumberLabel");
}
// The interpretation window's «Итог» of the time shown.
inline QTextEdit* SummaryBox(const QWidget* window) {
    return WindowPart<QTextEdit>(window, "summaryText");
}
// The interpretation window's «Итог гадания».
inline QTextEdit* FortuneSummaryBox(const QWidget* window) {
    return WindowPart<QTextEdit>(window, "fortuneSummaryText");
}
// The heading over the «Итог».
inline QLabel* SummaryHeading(const QWidget* window) {
    return WindowPart<QLabel>(window, "summaryHeading");
}
// The about box's panel.
inline QFrame* AboutPanel(const QWidget* window) {
    return WindowPart<QFrame>(window, "aboutPanel");
}
// The about box's web address.
inline QLabel* WebLink(const QWidget* window) {
    return WindowPart<QLabel>(window, "webLink");
}
// The about box's e-mail address.
inline QLabel* EmailLink(const QWidget* window) {
    return WindowPart<QLabel>(window, "emailLink");
}
// The about box's Fido address.
inline QLabel* FidoLink(const QWidget* window) {
    return WindowPart<QLabel>(window, "fidoLink");
}
// The name field of the name and numbered-fortune dialogs.
inline QLineEdit* NameEdit(const QWidget* window) {
    return WindowPart<QLineEdit>(window, "nameEdit");
}
// The name dialog's warning of characters it cannot keep.
inline QLabel* NameWarning(const QWidget* window) {
    return WindowPart<QLabel>(window, "unkeptCharactersWarning");
}

// The items of a menu or tool bar as their captions, a separator as "-".
inline QStringList ActionTexts(const QList<QAction*>& actions) {
    QStringList texts;
    for (const QAction* action : actions)
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}
