#include "ui/layout_window.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "files/fortune_files.h"
#include "platform/accessibility.h"
#include "platform/appearance.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "print/document.h"
#include "print/pdf_file.h"
#include "ui/card_chooser.h"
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

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The kind of the save dialog's filter; a filter the dialog did not offer is a layout file.
const OutputKindInfo& KindFiltered(const QString& filter) {
    for (const OutputKindInfo& info : OutputKinds()) {
        if (filter == Utf8(info.filter))
            return info;
    }
    return InfoFor(OutputKind::LayoutFile);
}

// A file name for a fortune never saved: its caption, without the characters
// file systems refuse and without a leading dot that would hide the file.
QString FileNameFromCaption(const QString& caption) {
    QString name;
    for (const QChar ch : caption)
        name += ch < u' ' || QStringLiteral("/\\:*?\"<>|").contains(ch) ? QChar(u'_') : ch;
    name = name.simplified();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Расклад") : name;
}

std::filesystem::path LocalPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

// What to write: the kind the typed name's extension says, whatever kind the
// dialog shows, or the kind shown for a name without one of ours.
OutputKind KindToWrite(const QString& fileName, const QString& filterShown) {
    return OutputKindOf(LocalPath(fileName)).value_or(KindFiltered(filterShown).kind);
}

// The time bar's height; it does not scale with the table.
constexpr int kTimeBarHeight = 29;
// The table never shrinks below half its designed size: every card stays visible.
constexpr double kSmallestScale = 0.5;
// The sizes Zoom steps through, as scales of the designed window.
constexpr double kZoomSteps[] = {0.5, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0, 4.0};

int Scaled(int designed, double scale) {
    return static_cast<int>(std::lround(designed * scale));
}

// Where a position's name is written on the cloth, in designed table pixels:
// in free cloth beside its cards.
struct CaptionPlace {
    Position position;
    QRect box;
    Qt::Alignment alignment;
};

const CaptionPlace kCaptionPlaces[] = {
    {kPast, {40, 118, 170, 16}, Qt::AlignLeft | Qt::AlignBottom},
    {kNearFuture, {455, 8, 190, 16}, Qt::AlignLeft | Qt::AlignTop},
    {kFarFuture, {452, 118, 172, 16}, Qt::AlignRight | Qt::AlignBottom},
    {kNearPast, {8, 240, 200, 16}, Qt::AlignRight | Qt::AlignTop},
    {kHeart, {456, 346, 191, 16}, Qt::AlignLeft | Qt::AlignTop},
};

}  // namespace

// A frame around the view that has the keyboard focus, above the cards that
// cover part of it in a fan.
class FocusMark : public QWidget {
  public:
    explicit FocusMark(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

    // The lines grow with the table: on a maximised window a frame of the
    // designed width is lost against the card's own border.
    void SetScale(double scale) {
        if (scale == scale_)
            return;
        scale_ = scale;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double outer = std::max(3.0, std::round(3 * scale_));
        const double inner = std::max(1.0, std::round(scale_));
        // A light and a dark line, so that the frame shows on any cloth and any card.
        const double o = outer / 2;
        painter.setPen(QPen(palette().color(QPalette::Highlight), outer));
        painter.drawRoundedRect(QRectF(rect()).adjusted(o, o, -o, -o), 4 * scale_, 4 * scale_);
        const double i = outer + inner / 2;
        painter.setPen(QPen(Qt::white, inner));
        painter.drawRoundedRect(QRectF(rect()).adjusted(i, i, -i, -i), 3 * scale_, 3 * scale_);
    }

  private:
    double scale_ = 1.0;
};

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner)
    : owner_(owner), color_(owner.BackgroundColor()) {
    CreateCardViews();
    CreateTimeBar();
    focusMark_ = new FocusMark(this);
    dealTimer = new QTimer(this);
    dealTimer->setObjectName(QStringLiteral("dealTimer"));
    dealTimer->setInterval(100);
    connect(dealTimer, &QTimer::timeout, this, &LayoutWindow::DealNext);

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
    dealTimer->start();
}

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner, const std::string& name, const Person& person,
                           std::optional<uint32_t> number)
    : LayoutWindow(owner) {
    fortune =
        MakeInterpreter().NumberedFortune(person, name, number ? *number : NewFortuneNumber());
    neverSaved = true;
    ShowCaption();
    ShowWindow();
}

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner, const QString& fileName)
    : LayoutWindow(owner) {
    fortune = Fortune::Prepared(owner_.Generator());
    const OpenStatus status =
        OpenFortune(LocalPath(fileName), fortune, owner_.LoadedDictionaries().persons);
    ShowLoaded(status.result, QString::fromStdString(status.Message()), fileName);
}

