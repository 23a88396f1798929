#include "app/main_window.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <ctime>

#include "app/about_box.h"
#include "app/window_arrangement.h"
#include "interpret/summary.h"
#include "platform/accessibility.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/layout_mnemonics.h"
#include "platform/program.h"
#include "platform/text.h"
#include "print/document.h"
#include "ui/card_chooser.h"
#include "ui/interpretation_window.h"
#include "ui/journal/fortune_journal.h"
#include "ui/number_dialog.h"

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

    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(QStringLiteral("clientArea"));
    mdiArea->setAccessibleName(QStringLiteral("Расклады"));
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::UpdateActions);
    mdiArea->viewport()->installEventFilter(this);

    CreateActions();
    journal = new FortuneJournal(*this, this);
    journal->showAction = Action(Command::ShowJournal);
    journal->addAction = Action(Command::AddToJournal);
    journal->keepAction = Action(Command::KeepJournal);
    journal->clearAction = Action(Command::ClearJournal);
    connect(journal, &FortuneJournal::stateChanged, this, &MainWindow::UpdateActions);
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
    fortuneNumberLabel = new QLabel(statusBar());
    fortuneNumberLabel->setObjectName(QStringLiteral("fortuneNumberLabel"));
    fortuneNumberLabel->setAccessibleName(QStringLiteral("Номер расклада"));
    // Selectable by mouse only: the keyboard has the copy command, and the
    // label stays out of the frame's Tab order.
    fortuneNumberLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    statusBar()->addPermanentWidget(fortuneNumberLabel);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &MainWindow::ShowFortuneNumber);
    fileLabel_ = new QLabel(statusBar());
    fileLabel_->setObjectName(QStringLiteral("activeFileLabel"));
    fileLabel_->setAccessibleName(QStringLiteral("Файл расклада"));
    statusBar()->addPermanentWidget(fileLabel_);

    random_.Seed(static_cast<uint32_t>(std::time(nullptr)));
    for (int i = 0; i < static_cast<int>(dictionaries_.persons.size()); ++i) {
        AddQuerentItem(newMenu, i);
        AddQuerentItem(querentMenu, i);
    }
    AddMnemonics(newMenu);
    AddMnemonics(querentMenu);
    ShowLastQuerent();

    UpdateActions();
    LoadCardPictures();
    InstallLayoutIndependentMnemonics(this);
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
    return name != nullptr ? toolBar->findChild<QToolButton*>(QString::fromLatin1(name)) : nullptr;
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
    newMenu = fortuneMenu->addMenu(ToolImage(ToolIcon::NewFortune), QStringLiteral("&Новый"));
    newMenu->setObjectName(QStringLiteral("newFortuneMenu"));
    newMenu->menuAction()->setObjectName(QStringLiteral("newFortuneMenu"));
    AddCommands(fortuneMenu,
                {NewForLastQuerent, NumberedFortune, CopyNumber, Open, Interpret, Save});
    recentMenu = fortuneMenu->addMenu(QStringLiteral("Последние &расклады"));
    recentMenu->setObjectName(QStringLiteral("recentFilesMenu"));
    recentMenu->menuAction()->setObjectName(QStringLiteral("recentFilesMenu"));
    AddCommands(fortuneMenu, {Print});
    timeMenu = fortuneMenu->addMenu(QStringLiteral("Вр&емя"));
    timeMenu->setObjectName(QStringLiteral("timeMenu"));
    timeMenu->menuAction()->setObjectName(QStringLiteral("timeMenu"));
    AddCommands(timeMenu, {ShowPast, ShowPresent, ShowFuture});
    AddSeparator(fortuneMenu, "journalMenuSeparator");
    AddCommands(fortuneMenu, {ShowJournal, AddToJournal});
    AddSeparator(fortuneMenu, "fortuneMenuSeparator");
    AddCommands(fortuneMenu, {Exit});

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
    appearanceMenu = settingsMenu->addMenu(QStringLiteral("&Оформление"));
    appearanceMenu->setObjectName(QStringLiteral("appearanceMenu"));
    appearanceMenu->menuAction()->setObjectName(QStringLiteral("appearanceMenu"));
    AddCommands(appearanceMenu, {SystemLook, LightLook, DarkLook});
    AddSeparator(settingsMenu, "journalSettingsSeparator");
    AddCommands(settingsMenu, {KeepJournal, ClearJournal});

    QMenu* helpMenu = bar->addMenu(QStringLiteral("&?"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->setAccessibleName(QStringLiteral("Справка"));
    AddCommands(helpMenu, {HelpContents, About});

    querentMenu = new QMenu(this);
    querentMenu->setObjectName(QStringLiteral("querentMenu"));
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
    newButton->setIcon(ToolImage(ToolIcon::NewFortune));
    newButton->setText(QStringLiteral("Новый расклад"));
    newButton->setToolTip(newButton->text());
    newButton->setAutoRaise(true);
    newButton->setMenu(querentMenu);
    newButton->setPopupMode(QToolButton::MenuButtonPopup);
    // The button has no command of its own, so it opens the list as well.
    connect(newButton, &QToolButton::clicked, newButton, &QToolButton::showMenu);
    toolBar->addWidget(newButton);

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
            toolBar->addSeparator()->setObjectName(QString::fromLatin1(group.separator));
        for (Command command : group.commands) {
            auto* button = new QToolButton(toolBar);
            button->setObjectName(QString::fromLatin1(InfoFor(command).toolButton));
            button->setDefaultAction(Action(command));
            button->setAutoRaise(true);
            button->setFixedWidth(25);
            toolBar->addWidget(button);
        }
    }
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
    return Action(Command::AnimateDeal)->isChecked();
}

