// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "app/window_list.h"
#include "core/laying.h"
#include "platform/accessibility.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/layout_mnemonics.h"
#include "platform/program.h"
#include "platform/text.h"
#include "print/document.h"
#include "ui/card_chooser.h"
#include "ui/card_places.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"

namespace {

// Gives every item of `menu` that has none a mnemonic of its own: the first
// letter of its caption that no other item of the menu uses yet.
void AddMnemonics(QMenu* menu) {
    // Two passes: the letters already marked in captions are collected first, so a letter given
    // out below cannot clash with a mark further down the menu. Letters are held in lower case,
    // which makes «А» and «а» count as the same one.
    QString used;
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
        const QString text = item->text();
        const qsizetype mark = text.indexOf(u'&');
        // A doubled ampersand is Qt's way to show a literal one, and an ampersand at the very end
        // marks nothing, so neither takes a letter.
        if (mark >= 0 && mark + 1 < text.size() && text[mark + 1] != u'&')
            used.append(text[mark + 1].toLower());
    }
    for (QAction* item : items) {
        const QString text = item->text();
        // A caption with any ampersand in it is left as it stands, even where the ampersand is a
        // literal one.
        if (item->isSeparator() || text.contains(u'&'))
            continue;
        // With «Анна» and «Алла» in one menu, the first becomes «&Анна»; for the second «а» is
        // taken, so it becomes «А&лла». A caption whose letters and digits are all taken stays
        // without a mnemonic.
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

// The menu owns the separator; the object name is what tells it apart from the menu's other
// separators in a lookup by name.
QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

// The order of the steps matters: actions come before the journal, the menus and the tool bar,
// which all take them from Action(), and ShowQuerents comes after the menus and the status bar
// labels, which it fills. `dictionaries` must outlive the frame, which keeps only the reference.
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
    ExposeAsPlainPane(*mdiArea_);
    // No name of its own: a screen reader would say it before every card the
    // focus comes back to, after each dialog. Its windows name themselves.
    setCentralWidget(mdiArea_);
    // The signal also comes when the last active window goes, with a null window.
    // FollowActiveDocument ignores the argument and asks the area itself, so both cases take the
    // same path.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, &MainWindow::FollowActiveDocument);

    CreateActions();
    journal_ = new FortuneJournal(dictionaries_, this);
    journal_->showAction = Action(Command::ShowJournal);
    journal_->addAction = Action(Command::AddToJournal);
    journal_->keepAction = Action(Command::KeepJournal);
    journal_->clearAction = Action(Command::ClearJournal);
    // Windows already open are told here whether the journal is in use; one opened later gets the
    // same setting in ShowDocument.
    connect(journal_, &FortuneJournal::stateChanged, this, [this] {
        for (LayoutWindow* window : Children())
            window->SetAsksForUnkept(journal_->InUse());
        FollowActiveDocument();
    });
    connect(journal_, &FortuneJournal::statusMessage, this, &MainWindow::ShowStatus);
    connect(journal_, &FortuneJournal::openRequested, this, [this](int64_t id) {
        // When the journal gives no document for the entry, no window opens and the focus stays
        // where it is.
        if (std::unique_ptr<Document> document = journal_->Open(id))
            // The keyboard on its card, as for a fortune told here, once the
            // frame is in front again.
            ShowDocument(std::move(document), LayoutWindow::Opening::Dealt)->setFocus();
    });
    CreateMenus();
    CreateToolBar();
    CreateFileHooks();

    // Its role names it for a screen reader; a name alike would be said twice.
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    // The status bar shows its messages; the announcer has a screen reader
    // speak them as they come, and goes when the message does.
    announcer_ = new Announcer(statusBar());
    // The status bar sends an empty text when a message is cleared or its time runs out, which is
    // the moment to withdraw the spoken one. With the announcer as the context object, the
    // connection ends when the announcer does.
    connect(statusBar(), &QStatusBar::messageChanged, announcer_, [this](const QString& text) {
        if (text.isEmpty())
            announcer_->Withdraw();
    });
    fortuneNumberLabel_ = new QLabel(statusBar());
    fortuneNumberLabel_->setObjectName(QStringLiteral("fortuneNumberLabel"));
    // A label's name is its text: a screen reader reading the status bar says
    // the number and the file, not what they are called.
    // Selectable by mouse only: the keyboard has the copy command, and the
    // label stays out of the frame's Tab order.
    fortuneNumberLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Permanent widgets stay visible while a passing message is shown; ones added with addWidget
    // would be hidden by each message from ShowStatus.
    statusBar()->addPermanentWidget(fortuneNumberLabel_);
    fileLabel_ = new QLabel(statusBar());
    fileLabel_->setObjectName(QStringLiteral("activeFileLabel"));
    statusBar()->addPermanentWidget(fileLabel_);

    // This also sets the first enabled states and label texts, since it ends in
    // FollowActiveDocument, which uses both labels without a null check.
    ShowQuerents();
    // Paired with FreeCardPictures in the destructor.
    LoadCardPictures();
    InstallLayoutIndependentMnemonics(this);
}

// The widget base class deletes the area only after this class's own members, settings_ among
// them, are gone. A subWindowActivated sent at that point would run FollowActiveDocument on a
// half-destroyed frame.
MainWindow::~MainWindow() {
    // The area outlives this part of the frame while its windows go away.
    mdiArea_->disconnect(this);
    FreeCardPictures();
}

AboutBox& MainWindow::AboutDialog() {
    if (aboutBox_ == nullptr)
        aboutBox_ = new AboutBox(this);
    return *aboutBox_;
}

// One chooser serves every layout window, so its chosenCard and availableCards describe the latest
// choice only and have to be read right after it.
CardChooser& MainWindow::Chooser() {
    if (cardChooser_ == nullptr)
        cardChooser_ = new CardChooser(dictionaries_.names, this);
    return *cardChooser_;
}

// The stored size is applied once, when the window is made; later calls return the same window
// without touching its size.
InterpretationWindow& MainWindow::Reading() {
    if (interpretationWindow_ == nullptr) {
        interpretationWindow_ = new InterpretationWindow(this);
        connect(interpretationWindow_, &InterpretationWindow::copied, this,
                [this] { ShowStatus(QStringLiteral("Скопировано")); });
        interpretationWindow_->RestoreSize(settings_->ReadingSize());
    }
    return *interpretationWindow_;
}

// Every command in the table gets its action here, whether or not a menu or the tool bar shows it.
// Until this has run, Action() returns nullptr.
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
            // The starting state is set before the handler is connected, so a toggle that starts
            // on does not run its handler during construction. After that, toggled reports every
            // change of the check mark, including one made by setChecked from code, while
            // triggered does not follow setChecked.
            action->setChecked(info.toggle == Toggle::StartsOn);
        }
        if (info.handler != nullptr)
            connect(action, info.toggle != Toggle::None ? &QAction::toggled : &QAction::triggered,
                    this, info.handler);
        // The frame owns the shortcuts, whether or not a menu or button shows them.
        if (!action->shortcuts().isEmpty())
            addAction(action);
        // The enum value is the index into actions_, so the values of Command have to stay below
        // kCommandCount.
        actions_[static_cast<std::size_t>(info.command)] = action;
    }
    // The times and the looks are each one choice of three, checked as they are.
    using enum Command;
    // An action group is exclusive by default: checking one of the three clears the other two, and
    // code elsewhere needs to check only the new one.
    for (const auto& choice : {std::initializer_list<Command>{ShowPast, ShowPresent, ShowFuture},
                               std::initializer_list<Command>{SystemLook, LightLook, DarkLook}}) {
        auto* group = new QActionGroup(this);
        for (Command command : choice) {
            Action(command)->setCheckable(true);
            group->addAction(Action(command));
        }
    }
    // Only a starting value: FollowActiveDocument moves the check to the time of whichever
    // document becomes active.
    Action(ShowPast)->setChecked(true);
    Action(SystemLook)->setChecked(true);
}

