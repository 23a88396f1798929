// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialogs.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColorDialog>
#include <QCompleter>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include "platform/name_dialog.h"

namespace {

// Puts Qt's modal dialogs behind the replaceable interface and prepares what the file dialogs
// need. Callers reach an implementation through CurrentDialogs(), which follows one shared
// pointer: it starts at the built-in object here, and SetDialogs() redirects it. ChosenFile()
// takes a dialog prepared by the caller, runs it through that pointer and then reads the selection
// from the dialog itself, so a replacement has to leave its choice there. Both confirmations share
// one question box and differ only in the title.
class QtDialogs final : public Dialogs {
  public:
    QString InputBox(QWidget* parent, const QString& caption, const QString& prompt,
                     const QString& defaultText) override {
        bool ok = false;
        const QString text =
            QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? text : defaultText;
    }

    QString AskName(QWidget* parent, const QString& caption, const QString& prompt,
                    const QString& note) override {
        // The dialog lives on the stack until exec() returns, so the name is read before it goes;
        // any result but Accepted gives an empty text.
        NameDialog dialog(parent, caption, prompt, note);
        return dialog.exec() == QDialog::Accepted ? dialog.Name() : QString();
    }

    void Message(QWidget* parent, const QString& text) override {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok,
                        parent);
        box.exec();
    }

    void Information(QWidget* parent, const QString& text) override {
        QMessageBox::information(parent, QApplication::applicationName(), text);
    }

    void Error(QWidget* parent, const QString& text) override {
        QMessageBox::critical(parent, QApplication::applicationName(), text);
    }

    Answer Confirm(QWidget* parent, const QString& text) override {
        return Ask(parent, QApplication::applicationName(), text);
    }

    Answer ConfirmAbout(QWidget* parent, const QString& subject, const QString& text) override {
        // A title shows "[*]" as typed only doubled.
        QString named = subject;
        named.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
        // Both values go in by one arg() call: chained calls would also replace a "%2" typed
        // inside the subject.
        return Ask(parent, QStringLiteral("%1 — %2").arg(named, QApplication::applicationName()),
                   text);
    }

    static Answer Ask(QWidget* parent, const QString& title, const QString& text) {
        // Yes is the default button, so Enter alone answers Yes.
        const auto button = QMessageBox::question(
            parent, title, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
            QMessageBox::Yes);
        if (button == QMessageBox::Yes)
            return Answer::Yes;
        if (button == QMessageBox::No)
            return Answer::No;
        return Answer::Cancel;
    }

    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override {
        const QColor color = QColorDialog::getColor(initial, parent);
        // Qt reports a cancelled colour dialog as an invalid colour.
        if (!color.isValid())
            return std::nullopt;
        return color;
    }

    bool Run(QFileDialog& dialog) override {
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // Done after a cancel too, and before the caller can open anything else.
        HideCompleterPopups(dialog);
        return accepted;
    }
};

QtDialogs qtDialogs;
// Not owning, and never null, so CurrentDialogs() can dereference it unchecked.
Dialogs* current = &qtDialogs;

}  // namespace

Dialogs& CurrentDialogs() {
    return *current;
}

QString ChosenFile(QFileDialog& dialog) {
    if (!CurrentDialogs().Run(dialog))
        return {};
    const QStringList files = dialog.selectedFiles();
    // Only the first file counts, even if the dialog returned several.
    return files.isEmpty() ? QString() : files.first();
}

QString FileNameFromCaption(const QString& caption) {
    QString name;
    // Each refused or control character becomes one underscore: "a/b: c?" gives "a_b_ c_". A tab
    // is replaced here too, before simplified() could treat it as a blank.
    for (const QChar ch : caption)
        name += ch < u' ' || QStringLiteral("/\\:*?\"<>|").contains(ch) ? QChar(u'_') : ch;
    // Blanks are trimmed before the dots, so "  ..a" first becomes "..a" and then "a".
    name = name.simplified();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Расклад") : name;
}

QFileDialog* NewFileDialog(QWidget* parent, const QString& name, QFileDialog::AcceptMode mode,
                           const QStringList& filters) {
    // A null parent leaves the caller to delete the dialog.
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(name);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                        : QFileDialog::AnyFile);
    dialog->setNameFilters(filters);
    return dialog;
}

void HideCompleterPopups(QFileDialog& dialog) {
    // Qt's own file dialog can leave the completer's list of the typed path on
    // screen when Enter accepts the dialog; it would hang over the new window.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr)
            completer->popup()->hide();
    }
}

void SetDialogs(Dialogs* dialogs) {
    // Only the pointer is kept, so a replacement must outlive its use here.
    current = dialogs != nullptr ? dialogs : &qtDialogs;
}
