#include "app/main_window.h"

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
#include <QStyle>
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
#include "ui/card_chooser.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"

namespace {

// A command as the menu names it, with the hint its tool button shows and the
// picture of the tool image list both show (none for -1). The hint is the
// caption without its mnemonic where none is given.
QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    int image = -1) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? QString(caption).remove(u'&') : hint);
    if (image >= 0)
        action->setIcon(ToolImage(image));
    return action;
}

// Gives every item of `menu` that has none a mnemonic of its own: the first
// letter of its caption that no other item of the menu uses yet.
void AddMnemonics(QMenu* menu) {
    QString used;
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        const QString text = item->text();
        const qsizetype mark = text.indexOf(u'&');
        if (mark >= 0 && mark + 1 < text.size() && text[mark + 1] != u'&')
            used.append(text[mark + 1].toLower());
    }
    for (QAction* item : items) {
        const QString text = item->text();
        if (item->isSeparator() || text.contains(u'&'))
            continue;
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

MainWindow::MainWindow(const Dictionaries& dictionaries, QWidget* parent)
    : QMainWindow(parent), dictionaries_(dictionaries) {
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Zoravin"));
    // Without a window manager to maximise it, the frame still fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("clientArea"));
    mdiArea->setAccessibleName(QStringLiteral("Расклады"));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateActions);
    mdiArea->viewport()->installEventFilter(this);

    journal = new FortuneJournal(*this, this, [this] { return ActiveLayoutWindow(); });
    connect(journal, &FortuneJournal::stateChanged, this, &MainWindow::UpdateActions);
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateFileHooks();

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setAccessibleName(QStringLiteral("Строка состояния"));

    random_.Seed(static_cast<uint32_t>(std::time(nullptr)));
    for (int i = 0; i < static_cast<int>(dictionaries_.persons.size()); ++i) {
        AddQuerentItem(newMenu, i);
        AddQuerentItem(querentMenu, i);
    }
    AddMnemonics(newMenu);
    AddMnemonics(querentMenu);

    UpdateActions();
    LoadCardPictures();
}

MainWindow::~MainWindow() {
    // The area outlives this part of the frame while its windows go away.
    mdiArea->disconnect(this);
    mdiArea->viewport()->removeEventFilter(this);
    FreeCardPictures();
}

AboutBox& MainWindow::AboutDialog() {
    if (aboutBox_ == nullptr)
        aboutBox_ = new AboutBox(this);
    return *aboutBox_;
}

CardChooser& MainWindow::Chooser() {
    if (cardChooser_ == nullptr)
        cardChooser_ = new CardChooser(dictionaries_.names, this);
    return *cardChooser_;
}

InterpretationWindow& MainWindow::Reading() {
    if (interpretationWindow_ == nullptr)
        interpretationWindow_ = new InterpretationWindow(this);
    return *interpretationWindow_;
}