QAction* MainWindow::Action(Command command) const {
    return actions_[static_cast<std::size_t>(command)];
}

// The button is found by its object name, so the name in the command table and the one
// CreateToolBar gives must be the same; it takes both from InfoFor.
QToolButton* MainWindow::ToolButton(Command command) const {
    const char* name = InfoFor(command).toolButton;
    return name != nullptr ? toolBar_->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
}

void MainWindow::AddCommands(QMenu* menu, std::initializer_list<Command> commands) {
    for (Command command : commands)
        menu->addAction(Action(command));
}

// Items appear in the order of the calls, which is why the fortune menu's commands are added in
// several runs with the submenus made between them. The querent submenus stay empty here;
// ShowQuerents fills them.
void MainWindow::CreateMenus() {
    using enum Command;
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("mainMenu"));

    QMenu* fortuneMenu = bar->addMenu(QStringLiteral("&Расклад"));
    fortuneMenu->setObjectName(QStringLiteral("fortuneMenu"));
    newMenu_ = fortuneMenu->addMenu(ToolImage(ToolIcon::NewFortune), QStringLiteral("&Новый"));
    newMenu_->setObjectName(QStringLiteral("newFortuneMenu"));
    // A submenu's entry in its parent is a separate QAction, so the name is set on both the menu
    // and the action that opens it.
    newMenu_->menuAction()->setObjectName(QStringLiteral("newFortuneMenu"));
    AddCommands(fortuneMenu, {NewForLastQuerent, NumberedFortune});
    layMenu_ = fortuneMenu->addMenu(ToolImage(ToolIcon::LayOwnCards),
                                    QStringLiteral("Ра&зложить свои карты..."));
    layMenu_->setObjectName(QStringLiteral("layOwnCardsMenu"));
    layMenu_->menuAction()->setObjectName(QStringLiteral("layOwnCardsMenu"));
    AddCommands(fortuneMenu, {CopyNumber, CopyPicture, Open, Interpret, Save});
    recentMenu_ = fortuneMenu->addMenu(QStringLiteral("Последние &расклады"));
    recentMenu_->setObjectName(QStringLiteral("recentFilesMenu"));
    recentMenu_->menuAction()->setObjectName(QStringLiteral("recentFilesMenu"));
    AddCommands(fortuneMenu, {SavePicture, Print});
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
    new WindowList(*windowMenu, *mdiArea_);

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
    // The caption is a bare question mark, so a screen reader is given a word to say instead.
    helpMenu->setAccessibleName(QStringLiteral("Справка"));
    AddCommands(helpMenu, {HelpContents, About});

    // These two hang on no menu of the bar: the tool bar's drop-down buttons show them. They must
    // exist before CreateToolBar, which hands them to setMenu while still null otherwise.
    querentMenu_ = new QMenu(this);
    querentMenu_->setObjectName(QStringLiteral("querentMenu"));
    layQuerentMenu_ = new QMenu(this);
    layQuerentMenu_->setObjectName(QStringLiteral("layQuerentMenu"));
}

