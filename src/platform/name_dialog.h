// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class Announcer;
class QLabel;
class QLineEdit;
class QPushButton;

// What a layout file cannot keep of `name`: a sentence naming each character
// that will be written as "?", or the empty text when the name is kept whole.
QString UnkeptCharactersWarning(const QString& name);

// The prompt for the querent's name. While the name is typed it says which
// characters a layout file cannot keep, and OK turns into a button that goes
// on with them replaced; editing the name is the other way on. A name of
// blanks only is no name: OK stays disabled for it, and Enter says why. What
// it says a screen reader hears as it is said. `note` (which querent the
// fortune is for) is shown above the prompt and told with the name field.
class NameDialog : public QDialog {
    Q_OBJECT

  public:
    NameDialog(QWidget* parent, const QString& caption, const QString& prompt,
               const QString& note = QString());

    // The name as typed, blanks around it included.
    QString Name() const;

  private:
    void Check();
    void RefuseEmpty();
    void Say(const QString& text);

    QLineEdit* nameEdit_ = nullptr;
    // Empty while the name is kept whole.
    QLabel* warningLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    Announcer* announcer_ = nullptr;
};