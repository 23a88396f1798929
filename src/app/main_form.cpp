#include "app/main_form.h"

#include <algorithm>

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
#include <cmath>
#include <ctime>

#include "app/about_box.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/program.h"
#include "platform/text.h"

TMainForm* MainForm = nullptr;

namespace {

// Keeps a tool button's hint to itself: only some buttons of the tool bar show theirs.
class THintBlocker : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

QAction* MakeAction(QObject* parent, const char* name, const QString& caption, const QString& hint,
                    int image = -1) {
    auto* action = new QAction(caption, parent);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint.isEmpty() ? caption : hint);
    if (image >= 0)
        action->setIcon(ToolImage(image));
    return action;
}

// A menu item that stands for an action: it runs the action and follows its
// caption (unless it has its own), picture, shortcut, enabled and checked state.
QAction* BindItem(QMenu* menu, const char* name, QAction* action,
                  const QString& ownCaption = QString()) {
    auto* item = new QAction(menu);
    item->setObjectName(QString::fromLatin1(name));
    const auto follow = [item, action, ownCaption] {
        QString text = ownCaption.isEmpty() ? action->text() : ownCaption;
        // The action owns the shortcut; the item only shows it.
        if (!action->shortcut().isEmpty())
            text += u'\t' + action->shortcut().toString(QKeySequence::NativeText);
        item->setText(text);
        item->setIcon(action->icon());
        item->setEnabled(action->isEnabled());
        item->setCheckable(action->isCheckable());
        item->setChecked(action->isChecked());
    };
    follow();
    QObject::connect(action, &QAction::changed, item, follow);
    QObject::connect(item, &QAction::triggered, action, [action, follow] {
        action->trigger();
        follow();
    });
    menu->addAction(item);
    return item;
}

QAction* AddSeparator(QMenu* menu, const char* name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(QString::fromLatin1(name));
    return separator;
}

}  // namespace

