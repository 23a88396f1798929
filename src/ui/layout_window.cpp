#include "ui/layout_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/card_chooser.h"
#include "ui/card_table.h"
#include "ui/card_view.h"
#include "ui/window_placement.h"

namespace {

// A time button asks for 220 pixels but gives some up where the window is
// narrower than the three of them.
class TimeButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override { return {220, 24}; }
    QSize minimumSizeHint() const override { return {40, 24}; }
};

// The time bar's height; it does not scale with the table.
constexpr int kTimeBarHeight = 29;
}  // namespace

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner) : owner_(owner) {
    table_ = new CardTable(owner_.LoadedDictionaries().names, this);
    table_->SetColor(owner_.BackgroundColor());
    table_->SetCaptionsShown(owner_.ShowPositionCaptions());
    table_->ShowLayout(&fortune_.past);
    connect(table_, &CardTable::cardChosen, this, &LayoutWindow::EditCard);
    connect(table_, &CardTable::dealCut, this, &LayoutWindow::DealEnded);
    // Tab, and the window's activation, come to the table at its key card.
    setFocusProxy(table_);
    CreateTimeBar();
    dealTimer_ = new QTimer(this);
    dealTimer_->setObjectName(QStringLiteral("dealTimer"));
    dealTimer_->setInterval(100);
    connect(dealTimer_, &QTimer::timeout, this, &LayoutWindow::DealNext);

    subWindow_ = owner_.LayoutArea()->addSubWindow(
        this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                  Qt::WindowCloseButtonHint);
    subWindow_->resize(kDesignedWindowSize);
    // The subwindow takes no focus of its own: Tab would stop on it, it would
    // pass the focus on to the card, and Qt would then tell a screen reader
    // that the window has the focus, not the card. Activating it still gives
    // the card the focus.
    subWindow_->setFocusPolicy(Qt::NoFocus);
    KeepSizeWhenRestored(*subWindow_);
    // Ctrl+W and Ctrl+F4 are the frame's close command, which works however the
    // window manager hands out the focus; the system menu's own copies of them
    // would only make those keys ambiguous. The menu still shows them.
    if (QMenu* menu = subWindow_->systemMenu()) {
        for (QAction* item : menu->actions())
            item->setShortcutContext(Qt::WidgetShortcut);
    }
    // Runs whatever the animation setting: each tick reads it.
    dealTimer_->start();
}

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner, const std::string& name, const Person& person,
                           std::optional<uint32_t> number)
    : LayoutWindow(owner) {
    fortune_ =
        MakeInterpreter().NumberedFortune(person, name, number ? *number : NewFortuneNumber());
    neverSaved_ = true;
    ShowCaption();
    ShowWindow();
}

LayoutWindow::~LayoutWindow() = default;

Interpreter LayoutWindow::MakeInterpreter() const {
    return Interpreter(owner_.LoadedDictionaries(), owner_.Generator());
}

void LayoutWindow::CreateTimeBar() {
    timeBar_ = new QWidget(this);
    timeBar_->setObjectName(QStringLiteral("timeBar"));
    timeBar_->setAccessibleName(QStringLiteral("Время расклада"));
    timeBar_->setFixedHeight(kTimeBarHeight);
    timeBar_->setAutoFillBackground(true);
    auto* timeLayout = new QHBoxLayout(timeBar_);
    timeLayout->setContentsMargins(0, 2, 0, 3);
    timeLayout->setSpacing(0);
    timeButtons_ = new QButtonGroup(this);
    timeButtons_->setExclusive(true);
    const auto makeTimeButton = [this, timeLayout](const char* name, const QString& caption,
                                                   const QString& hint) {
        auto* button = new TimeButton(timeBar_);
        // One of three choices, as a screen reader should say, not a check box;
        // before anything about the button reaches a screen reader.
        ExposeAsRadioButton(*button);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        // Hints are not shown in this window; a screen reader still tells them.
        button->setAccessibleDescription(hint);
        button->setCheckable(true);
        // Raised, all three, the one shown pressed: flat buttons read as labels.
        button->setAutoRaise(false);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The three share the window's width, however wide it grows.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        timeButtons_->addButton(button);
        // Pressed, and in bold: some styles draw a checked button barely darker.
        connect(button, &QToolButton::toggled, button, [button](bool on) {
            QFont font = button->font();
            font.setBold(on);
            button->setFont(font);
        });
        timeLayout->addWidget(button);
        table_->EndDealOnKeys(button);
        connect(button, &QToolButton::clicked, this, &LayoutWindow::ShowChosenTime);
        return button;
    };
    pastButton_ =
        makeTimeButton("pastTimeButton", QStringLiteral("Прошлое"), QStringLiteral("Ваше прошлое"));
    presentButton_ = makeTimeButton("presentTimeButton", QStringLiteral("Настоящее"),
                                    QStringLiteral("Ваше настоящее"));
    futureButton_ = makeTimeButton("futureTimeButton", QStringLiteral("Будущее"),
                                   QStringLiteral("Ваше будущее"));
    pastButton_->setChecked(true);
}

