// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/layout_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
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

#include "core/laying.h"
#include "platform/accessibility.h"
#include "platform/dialogs.h"
#include "platform/text.h"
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

LayoutWindow::LayoutWindow(std::unique_ptr<Document> document, QWidget* parent)
    : QWidget(parent), document_(std::move(document)) {
    table_ = new CardTable(document_->Readings().names, this);
    connect(table_, &CardTable::cardChosen, this, &LayoutWindow::ActivateCard);
    connect(table_, &CardTable::dealCut, this, &LayoutWindow::DealEnded);
    // Tab, and the window's activation, come to the table at its key card.
    setFocusProxy(table_);
    CreateTimeBar();
    dealTimer_ = new QTimer(this);
    dealTimer_->setObjectName(QStringLiteral("dealTimer"));
    dealTimer_->setInterval(100);
    connect(dealTimer_, &QTimer::timeout, this, &LayoutWindow::DealNext);

    Document* shown = document_.get();
    connect(shown, &Document::timeChanged, this, [this](int time) {
        FollowTime(time);
        // The card with the keyboard now shows another: it is said with the time.
        QString shownNow = QStringLiteral("Показано %1").arg(ShownTimeName());
        if (auto* view = qobject_cast<CardView*>(QApplication::focusWidget());
            view != nullptr && table_->isAncestorOf(view))
            shownNow += QStringLiteral(". ") + view->AccessibleCardName();
        emit statusMessage(shownNow);
    });
    connect(shown, &Document::cardReplaced, this, &LayoutWindow::FollowCard);
    connect(shown, &Document::fortuneChanged, this, &LayoutWindow::FollowFortune);
    connect(shown, &Document::cardLaid, this, &LayoutWindow::TellLaid);
    connect(shown, &Document::fileNameChanged, this, &LayoutWindow::ShowFileName);
    connect(shown, &Document::modifiedChanged, this, &QWidget::setWindowModified);
    FollowTime(document_->Time());
    ShowCaption();
}

LayoutWindow::~LayoutWindow() {
    // The table shows the document's layouts: it goes first.
    delete table_;
}

void LayoutWindow::ShowIn(QMdiArea& area, Opening opening) {
    QMdiSubWindow* sub =
        area.addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                    Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                    Qt::WindowCloseButtonHint);
    sub->resize(kDesignedWindowSize);
    // The subwindow takes no focus of its own: Tab would stop on it, it would
    // pass the focus on to the card, and Qt would then tell a screen reader
    // that the window has the focus, not the card. Activating it still gives
    // the card the focus.
    sub->setFocusPolicy(Qt::NoFocus);
    KeepSizeWhenRestored(*sub);
    // Ctrl+W and Ctrl+F4 are the frame's close command, which works however the
    // window manager hands out the focus; the system menu's own copies of them
    // would only make those keys ambiguous. The menu still shows them.
    if (QMenu* menu = sub->systemMenu()) {
        for (QAction* item : menu->actions())
            item->setShortcutContext(Qt::WidgetShortcut);
    }
    ShowFileName(document_->FileName());
    // A fortune kept elsewhere is shown as it was left, not dealt again. The
    // timer runs whatever the animation setting: each tick reads it.
    if (opening == Opening::Dealt)
        RevealAll();
    else
        dealTimer_->start();
    sub->show();
    if (document_->Laid() && !NextPlaceText().isEmpty())
        emit statusMessage(QStringLiteral("Следующая карта: %1").arg(NextPlaceText()));
    // A frame larger than the one the table was designed for opens its windows
    // larger, at the largest zoom step the room allows; the frame around the
    // table is known once the window is shown.
    const double scale = std::max(1.0, CardTable::ZoomStepWithin(AreaScale(area)));
    openingScale_ = scale;
    if (scale > 1.0)
        ResizeToScale(scale);
    PlaceNewWindow(area, *sub);
    area.setActiveSubWindow(sub);
}

QMdiSubWindow* LayoutWindow::SubWindow() const {
    return qobject_cast<QMdiSubWindow*>(parentWidget());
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
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    const auto makeTimeButton = [this, timeLayout, group](int time, const char* name,
                                                          const QString& caption,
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
        group->addButton(button);
        // Pressed, and in bold: some styles draw a checked button barely darker.
        connect(button, &QToolButton::toggled, button, [button](bool on) {
            QFont font = button->font();
            font.setBold(on);
            button->setFont(font);
        });
        timeLayout->addWidget(button);
        table_->EndDealOnKeys(button);
        connect(button, &QToolButton::clicked, this, [this, time] { document_->ShowTime(time); });
        timeButtons_[static_cast<std::size_t>(time)] = button;
    };
    makeTimeButton(0, "pastTimeButton", QStringLiteral("Прошлое"), QStringLiteral("Ваше прошлое"));
    makeTimeButton(1, "presentTimeButton", QStringLiteral("Настоящее"),
                   QStringLiteral("Ваше настоящее"));
    makeTimeButton(2, "futureTimeButton", QStringLiteral("Будущее"),
                   QStringLiteral("Ваше будущее"));
}