TMainForm::TMainForm(const TDictionaries& dictionaries, QWidget* parent)
    : QMainWindow(parent), dictionaries_(dictionaries) {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Zoravin"));
    // Without a window manager to maximise it, the frame still fills the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    setWindowState(Qt::WindowMaximized);

    ClientArea = new QMdiArea(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setAccessibleName(QStringLiteral("Расклады"));
    setCentralWidget(ClientArea);
    connect(ClientArea, &QMdiArea::subWindowActivated, this, &TMainForm::UpdateActions);
    ClientArea->viewport()->installEventFilter(this);

    CreateActions();
    CreateMenus();
    CreateToolBar();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setAccessibleName(QStringLiteral("Строка состояния"));
    setStatusBar(StatusBar1);

    Animaterasclad1->setChecked(true);
    random_.Seed(static_cast<uint32_t>(std::time(nullptr)));
    for (int i = 0; i < static_cast<int>(persons_.size()); ++i) {
        MakePersonItem(New1, i);
        MakePersonItem(Persons, i);
    }

    UpdateActions();
    MainForm = this;
    FormCreate();
}

TMainForm::~TMainForm() {
    // The area outlives this part of the frame while its windows go away.
    ClientArea->disconnect(this);
    ClientArea->viewport()->removeEventFilter(this);
    FormDestroy();
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::CreateActions() {
    WindowArrange1 = MakeAction(this, "WindowArrange1", QStringLiteral("&Упорядочить всё"),
                                QStringLiteral("Упорядочить все окна"));
    WindowCascade1 = MakeAction(this, "WindowCascade1", QStringLiteral("&Каскадом"),
                                QStringLiteral("Окна каскадом"), 17);
    WindowMinimizeAll1 = MakeAction(this, "WindowMinimizeAll1", QStringLiteral("&Свернуть всё"),
                                    QStringLiteral("Свернуть все окна"));
    WindowTileHorizontal1 =
        MakeAction(this, "WindowTileHorizontal1", QStringLiteral("По &горизонтали"),
                   QStringLiteral("Окна по горизонтали"), 15);
    WindowTileVertical1 = MakeAction(this, "WindowTileVertical1", QStringLiteral("По &вертикали"),
                                     QStringLiteral("Оега по вертикали"), 16);
    About1 =
        MakeAction(this, "About1", QStringLiteral("О программе"), QStringLiteral("О программе"));
    HelpContents1 = MakeAction(this, "HelpContents1", QStringLiteral("&Содержание"),
                               QStringLiteral("Справка"), 18);
    HelpContents1->setShortcut(Qt::Key_F1);
    Interpret2 = MakeAction(this, "Interpret2", QStringLiteral("Интепретация"),
                            QStringLiteral("Интепретация"), 12);
    Interpret2->setShortcut(Qt::Key_F9);
    Save1 = MakeAction(this, "Save1", QStringLiteral("Сохранить"),
                       QStringLiteral("Сохранение интерпретации расклада"), 8);
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    // Qt's checkable action flips its own check mark when triggered.
    Editmode2 = MakeAction(this, "Editmode2", QStringLiteral("Режим редактирования"),
                           QStringLiteral("Режим редактирования"), 19);
    Editmode2->setCheckable(true);
    Editmode2->setChecked(true);
    Open1 = MakeAction(this, "Open1", QStringLiteral("Открыть"), QString(), 7);
    Open1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    // The frame owns the shortcuts, whether or not a menu or button shows them.
    addActions({WindowArrange1, WindowCascade1, WindowMinimizeAll1, WindowTileHorizontal1,
                WindowTileVertical1, About1, HelpContents1, Interpret2, Save1, Editmode2, Open1});

    connect(WindowArrange1, &QAction::triggered, this, &TMainForm::ArrangeMinimized);
    connect(WindowCascade1, &QAction::triggered, ClientArea, &QMdiArea::cascadeSubWindows);
    connect(WindowMinimizeAll1, &QAction::triggered, this, &TMainForm::MinimizeAll);
    connect(WindowTileHorizontal1, &QAction::triggered, this, [this] { Tile(Qt::Horizontal); });
    connect(WindowTileVertical1, &QAction::triggered, this, [this] { Tile(Qt::Vertical); });
    connect(About1, &QAction::triggered, this, &TMainForm::About1Execute);
    connect(HelpContents1, &QAction::triggered, this, &TMainForm::HelpContents1Execute);
    connect(Interpret2, &QAction::triggered, this, &TMainForm::Interpret2Execute);
    connect(Save1, &QAction::triggered, this, &TMainForm::Save1Execute);
    connect(Open1, &QAction::triggered, this, &TMainForm::Open1Execute);
}

void TMainForm::CreateMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));

    QMenu* rasclad = bar->addMenu(QStringLiteral("Расклад"));
    rasclad->setObjectName(QStringLiteral("Rasclad1"));
    New1 = rasclad->addMenu(ToolImage(6), QStringLiteral("&Новый"));
    New1->setObjectName(QStringLiteral("New1"));
    New1->menuAction()->setObjectName(QStringLiteral("New1"));
    Open2 = BindItem(rasclad, "Open2", Open1, QStringLiteral("Открыть..."));
    Interpret3 = BindItem(rasclad, "Interpret3", Interpret2, QStringLiteral("Интепретация..."));
    Save2 = BindItem(rasclad, "Save2", Save1, QStringLiteral("Сохранить..."));
    N15 = AddSeparator(rasclad, "N15");
    Exit1 = rasclad->addAction(QStringLiteral("&Выход"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    connect(Exit1, &QAction::triggered, this, &TMainForm::Exit1Click);

    QMenu* window = bar->addMenu(QStringLiteral("&Окно"));
    window->setObjectName(QStringLiteral("Window1"));
    Horizontaly1 = BindItem(window, "Horizontaly1", WindowTileHorizontal1);
    Verticali1 = BindItem(window, "Verticali1", WindowTileVertical1);
    N10 = AddSeparator(window, "N10");
    Arrange1 = BindItem(window, "Arrange1", WindowArrange1);
    Cascade1 = BindItem(window, "Cascade1", WindowCascade1);
    Minimize1 = BindItem(window, "Minimize1", WindowMinimizeAll1);

    QMenu* options = bar->addMenu(QStringLiteral("Настройки"));
    options->setObjectName(QStringLiteral("Options1"));
    EditMode1 = BindItem(options, "EditMode1", Editmode2);
    // Read by every layout window at each tick of its deal.
    Animaterasclad1 = options->addAction(QStringLiteral("Анимировать расклад"));
    Animaterasclad1->setObjectName(QStringLiteral("Animaterasclad1"));
    Animaterasclad1->setCheckable(true);
    BkColor1 = options->addAction(QStringLiteral("Цвет фона..."));
    BkColor1->setObjectName(QStringLiteral("BkColor1"));
    connect(BkColor1, &QAction::triggered, this, &TMainForm::BkColor1Click);

    QMenu* help = bar->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("Help1"));
    help->setAccessibleName(QStringLiteral("Справка"));
    Contents1 = BindItem(help, "Contents1", HelpContents1);
    About2 = BindItem(help, "About2", About1);

    Persons = new QMenu(this);
    Persons->setObjectName(QStringLiteral("Persons"));
}

