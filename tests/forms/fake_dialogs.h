/*
 * Replaces the program's dialogs with a recorder, so that code under test can ask and report
 * without a window opening. Constructing it registers it and destroying it unregisters it; in
 * between, each call is appended to a list and answered at once.
 */
#pragma once

#include <QFileDialog>
#include <QList>
#include <QString>

#include "platform/dialogs.h"

// Stands in for the program's dialogs for the life of a test: records every
// message instead of showing it.
class TFakeDialogs final : public TDialogs {
  public:
    struct Shown {
        QString kind;
        // For a file dialog this is the dialog itself, and the text is its window title.
        QWidget* parent;
        QString text;
    };

    TFakeDialogs() { SetDialogs(this); }
    // Clears the registration instead of restoring an earlier one, so two of these must not
    // overlap.
    ~TFakeDialogs() override { SetDialogs(nullptr); }
    TFakeDialogs(const TFakeDialogs&) = delete;
    TFakeDialogs& operator=(const TFakeDialogs&) = delete;

    QList<Shown> shown;

    QString InputBox(QWidget* parent, const QString&, const QString& prompt,
                     const QString& defaultText) override {
        shown.append({QStringLiteral("input"), parent, prompt});
        // Answers as if the user had accepted the suggested text.
        return defaultText;
    }
    void Message(QWidget* parent, const QString& text) override {
        shown.append({QStringLiteral("message"), parent, text});
    }
    void Information(QWidget* parent, const QString& text) override {
        shown.append({QStringLiteral("information"), parent, text});
    }
    void Error(QWidget* parent, const QString& text) override {
        shown.append({QStringLiteral("error"), parent, text});
    }
    Answer Confirm(QWidget* parent, const QString& text) override {
        shown.append({QStringLiteral("confirm"), parent, text});
        // Declines, as do the colour and file dialogs below, so nothing goes ahead unasked.
        return Answer::Cancel;
    }
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor&) override {
        shown.append({QStringLiteral("color"), parent, QString()});
        return std::nullopt;
    }
    bool Run(QFileDialog& dialog) override {
        shown.append({QStringLiteral("file"), &dialog, dialog.windowTitle()});
        return false;
    }
};