void MainWindow::CreateToolBar() {
    toolBar_ = new QToolBar(this);
    // QMainWindow's saveState and restoreState recognise a tool bar by its object name; with
    // another name, a layout stored earlier would no longer apply to it.
    toolBar_->setObjectName(QStringLiteral("mainToolBar"));
    // Not «Панель инструментов»: a screen reader says the role after the name.
    toolBar_->setAccessibleName(QStringLiteral("Команды"));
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
    // This mode splits the button into a main part and an arrow. Only the arrow opens the menu by
    // itself; a press on the main part just sends clicked.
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
    // The first group has no separator, so its buttons follow the two drop-down buttons directly.
    // Groups and commands appear from left to right in the order written here.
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
            // A command listed in a group needs a toolButton name in the command table; without
            // one ToolButton() could not find its button.
            button->setObjectName(QString::fromLatin1(InfoFor(command).toolButton));
            // The button takes its icon, tool tip, enabled state and check mark from the action,
            // so a change EnableCommands makes to the action reaches the menu item and the button
            // together.
            button->setDefaultAction(Action(command));
            button->setAutoRaise(true);
            button->setFixedWidth(25);
            toolBar_->addWidget(button);
        }
    }
}

// Clearing first lets this run again after the querent list has changed without doubling the
// items. It ends with FollowActiveDocument because some commands depend on whether any querent is
// known.
void MainWindow::ShowQuerents() {
    for (QMenu* menu : {newMenu_, querentMenu_, layMenu_, layQuerentMenu_})
        menu->clear();
    for (int i = 0; i < static_cast<int>(dictionaries_.persons.size()); ++i) {
        AddQuerentItem(newMenu_, i);
        AddQuerentItem(querentMenu_, i);
        AddQuerentItem(layMenu_, i, &MainWindow::LayOwnCards);
        AddQuerentItem(layQuerentMenu_, i, &MainWindow::LayOwnCards);
    }
    // Only once a menu holds all its items, as the letters must differ within it.
    for (QMenu* menu : {newMenu_, querentMenu_, layMenu_, layQuerentMenu_})
        AddMnemonics(menu);
    ShowLastQuerent();
    FollowActiveDocument();
}

