// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTextBrowser>
#include <functional>

// The page of the help window. It shows every HTML page in the palette's
// colours, and again when the palette changes. Screen readers read it as a
// read-only document with a caret, line by line, rather than as a label said
// whole; Tab goes from link to link.
class HelpBrowser final : public QTextBrowser {
    Q_OBJECT

  public:
    explicit HelpBrowser(QWidget* parent);

    // Called with a link's text when Tab or Shift+Tab has moved to it.
    std::function<void(const QString&)> linkReached;

    QVariant loadResource(int type, const QUrl& name) override;

  protected:
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
};
