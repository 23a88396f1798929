// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/entered_line_edit.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

void EnteredLineEdit::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
        reason != Qt::ShortcutFocusReason) {
        QLineEdit::focusInEvent(event);
        return;
    }
    // QLineEdit selects all on these reasons; given as another reason, it
    // only takes the focus, and the text is selected once the focus is told.
    QFocusEvent entered(event->type(), Qt::OtherFocusReason);
    QLineEdit::focusInEvent(&entered);
    QTimer::singleShot(0, this, [this] {
        if (hasFocus() && !text().isEmpty() && !hasSelectedText())
            selectAll();
    });
}
