#pragma once

#include <QColor>
#include <QList>
#include <QMainWindow>

#include "core/random.h"
#include "data/dictionaries.h"
#include "data/persons.h"
#include "ui/child_form.h"

class QAction;
class QFileDialog;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

// The colour dialog keeps the colour last chosen; layout windows take it as
// their background.
struct TColorDlg {
    QColor Color{0, 160, 0};
};

// The program's frame: menus, tool bar and status bar around the area in which
// every fortune opens as a layout window. It holds the program-wide settings
// (edit mode, dealing animation, background colour) that the layout windows read.
class TMainForm : public QMainWindow, public TChildOwner {
    Q_OBJECT

  public:
    // The dictionaries are kept by reference; their querent list is what the menus offer.
    explicit TMainForm(const TDictionaries& dictionaries, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Components.
    QMdiArea* ClientArea;

    QAction* WindowArrange1;
    QAction* WindowCascade1;
    QAction* WindowMinimizeAll1;
    QAction* WindowTileHorizontal1;
    QAction* WindowTileVertical1;
    QAction* About1;
    QAction* HelpContents1;
    QAction* Interpret2;
    QAction* Save1;
    QAction* Editmode2;
    QAction* Open1;

    // Main menu: "Расклад".
    QMenu* New1;
    QAction* Open2;
    QAction* Interpret3;
    QAction* Save2;
    QAction* N15;
    QAction* Exit1;
    // "&Окно".
    QAction* Horizontaly1;
    QAction* Verticali1;
    QAction* N10;
    QAction* Arrange1;
    QAction* Cascade1;
    QAction* Minimize1;
    // "Настройки".
    QAction* EditMode1;
    QAction* Animaterasclad1;
    QAction* BkColor1;
    // "?".
    QAction* Contents1;
    QAction* About2;

    QToolBar* ToolBar1;
    QToolButton* ToolButton1;
    QToolButton* Open3;
    QToolButton* ToolButton2;
    QToolButton* Interpret1;
    QToolButton* ToolButton5;
    QToolButton* ToolButton6;
    QToolButton* ToolButton7;
    QToolButton* ShowCardName2;
    QToolButton* ToolButton9;

    QStatusBar* StatusBar1;
    QMenu* Persons;  // the querent items of the tool bar's drop-down
    TColorDlg ColorDlg;
    // The open dialog; it keeps its folder from one opening to the next.
    QFileDialog* OpenDlg();

    // The layout window the commands act on, or nullptr when there is none.
    TChildForm* ActiveChild() const;
    // Every open layout window, the topmost first.
    QList<TChildForm*> Children() const;

    // What layout windows read.
    QMdiArea* ChildArea() override;
    QColor ChildColor() const override;
    bool AnimateDeal() const override;
    bool EditMode() const override;
    const TDictionaries& Dictionaries() const override { return dictionaries_; }
    TRandom& Random() override { return random_; }

    // Handlers.
    void PersonClick(int tag);
    void Open1Execute();
    void Save1Execute();
    void Save1Update();
    void Interpret2Execute();
    void Interpret2Update();
    void BkColor1Click();
    void HelpContents1Execute();
    void About1Execute();
    void Exit1Click();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void MakePersonItem(QMenu* menu, int index);
    QToolButton* AddToolButton(const char* name, QAction* action, bool showsHint);
    void FormCreate();
    void FormDestroy();
    // Enabled states of the commands that need a layout window.
    void UpdateActions();
    // Window commands the frame area lacks.
    void ArrangeMinimized();
    void MinimizeAll();
    void Tile(Qt::Orientation orientation);

    const TDictionaries& dictionaries_;
    const TPersons& persons_ = dictionaries_.persons;
    TRandom random_;
    QFileDialog* openDlg_ = nullptr;
};

// The main window while it exists.
extern TMainForm* MainForm;
