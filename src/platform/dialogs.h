// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFileDialog>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// The standard dialogs of the program behind one seam, so that tests can
// answer them without a person at the keyboard.
class Dialogs {
  public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Dialogs() = default;

    // The typed text on OK; the empty text when the user cancels.
    virtual QString InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                             const QString& defaultText) = 0;
    // The querent's name as typed on OK, blanks around it included; the empty
    // text when the user cancels. A name of blanks only is no name, which the
    // caller tells by trimming it. The prompt says which characters a layout
    // file cannot keep before the user accepts them; `note` says whom the
    // fortune is for.
    virtual QString AskName(QWidget* parent, const QString& caption, const QString& prompt,
                            const QString& note) {
        Q_UNUSED(note);
        return InputBox(parent, caption, prompt, QString());
    }
    // A plain message with an OK button.
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // An information message with an OK button.
    virtual void Information(QWidget* parent, const QString& text) = 0;
    // A warning that something went wrong (a file that cannot be written or read).
    virtual void Error(QWidget* parent, const QString& text) = 0;
    // Yes, No or Cancel; closing the box counts as Cancel.
    virtual Answer Confirm(QWidget* parent, const QString& text) = 0;
    // The same about `subject`, which the box's title names.
    virtual Answer ConfirmAbout(QWidget* parent, const QString& subject, const QString& text) {
        Q_UNUSED(subject);
        return Confirm(parent, text);
    }
    // The chosen colour, or nothing when the user cancels.
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    // Runs a prepared open or save dialog; true when the user accepted it. The
    // dialog then tells the chosen file and, for a save dialog, the file type.
    virtual bool Run(QFileDialog& dialog) = 0;
};

// The dialogs in use: Qt's own unless a test has put its answers in place.
Dialogs& CurrentDialogs();

// A file dialog of `parent`'s, named `name`: Qt's own, in the program's
// language whatever the desktop's, to open a file that exists or to save to
// any name, offering `filters`.
QFileDialog* NewFileDialog(QWidget* parent, const QString& name, QFileDialog::AcceptMode mode,
                           const QStringList& filters);
// Runs `dialog` through the dialogs in use: the file the user chose, or an
// empty text when they cancelled or chose none.
QString ChosenFile(QFileDialog& dialog);
// The name a save dialog offers for a fortune never saved, without an
// extension: its caption, without the characters file systems refuse and
// without a leading dot that would hide the file; «Расклад» when none is left.
QString FileNameFromCaption(const QString& caption);
// Closes what a file dialog's path completer may still show once the dialog is done.
void HideCompleterPopups(QFileDialog& dialog);
// Replaces the dialogs in use (nullptr restores Qt's own); the caller keeps ownership.
void SetDialogs(Dialogs* dialogs);