QToolButton* TMainForm::AddToolButton(const char* name, QAction* action, bool showsHint) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setAutoRaise(true);
    button->setFixedWidth(25);
    if (!showsHint)
        button->installEventFilter(new THintBlocker(button));
    ToolBar1->addWidget(button);
    return button;
}

void TMainForm::CreateToolBar() {
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setAccessibleName(QStringLiteral("Панель инструментов"));
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    ToolButton1 = new QToolButton(ToolBar1);
    ToolButton1->setObjectName(QStringLiteral("ToolButton1"));
    ToolButton1->setIcon(ToolImage(6));
    ToolButton1->setText(QStringLiteral("Новый расклад"));
    ToolButton1->setAutoRaise(true);
    ToolButton1->installEventFilter(new THintBlocker(ToolButton1));
    ToolButton1->setMenu(Persons);
    ToolButton1->setPopupMode(QToolButton::MenuButtonPopup);
    // The button itself has no command of its own, so it opens the list as well.
    connect(ToolButton1, &QToolButton::clicked, ToolButton1, &QToolButton::showMenu);
    ToolBar1->addWidget(ToolButton1);

    Open3 = AddToolButton("Open3", Open1, false);
    ToolButton2 = AddToolButton("ToolButton2", Save1, false);
    Interpret1 = AddToolButton("Interpret1", Interpret2, true);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton3"));
    ToolButton5 = AddToolButton("ToolButton5", WindowCascade1, true);
    ToolButton6 = AddToolButton("ToolButton6", WindowTileHorizontal1, true);
    ToolButton7 = AddToolButton("ToolButton7", WindowTileVertical1, true);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton8"));
    ShowCardName2 = AddToolButton("ShowCardName2", Editmode2, false);
    ToolBar1->addSeparator()->setObjectName(QStringLiteral("ToolButton4"));
    ToolButton9 = AddToolButton("ToolButton9", HelpContents1, true);
}

void TMainForm::MakePersonItem(QMenu* menu, int index) {
    QAction* item =
        menu->addAction(ToQString(persons_[static_cast<std::size_t>(index)].displayName));
    item->setData(index);
    connect(item, &QAction::triggered, this, [this, index] { PersonClick(index); });
}

void TMainForm::FormCreate() {
    LoadCardPictures();
}

void TMainForm::FormDestroy() {
    FreeCardPictures();
}

TChildForm* TMainForm::ActiveChild() const {
    QMdiSubWindow* sub = ClientArea->currentSubWindow();
    return sub != nullptr ? qobject_cast<TChildForm*>(sub->widget()) : nullptr;
}

QList<TChildForm*> TMainForm::Children() const {
    QList<TChildForm*> children;
    const QList<QMdiSubWindow*> stack = ClientArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* child = qobject_cast<TChildForm*>((*it)->widget()))
            children.append(child);
    }
    return children;
}

QMdiArea* TMainForm::ChildArea() {
    return ClientArea;
}

QColor TMainForm::ChildColor() const {
    return ColorDlg.Color;
}

bool TMainForm::AnimateDeal() const {
    return Animaterasclad1->isChecked();
}

bool TMainForm::EditMode() const {
    return EditMode1->isChecked();
}

void TMainForm::PersonClick(int tag) {
    const QString name =
        Dialogs().InputBox(this, QApplication::applicationName(),
                           QStringLiteral("Пожалуйста, введите Ваше имя"), QString());
    const TPerson person = persons_.at(static_cast<std::size_t>(tag));
    if (name.isEmpty())
        return;
    // The window belongs to the frame area from here on.
    new TChildForm(*this, FromQString(name), person);
}