// The item remembers the querent's index, not the entry, so it fits the dictionaries only until
// their list changes; ShowQuerents then has to rebuild the menus.
void MainWindow::AddQuerentItem(QMenu* menu, int index, void (MainWindow::*start)(int)) {
    QAction* item = menu->addAction(
        ToQString(dictionaries_.persons[static_cast<std::size_t>(index)].displayName));
    item->setData(index);
    connect(item, &QAction::triggered, this, [this, index, start] { (this->*start)(index); });
}

LayoutWindow* MainWindow::ActiveLayoutWindow() const {
    // currentSubWindow still names the window last in use while the frame itself is inactive, for
    // example behind a dialog, where activeSubWindow would give nullptr.
    QMdiSubWindow* sub = mdiArea_->currentSubWindow();
    return sub != nullptr ? qobject_cast<LayoutWindow*>(sub->widget()) : nullptr;
}

LayoutWindow* MainWindow::ActiveWindowDealt() {
    LayoutWindow* child = ActiveLayoutWindow();
    if (child != nullptr && child->Dealing())
        child->RevealAll();
    return child;
}

// The window owns the document, so the pointer lasts no longer than the window does.
Document* MainWindow::ActiveDocument() const {
    LayoutWindow* child = ActiveLayoutWindow();
    return child != nullptr ? &child->Doc() : nullptr;
}

LayoutWindow* MainWindow::ShowDocument(std::unique_ptr<Document> document,
                                       LayoutWindow::Opening opening) {
    auto* window = new LayoutWindow(std::move(document));
    // Settings and connections are all in place before ShowIn, so the window already has its
    // colour, captions and animation setting when it opens, and no signal it sends from then on is
    // missed.
    window->SetColor(BackgroundColor());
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
    FollowDocument(window->Doc());
    window->ShowIn(*mdiArea_, opening);
    // Once it is gone from the area's list.
    connect(window->SubWindow(), &QObject::destroyed, this, &MainWindow::EnableCommands,
            Qt::QueuedConnection);
    EnableCommands();
    return window;
}

