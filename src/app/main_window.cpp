#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <utility>

#include "app/about_box.h"
#include "core/laying.h"
#include "platform/accessibility.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/layout_mnemonics.h"
#include "platform/program.h"
#include "platform/text.h"
#include "ui/card_chooser.h"
#include "ui/card_places.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"

namespace {

const QString kReadingSizeKey = QStringLiteral("reading/size");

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

    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("clientArea"));
    mdiArea_->setAccessibleName(QStringLiteral("Расклады"));
    setCentralWidget(mdiArea_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateActions);
    mdiArea_->viewport()->installEventFilter(this);

    CreateActions();
    journal_ = new FortuneJournal(dictionaries_, this);
    journal_->showAction = Action(Command::ShowJournal);
    journal_->addAction = Action(Command::AddToJournal);
    journal_->keepAction = Action(Command::KeepJournal);
    journal_->clearAction = Action(Command::ClearJournal);
    connect(journal_, &FortuneJournal::stateChanged, this, &MainWindow::UpdateActions);
    connect(journal_, &FortuneJournal::statusMessage, this, &MainWindow::ShowStatus);
    connect(journal_, &FortuneJournal::openRequested, this, [this](int64_t id) {
        if (std::unique_ptr<Document> document = journal_->Open(id))
            ShowDocument(std::move(document), LayoutWindow::Opening::Dealt)
                ->SubWindow()
                ->setFocus();
    });
    CreateMenus();
    CreateToolBar();
    CreateFileHooks();

    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setAccessibleName(QStringLiteral("Строка состояния"));
    // The status bar shows its messages; the announcer has a screen reader
    // speak them as they come, and goes when the message does.
    announcer_ = new Announcer(statusBar());
    connect(statusBar(), &QStatusBar::messageChanged, announcer_, [this](const QString& text) {
        if (text.isEmpty())
            announcer_->Withdraw();
    });
    fortuneNumberLabel_ = new QLabel(statusBar());
    fortuneNumberLabel_->setObjectName(QStringLiteral("fortuneNumberLabel"));
    fortuneNumberLabel_->setAccessibleName(QStringLiteral("Номер расклада"));
    // Selectable by mouse only: the keyboard has the copy command, and the
    // label stays out of the frame's Tab order.
    fortuneNumberLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addPermanentWidget(fortuneNumberLabel_);
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::ShowFortuneNumber);
    fileLabel_ = new QLabel(statusBar());
    fileLabel_->setObjectName(QStringLiteral("activeFileLabel"));
    fileLabel_->setAccessibleName(QStringLiteral("Файл расклада"));
    statusBar()->addPermanentWidget(fileLabel_);

    ShowQuerents();
    LoadCardPictures();
    InstallLayoutIndependentMnemonics(this);
}

MainWindow::~MainWindow() {
    // The area outlives this part of the frame while its windows go away.
    mdiArea_->disconnect(this);
    mdiArea_->viewport()->removeEventFilter(this);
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
    if (interpretationWindow_ == nullptr) {
        interpretationWindow_ = new InterpretationWindow(this);
        connect(interpretationWindow_, &InterpretationWindow::copied, this,
                [this] { ShowStatus(QStringLiteral("Скопировано")); });
        if (settings_ != nullptr)
            interpretationWindow_->RestoreSize(settings_->value(kReadingSizeKey).toSize());
    }
    return *interpretationWindow_;
}