LayoutWindow::LayoutWindow(LayoutWindowOwner& owner, const std::string& layoutBytes,
                           const QString& source)
    : LayoutWindow(owner) {
    fortune = Fortune::Prepared(owner_.Generator());
    const OpenResult result =
        ReadFortune(layoutBytes, fortune, owner_.LoadedDictionaries().persons);
    ShowLoaded(result, source + QStringLiteral(": ") + ToQString(OpenResultMessage(result)));
}

void LayoutWindow::ShowLoaded(OpenResult result, const QString& message, const QString& fileName) {
    if (result != OpenResult::Ok) {
        loaded_ = false;
        dealTimer->stop();
        CurrentDialogs().Message(owner_.LayoutArea()->window(), message);
        // Nothing of the attempt stays: the window was never shown and goes away
        // once control is back in the event loop.
        subWindow_->close();
        return;
    }
    ShowCaption();
    SetFileName(fileName);
    // A saved fortune is shown as it was left, not dealt again.
    RevealAll();
    ShowWindow();
}

LayoutWindow::~LayoutWindow() = default;

Interpreter LayoutWindow::MakeInterpreter() const {
    return Interpreter(owner_.LoadedDictionaries(), owner_.Generator());
}

void LayoutWindow::CreateCardViews() {
    // Creation order is stacking order: later views cover earlier ones.
    for (std::size_t i = 0; i < kCardPlaces.size(); ++i) {
        auto* view = new CardView(kCardPlaces[i], owner_.LoadedDictionaries().names, this);
        view->ShowLayout(&fortune.past);
        connect(view, &CardView::clicked, this, [this, view] { EditCard(view); });
        connect(view, &CardView::focusChanged, this,
                [this, view](bool focused, Qt::FocusReason reason) {
                    ViewFocusChanged(view, focused, reason);
                });
        view->installEventFilter(this);
        views_[i] = view;
        if (kCardPlaces[i].IsQuerent())
            keyView_ = view;
    }
    // Tab, and the window's activation, come to the table at the querent's card.
    keyView_->setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(keyView_);
}

void LayoutWindow::CreateTimeBar() {
    timeBar = new QWidget(this);
    timeBar->setObjectName(QStringLiteral("timeBar"));
    timeBar->setAccessibleName(QStringLiteral("Время расклада"));
    timeBar->setFixedHeight(29);
    timeBar->setAutoFillBackground(true);
    auto* timeLayout = new QHBoxLayout(timeBar);
    timeLayout->setContentsMargins(0, 2, 0, 3);
    timeLayout->setSpacing(0);
    timeButtons_ = new QButtonGroup(this);
    timeButtons_->setExclusive(true);
    const auto makeTimeButton = [this, timeLayout](const char* name, const QString& caption,
                                                   const QString& hint) {
        auto* button = new TimeButton(timeBar);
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
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, &LayoutWindow::ShowChosenTime);
        return button;
    };
    pastButton =
        makeTimeButton("PastBtn", QStringLiteral("Прошлое"), QStringLiteral("Ваше прошлое"));
    presentButton =
        makeTimeButton("PresentBtn", QStringLiteral("Настоящее"), QStringLiteral("Ваше настоящее"));
    futureButton =
        makeTimeButton("FutureBtn", QStringLiteral("Будущее"), QStringLiteral("Ваше будущее"));
    pastButton->setChecked(true);
}

