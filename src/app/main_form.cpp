/*
 * Builds the program's frame and carries out its commands. The constructor makes the actions, then
 * the menus and tool bar that show them, then the querent items, so that each step finds the
 * pointers it needs. A layout command goes to the window ActiveChild() returns at that moment.
 * UpdateActions() disables what has no window to act on; it runs on activation and, through
 * eventFilter(), after windows come and go. The check marks of the actions and backgroundColor_
 * are settings that layout windows read through the frame.
 */
#include "app/main_form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <ctime>

#include "app/about_box.h"
#include "app/window_arrangement.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/program.h"
#include "platform/text.h"
#include "ui/edit_card_form.h"
#include "ui/interpret_form.h"

namespace {

// A command as the menu names it, with the hint its tool button shows and the
// picture of the tool image list both show (none for -1). The hint is the
// caption without its mnemonic where none is given.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    int image = -1) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    // remove() edits the string it is called on, so it works on a copy and the caption keeps its
    // mnemonic: with an empty hint, "&Выход" would give the tool tip "Выход".
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(u'&') : hint);
    if (image >= 0)
        action->setIcon(ToolImage(image));
    return action;
}

// Gives every item of `menu` that has none a mnemonic of its own: the first
// letter of its caption that no other item of the menu uses yet.
void AddMnemonics(QMenu* menu) {
    // Letters already marked are reserved before any is given out, so a mark on a later item wins
    // over an earlier item that could have taken the same letter. They are kept in lower case
    // because a mnemonic does not tell cases apart.
    QString used;
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        const QString text = item->text();
        const qsizetype mark = text.indexOf(u'&');
        // A trailing ampersand marks nothing, and a double one is how Qt writes a plain ampersand.
        // The size test also keeps the index inside the string.
        if (mark >= 0 && mark + 1 < text.size() && text[mark + 1] != u'&')
            used.append(text[mark + 1].toLower());
    }
    for (QAction* item : items) {
        const QString text = item->text();
        if (item->isSeparator() || text.contains(u'&'))
            continue;
        // Takes the first free letter or digit. "Ann", "Anna" and "Nan" become "&Ann", "A&nna" and
        // an unchanged "Nan", since both of its letters are taken by then.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toLower();
            if (letter.isLetterOrNumber() && !used.contains(letter)) {
                used.append(letter);
                item->setText(text.left(i) + u'&' + text.mid(i));
                break;
            }
        }
    }
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

// `dictionaries` must outlive the frame: a querent item looks up its person there when it is
// chosen, and the card chooser takes its names on first use.
TMainForm::TMainForm(const TDictionaries& dictionaries, QWidget* parent)
    : QMainWindow(parent), dictionaries_(dictionaries) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zoravin"));
    // Without a window manager to maximise it, the frame still fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("ClientArea"));
    mdiArea->setAccessibleName(QStringLiteral("Расклады"));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateActions);
    mdiArea->viewport()->installEventFilter(this);

    // CreateMenus() and CreateToolBar() add the actions by pointer, so these must exist first. The
    // tool bar's first button opens the `querentMenu` that CreateMenus() makes.
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateFileHooks();

    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setAccessibleName(QStringLiteral("Строка состояния"));

    // The seed is the clock in whole seconds, cut to 32 bits. Layout windows draw from this one
    // generator, so it is seeded before the first of them can open.
    random_.Seed(static_cast<uint32_t>(std::time(nullptr)));
    for (int i = 0; i < static_cast<int>(dictionaries_.persons.size()); ++i) {
        AddQuerentItem(newMenu, i);
        AddQuerentItem(querentMenu, i);
    }
    // Mnemonics wait until the menu is complete, because the letter an item gets depends on the
    // captions around it.
    AddMnemonics(newMenu);
    AddMnemonics(querentMenu);

    UpdateActions();
    LoadCardPictures();
}

// The area is a child widget, deleted by the base class after the members of this class are gone.
// An activation signal sent then would run UpdateActions() on them, so the connection is cut here.
TMainForm::~TMainForm() {
    // The area outlives this part of the frame while its windows go away.
    mdiArea->disconnect(this);
    mdiArea->viewport()->removeEventFilter(this);
    FreeCardPictures();
}

