// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "О программе «Zoravin»": the program's name, version and licence and the author's
// addresses, links that open the browser or the mail program when clicked or
// activated from the keyboard. The frame makes one and shows it for its about
// command. The box keeps its designed size and grows with a larger font.
class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);
    ~AboutBox() override;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FollowLink(const QString& link);
    void ExplainFido();
    // The link texts carry the palette's link colour, so they are rebuilt when it changes.
    void SetLinkTexts();

    QFrame* panel_ = nullptr;
    QLabel* programIcon_ = nullptr;
    QLabel* productName_ = nullptr;
    QLabel* version_ = nullptr;
    // Free software under the GNU GPL version 3 or later, linked to the licence's text.
    QLabel* licenceLink_ = nullptr;
    QLabel* webCaption_ = nullptr;
    QLabel* webLink_ = nullptr;
    QLabel* emailCaption_ = nullptr;
    QLabel* emailLink_ = nullptr;
    QLabel* fidoCaption_ = nullptr;
    QLabel* fidoLink_ = nullptr;
    QPushButton* helpButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    bool placed_ = false;
};
