#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "О программе «Zoravin»": the program's name and version and the author's
// addresses, which open the browser or the mail program when clicked. The
// frame makes one and shows it for its about command.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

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
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void OpenWebPage();
    void WriteEmail();
    void ExplainFido();

    bool placed_ = false;
};
