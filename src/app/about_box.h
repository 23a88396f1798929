#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "О программе «Zoravin»": the program's name and version and the author's
// addresses, links that open the browser or the mail program when clicked or
// activated from the keyboard. The frame makes one and shows it for its about
// command. The box keeps its designed size and grows with a larger font.
class AboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit AboutBox(QWidget* parent = nullptr);
    ~AboutBox() override;

    QFrame* panel;
    QLabel* programIcon;
    QLabel* productName;
    QLabel* version;
    QLabel* webCaption;
    QLabel* webLink;
    QLabel* emailCaption;
    QLabel* emailLink;
    QLabel* fidoCaption;
    QLabel* fidoLink;
    QPushButton* helpButton;
    QPushButton* okButton;

  protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void FollowLink(const QString& link);
    void ExplainFido();
    // The link texts carry the palette's link colour, so they are rebuilt when it changes.
    void SetLinkTexts();

    bool placed_ = false;
};