// Built on the first call and returned again by later ones. The frame is the parent and deletes
// it, so callers must not. CardChooser() and InterpretationWindow() work the same way.
TAboutBox& TMainForm::AboutBox() {
    if (aboutBox_ == nullptr)
        aboutBox_ = new TAboutBox(this);
    return *aboutBox_;
}

TEditCardForm& TMainForm::CardChooser() {
    if (cardChooser_ == nullptr)
        cardChooser_ = new TEditCardForm(dictionaries_.names, this);
    return *cardChooser_;
}

TInterpretForm& TMainForm::InterpretationWindow() {
    if (interpretationWindow_ == nullptr)
        interpretationWindow_ = new TInterpretForm(this);
    return *interpretationWindow_;
}

// Makes the actions as children of the frame and wires them to their handlers. The lambdas look up
// the active window when the command is given, not now, and the connections end with the frame.
void TMainForm::CreateActions() {
    openAction =
        MakeAction(this, "Open1", QStringLiteral("&Открыть..."), QStringLiteral("Открыть"), 7);
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openAction, &QAction::triggered, this, &TMainForm::OpenFortune);

    interpretAction = MakeAction(this, "Interpret2", QStringLiteral("&Интепретация..."),
                                 QStringLiteral("Интепретация"), 12);
    interpretAction->setShortcut(Qt::Key_F9);
    connect(interpretAction, &QAction::triggered, this, &TMainForm::ShowInterpretation);

    saveAction = MakeAction(this, "Save1", QStringLiteral("&Сохранить..."),
                            QStringLiteral("Сохранение интерпретации расклада"), 8);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction, &QAction::triggered, this, &TMainForm::SaveFortune);

    printAction =
        MakeAction(this, "Print1", QStringLiteral("&Печать..."), QStringLiteral("Печать расклада"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, [this] {
        if (TChildForm* child = ActiveChild())
            child->PrintFortune();
    });

    exitAction = MakeAction(this, "Exit1", QStringLiteral("&Выход"), QStringLiteral("Выход"));
    // close() sends a close event, so leaving by the menu passes through closeEvent() as the
    // window's close button does, and a layout window can still refuse.
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    tileHorizontallyAction =
        MakeAction(this, "WindowTileHorizontal1", QStringLiteral("По &горизонтали"),
                   QStringLiteral("Окна по горизонтали"), 15);
    connect(tileHorizontallyAction, &QAction::triggered, this,
            [this] { Tile(*mdiArea, Qt::Horizontal); });
    tileVerticallyAction = MakeAction(this, "WindowTileVertical1", QStringLiteral("По &вертикали"),
                                      QStringLiteral("Оега по вертикали"), 16);
    connect(tileVerticallyAction, &QAction::triggered, this,
            [this] { Tile(*mdiArea, Qt::Vertical); });
    arrangeAction = MakeAction(this, "WindowArrange1", QStringLiteral("&Упорядочить всё"),
                               QStringLiteral("Упорядочить все окна"));
    connect(arrangeAction, &QAction::triggered, this, [this] { ArrangeMinimized(*mdiArea); });
    cascadeAction = MakeAction(this, "WindowCascade1", QStringLiteral("&Каскадом"),
                               QStringLiteral("Окна каскадом"), 17);
    connect(cascadeAction, &QAction::triggered, this, [this] { Cascade(*mdiArea); });
    minimizeAllAction = MakeAction(this, "WindowMinimizeAll1", QStringLiteral("&Свернуть всё"),
                                   QStringLiteral("Свернуть все окна"));
    connect(minimizeAllAction, &QAction::triggered, this, [this] { MinimizeAll(*mdiArea); });

    // Qt's checkable action flips its own check mark when triggered.
    editModeAction = MakeAction(this, "Editmode2", QStringLiteral("&Режим редактирования"),
                                QStringLiteral("Режим редактирования"), 19);
    // The check mark is the setting itself: EditMode(), and likewise AnimateDeal() and
    // ShowPositionCaptions(), return isChecked() of their action.
    editModeAction->setCheckable(true);
    editModeAction->setChecked(true);
    // Read by every layout window at each tick of its deal.
    animateDealAction = MakeAction(this, "Animaterasclad1", QStringLiteral("&Анимировать расклад"),
                                   QStringLiteral("Анимировать расклад"));
    animateDealAction->setCheckable(true);
    animateDealAction->setChecked(true);
    backgroundColorAction =
        MakeAction(this, "BkColor1", QStringLiteral("&Цвет фона..."), QStringLiteral("Цвет фона"));
    connect(backgroundColorAction, &QAction::triggered, this, &TMainForm::ChooseBackgroundColor);
    positionCaptionsAction =
        MakeAction(this, "PositionCaptions", QStringLiteral("&Подписи позиций"),
                   QStringLiteral("Названия позиций на столе рядом с картами"));
    positionCaptionsAction->setCheckable(true);
    positionCaptionsAction->setChecked(false);
    // `toggled` is emitted for setChecked() as well as for a click, so the open windows are
    // repainted however the mark changes.
    connect(positionCaptionsAction, &QAction::toggled, this, [this] {
        for (TChildForm* child : Children())
            child->update();
    });

    zoomInAction = MakeAction(this, "ZoomIn", QStringLiteral("&Больше"),
                              QStringLiteral("Увеличить окно расклада"));
    zoomInAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), QKeySequence(Qt::CTRL | Qt::Key_Plus)});
    zoomOutAction = MakeAction(this, "ZoomOut", QStringLiteral("&Меньше"),
                               QStringLiteral("Уменьшить окно расклада"));
    zoomOutAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    zoomResetAction = MakeAction(this, "ZoomReset", QStringLiteral("&Исходный размер"),
                                 QStringLiteral("Окно расклада исходного размера"));
    zoomResetAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    // The step is 1 to enlarge, -1 to shrink and 0 for the original size. Each connection below
    // copies `zoom`, since the local variable is gone once this method returns.
    const auto zoom = [this](int step) {
        if (TChildForm* child = ActiveChild())
            child->Zoom(step);
    };
    connect(zoomInAction, &QAction::triggered, this, [zoom] { zoom(1); });
    connect(zoomOutAction, &QAction::triggered, this, [zoom] { zoom(-1); });
    connect(zoomResetAction, &QAction::triggered, this, [zoom] { zoom(0); });

    helpContentsAction = MakeAction(this, "HelpContents1", QStringLiteral("&Содержание"),
                                    QStringLiteral("Справка"), 18);
    helpContentsAction->setShortcut(Qt::Key_F1);
    connect(helpContentsAction, &QAction::triggered, this, &TMainForm::ShowHelp);
    aboutAction =
        MakeAction(this, "About1", QStringLiteral("&О программе"), QStringLiteral("О программе"));
    connect(aboutAction, &QAction::triggered, this, &TMainForm::ShowAbout);

    // The frame owns the shortcuts, whether or not a menu or button shows them.
    addActions({openAction, interpretAction, saveAction, helpContentsAction, zoomInAction,
                zoomOutAction, zoomResetAction});
}