bool MainWindow::EditMode() const {
    return Action(Command::EditMode)->isChecked();
}

bool MainWindow::ShowPositionCaptions() const {
    return Action(Command::PositionCaptions)->isChecked();
}

void MainWindow::ShowStatus(const QString& text) {
    statusBar()->showMessage(text, 6000);
    announcer_->Announce(text);
}

bool MainWindow::AsksBeforeLosingNewFortunes() const {
    return journal->InUse();
}

void MainWindow::UseJournal(const std::filesystem::path& path) {
    journal->Use(path);
}

void MainWindow::ShowJournal() {
    journal->ShowWindow();
}

void MainWindow::AddToJournal() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        journal->Add(*child);
}

void MainWindow::ClearJournal() {
    journal->Clear();
}

void MainWindow::NewFortune(int querent) {
    if (querent < 0 || static_cast<std::size_t>(querent) >= dictionaries_.persons.size())
        return;
    const QString name = CurrentDialogs().AskName(this, QApplication::applicationName(),
                                                  QStringLiteral("Пожалуйста, введите Ваше имя"));
    const Person person = dictionaries_.persons.at(static_cast<std::size_t>(querent));
    // A name of blanks only is no name.
    if (name.trimmed().isEmpty())
        return;
    SetLastQuerent(querent);
    // The window belongs to the frame area from here on.
    auto* child = new LayoutWindow(*this, FromQString(name), person);
    journal->NewFortune(*child);
}

void MainWindow::NewNumberedFortune() {
    FortuneNumberDialog dialog(dictionaries_.persons, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Person person = dictionaries_.persons.at(static_cast<std::size_t>(dialog.Querent()));
    // The window belongs to the frame area from here on.
    auto* child = new LayoutWindow(*this, FromQString(dialog.Name()), person, dialog.Number());
    journal->NewFortune(*child);
}

void MainWindow::CopyFortuneNumber() {
    const LayoutWindow* child = ActiveLayoutWindow();
    if (child == nullptr || !child->fortune.number)
        return;
    // Digits alone: what zoravin-cli's --seed and any other program take.
    QGuiApplication::clipboard()->setText(QString::number(*child->fortune.number));
}

void MainWindow::ShowFortuneNumber() {
    const LayoutWindow* child = ActiveLayoutWindow();
    fortuneNumberLabel->setText(child != nullptr && child->fortune.number
                                    ? QStringLiteral("Расклад № ") +
                                          FortuneNumberText(*child->fortune.number)
                                    : QString());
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
    // A layout renamed to another extension is still one: the file's content tells.
    openDialog_->setNameFilters(
        {QStringLiteral("Расклады (*.crd)"), QStringLiteral("Все файлы (*)")});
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
    // The reading is of the cards on the table: the deal ends first.
    if (child->Dealing())
        child->RevealAll();
    // Stale texts are rebuilt first, with the frame's generator. A time chosen
    // in the reading is shown on the table too.
    const QPointer<LayoutWindow> shown(child);
    const auto texts = [shown](int time) {
        if (shown.isNull())
            return LayoutTexts{};
        shown->ShowTime(time);
        return shown->MakeInterpreter().Texts(shown->CurrentLayout());
    };
    const Dictionaries& d = dictionaries_;
    const auto summaries = [shown, &d](int time) {
        if (shown.isNull() || time < 0 || time >= static_cast<int>(kTimes.size()))
            return std::string();
        return LayoutSummary(shown->fortune.LayoutFor(kTimes[static_cast<std::size_t>(time)]),
                             d.summary, d.names);
    };
    Reading().ShowNumber(child->fortune.number);
    Reading().ShowFortune(ToQString(child->fortune.caption), child->Time(), texts, summaries,
                          WholeSummary(child->fortune, d.summary, d.names));
    journal->FortuneChanged(*child);
    StoreSettings();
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

void MainWindow::PrintFortune() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->PrintFortune();
}

void MainWindow::Exit() {
    close();
}

void MainWindow::TileHorizontally() {
    Tile(*mdiArea, Qt::Horizontal);
}

void MainWindow::TileVertically() {
    Tile(*mdiArea, Qt::Vertical);
}

void MainWindow::ArrangeIcons() {
    ArrangeMinimized(*mdiArea);
}

void MainWindow::Cascade() {
    ::Cascade(*mdiArea);
}

void MainWindow::MinimizeAll() {
    ::MinimizeAll(*mdiArea);
}

void MainWindow::ZoomIn() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->Zoom(1);
}

