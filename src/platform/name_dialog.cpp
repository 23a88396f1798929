// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/name_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/cp1251.h"
#include "platform/accessibility.h"

// Asks for a name and warns, as it is typed, about characters the layout file would replace. Each
// change of the text runs Check, which builds the warning, shows it, has it announced and sets the
// caption and state of OK. The warning label's text doubles as the record of what was last said,
// so a message is compared with it before being written there. Enter on a blank name puts a
// refusal in the same label.
QString UnkeptCharactersWarning(const QString& name) {
    const std::vector<std::string> unkept = cp1251::Unkept(name.toStdString());
    if (unkept.empty())
        return {};
    QStringList shown;
    for (const std::string& character : unkept)
        shown.append(QStringLiteral("«%1»").arg(QString::fromStdString(character)));
    const QString what = unkept.size() == 1
                             ? QStringLiteral("символ %1: в имени он будет заменён")
                             : QStringLiteral("символы %1: в имени они будут заменены");
    // Filled from the inside out: the quoted characters go into the phrase, then the phrase into
    // this sentence. Each template has its own %1.
    return QStringLiteral(
               "Файл расклада не сохранит %1 знаком «?». Исправьте имя или "
               "продолжите с заменой.")
        .arg(what.arg(shown.join(QStringLiteral(", "))));
}

NameDialog::NameDialog(QWidget* parent, const QString& caption, const QString& prompt,
                       const QString& note)
    : QDialog(parent) {
    setObjectName(QStringLiteral("nameDialog"));
    setWindowTitle(caption);

    auto* noteLabel = new QLabel(note, this);
    noteLabel->setObjectName(QStringLiteral("nameNote"));
    // Hidden, an empty note takes no room in the layout.
    noteLabel->setVisible(!note.isEmpty());
    auto* label = new QLabel(prompt, this);
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    // Lets a mnemonic in the prompt move the focus to the field, and ties the two together for
    // screen readers.
    label->setBuddy(nameEdit_);
    // Said with the field as the keyboard comes to it.
    nameEdit_->setAccessibleDescription(note);
    announcer_ = new Announcer(this);
    warningLabel_ = new QLabel(this);
    warningLabel_->setObjectName(QStringLiteral("unkeptCharactersWarning"));
    warningLabel_->setWordWrap(true);
    // Otherwise QLabel would guess from the text whether it is rich text.
    warningLabel_->setTextFormat(Qt::PlainText);
    warningLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the warning is kept from the start: the window does not jump
    // while the name is typed.
    warningLabel_->setMinimumHeight(3 * warningLabel_->fontMetrics().lineSpacing());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    okButton_ = buttons->button(QDialogButtonBox::Ok);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_ = buttons->button(QDialogButtonBox::Cancel);
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    cancelButton_->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(noteLabel);
    layout->addWidget(label);
    layout->addWidget(nameEdit_);
    layout->addWidget(warningLabel_);
    layout->addWidget(buttons);
    // The warning wraps within the window's width.
    setFixedWidth(440);

    connect(nameEdit_, &QLineEdit::textChanged, this, &NameDialog::Check);
    // With OK disabled Enter would do nothing at all; it says why instead.
    connect(nameEdit_, &QLineEdit::returnPressed, this, [this] {
        // With OK enabled this does nothing, and Enter is left to the dialog's default button.
        if (!okButton_->isEnabled())
            RefuseEmpty();
    });
    // Sets the state for the empty field, with OK disabled. It uses the label, the buttons and the
    // announcer, so it comes after they are made.
    Check();
}

QString NameDialog::Name() const {
    return nameEdit_->text();
}

// After a refusal the label holds that text, so the next edit differs from it even when the name
// is fine: the empty warning then withdraws the refusal and clears the label.
void NameDialog::Check() {
    const QString warning = UnkeptCharactersWarning(nameEdit_->text());
    // Said once as it comes or changes, not at every letter typed after it.
    if (warning != warningLabel_->text())
        Say(warning);
    warningLabel_->setText(warning);
    okButton_->setText(warning.isEmpty() ? QStringLiteral("OK")
                                         : QStringLiteral("Продолжить с заменой"));
    // Only the test is trimmed; the name itself keeps its blanks.
    okButton_->setEnabled(!Name().trimmed().isEmpty());
}

// Speaks without comparing with the label, so each Enter on a blank name asks for the announcement
// again. The next edit replaces the text through Check.
void NameDialog::RefuseEmpty() {
    const QString refusal = QStringLiteral("Введите имя: расклад без имени не начать.");
    warningLabel_->setText(refusal);
    Say(refusal);
}

// An empty text means there is no longer anything to say, so the earlier announcement is taken
// back.
void NameDialog::Say(const QString& text) {
    if (text.isEmpty())
        announcer_->Withdraw();
    else
        announcer_->Announce(text);
}

#include "moc_name_dialog.cpp"