// Needs the actions from CreateActions(). `newMenu`, `recentMenu` and `querentMenu` are made empty
// here; the constructor then fills the first and the last from the querent list.
void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* fortuneMenu = bar->addMenu(QStringLiteral("&Расклад"));
    fortuneMenu->setObjectName(QStringLiteral("Rasclad1"));
    // A submenu is two objects, the QMenu and the action that stands for it in the parent menu.
    // Both get the same name, so a search by name finds either.
    newMenu = fortuneMenu->addMenu(ToolImage(6), QStringLiteral("&Новый"));
    newMenu->setObjectName(QStringLiteral("New1"));
    newMenu->menuAction()->setObjectName(QStringLiteral("New1"));
    fortuneMenu->addActions({openAction, interpretAction, saveAction});
    recentMenu = fortuneMenu->addMenu(QStringLiteral("Последние &расклады"));
    recentMenu->setObjectName(QStringLiteral("RecentFiles1"));
    recentMenu->menuAction()->setObjectName(QStringLiteral("RecentFiles1"));
    fortuneMenu->addAction(printAction);
    AddSeparator(fortuneMenu, "N15");
    fortuneMenu->addAction(exitAction);

    QMenu* windowMenu = bar->addMenu(QStringLiteral("&Окно"));
    windowMenu->setObjectName(QStringLiteral("Window1"));
    windowMenu->addActions({tileHorizontallyAction, tileVerticallyAction});
    AddSeparator(windowMenu, "N10");
    windowMenu->addActions({arrangeAction, cascadeAction, minimizeAllAction});
    AddSeparator(windowMenu, "ZoomSeparator");
    windowMenu->addActions({zoomInAction, zoomOutAction, zoomResetAction});

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("&Настройки"));
    settingsMenu->setObjectName(QStringLiteral("Options1"));
    settingsMenu->addActions(
        {editModeAction, animateDealAction, backgroundColorAction, positionCaptionsAction});

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&?"));
    helpMenu->setObjectName(QStringLiteral("Help1"));
    helpMenu->setAccessibleName(QStringLiteral("Справка"));
    helpMenu->addActions({helpContentsAction, aboutAction});

    querentMenu = new QMenu(this);
    querentMenu->setObjectName(QStringLiteral("Persons"));
}

