#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// What a layout file cannot keep of `name`: a sentence naming each character
// that will be written as "?", or the empty text when the name is kept whole.
QString UnkeptCharactersWarning(const QString& name);

// The prompt for the querent's name. While the name is typed it says which
// characters a layout file cannot keep, and OK turns into a button that goes
// on with them replaced; editing the name is the other way on. A name of
// blanks only is no name: OK stays disabled for it.
class NameDialog : public QDialog {
    Q_OBJECT

  public:
    NameDialog(QWidget* parent, const QString& caption, const QString& prompt);

    // The name typed, without blanks around it.
    QString Name() const;

  private:
    void Check();

    QLineEdit* nameEdit_ = nullptr;
    // Empty while the name is kept whole.
    QLabel* warningLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};