void MainWindow::FollowDocument(Document& document) {
    Document* shown = &document;
    // The test is made when the signal arrives, not when it is connected. A change in a background
    // document leaves the frame alone; the frame catches up when that window is activated.
    const auto followIfActive = [this, shown] {
        if (ActiveDocument() == shown)
            FollowActiveDocument();
    };
    connect(shown, &Document::timeChanged, this, followIfActive);
    connect(shown, &Document::fileNameChanged, this, followIfActive);
    connect(shown, &Document::journalIdChanged, this, followIfActive);
    connect(&shown->UndoStack(), &QUndoStack::canUndoChanged, this, followIfActive);
    connect(&shown->UndoStack(), &QUndoStack::canRedoChanged, this, followIfActive);
    // A fortune begun by laying is kept in the journal once its past is laid,
    // as a dealt one is once dealt; one opened still being laid only when the
    // user adds it.
    if (shown->Laid() && shown->NeverSaved())
        connect(shown, &Document::fortuneChanged, this,
                [this, shown] { FollowLaidFortune(*shown); });
}

LayoutWindow* MainWindow::TellFortune(const Person& person, const std::string& name,
                                      std::optional<uint32_t> number) {
    LayoutWindow* window =
        ShowDocument(std::make_unique<Document>(dictionaries_, person, name, number),
                     LayoutWindow::Opening::Deal);
    // The document was moved into its window by ShowDocument, so the journal gets it from there.
    journal_->NewFortune(window->Doc());
    return window;
}

// Three outcomes. An empty place in a laid fortune takes a card even with edit mode off. Any other
// place needs edit mode, or the user gets only the message. With it on, a laid card is chosen anew
// from the unlaid ones, while a dealt card, or the querent's, is replaced from the deck; `typed`
// plays no part in that last case.
void MainWindow::EditCard(LayoutWindow& window, const CardPlace& place, QRect where,
                          const QString& typed) {
    Document& document = window.Doc();
    const Card* card = place.CardIn(document.ShownLayout());
    // The querent's card is kept out even in a laid fortune, since LayOwnCard reads place.position
    // without checking that there is one.
    const bool ownCard = document.Laid() && card != nullptr && !place.IsQuerent();
    // A card of one's own goes onto an empty place whatever the edit mode.
    if (ownCard && card->number == kEmptyPlace) {
        LayOwnCard(document, place, *card, where, typed);
        return;
    }
    if (!EditMode()) {
        ShowStatus(
            QStringLiteral("Режим редактирования выключен: карты можно менять, "
                           "когда он включён в меню «Настройки»"));
        return;
    }
    // With edit mode on, a place that holds no card object has nothing to replace.
    if (card == nullptr)
        return;
    if (ownCard)
        LayOwnCard(document, place, *card, where, typed);
    else
        ReplaceDealtCard(document, place, *card, where);
}

void MainWindow::LayOwnCard(Document& document, const CardPlace& place, const Card& card,
                            QRect where, const QString& typed) {
    // One's own cards come from those not yet laid, onto an empty place or in
    // place of the card there.
    const LayoutPlace laying{*place.position, place.cell};
    const Deck unlaid = UnlaidCards(document.ShownLayout());
    const QString placeName = ToQString(PlaceName(laying));
    CardChooser& chooser = Chooser();
    // An empty place opens the chooser with the text typed so far; for an occupied one the chooser
    // gets the card lying there instead, and `typed` is not used.
    const bool chosen = card.number == kEmptyPlace
                            ? chooser.ChooseCardToLay(unlaid, where, placeName, typed)
                            : chooser.ChooseCard(unlaid, card, where, placeName);
    // A cancelled choice leaves the document, and so its undo history, untouched.
    if (chosen)
        document.LayCard(laying, chooser.chosenCard.number);
}