void LayoutWindow::ShowCaption() {
    // Qt shows "[*]" in a title as the modified mark; doubled, as typed.
    QString title = ToQString(document_->CurrentFortune().caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title + QStringLiteral("[*]"));
    setWindowModified(document_->IsModified());
}

QColor LayoutWindow::Color() const {
    return table_->Color();
}

void LayoutWindow::SetColor(const QColor& color) {
    table_->SetColor(color);
    update();
}

void LayoutWindow::SetCaptionsShown(bool shown) {
    table_->SetCaptionsShown(shown);
}

void LayoutWindow::FollowTime(int time) {
    QToolButton* button = timeButtons_[static_cast<std::size_t>(std::clamp(time, 0, 2))];
    if (!button->isChecked())
        button->setChecked(true);
    table_->ShowLayout(&document_->ShownLayout());
    FollowLaying();
}

void LayoutWindow::FollowCard(const CardPlace& place) {
    for (CardView* view : table_->Views()) {
        if (std::string_view(view->Place().viewName) == place.viewName)
            view->CardChanged();
    }
    FollowLaying();
}

void LayoutWindow::FollowFortune() {
    for (CardView* view : table_->Views())
        view->CardChanged();
    FollowLaying();
}

CardView* LayoutWindow::ViewOf(const LayoutPlace& place) const {
    for (CardView* view : table_->Views()) {
        const CardPlace& shown = view->Place();
        if (shown.position == place.position && shown.cell == place.cell)
            return view;
    }
    return nullptr;
}

QRect LayoutWindow::ScreenRect(const CardView* view) const {
    return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
}

void LayoutWindow::FollowLaying() {
    if (!document_->Laid())
        return;
    const std::optional<LayoutPlace> next = NextPlaceToLay(document_->ShownLayout());
    CardView* nextView = next ? ViewOf(*next) : nullptr;
    for (CardView* view : table_->Views())
        view->SetNextToLay(view == nextView);
    table_->SetKeyView(nextView);
}

QString LayoutWindow::NextPlaceText() const {
    const std::optional<::Time> time = TimeToLay(document_->CurrentFortune());
    if (!time)
        return {};
    const std::optional<LayoutPlace> place =
        NextPlaceToLay(document_->CurrentFortune().LayoutFor(*time));
    return ToQString(TimeName(*time)) + QStringLiteral(", ") + ToQString(PlaceName(*place));
}

void LayoutWindow::TellLaid(int time, const LayoutPlace& place, bool filled) {
    const Layout& layout =
        document_->CurrentFortune().LayoutFor(kTimes[static_cast<std::size_t>(time)]);
    const Card* card = CardAt(layout, place);
    QString text = ToQString(PlaceName(place)) + QStringLiteral(": ") +
                   ToQString(document_->Readings().names.DisplayName(*card, 0)) + u'.';
    if (filled && document_->Laid()) {
        text += u' ' + QStringLiteral("%1 разложено.")
                           .arg(ToQString(TimeName(kTimes[static_cast<std::size_t>(time)])));
        const QString next = NextPlaceText();
        text += next.isEmpty() ? QStringLiteral(" Все карты гадания на столе.")
                               : QStringLiteral(" Следующая карта: %1").arg(next);
    } else if (document_->Laid() && !IsFull(layout)) {
        if (const std::optional<LayoutPlace> next = NextPlaceToLay(layout))
            text += QStringLiteral(" Следующая: %1").arg(ToQString(PlaceName(*next)));
    }
    emit statusMessage(text);
}

QString LayoutWindow::ShownTimeName() const {
    switch (document_->Time()) {
        case 1:
            return QStringLiteral("настоящее");
        case 2:
            return QStringLiteral("будущее");
        default:
            return QStringLiteral("прошлое");
    }
}

void LayoutWindow::DealEnded() {
    dealTimer_->stop();
    // A fortune opened from a file is shown dealt before its window appears.
    if (isVisible())
        emit statusMessage(QStringLiteral("Карты разложены: %1").arg(ShownTimeName()));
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
    if (animated_ && table_->Dealing())
        table_->RevealNext();
    else
        RevealAll();
}