QFileDialog* TMainForm::OpenDlg() {
    // Made on first use: a file dialog takes long to build.
    if (openDlg_ != nullptr)
        return openDlg_;
    openDlg_ = new QFileDialog(this);
    openDlg_->setObjectName(QStringLiteral("OpenDlg"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    openDlg_->setOption(QFileDialog::DontUseNativeDialog);
    openDlg_->setAcceptMode(QFileDialog::AcceptOpen);
    openDlg_->setFileMode(QFileDialog::ExistingFile);
    openDlg_->setNameFilter(QStringLiteral("Расклады (*.crd)"));
    openDlg_->setDirectory(QDir::currentPath());
    return openDlg_;
}

void TMainForm::Open1Execute() {
    QFileDialog* dialog = OpenDlg();
    if (!Dialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    // A refused file takes its window away by itself.
    new TChildForm(*this, files.first());
}

void TMainForm::Save1Execute() {
    if (TChildForm* child = ActiveChild())
        child->SaveFortune();
}

void TMainForm::Save1Update() {
    Save1->setEnabled(ActiveChild() != nullptr);
}

void TMainForm::Interpret2Execute() {
    if (TChildForm* child = ActiveChild())
        ShowInterpretation(*child);
}

void TMainForm::Interpret2Update() {
    Interpret2->setEnabled(ActiveChild() != nullptr);
}

void TMainForm::BkColor1Click() {
    const std::optional<QColor> color = Dialogs().ChooseColor(this, ColorDlg.Color);
    if (!color)
        return;
    ColorDlg.Color = *color;
    for (TChildForm* child : Children())
        child->SetColor(*color);
}

void TMainForm::HelpContents1Execute() {
    ShowHelpContents(this);
}

void TMainForm::About1Execute() {
    if (AboutBox != nullptr)
        AboutBox->exec();
}

void TMainForm::Exit1Click() {
    close();
}

void TMainForm::UpdateActions() {
    Interpret2Update();
    Save1Update();
    const bool anyWindow = !ClientArea->subWindowList().isEmpty();
    for (QAction* action : {WindowArrange1, WindowCascade1, WindowMinimizeAll1,
                            WindowTileHorizontal1, WindowTileVertical1})
        action->setEnabled(anyWindow);
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
    // The area learns of a window coming or going after this filter has run.
    if (watched == ClientArea->viewport() &&
        (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved))
        QMetaObject::invokeMethod(this, &TMainForm::UpdateActions, Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Every layout window is asked in turn; the first refusal keeps the program running.
    for (TChildForm* child : Children()) {
        if (!child->FormCloseQuery()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

void TMainForm::ArrangeMinimized() {
    const QRect area = ClientArea->viewport()->rect();
    int x = 0;
    int row = 0;
    for (QMdiSubWindow* sub : ClientArea->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            ++row;
        }
        sub->move(x, area.height() - (row + 1) * size.height());
        x += size.width();
    }
}

void TMainForm::MinimizeAll() {
    for (QMdiSubWindow* sub : ClientArea->subWindowList())
        sub->showMinimized();
}

void TMainForm::Tile(Qt::Orientation orientation) {
    QList<QMdiSubWindow*> windows;
    int iconHeight = 0;
    const QList<QMdiSubWindow*> stack = ClientArea->subWindowList(QMdiArea::StackingOrder);
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)->isMinimized())
            iconHeight = std::max(iconHeight, (*it)->height());
        else if ((*it)->isVisible())
            windows.append(*it);
    }
    const int n = static_cast<int>(windows.size());
    if (n == 0)
        return;
    // Keep the row of minimised windows free.
    QRect area = ClientArea->viewport()->rect();
    area.setHeight(std::max(area.height() - iconHeight, 1));

    // Horizontal tiling stacks wide windows one above another, vertical tiling
    // puts tall ones side by side; past three windows they form a grid.
    const int lines = n <= 3 ? 1 : static_cast<int>(std::sqrt(static_cast<double>(n)));
    const bool horizontal = orientation == Qt::Horizontal;
    const int across = horizontal ? area.width() : area.height();
    const int along = horizontal ? area.height() : area.width();
    int index = 0;
    for (int line = 0; line < lines; ++line) {
        const int count = n / lines + (line >= lines - n % lines ? 1 : 0);
        const int a0 = across * line / lines;
        const int a1 = across * (line + 1) / lines;
        for (int k = 0; k < count; ++k, ++index) {
            const int b0 = along * k / count;
            const int b1 = along * (k + 1) / count;
            const QRect place =
                horizontal ? QRect(a0, b0, a1 - a0, b1 - b0) : QRect(b0, a0, b1 - b0, a1 - a0);
            windows[index]->showNormal();
            windows[index]->setGeometry(place);
        }
    }
}