QToolButton* TMainForm::AddToolButton(const char* name, QAction* action) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QString::fromLatin1(name));
    // The default action gives the button its icon, tool tip, check mark and enabled state and
    // keeps them current, so UpdateActions() need not touch the buttons.
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFixedWidth(25);
    toolBar->addWidget(button);
    return button;
}

void TMainForm::CreateToolBar() {
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("ToolBar1"));
    toolBar->setAccessibleName(QStringLiteral("Панель инструментов"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, toolBar);

    // Having no default action, this button sets its own icon, text and tool tip.
    newButton = new QToolButton(toolBar);
    newButton->setObjectName(QStringLiteral("ToolButton1"));
    newButton->setIcon(ToolImage(6));
    newButton->setText(QStringLiteral("Новый расклад"));
    newButton->setToolTip(newButton->text());
    newButton->setAutoRaise(true);
    newButton->setMenu(querentMenu);
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
    // The button has no command of its own, so it opens the list as well.
    connect(newButton, &QToolButton::clicked, newButton, &QToolButton::showMenu);
    toolBar->addWidget(newButton);

    openButton = AddToolButton("Open3", openAction);
    saveButton = AddToolButton("ToolButton2", saveAction);
    interpretButton = AddToolButton("Interpret1", interpretAction);
    toolBar->addSeparator()->setObjectName(QStringLiteral("ToolButton3"));
    cascadeButton = AddToolButton("ToolButton5", cascadeAction);
    tileHorizontallyButton = AddToolButton("ToolButton6", tileHorizontallyAction);
    tileVerticallyButton = AddToolButton("ToolButton7", tileVerticallyAction);
    toolBar->addSeparator()->setObjectName(QStringLiteral("ToolButton8"));
    editModeButton = AddToolButton("ShowCardName2", editModeAction);
    toolBar->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    helpButton = AddToolButton("ToolButton9", helpContentsAction);
}

void TMainForm::AddQuerentItem(QMenu* menu, int index) {
    QAction* item = menu->addAction(
        ToQString(dictionaries_.persons[static_cast<std::size_t>(index)].displayName));
    item->setData(index);
    // The index is a position in the querent list, captured by value, so an item is right only as
    // long as the list keeps its order.
    connect(item, &QAction::triggered, this, [this, index] { NewFortune(index); });
}

TChildForm* TMainForm::ActiveChild() const {
    // currentSubWindow() keeps its answer while a dialog has the focus, where activeSubWindow()
    // would give none. A window holding some other kind of widget counts as no layout window.
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    return sub != nullptr ? qobject_cast<TChildForm*>(sub->widget()) : nullptr;
}

QList<TChildForm*> TMainForm::Children() const {
    QList<TChildForm*> children;
    // Qt lists the stack from the bottom up, so it is walked backwards: for windows A, B and C
    // with C on top, the result is C, B, A.
    const QList<QMdiSubWindow*> stack = mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* child = qobject_cast<TChildForm*>((*it)->widget()))
            children.append(child);
    }
    return children;
}

void TMainForm::SetBackgroundColor(const QColor& color) {
    // Stored first, so a window that asks ChildColor() from now on gets the new colour; those
    // already open are told through SetColor().
    backgroundColor_ = color;
    for (TChildForm* child : Children())
        child->SetColor(color);
    StoreSettings();
}

QMdiArea* TMainForm::ChildArea() {
    return mdiArea;
}

QColor TMainForm::ChildColor() const {
    return backgroundColor_;
}

bool TMainForm::AnimateDeal() const {
    return animateDealAction->isChecked();
}