void LayoutWindow::ActivateCard(CardView* view) {
    if (view->Place().IsQuerent())
        return;
    emit cardActivated(view->Place(), ScreenRect(view));
}

LayoutWindow::Closing LayoutWindow::AskBeforeClosing() {
    const auto wouldLose = [this] { return document_->WouldBeLost(asksForUnkept_); };
    if (!wouldLose())
        return Closing::Close;
    // In front while it is asked about: with several windows open the user,
    // and a screen reader, know which one the question is for.
    if (QMdiSubWindow* sub = SubWindow(); sub != nullptr && sub->mdiArea() != nullptr)
        sub->mdiArea()->setActiveSubWindow(sub);
    const Dialogs::Answer answer = CurrentDialogs().ConfirmAbout(
        this, ToQString(document_->CurrentFortune().caption),
        document_->IsModified() ? QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?")
                                : QStringLiteral("Расклад не сохранён. Желаете сохранить его?"));
    if (answer == Dialogs::Answer::No)
        return Closing::CloseDiscarding;
    if (answer == Dialogs::Answer::Yes) {
        PrepareSaveDialog(SaveDialog()->directory().absolutePath());
        SaveFortune();
    }
    return wouldLose() ? Closing::Stay : Closing::Close;
}

void LayoutWindow::Discard() {
    document_->DiscardChanges();
}

void LayoutWindow::closeEvent(QCloseEvent* event) {
    const Closing closing = AskBeforeClosing();
    if (closing == Closing::Stay) {
        event->ignore();
        return;
    }
    if (closing == Closing::CloseDiscarding)
        Discard();
    // A closed layout window is gone for good: the frame deletes it with its subwindow.
    if (QMdiSubWindow* sub = SubWindow())
        sub->setAttribute(Qt::WA_DeleteOnClose);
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
    const QMdiSubWindow* sub = SubWindow();
    if (sub != nullptr && !sub->isMaximized() && !sub->isMinimized() && sub->widget() == this) {
        const QSize frame = sub->size() - size();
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
    QMdiSubWindow* sub = SubWindow();
    if (sub == nullptr || sub->mdiArea() == nullptr)
        return;
    // Never larger than the area the window lives in.
    const QSize designed = DesignedSize();
    const QSize area = sub->mdiArea()->viewport()->size() - frame_;
    const double fits = std::min(
        area.width() / static_cast<double>(designed.width()),
        (area.height() - kTimeBarHeight) / static_cast<double>(designed.height() - kTimeBarHeight));
    // «Исходный размер» is the size the window opened at, fitted to the frame
    // then, and no larger than the area now.
    ResizeToScale(step == 0 ? std::min(openingScale_, std::max(1.0, fits))
                            : table_->ZoomTarget(step, fits));
}

void LayoutWindow::ResizeToScale(double scale) {
    QMdiSubWindow* sub = SubWindow();
    if (sub == nullptr)
        return;
    if (sub->isMaximized() || sub->isMinimized())
        sub->showNormal();
    const QSize designed = DesignedSize();
    sub->resize(frame_ + QSize(Scaled(designed.width(), scale),
                               Scaled(designed.height() - kTimeBarHeight, scale) + kTimeBarHeight));
}

void LayoutWindow::keyPressEvent(QKeyEvent* event) {
    // The keys of laying, on a table whose cards have all been dealt.
    if (!document_->Laid() || Dealing() ||
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        const Layout before = document_->ShownLayout();
        if (const std::optional<LayoutPlace> taken = document_->TakeBackLast()) {
            const Card* card = CardAt(before, *taken);
            emit statusMessage(QStringLiteral("Снята карта: %1: %2")
                                   .arg(ToQString(PlaceName(*taken)),
                                        ToQString(document_->Readings().names.DisplayName(
                                            card != nullptr ? *card : Card{}, 0))));
        }
        event->accept();
        return;
    }
    const QString text = event->text();
    const std::optional<LayoutPlace> next = NextPlaceToLay(document_->ShownLayout());
    if (!text.isEmpty() && text.at(0).isLetterOrNumber() && next) {
        // The focused place, when it is empty, takes the card; else the next one.
        auto* focused = qobject_cast<CardView*>(focusWidget());
        CardView* view = focused != nullptr && focused->IsEmptyPlace() ? focused : ViewOf(*next);
        emit cardTyped(view->Place(), ScreenRect(view), text);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void LayoutWindow::mousePressEvent(QMouseEvent* event) {
    if (Dealing())
        RevealAll();
    QWidget::mousePressEvent(event);
}

#include "moc_layout_window.cpp"