void MainWindow::CreateActions() {
    for (const CommandInfo& info : Commands()) {
        auto* action = new QAction(info.Text(), this);
        action->setObjectName(QString::fromLatin1(info.name));
        action->setToolTip(info.ToolTip());
        action->setIcon(ToolImage(info.icon));
        action->setShortcuts(info.Shortcuts());
        if (info.toggle != Toggle::None) {
            // Qt's checkable action flips its own check mark when triggered.
            action->setCheckable(true);
            action->setChecked(info.toggle == Toggle::StartsOn);
        }
        if (info.handler != nullptr)
            connect(action, info.toggle != Toggle::None ? &QAction::toggled : &QAction::triggered,
                    this, info.handler);
        // The frame owns the shortcuts, whether or not a menu or button shows them.
        if (!action->shortcuts().isEmpty())
            addAction(action);
        actions_[static_cast<std::size_t>(info.command)] = action;
    }
    // The times and the looks are each one choice of three, checked as they are.
    using enum Command;
    for (const auto& choice : {std::initializer_list<Command>{ShowPast, ShowPresent, ShowFuture},
                               std::initializer_list<Command>{SystemLook, LightLook, DarkLook}}) {
        auto* group = new QActionGroup(this);
        for (Command command : choice) {
            Action(command)->setCheckable(true);
            group->addAction(Action(command));
        }
    }
    Action(ShowPast)->setChecked(true);
    Action(SystemLook)->setChecked(true);
}

QAction* MainWindow::Action(Command command) const {
    return actions_[static_cast<std::size_t>(command)];
}

QToolButton* MainWindow::ToolButton(Command command) const {
    const char* name = InfoFor(command).toolButton;
    return name != nullptr ? toolBar_->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
}

void MainWindow::AddCommands(QMenu* menu, std::initializer_list<Command> commands) {
    for (Command command : commands)
        menu->addAction(Action(command));
}

void MainWindow::CreateMenus() {
    using enum Command;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));

    QMenu* fortuneMenu = bar->addMenu(QStringLiteral("&Расклад"));
    fortuneMenu->setObjectName(QStringLiteral("fortuneMenu"));
    newMenu_ = fortuneMenu->addMenu(ToolImage(ToolIcon::NewFortune), QStringLiteral("&Новый"));
    newMenu_->setObjectName(QStringLiteral("newFortuneMenu"));
    newMenu_->menuAction()->setObjectName(QStringLiteral("newFortuneMenu"));
    AddCommands(fortuneMenu, {NewForLastQuerent, NumberedFortune});
    layMenu_ = fortuneMenu->addMenu(ToolImage(ToolIcon::LayOwnCards),
                                    QStringLiteral("Ра&зложить свои карты..."));
    layMenu_->setObjectName(QStringLiteral("layOwnCardsMenu"));
    layMenu_->menuAction()->setObjectName(QStringLiteral("layOwnCardsMenu"));
    AddCommands(fortuneMenu, {CopyNumber, Open, Interpret, Save});
    recentMenu_ = fortuneMenu->addMenu(QStringLiteral("Последние &расклады"));
    recentMenu_->setObjectName(QStringLiteral("recentFilesMenu"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("recentFilesMenu"));
    AddCommands(fortuneMenu, {Print});
    timeMenu_ = fortuneMenu->addMenu(QStringLiteral("Вр&емя"));
    timeMenu_->setObjectName(QStringLiteral("timeMenu"));
    timeMenu_->menuAction()->setObjectName(QStringLiteral("timeMenu"));
    AddCommands(timeMenu_, {ShowPast, ShowPresent, ShowFuture});
    AddSeparator(fortuneMenu, "journalMenuSeparator");
    AddCommands(fortuneMenu, {ShowJournal, AddToJournal});
    AddSeparator(fortuneMenu, "fortuneMenuSeparator");
    AddCommands(fortuneMenu, {Exit});

    QMenu* editMenu = bar->addMenu(QStringLiteral("&Правка"));
    editMenu->setObjectName(QStringLiteral("editMenu"));
    AddCommands(editMenu, {Undo, Redo});

    QMenu* windowMenu = bar->addMenu(QStringLiteral("&Окно"));
    windowMenu->setObjectName(QStringLiteral("windowMenu"));
    AddCommands(windowMenu, {CloseWindow});
    AddSeparator(windowMenu, "closeSeparator");
    AddCommands(windowMenu, {TileHorizontally, TileVertically});
    AddSeparator(windowMenu, "windowMenuSeparator");
    AddCommands(windowMenu, {ArrangeIcons, Cascade, MinimizeAll});
    AddSeparator(windowMenu, "zoomSeparator");
    AddCommands(windowMenu, {ZoomIn, ZoomOut, ZoomReset});

    QMenu* settingsMenu = bar->addMenu(QStringLiteral("&Настройки"));
    settingsMenu->setObjectName(QStringLiteral("settingsMenu"));
    AddCommands(settingsMenu, {EditMode, AnimateDeal, BackgroundColor, PositionCaptions});
    appearanceMenu_ = settingsMenu->addMenu(QStringLiteral("&Оформление"));
    appearanceMenu_->setObjectName(QStringLiteral("appearanceMenu"));
    appearanceMenu_->menuAction()->setObjectName(QStringLiteral("appearanceMenu"));
    AddCommands(appearanceMenu_, {SystemLook, LightLook, DarkLook});
    AddSeparator(settingsMenu, "journalSettingsSeparator");
    AddCommands(settingsMenu, {KeepJournal, ClearJournal});

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&?"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->setAccessibleName(QStringLiteral("Справка"));
    AddCommands(helpMenu, {HelpContents, About});

    querentMenu_ = new QMenu(this);
    querentMenu_->setObjectName(QStringLiteral("querentMenu"));
    layQuerentMenu_ = new QMenu(this);
    layQuerentMenu_->setObjectName(QStringLiteral("layQuerentMenu"));
}