bool TMainForm::EditMode() const {
    return editModeAction->isChecked();
}

bool TMainForm::ShowPositionCaptions() const {
    return positionCaptionsAction->isChecked();
}

void TMainForm::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, 6000);
}

void TMainForm::NewFortune(int querent) {
    const QString name =
        Dialogs().InputBox(this, QApplication::applicationName(),
                           QStringLiteral("Пожалуйста, введите Ваше имя"), QString());
    // `querent` must be a position in the list, as AddQuerentItem() passes it. at() checks this
    // even when the name turns out to be empty and no window opens.
    const TPerson person = dictionaries_.persons.at(static_cast<std::size_t>(querent));
    if (name.isEmpty())
        return;
    // The window belongs to the frame area from here on.
    new TChildForm(*this, FromQString(name), person);
}

QFileDialog* TMainForm::OpenDialog() {
    // Made on first use: a file dialog takes long to build.
    if (openDialog_ != nullptr)
        return openDialog_;
    openDialog_ = new QFileDialog(this);
    openDialog_->setObjectName(QStringLiteral("OpenDlg"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    openDialog_->setOption(QFileDialog::DontUseNativeDialog);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::ExistingFile);
    openDialog_->setNameFilter(QStringLiteral("Расклады (*.crd)"));
    // The last folder is asked for only when the dialog is made. Later calls return early with the
    // same dialog, in the folder it was left in.
    openDialog_->setDirectory(LastFolder());
    return openDialog_;
}

void TMainForm::OpenFortune() {
    QFileDialog* dialog = OpenDialog();
    if (!Dialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    // Reached only with a file chosen; a cancelled dialog leaves the frame as it was. OpenFiles()
    // takes a list, so the single name is wrapped in one.
    NoteOpened(*dialog);
    OpenFiles({files.first()});
}

void TMainForm::SaveFortune() {
    // The window is tested here although the action is disabled without one, because
    // UpdateActions() can run a moment after the change it reports.
    if (TChildForm* child = ActiveChild())
        SaveWithDialog(*child);
}

void TMainForm::ShowInterpretation() {
    TChildForm* child = ActiveChild();
    if (child == nullptr)
        return;
    // Stale texts are rebuilt first, with the frame's generator.
    const TInterpret texts = child->Interpreter().Texts(child->CurrentLayout());
    InterpretationWindow().ShowTexts(texts);
}

void TMainForm::ChooseBackgroundColor() {
    // An empty optional means that no colour was chosen: the old one stays and nothing is stored.
    if (const std::optional<QColor> color = Dialogs().ChooseColor(this, backgroundColor_))
        SetBackgroundColor(*color);
}

void TMainForm::ShowHelp() {
    ShowHelpContents(this);
}

void TMainForm::ShowAbout() {
    AboutBox().exec();
}

// Layout commands need ActiveChild(), while arranging needs only some window in the area. With two
// windows open and none current, saving and zooming are disabled but tiling and cascading stay
// enabled. Commands not named here keep their state.
void TMainForm::UpdateActions() {
    const bool activeChild = ActiveChild() != nullptr;
    interpretAction->setEnabled(activeChild);
    saveAction->setEnabled(activeChild);
    printAction->setEnabled(activeChild);
    const bool anyWindow = !mdiArea->subWindowList().isEmpty();
    for (QAction* action : {arrangeAction, cascadeAction, minimizeAllAction, tileHorizontallyAction,
                            tileVerticallyAction})
        action->setEnabled(anyWindow);
    for (QAction* action : {zoomInAction, zoomOutAction, zoomResetAction})
        action->setEnabled(activeChild);
}

// The queued call runs from the event loop, once the area has done its own work. When the last
// window goes, a direct call could still find it in subWindowList() and leave the window commands
// enabled. The event is only watched and goes on to the base class.
bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The area learns of a window coming or going after this filter has run.
    if (watched == mdiArea->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QMetaObject::invokeMethod(this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every layout window is asked in turn; the first refusal keeps the program running.
    for (TChildForm* child : Children()) {
        // With three windows, a refusal by the second means that the third is not asked and no
        // settings are stored. Children() returned a list of its own, so the order holds even if
        // the stacking changes during a question.
        if (!child->MayClose()) {
            event->ignore();
            return;
        }
    }
    StoreSettings();
    event->accept();
}