void LayoutWindow::ShowWindow() {
    QMdiArea& area = *owner_.LayoutArea();
    subWindow_->show();
    // A frame larger than the one the table was designed for opens its windows
    // larger, at the largest zoom step the room allows; the frame around the
    // table is known once the window is shown.
    const double room = AreaScale(area);
    double scale = 1.0;
    for (double step : kZoomSteps) {
        if (step <= room + 0.001)
            scale = std::max(scale, step);
    }
    if (scale > 1.0)
        ResizeToScale(scale);
    PlaceNewWindow(area, *subWindow_);
    area.setActiveSubWindow(subWindow_);
}

Layout& LayoutWindow::CurrentLayout() {
    if (pastButton->isChecked())
        return fortune.past;
    if (presentButton->isChecked())
        return fortune.present;
    return fortune.future;
}

int LayoutWindow::Time() const {
    if (pastButton->isChecked())
        return 0;
    return presentButton->isChecked() ? 1 : 2;
}

void LayoutWindow::ShowTime(int time) {
    QToolButton* button = time <= 0 ? pastButton : time == 1 ? presentButton : futureButton;
    if (button->isChecked())
        return;
    button->setChecked(true);
    ShowChosenTime();
}

void LayoutWindow::SetFileName(const QString& fileName) {
    fileName_ = fileName.isEmpty() ? QString() : QFileInfo(fileName).absoluteFilePath();
    // The caption stays the fortune's own; the file is told on hovering the window.
    subWindow_->setToolTip(QDir::toNativeSeparators(fileName_));
    emit fileNameChanged();
}