void MainWindow::CreateToolBar() {
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    toolBar_->setAccessibleName(QStringLiteral("Панель инструментов"));
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, toolBar_);

    newButton_ = new QToolButton(toolBar_);
    newButton_->setObjectName(QStringLiteral("newFortuneButton"));
    newButton_->setIcon(ToolImage(ToolIcon::NewFortune));
    newButton_->setText(QStringLiteral("Новый расклад"));
    newButton_->setToolTip(newButton_->text());
    newButton_->setAutoRaise(true);
    newButton_->setMenu(querentMenu_);
    newButton_->setPopupMode(QToolButton::MenuButtonPopup);
    // The button has no command of its own, so it opens the list as well.
    connect(newButton_, &QToolButton::clicked, newButton_, &QToolButton::showMenu);
    toolBar_->addWidget(newButton_);
    auto* layButton = new QToolButton(toolBar_);
    layButton->setObjectName(QStringLiteral("layOwnCardsButton"));
    layButton->setIcon(ToolImage(ToolIcon::LayOwnCards));
    layButton->setText(QStringLiteral("Разложить свои карты"));
    layButton->setToolTip(layButton->text());
    layButton->setAutoRaise(true);
    layButton->setMenu(layQuerentMenu_);
    layButton->setPopupMode(QToolButton::MenuButtonPopup);
    connect(layButton, &QToolButton::clicked, layButton, &QToolButton::showMenu);
    toolBar_->addWidget(layButton);

    // The commands in groups, each group after a separator of its own name.
    using enum Command;
    const struct {
        const char* separator;
        std::initializer_list<Command> commands;
    } groups[] = {{nullptr, {Open, Save, Interpret, ShowJournal}},
                  {"fileButtonsSeparator", {Cascade, TileHorizontally, TileVertically}},
                  {"windowButtonsSeparator", {EditMode}},
                  {"settingsButtonsSeparator", {HelpContents}}};
    for (const auto& group : groups) {
        if (group.separator != nullptr)
            toolBar_->addSeparator()->setObjectName(QString::fromLatin1(group.separator));
        for (Command command : group.commands) {
            auto* button = new QToolButton(toolBar_);
            button->setObjectName(QString::fromLatin1(InfoFor(command).toolButton));
            button->setDefaultAction(Action(command));
            button->setAutoRaise(true);
            button->setFixedWidth(25);
            toolBar_->addWidget(button);
        }
    }
}

