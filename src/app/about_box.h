#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// "О программе «Zoravin»": the program's name and version and the author's
// addresses, which open the browser or the mail program when clicked.
class TAboutBox : public QDialog {
    Q_OBJECT

  public:
    explicit TAboutBox(QWidget* parent = nullptr);
    ~TAboutBox() override;

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QLabel* Version;
    QLabel* Comments;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QPushButton* HelpBtn;
    QPushButton* BitBtn1;

  public slots:
    void Label2Click();
    void Label3Click();
    void Label5Click();
    void HelpBtnClick();
    void BitBtn1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    bool placed = false;
};

extern TAboutBox* AboutBox;