// Cells count from zero and the caption from one, so cell 2 is announced as «место 3». A place
// without a position gets an empty caption.
void MainWindow::ReplaceDealtCard(Document& document, const CardPlace& place, const Card& card,
                                  QRect where) {
    // The chooser says which card it replaces: the place, and the card there.
    const QString replacing = place.position
                                  ? QStringLiteral("Заменить: %1, место %2 — %3")
                                        .arg(ToQString(InfoOf(*place.position).heading))
                                        .arg(place.cell + 1)
                                        .arg(ToQString(dictionaries_.names.DisplayName(card, 0)))
                                  : QString();
    CardChooser& chooser = Chooser();
    if (!chooser.ChooseCard(document.ShownLayout().deck, card, where, replacing))
        return;
    // The replaced card goes back to the front of the deck, the picked one leaves it.
    document.ReplaceCard(place, chooser.chosenCard, chooser.availableCards);
}

// The area lists its windows from the bottom up, so the list is read backwards: with A, B and C
// stacked and C on top, the result is C, B, A. Sub windows that hold some other widget are left
// out.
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
    // The message stays for 6000 ms; when it goes, messageChanged withdraws the announcement as
    // well.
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
    // Going through close() brings up closeEvent and its questions about unkept fortunes; quitting
    // the application directly could pass them by.
    close();
}

// The frame's state is gathered once, and the command table decides from it; a new condition needs
// a field in CommandSituation, a value here and a rule in IsEnabled.
void MainWindow::EnableCommands() {
    const Document* active = ActiveDocument();
    CommandSituation situation;
    situation.layoutWindowActive = active != nullptr;
    // A closing window counts until the area drops it from its list, which is why ShowDocument
    // queues this call on the window's destruction.
    situation.anyWindowOpen = !mdiArea_->subWindowList().isEmpty();
    // What counts is whether a number is present, not its value: a fortune numbered 0 is a
    // numbered one.
    situation.numberedFortuneActive = active != nullptr && active->CurrentFortune().number;
    situation.querentsKnown = !dictionaries_.persons.empty();
    situation.undoAvailable = active != nullptr && active->UndoStack().canUndo();
    situation.redoAvailable = active != nullptr && active->UndoStack().canRedo();
    for (const CommandInfo& info : Commands())
        Action(info.command)->setEnabled(IsEnabled(info.enabled, situation));
}

// The single place where the frame catches up with the active document, called on activation and
// on changes within it. Without a document both labels are emptied, and the checked time stays as
// it was.
void MainWindow::FollowActiveDocument() {
    EnableCommands();
    const Document* active = ActiveDocument();
    // The area's signal is connected before the constructor makes the journal, so there may be
    // none yet.
    if (journal_ != nullptr)
        journal_->FollowActive(active);
    if (active != nullptr) {
        const Command times[] = {Command::ShowPast, Command::ShowPresent, Command::ShowFuture};
        // Time() is used as an index and must be 0, 1 or 2: 1 checks ShowPresent, and the action
        // group clears the other two.
        Action(times[active->Time()])->setChecked(true);
    }
    fortuneNumberLabel_->setText(active != nullptr && active->CurrentFortune().number
                                     ? QStringLiteral("Расклад № ") +
                                           FortuneNumberText(*active->CurrentFortune().number)
                                     : QString());
    const QString file = active != nullptr ? active->FileName() : QString();
    // Qt keeps paths with forward slashes; the label shows the platform's own separators. A
    // fortune without a file gives an empty text.
    fileLabel_->setText(QDir::toNativeSeparators(file));
    fileLabel_->setToolTip(fileLabel_->text());
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every layout window is asked in turn; the first refusal keeps the
    // program running, every fortune as it stands.
    QList<LayoutWindow*> discarding;
    // Asking and discarding are separate passes. If the first window agrees to discard and the
    // second refuses to close, the first still has its fortune, because nothing has been discarded
    // yet.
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
        child->Discard();
    // Reached only when no window refused, so a cancelled exit stores nothing.
    settings_->SetFrameLayout(saveGeometry(), saveState());
    settings_->SetJournalGeometry(journal_->WindowPlace());
    event->accept();
}

#include "moc_main_window.cpp"