void MainWindow::ShowQuerents() {
    // A querent remembered from other dictionaries gives way to the first.
    if (static_cast<std::size_t>(lastQuerent_) >= dictionaries_.persons.size())
        lastQuerent_ = 0;
    for (QMenu* menu : {newMenu_, querentMenu_, layMenu_, layQuerentMenu_})
        menu->clear();
    for (int i = 0; i < static_cast<int>(dictionaries_.persons.size()); ++i) {
        AddQuerentItem(newMenu_, i);
        AddQuerentItem(querentMenu_, i);
        AddQuerentItem(layMenu_, i, &MainWindow::LayOwnCards);
        AddQuerentItem(layQuerentMenu_, i, &MainWindow::LayOwnCards);
    }
    for (QMenu* menu : {newMenu_, querentMenu_, layMenu_, layQuerentMenu_})
        AddMnemonics(menu);
    ShowLastQuerent();
    UpdateActions();
}

void MainWindow::AddQuerentItem(QMenu* menu, int index, void (MainWindow::*start)(int)) {
    QAction* item = menu->addAction(
        ToQString(dictionaries_.persons[static_cast<std::size_t>(index)].displayName));
    item->setData(index);
    connect(item, &QAction::triggered, this, [this, index, start] { (this->*start)(index); });
}

LayoutWindow* MainWindow::ActiveLayoutWindow() const {
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    return sub != nullptr ? qobject_cast<LayoutWindow*>(sub->widget()) : nullptr;
}

Document* MainWindow::ActiveDocument() const {
    LayoutWindow* child = ActiveLayoutWindow();
    return child != nullptr ? &child->Doc() : nullptr;
}

LayoutWindow* MainWindow::ShowDocument(std::unique_ptr<Document> document,
                                       LayoutWindow::Opening opening) {
    auto* window = new LayoutWindow(std::move(document));
    window->SetColor(backgroundColor_);
    window->SetCaptionsShown(ShowPositionCaptions());
    window->SetAnimated(AnimateDeal());
    window->SetAsksForUnkept(journal_->InUse());
    connect(window, &LayoutWindow::statusMessage, this, &MainWindow::ShowStatus);
    connect(
        window, &LayoutWindow::cardActivated, this,
        [this, window](const CardPlace& place, QRect where) { EditCard(*window, place, where); });
    connect(window, &LayoutWindow::cardTyped, this,
            [this, window](const CardPlace& place, QRect where, const QString& typed) {
                EditCard(*window, place, where, typed);
            });
    Document* shown = &window->Doc();
    connect(&shown->UndoStack(), &QUndoStack::canUndoChanged, this, &MainWindow::UpdateActions);
    connect(&shown->UndoStack(), &QUndoStack::canRedoChanged, this, &MainWindow::UpdateActions);
    if (shown->Laid())
        connect(shown, &Document::fortuneChanged, this,
                [this, shown] { FollowLaidFortune(*shown); });
    connect(&window->Doc(), &Document::timeChanged, this, &MainWindow::UpdateActions);
    connect(&window->Doc(), &Document::fileNameChanged, this, &MainWindow::UpdateActions);
    window->ShowIn(*mdiArea_, opening);
    return window;
}

LayoutWindow* MainWindow::TellFortune(const Person& person, const std::string& name,
                                      std::optional<uint32_t> number) {
    LayoutWindow* window =
        ShowDocument(std::make_unique<Document>(dictionaries_, person, name, number),
                     LayoutWindow::Opening::Deal);
    journal_->NewFortune(window->Doc());
    return window;
}