void MainWindow::CreateActions() {
    openAction =
        MakeAction(this, "openAction", QStringLiteral("&Открыть..."), QStringLiteral("Открыть"), 7);
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(openAction, &QAction::triggered, this, &MainWindow::OpenFortune);

    interpretAction = MakeAction(this, "interpretAction", QStringLiteral("&Интепретация..."),
                                 QStringLiteral("Интепретация"), 12);
    interpretAction->setShortcut(Qt::Key_F9);
    connect(interpretAction, &QAction::triggered, this, &MainWindow::ShowInterpretation);

    saveAction = MakeAction(this, "saveAction", QStringLiteral("&Сохранить..."),
                            QStringLiteral("Сохранение интерпретации расклада"), 8);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction, &QAction::triggered, this, &MainWindow::SaveFortune);

    printAction = MakeAction(this, "printAction", QStringLiteral("&Печать..."),
                             QStringLiteral("Печать расклада"));
    printAction->setShortcut(QKeySequence::Print);
    connect(printAction, &QAction::triggered, this, [this] {
        if (LayoutWindow* child = ActiveLayoutWindow())
            child->PrintFortune();
    });

    exitAction = MakeAction(this, "exitAction", QStringLiteral("&Выход"), QStringLiteral("Выход"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    tileHorizontallyAction =
        MakeAction(this, "tileHorizontallyAction", QStringLiteral("По &горизонтали"),
                   QStringLiteral("Окна по горизонтали"), 15);
    connect(tileHorizontallyAction, &QAction::triggered, this,
            [this] { Tile(*mdiArea, Qt::Horizontal); });
    tileVerticallyAction = MakeAction(this, "tileVerticallyAction", QStringLiteral("По &вертикали"),
                                      QStringLiteral("Оега по вертикали"), 16);
    connect(tileVerticallyAction, &QAction::triggered, this,
            [this] { Tile(*mdiArea, Qt::Vertical); });
    arrangeAction = MakeAction(this, "arrangeAction", QStringLiteral("&Упорядочить всё"),
                               QStringLiteral("Упорядочить все окна"));
    connect(arrangeAction, &QAction::triggered, this, [this] { ArrangeMinimized(*mdiArea); });
    cascadeAction = MakeAction(this, "cascadeAction", QStringLiteral("&Каскадом"),
                               QStringLiteral("Окна каскадом"), 17);
    connect(cascadeAction, &QAction::triggered, this, [this] { Cascade(*mdiArea); });
    minimizeAllAction = MakeAction(this, "minimizeAllAction", QStringLiteral("&Свернуть всё"),
                                   QStringLiteral("Свернуть все окна"));
    connect(minimizeAllAction, &QAction::triggered, this, [this] { MinimizeAll(*mdiArea); });

    // Qt's checkable action flips its own check mark when triggered.
    editModeAction = MakeAction(this, "editModeAction", QStringLiteral("&Режим редактирования"),
                                QStringLiteral("Режим редактирования"), 19);
    editModeAction->setCheckable(true);
    editModeAction->setChecked(true);
    // Read by every layout window at each tick of its deal.
    animateDealAction =
        MakeAction(this, "animateDealAction", QStringLiteral("&Анимировать расклад"),
                   QStringLiteral("Анимировать расклад"));
    animateDealAction->setCheckable(true);
    animateDealAction->setChecked(true);
    backgroundColorAction =
        MakeAction(this, "backgroundColorAction", QStringLiteral("&Цвет фона..."),
                   QStringLiteral("Цвет фона"));
    connect(backgroundColorAction, &QAction::triggered, this, &MainWindow::ChooseBackgroundColor);
    positionCaptionsAction =
        MakeAction(this, "PositionCaptions", QStringLiteral("&Подписи позиций"),
                   QStringLiteral("Названия позиций на столе рядом с картами"));
    positionCaptionsAction->setCheckable(true);
    positionCaptionsAction->setChecked(false);
    connect(positionCaptionsAction, &QAction::toggled, this, [this] {
        for (LayoutWindow* child : Children())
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
    const auto zoom = [this](int step) {
        if (LayoutWindow* child = ActiveLayoutWindow())
            child->Zoom(step);
    };
    connect(zoomInAction, &QAction::triggered, this, [zoom] { zoom(1); });
    connect(zoomOutAction, &QAction::triggered, this, [zoom] { zoom(-1); });
    connect(zoomResetAction, &QAction::triggered, this, [zoom] { zoom(0); });

    helpContentsAction = MakeAction(this, "helpContentsAction", QStringLiteral("&Содержание"),
                                    QStringLiteral("Справка"), 18);
    helpContentsAction->setShortcut(Qt::Key_F1);
    connect(helpContentsAction, &QAction::triggered, this, &MainWindow::ShowHelp);
    aboutAction = MakeAction(this, "aboutAction", QStringLiteral("&О программе"),
                             QStringLiteral("О программе"));
    connect(aboutAction, &QAction::triggered, this, &MainWindow::ShowAbout);

    // The frame owns the shortcuts, whether or not a menu or button shows them.
    addActions({openAction, interpretAction, saveAction, helpContentsAction, zoomInAction,
                zoomOutAction, zoomResetAction, journal->showAction});
}

void MainWindow::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));

    QMenu* fortuneMenu = bar->addMenu(QStringLiteral("&Расклад"));
    fortuneMenu->setObjectName(QStringLiteral("fortuneMenu"));
    newMenu = fortuneMenu->addMenu(ToolImage(6), QStringLiteral("&Новый"));
    newMenu->setObjectName(QStringLiteral("newFortuneMenu"));
    newMenu->menuAction()->setObjectName(QStringLiteral("newFortuneMenu"));
    fortuneMenu->addActions({openAction, interpretAction, saveAction});
    recentMenu = fortuneMenu->addMenu(QStringLiteral("Последние &расклады"));
    recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    recentMenu->menuAction()->setObjectName(QStringLiteral("recentFilesMenu"));
    fortuneMenu->addAction(printAction);
    AddSeparator(fortuneMenu, "journalMenuSeparator");
    fortuneMenu->addActions({journal->showAction, journal->addAction});
    AddSeparator(fortuneMenu, "fortuneMenuSeparator");
    fortuneMenu->addAction(exitAction);

    QMenu* windowMenu = bar->addMenu(QStringLiteral("&Окно"));
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    windowMenu->addActions({tileHorizontallyAction, tileVerticallyAction});
    AddSeparator(windowMenu, "windowMenuSeparator");
    windowMenu->addActions({arrangeAction, cascadeAction, minimizeAllAction});
    AddSeparator(windowMenu, "ZoomSeparator");
    windowMenu->addActions({zoomInAction, zoomOutAction, zoomResetAction});

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("&Настройки"));
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    settingsMenu->addActions(
        {editModeAction, animateDealAction, backgroundColorAction, positionCaptionsAction});
    AddSeparator(settingsMenu, "journalSettingsSeparator");
    settingsMenu->addActions({journal->keepAction, journal->clearAction});

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&?"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->setAccessibleName(QStringLiteral("Справка"));
    helpMenu->addActions({helpContentsAction, aboutAction});

    querentMenu = new QMenu(this);
    querentMenu->setObjectName(QStringLiteral("querentMenu"));
}

