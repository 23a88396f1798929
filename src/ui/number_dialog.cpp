// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/number_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/accessibility.h"
#include "platform/text.h"
#include "print/document.h"

// Turns typed text into a 32-bit number and runs the dialog that asks for a querent, a name and
// such a number. The constructor builds the fields, and OK leads to accept(), which checks them
// from top to bottom and stops at the first that fails; ShowProblem then shows and announces the
// reason and moves the focus to that field. The parsed number is stored only once all the checks
// pass, whereas Querent() and Name() read the widgets directly.
std::optional<uint32_t> ParseFortuneNumber(const QString& text) {
    uint64_t value = 0;
    bool digits = false;
    for (const QChar ch : text) {
        if (ch.isSpace())
            continue;
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
        // The value is at most 4294967295 before this step, so the result is at most 42949672959
        // and fits 64 bits easily. "42 7" goes through 4 and 42 to 427.
        value = value * 10 + static_cast<uint64_t>(ch.unicode() - u'0');
        // Checked at every digit: a long run of them must not wrap around.
        if (value > UINT32_MAX)
            return std::nullopt;
        digits = true;
    }
    // Empty or blank text also arrives here with value 0; the flag tells it from a typed 0, which
    // is valid.
    if (!digits)
        return std::nullopt;
    return static_cast<uint32_t>(value);
}

FortuneNumberDialog::FortuneNumberDialog(const Persons& persons, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("numberedFortuneDialog"));
    setWindowTitle(QStringLiteral("Расклад по номеру"));

    querentBox_ = new QComboBox(this);
    querentBox_->setObjectName(QStringLiteral("querentBox"));
    // The row's item data is its index in `persons`: SetQuerent() searches for it and Querent()
    // returns it.
    for (std::size_t i = 0; i < persons.size(); ++i)
        querentBox_->addItem(ToQString(persons[i].displayName), static_cast<int>(i));
    nameEdit_ = new QLineEdit(this);
    nameEdit_->setObjectName(QStringLiteral("nameEdit"));
    numberEdit_ = new QLineEdit(this);
    numberEdit_->setObjectName(QStringLiteral("numberEdit"));
    numberEdit_->setPlaceholderText(FortuneNumberText(1234567890));

    auto* form = new QFormLayout;
    const auto addRow = [this, form](const QString& label, QWidget* field) {
        auto* text = new QLabel(label, this);
        text->setBuddy(field);
        // A screen reader names the field as its label reads, without the mnemonic.
        field->setAccessibleName(QString(label).remove(u'&'));
        form->addRow(text, field);
    };
    addRow(QStringLiteral("&Гадающий"), querentBox_);
    addRow(QStringLiteral("&Имя"), nameEdit_);
    addRow(QStringLiteral("&Номер"), numberEdit_);

    problemLabel_ = new QLabel(this);
    problemLabel_->setObjectName(QStringLiteral("problemLabel"));
    problemLabel_->setWordWrap(true);
    problemLabel_->hide();
    announcer_ = new Announcer(this);

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->setObjectName(QStringLiteral("buttons"));
    buttons_->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons_->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // OK goes to the override, so the checks run before the dialog can close; Cancel skips them.
    connect(buttons_, &QDialogButtonBox::accepted, this, &FortuneNumberDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(problemLabel_);
    layout->addWidget(buttons_);
    setMinimumWidth(360);
    nameEdit_->setFocus();
}

FortuneNumberDialog::~FortuneNumberDialog() = default;

void FortuneNumberDialog::SetQuerent(int index) {
    // findData() gives -1 for an index not in the list, and the selection then stays as it was.
    const int row = querentBox_->findData(index);
    if (row >= 0)
        querentBox_->setCurrentIndex(row);
}

int FortuneNumberDialog::Querent() const {
    // Without a selected row this gives 0, the same as the first entry; accept() refuses that
    // state.
    return querentBox_->currentData().toInt();
}

QString FortuneNumberDialog::Name() const {
    return nameEdit_->text();
}

void FortuneNumberDialog::ShowProblem(QWidget* field, const QString& text) {
    problemLabel_->setText(text);
    problemLabel_->show();
    announcer_->Announce(text);
    field->setFocus();
    // Selected text is replaced by the next typing; the combo box fails the cast and only gets the
    // focus.
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
}

void FortuneNumberDialog::accept() {
    if (querentBox_->currentIndex() < 0) {
        ShowProblem(querentBox_,
                    QStringLiteral("Нет списка гадающих: расклад не из чего сделать."));
        return;
    }
    // A name of blanks only is no name; blanks around a name are kept.
    if (nameEdit_->text().trimmed().isEmpty()) {
        ShowProblem(nameEdit_, QStringLiteral("Введите имя."));
        return;
    }
    const std::optional<uint32_t> number = ParseFortuneNumber(numberEdit_->text());
    if (!number) {
        ShowProblem(numberEdit_,
                    QStringLiteral("Номер расклада — целое число от 0 до %1, например %2.")
                        .arg(FortuneNumberText(UINT32_MAX), FortuneNumberText(1234567890)));
        return;
    }
    // Stored before QDialog::accept(), which ends exec() and emits accepted(), so whoever reacts
    // to either reads the new number.
    number_ = *number;
    problemLabel_->hide();
    QDialog::accept();
}

#include "moc_number_dialog.cpp"