void MainWindow::ZoomOut() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->Zoom(-1);
}

void MainWindow::ZoomReset() {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->Zoom(0);
}

void MainWindow::RepaintTables() {
    for (LayoutWindow* child : Children())
        child->update();
}

void MainWindow::NewFortuneForLastQuerent() {
    NewFortune(lastQuerent_);
}

void MainWindow::CloseActiveWindow() {
    mdiArea->closeActiveSubWindow();
}

void MainWindow::ShowTime(int time) {
    if (LayoutWindow* child = ActiveLayoutWindow())
        child->ShowTime(time);
}

void MainWindow::ShowPast() {
    ShowTime(0);
}

void MainWindow::ShowPresent() {
    ShowTime(1);
}

void MainWindow::ShowFuture() {
    ShowTime(2);
}

void MainWindow::UseSystemLook() {
    ShowLook(Appearance::System);
    StoreSettings();
}

void MainWindow::UseLightLook() {
    ShowLook(Appearance::Light);
    StoreSettings();
}

void MainWindow::UseDarkLook() {
    ShowLook(Appearance::Dark);
    StoreSettings();
}

void MainWindow::ShowLook(Appearance look) {
    look_ = look;
    ApplyAppearance(look);
    const Command item = look == Appearance::Dark    ? Command::DarkLook
                         : look == Appearance::Light ? Command::LightLook
                                                     : Command::SystemLook;
    Action(item)->setChecked(true);
    // The area behind the layout windows is Qt's fixed grey unless the look says otherwise.
    switch (look) {
        case Appearance::Dark:
            mdiArea->setBackground(QColor(0x20, 0x20, 0x23));
            break;
        case Appearance::Light:
            mdiArea->setBackground(QColor(0xa0, 0xa0, 0xa4));
            break;
        case Appearance::System:
            mdiArea->setBackground(QBrush(Qt::gray));
            break;
    }
}

void MainWindow::SetLastQuerent(int querent) {
    if (querent == lastQuerent_)
        return;
    lastQuerent_ = querent;
    ShowLastQuerent();
    StoreSettings();
}

void MainWindow::ShowLastQuerent() {
    QString person;
    if (lastQuerent_ >= 0 && static_cast<std::size_t>(lastQuerent_) < dictionaries_.persons.size())
        person =
            ToQString(dictionaries_.persons[static_cast<std::size_t>(lastQuerent_)].displayName);
    person.replace(u'&', QStringLiteral("&&"));
    Action(Command::NewForLastQuerent)
        ->setText(person.isEmpty() ? InfoFor(Command::NewForLastQuerent).Text()
                                   : QStringLiteral("Новый д&ля: %1").arg(person));
}

void MainWindow::UpdateActions() {
    LayoutWindow* child = ActiveLayoutWindow();
    const bool activeChild = child != nullptr;
    const bool numbered = activeChild && child->fortune.number.has_value();
    const bool anyWindow = !mdiArea->subWindowList().isEmpty();
    for (const CommandInfo& info : Commands()) {
        bool enabled = true;
        if (info.enabled == EnabledWhen::LayoutWindowActive)
            enabled = activeChild;
        else if (info.enabled == EnabledWhen::AnyWindowOpen)
            enabled = anyWindow;
        else if (info.enabled == EnabledWhen::NumberedFortuneActive)
            enabled = numbered;
        Action(info.command)->setEnabled(enabled);
    }
    if (journal != nullptr)
        journal->UpdateActions(ActiveLayoutWindow());
    Action(Command::NewForLastQuerent)->setEnabled(!dictionaries_.persons.empty());
    if (child != nullptr) {
        connect(child, &LayoutWindow::timeChanged, this, &MainWindow::UpdateActions,
                Qt::UniqueConnection);
        connect(child, &LayoutWindow::fileNameChanged, this, &MainWindow::UpdateActions,
                Qt::UniqueConnection);
        const Command times[] = {Command::ShowPast, Command::ShowPresent, Command::ShowFuture};
        Action(times[child->Time()])->setChecked(true);
    }
    const QString file = child != nullptr ? child->FileName() : QString();
    fileLabel_->setText(QDir::toNativeSeparators(file));
    fileLabel_->setToolTip(fileLabel_->text());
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