QToolButton* MainWindow::AddToolButton(const char* name, QAction* action) {
    auto* button = new QToolButton(toolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFixedWidth(25);
    toolBar->addWidget(button);
    return button;
}

void MainWindow::CreateToolBar() {
    toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("mainToolBar"));
    toolBar->setAccessibleName(QStringLiteral("Панель инструментов"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->setMovable(false);
    toolBar->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, toolBar);

    newButton = new QToolButton(toolBar);
    newButton->setObjectName(QStringLiteral("newFortuneButton"));
    newButton->setIcon(ToolImage(6));
    newButton->setText(QStringLiteral("Новый расклад"));
    newButton->setToolTip(newButton->text());
    newButton->setAutoRaise(true);
    newButton->setMenu(querentMenu);
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
    // The button has no command of its own, so it opens the list as well.
    connect(newButton, &QToolButton::clicked, newButton, &QToolButton::showMenu);
    toolBar->addWidget(newButton);

    openButton = AddToolButton("openButton", openAction);
    saveButton = AddToolButton("saveButton", saveAction);
    interpretButton = AddToolButton("interpretButton", interpretAction);
    journalButton = AddToolButton("journalButton", journal->showAction);
    journalButton->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    journalButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    toolBar->addSeparator()->setObjectName(QStringLiteral("fileButtonsSeparator"));
    cascadeButton = AddToolButton("cascadeButton", cascadeAction);
    tileHorizontallyButton = AddToolButton("tileHorizontallyButton", tileHorizontallyAction);
    tileVerticallyButton = AddToolButton("tileVerticallyButton", tileVerticallyAction);
    toolBar->addSeparator()->setObjectName(QStringLiteral("windowButtonsSeparator"));
    editModeButton = AddToolButton("editModeButton", editModeAction);
    toolBar->addSeparator()->setObjectName(QStringLiteral("settingsButtonsSeparator"));
    helpButton = AddToolButton("helpButton", helpContentsAction);
}

void MainWindow::AddQuerentItem(QMenu* menu, int index) {
    QAction* item = menu->addAction(
        ToQString(dictionaries_.persons[static_cast<std::size_t>(index)].displayName));
    item->setData(index);
    connect(item, &QAction::triggered, this, [this, index] { NewFortune(index); });
}

LayoutWindow* MainWindow::ActiveLayoutWindow() const {
    QMdiSubWindow* sub = mdiArea->currentSubWindow();
    return sub != nullptr ? qobject_cast<LayoutWindow*>(sub->widget()) : nullptr;
}

QList<LayoutWindow*> MainWindow::Children() const {
    QList<LayoutWindow*> children;
    const QList<QMdiSubWindow*> stack = mdiArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* child = qobject_cast<LayoutWindow*>((*it)->widget()))
            children.append(child);
    }
    return children;
}