void LayoutWindow::ShowCaption() {
    // Qt reads "[*]" in a title as the place of a modified mark; doubled, it is shown as typed.
    QString title = ToQString(fortune.caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

void LayoutWindow::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void LayoutWindow::ShowChosenTime() {
    const Layout* layout = &CurrentLayout();
    for (CardView* view : views_)
        view->ShowLayout(layout);
    owner_.ShowStatus(QStringLiteral("Показано %1").arg(ShownTimeName()));
    emit timeChanged(Time());
}

QString LayoutWindow::ShownTimeName() const {
    if (presentButton->isChecked())
        return QStringLiteral("настоящее");
    if (futureButton->isChecked())
        return QStringLiteral("будущее");
    return QStringLiteral("прошлое");
}

void LayoutWindow::DealEnded() {
    // A fortune opened from a file is shown dealt before its window appears.
    if (isVisible())
        owner_.ShowStatus(QStringLiteral("Карты разложены: %1").arg(ShownTimeName()));
}

bool LayoutWindow::Dealing() const {
    return revealCount < kCardPlaceCount;
}

void LayoutWindow::RevealAll() {
    // The deal ends here whether its last tick or the user ended it.
    const bool ending = Dealing() || dealTimer->isActive();
    for (int i = std::max(revealCount, 0); i < kCardPlaceCount; ++i)
        views_[kCardDealOrder[static_cast<std::size_t>(i)]]->Reveal();
    revealCount = kCardPlaceCount;
    dealTimer->stop();
    if (ending)
        DealEnded();
}

void LayoutWindow::DealNext() {
    if (!owner_.AnimateDeal()) {
        for (int i = revealCount; i < kCardPlaceCount; ++i)
            views_[kCardDealOrder[static_cast<std::size_t>(i)]]->Reveal();
        revealCount = kCardPlaceCount;
    }
    if (revealCount >= 0 && revealCount < kCardPlaceCount) {
        views_[kCardDealOrder[static_cast<std::size_t>(revealCount)]]->Reveal();
        ++revealCount;
    } else {
        RevealAll();
    }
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
    Layout& layout = CurrentLayout();
    Card* place = cardPlace.CardIn(layout);
    if (place == nullptr)
        return;
    const Card current = *place;
    CardChooser& chooser = owner_.Chooser();
    if (!chooser.ChooseCard(layout.deck, current,
                            QRect(view->mapToGlobal(QPoint(0, 0)), view->size())))
        return;

    // The replaced card goes back to the front of the deck, the picked one leaves it.
    layout.deck = chooser.availableCards;
    const Card chosen = chooser.chosenCard;
    if (chosen != current) {
        layout.Grid(*cardPlace.position).changed = true;
        modified = true;
    }
    *place = chosen;
    view->CardChanged();
    if (chosen != current)
        emit fortuneEdited();
}

QFileDialog* LayoutWindow::SaveDialog() {
    // Made on first use: a file dialog takes long to build, and many windows never save.
    if (saveDialog_ != nullptr)
        return saveDialog_;
    saveDialog_ = new QFileDialog(this);
    saveDialog_->setObjectName(QStringLiteral("saveDialog"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const OutputKindInfo& info : OutputKinds())
        filters.append(Utf8(info.filter));
    saveDialog_->setNameFilters(filters);
    saveDialog_->setDefaultSuffix(Utf8(InfoFor(OutputKind::LayoutFile).suffix));
    saveDialog_->setDirectory(QDir::currentPath());
    connect(saveDialog_, &QFileDialog::filterSelected, this, &LayoutWindow::FollowSaveType);
    return saveDialog_;
}

void LayoutWindow::PrepareSaveDialog(const QString& folder) {
    QFileDialog* dialog = SaveDialog();
    if (!fileName_.isEmpty()) {
        // Enter writes the fortune back where it came from, after the replace question.
        const QFileInfo file(fileName_);
        const QString layouts = Utf8(InfoFor(OutputKind::LayoutFile).filter);
        dialog->setDirectory(file.absolutePath());
        dialog->selectNameFilter(layouts);
        FollowSaveType(layouts);
        dialog->selectFile(file.fileName());
        return;
    }
    dialog->setDirectory(folder);
    dialog->selectFile(FileNameFromCaption(ToQString(fortune.caption)) + u'.' +
                       dialog->defaultSuffix());
}

void LayoutWindow::FollowSaveType(const QString& filter) {
    SaveDialog()->setDefaultSuffix(Utf8(KindFiltered(filter).suffix));
}

void LayoutWindow::SaveFortune() {
    QFileDialog* dialog = SaveDialog();
    if (!CurrentDialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    const QString fileName = files.first();
    const std::filesystem::path path = LocalPath(fileName);

    const OutputKind kind = KindToWrite(fileName, dialog->selectedNameFilter());
    const WriteStatus status =
        WriteFortune(kind, path, fortune, MakeInterpreter(),
                     [this](const std::filesystem::path& file, const Fortune& told,
                            const FortuneSummary& summary) {
                         return WriteFortunePdf(file, told, QDateTime::currentDateTime(), nullptr,
                                                owner_.LoadedDictionaries().fingerprint, summary);
                     });
    // Only a layout file actually written makes the edits safe.
    if (status.Ok() && kind == OutputKind::LayoutFile) {
        modified = false;
        neverSaved = false;
        SetFileName(fileName);
    }
    if (!status.Ok()) {
        CurrentDialogs().Error(this, QStringLiteral("Не удалось сохранить файл «%1»:\n%2")
                                         .arg(fileName, QString::fromLocal8Bit(status.Reason())));
    }
}

void LayoutWindow::PrintFortune() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName(QStringLiteral("printPreview"));
    preview.setWindowTitle(QStringLiteral("Печать расклада"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        const Interpreter interpreter = MakeInterpreter();
        interpreter.UpdateTexts(fortune);
        FortuneDocument(fortune, QDate::currentDate(), owner_.LoadedDictionaries().fingerprint,
                        interpreter.Summarize(fortune))
            .Paint(*printer);
    });
    preview.exec();
}

bool LayoutWindow::MayClose() {
    // A new fortune that is neither saved nor in the journal would be lost.
    const auto wouldLose = [this] {
        return modified || (neverSaved && journalId == 0 && owner_.AsksBeforeLosingNewFortunes());
    };
    if (!wouldLose())
        return true;
    const Dialogs::Answer answer = CurrentDialogs().Confirm(
        this, modified ? QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?")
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
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (owner_.ShowPositionCaptions())
        PaintCaptions(painter);
}

void LayoutWindow::PaintCaptions(QPainter& painter) {
    // Black or white, whichever stands out more from the cloth.
    const QColor ink = InkOn(color_);
    QFont font = this->font();
    font.setPixelSize(std::max(1, Scaled(11, scale_)));
    painter.setFont(font);
    painter.setPen(ink);
    for (const CaptionPlace& place : kCaptionPlaces) {
        const QRect box(tableLeft_ + Scaled(place.box.left(), scale_),
                        tableTop_ + Scaled(place.box.top(), scale_),
                        Scaled(place.box.width(), scale_), Scaled(place.box.height(), scale_));
        painter.drawText(box, static_cast<int>(place.alignment) | Qt::TextDontClip,
                         ToQString(InfoOf(place.position).heading));
    }
}

QSize LayoutWindow::DesignedSize() const {
    // Until the frame is known, a frameless window is assumed.
    return QSize(kTableDesignWidth, kTableDesignHeight) - frame_;
}

QRect LayoutWindow::PlaceRect(const CardPlace& place) const {
    // Edges are rounded, not sizes, so that gaps and fan overlaps scale with the cards.
    const int left = tableLeft_ + Scaled(place.left, scale_);
    const int top = tableTop_ + Scaled(place.top, scale_);
    const int right = tableLeft_ + Scaled(place.left + kCardWidth, scale_);
    const int bottom = tableTop_ + Scaled(place.top + kCardHeight, scale_);
    return QRect(left, top, right - left, bottom - top);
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
    const double table = designed.height() - kTimeBarHeight;
    scale_ = std::max(kSmallestScale, std::min(width() / static_cast<double>(designed.width()),
                                               (height() - kTimeBarHeight) / table));
    tableLeft_ = std::max(0, (width() - Scaled(designed.width(), scale_)) / 2);
    // A window taller than the table (tiled side by side, say) keeps the time
    // bar at its bottom, where the eye looks for it, and the table centred
    // above; a pixel left over from rounding stays below the bar.
    const int tableHeight = Scaled(designed.height() - kTimeBarHeight, scale_);
    tableTop_ = std::max(0, (height() - kTimeBarHeight - tableHeight) / 2);
    for (CardView* view : views_)
        view->setGeometry(PlaceRect(view->Place()));
    // One row below the table, across the whole window.
    timeBar->setGeometry(0, tableHeight + 2 * tableTop_, width(), kTimeBarHeight);
    focusMark_->SetScale(scale_);
    if (focusMark_->isVisible() && keyView_ != nullptr)
        focusMark_->setGeometry(keyView_->geometry());
    update();
}

void LayoutWindow::Zoom(int step) {
    if (subWindow_ == nullptr)
        return;
    double target = 1.0;
    if (step > 0) {
        target = kZoomSteps[std::size(kZoomSteps) - 1];
        for (double candidate : kZoomSteps) {
            if (candidate > scale_ + 0.01) {
                target = candidate;
                break;
            }
        }
    } else if (step < 0) {
        target = kZoomSteps[0];
        for (double candidate : kZoomSteps) {
            if (candidate < scale_ - 0.01)
                target = candidate;
        }
    }
    // Never larger than the area the window lives in.
    const QSize designed = DesignedSize();
    const QSize area = owner_.LayoutArea()->viewport()->size() - frame_;
    const double fits = std::min(
        area.width() / static_cast<double>(designed.width()),
        (area.height() - kTimeBarHeight) / static_cast<double>(designed.height() - kTimeBarHeight));
    if (step > 0 && target > fits)
        target = std::max(scale_, fits);
    ResizeToScale(target);
}

void LayoutWindow::ResizeToScale(double scale) {
    if (subWindow_->isMaximized() || subWindow_->isMinimized())
        subWindow_->showNormal();
    const QSize designed = DesignedSize();
    subWindow_->resize(frame_ +
                       QSize(Scaled(designed.width(), scale),
                             Scaled(designed.height() - kTimeBarHeight, scale) + kTimeBarHeight));
}

CardView* LayoutWindow::Neighbour(const CardView* from, int key) const {
    if (from == nullptr)
        return nullptr;
    const auto centre = [](const CardPlace& place) {
        return QPointF(place.left + kCardWidth / 2.0, place.top + kCardHeight / 2.0);
    };
    const QPointF start = centre(from->Place());
    CardView* best = nullptr;
    double bestScore = 0;
    for (CardView* view : views_) {
        if (view == from)
            continue;
        const QPointF d = centre(view->Place()) - start;
        double along = 0;
        double across = 0;
        switch (key) {
            case Qt::Key_Left:
                along = -d.x();
                across = d.y();
                break;
            case Qt::Key_Right:
                along = d.x();
                across = d.y();
                break;
            case Qt::Key_Up:
                along = -d.y();
                across = d.x();
                break;
            case Qt::Key_Down:
                along = d.y();
                across = d.x();
                break;
            default:
                return nullptr;
        }
        // Only places that lie that way, the nearest first, straight lines before diagonals.
        if (along < 1)
            continue;
        const double score = along + 2 * std::abs(across);
        if (best == nullptr || score < bestScore) {
            best = view;
            bestScore = score;
        }
    }
    return best;
}

void LayoutWindow::FocusView(CardView* view) {
    if (view != nullptr)
        view->setFocus(Qt::ShortcutFocusReason);
}

void LayoutWindow::ViewFocusChanged(CardView* view, bool focused, Qt::FocusReason reason) {
    if (!focused) {
        if (view == keyView_)
            focusMark_->hide();
        return;
    }
    // Only the user moves the focus to another card: a window coming to the
    // front gives it back to the card that had it.
    const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                        reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (!byUser && keyView_ != nullptr && keyView_ != view) {
        keyView_->setFocus(reason);
        return;
    }
    // The focused view is the one Tab comes back to.
    if (keyView_ != view) {
        if (keyView_ != nullptr)
            keyView_->setFocusPolicy(Qt::NoFocus);
        keyView_ = view;
        keyView_->setFocusPolicy(Qt::StrongFocus);
        setFocusProxy(keyView_);
    }
    focusMark_->setGeometry(view->geometry());
    focusMark_->raise();
    focusMark_->show();
}

void LayoutWindow::keyPressEvent(QKeyEvent* event) {
    auto* view = qobject_cast<CardView*>(focusWidget());
    if (view == nullptr || event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            FocusView(Neighbour(view, event->key()));
            break;
        case Qt::Key_Home:
            for (CardView* candidate : views_) {
                if (candidate->Place().IsQuerent())
                    FocusView(candidate);
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            EditCard(view);
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

void LayoutWindow::mousePressEvent(QMouseEvent* event) {
    if (Dealing())
        RevealAll();
    QWidget::mousePressEvent(event);
}

bool LayoutWindow::eventFilter(QObject* watched, QEvent* event) {
    // Any key or a click on the table while the cards are being dealt shows
    // them all at once; Tab still moves on as well. A time button chosen
    // mid-deal shows that time and the deal goes on there.
    if (Dealing()) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            switch (key->key()) {
                case Qt::Key_Shift:
                case Qt::Key_Control:
                case Qt::Key_Alt:
                case Qt::Key_Meta:
                case Qt::Key_AltGr:
                    break;
                case Qt::Key_Tab:
                case Qt::Key_Backtab:
                    RevealAll();
                    break;
                default:
                    RevealAll();
                    return true;
            }
        } else if (event->type() == QEvent::MouseButtonPress &&
                   qobject_cast<CardView*>(watched) != nullptr) {
            RevealAll();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