void MainWindow::EditCard(LayoutWindow& window, const CardPlace& place, QRect where,
                          const QString& typed) {
    Document& document = window.Doc();
    const Layout& shownLayout = document.ShownLayout();
    const Card* shownCard = place.CardIn(shownLayout);
    if (document.Laid() && shownCard != nullptr && !place.IsQuerent()) {
        // A card of one's own goes onto an empty place whatever the edit
        // mode; one on the table is replaced from the cards not yet laid.
        const LayoutPlace laying{*place.position, place.cell};
        const QString placeName = ToQString(PlaceName(laying));
        CardChooser& chooser = Chooser();
        if (shownCard->number == kEmptyPlace) {
            if (chooser.ChooseCardToLay(UnlaidCards(shownLayout), where, placeName, typed))
                document.LayCard(laying, chooser.chosenCard.number);
            return;
        }
        if (!EditMode()) {
            ShowStatus(
                QStringLiteral("Режим редактирования выключен: карты можно менять, "
                               "когда он включён в меню «Настройки»"));
            return;
        }
        if (chooser.ChooseCard(UnlaidCards(shownLayout), *shownCard, where, placeName))
            document.LayCard(laying, chooser.chosenCard.number);
        return;
    }
    if (!EditMode()) {
        ShowStatus(
            QStringLiteral("Режим редактирования выключен: карты можно менять, "
                           "когда он включён в меню «Настройки»"));
        return;
    }
    const Layout& layout = document.ShownLayout();
    const Card* card = place.CardIn(layout);
    if (card == nullptr)
        return;
    CardChooser& chooser = Chooser();
    if (!chooser.ChooseCard(layout.deck, *card, where))
        return;
    // The replaced card goes back to the front of the deck, the picked one leaves it.
    document.ReplaceCard(place, chooser.chosenCard, chooser.availableCards);
}

QList<LayoutWindow*> MainWindow::Children() const {
    QList<LayoutWindow*> children;
    const QList<QMdiSubWindow*> stack = mdiArea_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* child = qobject_cast<LayoutWindow*>((*it)->widget()))
            children.append(child);
    }
    return children;
}

void MainWindow::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, 6000);
    announcer_->Announce(text);
}

void MainWindow::ShowHelp() {
    ShowHelpContents(this);
}

void MainWindow::ShowAbout() {
    AboutDialog().exec();
}

void MainWindow::Exit() {
    close();
}

void MainWindow::UpdateActions() {
    LayoutWindow* child = ActiveLayoutWindow();
    const bool activeChild = child != nullptr;
    const bool numbered = activeChild && child->CurrentFortune().number.has_value();
    const bool anyWindow = !mdiArea_->subWindowList().isEmpty();
    for (const CommandInfo& info : Commands()) {
        bool enabled = true;
        if (info.enabled == EnabledWhen::LayoutWindowActive)
            enabled = activeChild;
        else if (info.enabled == EnabledWhen::AnyWindowOpen)
            enabled = anyWindow;
        else if (info.enabled == EnabledWhen::NumberedFortuneActive)
            enabled = numbered;
        else if (info.enabled == EnabledWhen::UndoAvailable)
            enabled = activeChild && child->Doc().UndoStack().canUndo();
        else if (info.enabled == EnabledWhen::RedoAvailable)
            enabled = activeChild && child->Doc().UndoStack().canRedo();
        Action(info.command)->setEnabled(enabled);
    }
    if (journal_ != nullptr) {
        journal_->UpdateActions(ActiveDocument());
        for (LayoutWindow* window : Children())
            window->SetAsksForUnkept(journal_->InUse());
    }
    // Without querents the numbered fortune's dialog says why it cannot tell a fortune.
    Action(Command::NewForLastQuerent)->setEnabled(!dictionaries_.persons.empty());
    if (child != nullptr) {
        const Command times[] = {Command::ShowPast, Command::ShowPresent, Command::ShowFuture};
        Action(times[child->Time()])->setChecked(true);
    }
    const QString file = child != nullptr ? child->FileName() : QString();
    fileLabel_->setText(QDir::toNativeSeparators(file));
    fileLabel_->setToolTip(fileLabel_->text());
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // The area learns of a window coming or going after this filter has run.
    if (watched == mdiArea_->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QMetaObject::invokeMethod(this, &MainWindow::UpdateActions, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every layout window is asked in turn; the first refusal keeps the
    // program running, every fortune as it stands.
    QList<LayoutWindow*> discarding;
    for (LayoutWindow* child : Children()) {
        const LayoutWindow::Closing closing = child->AskBeforeClosing();
        if (closing == LayoutWindow::Closing::Stay) {
            event->ignore();
            return;
        }
        if (closing == LayoutWindow::Closing::CloseDiscarding)
            discarding.append(child);
    }
    for (LayoutWindow* child : discarding)
        child->Doc().DiscardChanges();
    StoreSettings();
    event->accept();
}

#include "moc_main_window.cpp"