void MainWindow::SetBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    for (LayoutWindow* child : Children())
        child->SetColor(color);
    StoreSettings();
}

QMdiArea* MainWindow::LayoutArea() {
    return mdiArea;
}

QColor MainWindow::BackgroundColor() const {
    return backgroundColor_;
}

bool MainWindow::AnimateDeal() const {
    return animateDealAction->isChecked();
}

bool MainWindow::EditMode() const {
    return editModeAction->isChecked();
}

bool MainWindow::ShowPositionCaptions() const {
    return positionCaptionsAction->isChecked();
}

void MainWindow::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, 6000);
}

bool MainWindow::AsksBeforeLosingNewFortunes() const {
    return journal->InUse();
}

void MainWindow::UseJournal(const std::filesystem::path& path) {
    journal->Use(path);
}

void MainWindow::NewFortune(int querent) {
    const QString name =
        CurrentDialogs().InputBox(this, QApplication::applicationName(),
                                  QStringLiteral("Пожалуйста, введите Ваше имя"), QString());
    const Person person = dictionaries_.persons.at(static_cast<std::size_t>(querent));
    if (name.isEmpty())
        return;
    // The window belongs to the frame area from here on.
    auto* child = new LayoutWindow(*this, FromQString(name), person);
    journal->NewFortune(*child);
}

QFileDialog* MainWindow::OpenDialog() {
    // Made on first use: a file dialog takes long to build.
    if (openDialog_ != nullptr)
        return openDialog_;
    openDialog_ = new QFileDialog(this);
    openDialog_->setObjectName(QStringLiteral("openDialog"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    openDialog_->setOption(QFileDialog::DontUseNativeDialog);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    openDialog_->setFileMode(QFileDialog::ExistingFile);
    openDialog_->setNameFilter(QStringLiteral("Расклады (*.crd)"));
    openDialog_->setDirectory(LastFolder());
    return openDialog_;
}

void MainWindow::OpenFortune() {
    QFileDialog* dialog = OpenDialog();
    if (!CurrentDialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    NoteOpened(*dialog);
    OpenFiles({files.first()});
}

void MainWindow::SaveFortune() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        SaveWithDialog(*child);
}

void MainWindow::ShowInterpretation() {
    LayoutWindow* child = ActiveLayoutWindow();
    if (child == nullptr)
        return;
    // Stale texts are rebuilt first, with the frame's generator.
    const LayoutTexts texts = child->MakeInterpreter().Texts(child->CurrentLayout());
    Reading().ShowTexts(texts);
    journal->FortuneChanged(*child);
}

void MainWindow::ChooseBackgroundColor() {
    if (const std::optional<QColor> color = CurrentDialogs().ChooseColor(this, backgroundColor_))
        SetBackgroundColor(*color);
}

void MainWindow::ShowHelp() {
    ShowHelpContents(this);
}

void MainWindow::ShowAbout() {
    AboutDialog().exec();
}

void MainWindow::UpdateActions() {
    const bool activeChild = ActiveLayoutWindow() != nullptr;
    interpretAction->setEnabled(activeChild);
    saveAction->setEnabled(activeChild);
    printAction->setEnabled(activeChild);
    const bool anyWindow = !mdiArea->subWindowList().isEmpty();
    for (QAction* action : {arrangeAction, cascadeAction, minimizeAllAction, tileHorizontallyAction,
                            tileVerticallyAction})
        action->setEnabled(anyWindow);
    for (QAction* action : {zoomInAction, zoomOutAction, zoomResetAction})
        action->setEnabled(activeChild);
    journal->addAction->setEnabled(journal->CanAdd(ActiveLayoutWindow()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The area learns of a window coming or going after this filter has run.
    if (watched == mdiArea->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QMetaObject::invokeMethod(this, &MainWindow::UpdateActions, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every layout window is asked in turn; the first refusal keeps the program running.
    for (LayoutWindow* child : Children()) {
        if (!child->MayClose()) {
            event->ignore();
            return;
        }
    }
    StoreSettings();
    event->accept();
}