void LayoutWindow::ShowWindow() {
    QMdiArea& area = *owner_.LayoutArea();
    subWindow_->show();
    // A frame larger than the one the table was designed for opens its windows
    // larger, at the largest zoom step the room allows; the frame around the
    // table is known once the window is shown.
    const double scale = std::max(1.0, CardTable::ZoomStepWithin(AreaScale(area)));
    if (scale > 1.0)
        ResizeToScale(scale);
    PlaceNewWindow(area, *subWindow_);
    area.setActiveSubWindow(subWindow_);
}

const Layout& LayoutWindow::ShownLayout() const {
    if (pastButton_->isChecked())
        return fortune_.past;
    if (presentButton_->isChecked())
        return fortune_.present;
    return fortune_.future;
}

Layout& LayoutWindow::CurrentLayout() {
    // The same layout, as the window changes it.
    return const_cast<Layout&>(ShownLayout());
}

int LayoutWindow::Time() const {
    if (pastButton_->isChecked())
        return 0;
    return presentButton_->isChecked() ? 1 : 2;
}

void LayoutWindow::ShowTime(int time) {
    QToolButton* button = time <= 0 ? pastButton_ : time == 1 ? presentButton_ : futureButton_;
    if (button->isChecked())
        return;
    button->setChecked(true);
    ShowChosenTime();
}

void LayoutWindow::ShowCaption() {
    // Qt reads "[*]" in a title as the place of a modified mark; doubled, it is shown as typed.
    QString title = ToQString(fortune_.caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

QColor LayoutWindow::Color() const {
    return table_->Color();
}

void LayoutWindow::SetColor(const QColor& color) {
    table_->SetColor(color);
    update();
}

void LayoutWindow::FollowTableSettings() {
    table_->SetCaptionsShown(owner_.ShowPositionCaptions());
}

void LayoutWindow::ShowChosenTime() {
    table_->ShowLayout(&CurrentLayout());
    owner_.ShowStatus(QStringLiteral("Показано %1").arg(ShownTimeName()));
    emit timeChanged(Time());
}

QString LayoutWindow::ShownTimeName() const {
    if (presentButton_->isChecked())
        return QStringLiteral("настоящее");
    if (futureButton_->isChecked())
        return QStringLiteral("будущее");
    return QStringLiteral("прошлое");
}

void LayoutWindow::DealEnded() {
    dealTimer_->stop();
    // A fortune opened from a file is shown dealt before its window appears.
    if (isVisible())
        owner_.ShowStatus(QStringLiteral("Карты разложены: %1").arg(ShownTimeName()));
}

bool LayoutWindow::Dealing() const {
    return table_->Dealing();
}

int LayoutWindow::Revealed() const {
    return table_->Revealed();
}

void LayoutWindow::RevealAll() {
    // The deal ends here whether its last tick or the user ended it; the
    // table says so when it turned cards over, the timer when it had not
    // yet noticed the last one.
    if (table_->Dealing())
        table_->RevealAll();
    else if (dealTimer_->isActive())
        DealEnded();
}

void LayoutWindow::DealNext() {
    if (owner_.AnimateDeal() && table_->Dealing())
        table_->RevealNext();
    else
        RevealAll();
}

void LayoutWindow::EditCard(CardView* view) {
    const CardPlace& cardPlace = view->Place();
    if (cardPlace.IsQuerent())
        return;
    if (!owner_.EditMode()) {
        owner_.ShowStatus(
            QStringLiteral("Режим редактирования выключен: карты можно менять, "
                           "когда он включён в меню «Настройки»"));
        return;
    }
    const Layout& layout = CurrentLayout();
    const Card* place = cardPlace.CardIn(layout);
    if (place == nullptr)
        return;
    CardChooser& chooser = owner_.Chooser();
    if (!chooser.ChooseCard(layout.deck, *place,
                            QRect(view->mapToGlobal(QPoint(0, 0)), view->size())))
        return;
    // The replaced card goes back to the front of the deck, the picked one leaves it.
    ReplaceCard(cardPlace, chooser.chosenCard, chooser.availableCards);
}

void LayoutWindow::ReplaceCard(const CardPlace& cardPlace, const Card& card, const Deck& deck) {
    Layout& layout = CurrentLayout();
    Card* place = cardPlace.CardIn(layout);
    if (place == nullptr)
        return;
    const Card current = *place;
    layout.deck = deck;
    if (card != current && cardPlace.position) {
        layout.Grid(*cardPlace.position).changed = true;
        SetModified(true);
    }
    *place = card;
    for (CardView* view : table_->Views()) {
        if (std::string_view(view->Place().viewName) == cardPlace.viewName)
            view->CardChanged();
    }
    if (card != current)
        emit fortuneEdited();
}

void LayoutWindow::SetModified(bool modified) {
    modified_ = modified;
}

const Fortune& LayoutWindow::FortuneWithTexts() {
    MakeInterpreter().UpdateTexts(fortune_);
    return fortune_;
}

void LayoutWindow::RestoreQuerent(const std::string& querentName, std::optional<uint32_t> number) {
    fortune_.querentName = querentName;
    fortune_.number = number;
}

LayoutTexts LayoutWindow::ShownTexts() {
    return MakeInterpreter().Texts(CurrentLayout());
}

bool LayoutWindow::MayClose() {
    // A new fortune that is neither saved nor in the journal would be lost.
    const auto wouldLose = [this] {
        return modified_ ||
               (neverSaved_ && journalId_ == 0 && owner_.AsksBeforeLosingNewFortunes());
    };
    if (!wouldLose())
        return true;
    const Dialogs::Answer answer = CurrentDialogs().Confirm(
        this, modified_ ? QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?")
                        : QStringLiteral("Расклад не сохранён. Желаете сохранить его?"));
    if (answer == Dialogs::Answer::Yes) {
        PrepareSaveDialog(SaveDialog()->directory().absolutePath());
        SaveFortune();
    }
    return !wouldLose() || answer == Dialogs::Answer::No;
}

void LayoutWindow::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    // A closed layout window is gone for good: the frame deletes it with its subwindow.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void LayoutWindow::paintEvent(QPaintEvent*) {
    // Only the pixel left over below the time bar shows; the cloth goes on there.
    QPainter painter(this);
    painter.fillRect(rect(), table_->Color());
}

QSize LayoutWindow::DesignedSize() const {
    // Until the frame is known, a frameless window is assumed.
    return kDesignedWindowSize - frame_;
}

void LayoutWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    PlaceWidgets();
}

