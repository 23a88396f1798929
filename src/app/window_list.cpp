// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_list.h"

#include <QAction>
#include <QActionGroup>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

// A title as the window's frame shows it: Qt's "[*]" is the modified mark,
// "*" or nothing; a doubled one stands for the text "[*]" itself.
QString ShownTitle(const QWidget& window) {
    const QString placeholder = QStringLiteral("[*]");
    const QString title = window.windowTitle();
    QString shown;
    for (qsizetype at = 0; at < title.size();) {
        if (title.mid(at, 2 * placeholder.size()) == placeholder + placeholder) {
            shown += placeholder;
            at += 2 * placeholder.size();
        } else if (title.mid(at, placeholder.size()) == placeholder) {
            if (window.isWindowModified())
                shown += u'*';
            at += placeholder.size();
        } else {
            shown += title[at++];
        }
    }
    return shown;
}

}  // namespace

WindowList::WindowList(QMenu& menu, QMdiArea& area) : QObject(&menu), menu_(menu), area_(area) {
    items_ = new QActionGroup(this);
    items_->setExclusive(true);
    connect(&menu_, &QMenu::aboutToShow, this, &WindowList::Rebuild);
    // Items for windows closed since stay as they were until the menu opens
    // again: they are never shown in between.
}

void WindowList::Rebuild() {
    for (QAction* item : items_->actions()) {
        menu_.removeAction(item);
        delete item;
    }
    const QList<QMdiSubWindow*> windows = area_.subWindowList(QMdiArea::CreationOrder);
    if (windows.isEmpty())
        return;
    auto* separator = new QAction(items_);
    separator->setSeparator(true);
    separator->setObjectName(QStringLiteral("windowListSeparator"));
    menu_.addAction(separator);
    int number = 0;
    for (QMdiSubWindow* window : windows) {
        ++number;
        // A caption's own "&" is shown, not read as a mnemonic.
        QString title = ShownTitle(*window);
        title.replace(u'&', QStringLiteral("&&"));
        const QString text = number <= 9 ? QStringLiteral("&%1 %2").arg(number).arg(title)
                                         : QStringLiteral("%1 %2").arg(number).arg(title);
        auto* item = new QAction(text, items_);
        item->setObjectName(QStringLiteral("windowListItem"));
        item->setCheckable(true);
        item->setChecked(window == area_.activeSubWindow());
        connect(item, &QAction::triggered, &area_, [this, window] {
            if (!area_.subWindowList().contains(window))
                return;
            if (window->isMinimized())
                window->showNormal();
            area_.setActiveSubWindow(window);
            if (QWidget* inside = window->widget())
                inside->setFocus(Qt::OtherFocusReason);
        });
        menu_.addAction(item);
    }
}

#include "moc_window_list.cpp"
