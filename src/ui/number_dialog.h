// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>
#include <cstdint>
#include <optional>

#include "data/persons.h"

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class Announcer;

// The number a person typed, as the program shows numbers or without digit
// grouping: decimal digits, any spaces (no-break and narrow ones too) between
// them ignored. Nothing for anything else, or for a number past 4 294 967 295.
std::optional<uint32_t> ParseFortuneNumber(const QString& text);

// "Расклад по номеру": the querent, the name and the number of a fortune to
// tell again. OK is taken only with a name and a whole number in range; the
// dialog says in its own words what is wrong and keeps the focus there.
class FortuneNumberDialog : public QDialog {
    Q_OBJECT

  public:
    // Offers the entries of `persons`, kept by reference.
    explicit FortuneNumberDialog(const Persons& persons, QWidget* parent = nullptr);
    ~FortuneNumberDialog() override;

    // Starts on querent entry `index` (the one last used), when there is one.
    void SetQuerent(int index);

    // What was accepted.
    int Querent() const;
    QString Name() const;
    uint32_t Number() const { return number_; }

    void accept() override;

  private:
    void ShowProblem(QWidget* field, const QString& text);

    QComboBox* querentBox_ = nullptr;
    QLineEdit* nameEdit_ = nullptr;
    QLineEdit* numberEdit_ = nullptr;
    // Says why OK was refused; hidden while there is nothing to say.
    QLabel* problemLabel_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    // Says the problem to a screen reader as it is shown.
    Announcer* announcer_ = nullptr;
    uint32_t number_ = 0;
};