void LayoutWindow::PlaceWidgets() {
    // The frame is measured while the window has one: a maximised window shows none.
    if (subWindow_ != nullptr && !subWindow_->isMaximized() && !subWindow_->isMinimized() &&
        subWindow_->widget() == this) {
        const QSize frame = subWindow_->size() - size();
        if (frame.isValid() && frame != frame_) {
            frame_ = frame;
            const QSize designed = DesignedSize();
            setMinimumSize(designed.width() / 2,
                           (designed.height() - kTimeBarHeight) / 2 + kTimeBarHeight);
        }
    }
    const QSize designed = DesignedSize();
    table_->SetDesignedSize(QSize(designed.width(), designed.height() - kTimeBarHeight));
    table_->setGeometry(0, 0, width(), std::max(0, height() - kTimeBarHeight));
    // Now, not when the table is next shown: the time bar goes below its cards.
    table_->Fit();
    // A window taller than the table (tiled side by side, say) keeps the time
    // bar at its bottom, where the eye looks for it, and the table centred
    // above; a pixel left over from rounding stays below the bar. One row
    // below the table, across the whole window.
    const QRect cards = table_->TableRect();
    timeBar_->setGeometry(0, cards.height() + 2 * cards.top(), width(), kTimeBarHeight);
}

void LayoutWindow::Zoom(int step) {
    if (subWindow_ == nullptr)
        return;
    // Never larger than the area the window lives in.
    const QSize designed = DesignedSize();
    const QSize area = owner_.LayoutArea()->viewport()->size() - frame_;
    const double fits = std::min(
        area.width() / static_cast<double>(designed.width()),
        (area.height() - kTimeBarHeight) / static_cast<double>(designed.height() - kTimeBarHeight));
    ResizeToScale(table_->ZoomTarget(step, fits));
}

void LayoutWindow::ResizeToScale(double scale) {
    if (subWindow_->isMaximized() || subWindow_->isMinimized())
        subWindow_->showNormal();
    const QSize designed = DesignedSize();
    subWindow_->resize(frame_ +
                       QSize(Scaled(designed.width(), scale),
                             Scaled(designed.height() - kTimeBarHeight, scale) + kTimeBarHeight));
}

void LayoutWindow::mousePressEvent(QMouseEvent* event) {
    if (Dealing())
        RevealAll();
    QWidget::mousePressEvent(event);
}

#include "moc_layout_window.cpp"
