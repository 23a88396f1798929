/*
 * Runs one window of a fortune: three layouts (past, present, future) shown through a single set
 * of card views. A view holds no card; its object name is turned into a position, row and column,
 * and the card is looked up in whichever layout the checked time button selects. Construction
 * builds the views first, then the subwindow, then starts the timer that turns cards over one by
 * one. Clicks in edit mode replace a card and set the modified flag, which the close query reads
 * and a successful save in the layout format clears.
 */
#include "ui/child_form.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <charconv>
#include <filesystem>

#include "core/cp1251.h"
#include "data/card_names.h"
#include "files/export.h"
#include "files/layout_file.h"
#include "platform/card_pictures.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "ui/card_view.h"
#include "ui/edit_card_form.h"
#include "ui/interpret_form.h"

namespace {

// The cells of the cross, by the number of the "C" view that shows them.
struct TCrossCell {
    int number;
    TViewCell cell;
};

// Numbers 3 to 20 fill the 18 cells of the four cross positions: three each for past and far
// future, six each for near past and near future. C1 is left out on purpose, since the querent's
// card is a field of the layout and not a cell; ViewCard handles it by name.
constexpr TCrossCell kCross[] = {
    {3, {&TRasclad::past, 0, 2}},         {4, {&TRasclad::far_future, 0, 0}},
    {5, {&TRasclad::past, 0, 1}},         {6, {&TRasclad::far_future, 0, 1}},
    {7, {&TRasclad::near_future, 1, 1}},  {8, {&TRasclad::near_past, 0, 1}},
    {9, {&TRasclad::near_future, 1, 0}},  {10, {&TRasclad::near_future, 1, 2}},
    {11, {&TRasclad::near_past, 0, 0}},   {12, {&TRasclad::near_past, 0, 2}},
    {13, {&TRasclad::near_future, 0, 0}}, {14, {&TRasclad::near_future, 0, 1}},
    {15, {&TRasclad::near_future, 0, 2}}, {16, {&TRasclad::past, 0, 0}},
    {17, {&TRasclad::far_future, 0, 2}},  {18, {&TRasclad::near_past, 1, 0}},
    {19, {&TRasclad::near_past, 1, 1}},   {20, {&TRasclad::near_past, 1, 2}},
};

// The number after a view name's prefix, read as "%d" reads it: digits up to
// the first other character.
std::optional<int> NumberAfter(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size());
    int number = 0;
    // from_chars stops at the first character that is no digit, so "C12x" gives 12. A name with
    // nothing numeric after the prefix, or a number too large for int, reports an error and yields
    // no value.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc())
        return std::nullopt;
    return number;
}

// A time button asks for 220 pixels but gives some up where the window is
// narrower than the three of them.
class TTimeButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override { return {220, 24}; }
    QSize minimumSizeHint() const override { return {40, 24}; }
};

// The order matters: SaveDlgTypeChange and SaveFortune work out the file type from a filter's
// place in this list, counted from 1.
const QString kSaveFilters[] = {
    QStringLiteral("Расклады (*.crd)"),
    QStringLiteral("Интерпретации в формате RTF (*.rtf)"),
    QStringLiteral("Интерпретации в формате HTML (*.html)"),
};

std::filesystem::path LocalPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

// Maps a view name to its cell, or to nothing for a name without one, C1 included. For example,
// "ztn4" gives fortune, row 0, column 3, and "C18" gives near_past, row 1, column 0.
std::optional<TViewCell> ViewCell(std::string_view viewName) {
    if (const auto k = NumberAfter(viewName, "ztn")) {
        if (*k < 1 || *k > 5)
            return std::nullopt;
        return TViewCell{&TRasclad::fortune, 0, *k - 1};
    }
    if (const auto n = NumberAfter(viewName, "C")) {
        for (const TCrossCell& entry : kCross) {
            if (entry.number == *n)
                return entry.cell;
        }
    }
    return std::nullopt;
}

// Cells are stored row by row, three to a row, so near_past row 1, column 2 is index 5. The
// fortune cells keep row 0 and let the column run to 4, which gives indexes 0 to 4. A position
// holding fewer cards yields nullptr, which callers must check. The pointer refers into the vector
// and is good only until that vector is resized.
TCard* TViewCell::Place(TRasclad& layout) const {
    std::vector<TCard>& cards = (layout.*position).cards;
    const auto cell = static_cast<std::size_t>(row * 3 + col);
    return cell < cards.size() ? &cards[cell] : nullptr;
}

// The querent comes first, then past, near past, near future, far future and fortune, each in cell
// order. Every name here must belong to a view made in CreateComponents, because TimerTimer uses
// the lookup result without checking it.
const std::array<const char*, TChildForm::kViewCount> TChildForm::dealOrder = {
    "C1",  "C16", "C5", "C3",  "C11", "C8", "C12", "C18",  "C19",  "C20",  "C13",  "C14",
    "C15", "C9",  "C7", "C10", "C4",  "C6", "C17", "ztn1", "ztn2", "ztn3", "ztn4", "ztn5",
};

// The shared part of both public constructors. The components must exist before anything else
// here, as the timer is one of them. Starting the timer this early is harmless to loading: it
// ticks only from the event loop, after the constructor has returned.
TChildForm::TChildForm(TChildOwner& owner, const TCard& querentCard)
    : pastLayout(querentCard),
      presentLayout(querentCard),
      futureLayout(querentCard),
      owner_(owner),
      color_(owner.ChildColor()) {
    CreateComponents();
    subWindow_ = owner_.ChildArea()->addSubWindow(
        this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    subWindow_->resize(667, 428);
    // Runs whatever the animation setting: each tick reads it.
    Timer->start();
}

TChildForm::TChildForm(TChildOwner& owner, const std::string& name, const TPerson& person)
    : TChildForm(owner, person.card) {
    querentName = name;
    SetCaption(person.displayName + ' ' + name);
    ShowWindow();
}

// The layouts start with a placeholder querent, to be filled from the file. The window is shown
// only after the file has been read.
TChildForm::TChildForm(TChildOwner& owner, const QString& fileName)
    : TChildForm(owner, TCard{kNoCard, true}) {
    std::string caption;
    const TOpenStatus status =
        OpenLayoutFile(LocalPath(fileName), caption, pastLayout, presentLayout, futureLayout);
    if (!status) {
        loaded_ = false;
        // The base constructor has already started the timer, and the message below runs while the
        // window still exists, so the deal is stopped first.
        Timer->stop();
        Dialogs().Message(owner_.ChildArea()->window(), QString::fromStdString(status.Message()));
        // Nothing of the attempt stays: the window was never shown and goes away
        // once control is back in the event loop.
        subWindow_->close();
        return;
    }
    SetCaption(caption);
    ShowWindow();
}

TChildForm::~TChildForm() = default;

// Makes one view and wires it to this form. The callbacks capture the form, which is sound because
// the view is its child and does not outlive it.
TCardView* TChildForm::MakeView(const char* name, int left, int top, const QString& place) {
    auto* view = new TCardView(QString::fromLatin1(name), left, top, this);
    view->OnPaint = [this](TCardView* sender, QPainter& painter) { CardPaint(sender, painter); };
    view->OnDescribe = [this](const TCardView* sender) { return DescribeView(sender); };
    // The querent's card stays as dealt.
    if (std::string_view(name) != "C1")
        view->OnClick = [this](TCardView* sender) { CardClick(sender); };
    view->setAccessibleDescription(place);
    // Takes the first free slot, so views_ follows creation order.
    for (TCardView*& slot : views_) {
        if (slot == nullptr) {
            slot = view;
            break;
        }
    }
    return view;
}

void TChildForm::CreateComponents() {
    const QString pastPlace = QStringLiteral("Минувшее");
    const QString nearPastPlace = QStringLiteral("Только что минувшее");
    const QString nearFuturePlace = QStringLiteral("Скоро грядущее");
    const QString farFuturePlace = QStringLiteral("Не скоро грядущее");
    const QString fortunePlace = QStringLiteral("На сердце");

    // Creation order is stacking order: later views cover earlier ones.
    C8 = MakeView("C8", 296, 240, nearPastPlace);
    // The near future fan shows two rows 24 pixels apart: C13 lies at top 8 and C9, made later, at
    // top 32, so a strip of C13 stays visible above it. Reordering these calls would change which
    // card of a pair is covered.
    C13 = MakeView("C13", 216, 8, nearFuturePlace);
    C14 = MakeView("C14", 296, 8, nearFuturePlace);
    C15 = MakeView("C15", 376, 8, nearFuturePlace);
    C16 = MakeView("C16", 40, 136, pastPlace);
    C5 = MakeView("C5", 120, 136, pastPlace);
    C3 = MakeView("C3", 200, 136, pastPlace);
    C1 = MakeView("C1", 296, 139, QStringLiteral("Карта гадающего"));
    C4 = MakeView("C4", 392, 136, farFuturePlace);
    C6 = MakeView("C6", 472, 136, farFuturePlace);
    C17 = MakeView("C17", 553, 136, farFuturePlace);
    C11 = MakeView("C11", 216, 240, nearPastPlace);
    C12 = MakeView("C12", 376, 240, nearPastPlace);
    ztn1 = MakeView("ztn1", 456, 248, fortunePlace);
    C18 = MakeView("C18", 216, 264, nearPastPlace);
    C20 = MakeView("C20", 376, 264, nearPastPlace);
    C7 = MakeView("C7", 296, 32, nearFuturePlace);
    C10 = MakeView("C10", 376, 32, nearFuturePlace);
    C19 = MakeView("C19", 296, 264, nearPastPlace);
    C9 = MakeView("C9", 216, 32, nearFuturePlace);
    // From here the fortune cards lie 16 pixels apart, each covering most of the one before it.
    ztn2 = MakeView("ztn2", 528, 248, fortunePlace);
    ztn3 = MakeView("ztn3", 544, 248, fortunePlace);
    ztn4 = MakeView("ztn4", 560, 248, fortunePlace);
    ztn5 = MakeView("ztn5", 576, 248, fortunePlace);

    ToolBar2 = new QWidget(this);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    ToolBar2->setAccessibleName(QStringLiteral("Время расклада"));
    ToolBar2->setFixedHeight(29);
    ToolBar2->setAutoFillBackground(true);
    auto* timeLayout = new QHBoxLayout(ToolBar2);
    timeLayout->setContentsMargins(0, 2, 0, 3);
    timeLayout->setSpacing(0);
    timeButtons_ = new QButtonGroup(this);
    timeButtons_->setExclusive(true);
    const auto makeTimeButton = [this, timeLayout](const char* name, const QString& caption,
                                                   const QString& hint) {
        auto* button = new TTimeButton(ToolBar2);
        button->setObjectName(QString::fromLatin1(name));
        button->setText(caption);
        // Hints are not shown in this window; a screen reader still tells them.
        button->setAccessibleDescription(hint);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setMaximumWidth(220);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        timeButtons_->addButton(button);
        timeLayout->addWidget(button);
        // Connected to clicked, which a program's setChecked does not emit, so checking PastBtn
        // below does not run timeChange. By the time clicked arrives the button group has
        // switched, and CurrentLayout already gives the new layout.
        connect(button, &QToolButton::clicked, this, &TChildForm::timeChange);
        return button;
    };
    PastBtn = makeTimeButton("PastBtn", QStringLiteral("Прошлое"), QStringLiteral("Ваше прошлое"));
    PresentBtn =
        makeTimeButton("PresentBtn", QStringLiteral("Настоящее"), QStringLiteral("Ваше настоящее"));
    FutureBtn =
        makeTimeButton("FutureBtn", QStringLiteral("Будущее"), QStringLiteral("Ваше будущее"));
    // Takes the width left over once the three buttons have reached 220 pixels each, 660 in all,
    // keeping them at the left.
    timeLayout->addStretch();
    PastBtn->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Only the toolbar is managed by this layout; the stretch presses it to the bottom edge while
    // the card views keep their fixed coordinates.
    layout->addStretch();
    layout->addWidget(ToolBar2);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // One card per tick, so a full animated deal of 24 cards takes about 2.4 seconds.
    Timer->setInterval(100);
    connect(Timer, &QTimer::timeout, this, &TChildForm::TimerTimer);
}

void TChildForm::ShowWindow() {
    subWindow_->show();
    owner_.ChildArea()->setActiveSubWindow(subWindow_);
}

// Returns a reference, so that an edit made through it changes the window's own layout. The
// buttons are exclusive, so future is what remains when neither of the others is checked.
TRasclad& TChildForm::CurrentLayout() {
    if (PastBtn->isChecked())
        return pastLayout;
    if (PresentBtn->isChecked())
        return presentLayout;
    return futureLayout;
}

// The caption is kept as given for writing to files; only the window title is converted and
// escaped.
void TChildForm::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    // Qt reads "[*]" in a title as the place of a modified mark; doubled, it is shown as typed.
    QString title = ToQString(caption_);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

void TChildForm::SetColor(const QColor& color) {
    color_ = color;
    update();
}

// Finds a view by object name, or returns nullptr for an unknown name.
TCardView* TChildForm::View(std::string_view name) const {
    const QString wanted = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    for (TCardView* view : views_) {
        if (view->objectName() == wanted)
            return view;
    }
    return nullptr;
}

// Looked up afresh on each call, which is why switching the time needs only a repaint and no
// change to the views.
const TCard* TChildForm::ViewCard(const TCardView* view) {
    const std::string name = view->objectName().toStdString();
    TRasclad& layout = CurrentLayout();
    if (name == "C1")
        return &layout.querent;
    const std::optional<TViewCell> cell = ViewCell(name);
    if (!cell)
        return nullptr;
    return cell->Place(layout);
}

QString TChildForm::DescribeView(const TCardView* view) {
    // Checked before the card is looked up, so that a screen reader does not give away a card
    // still face down.
    if (view->Tag == 0)
        return QStringLiteral("Карта не открыта");
    const TCard* card = ViewCard(view);
    if (card == nullptr || !IsPlayingCard(card->number))
        return QStringLiteral("Пустое место");
    const std::string name = CardDisplayName(*card, 0);
    return name.empty() ? QStringLiteral("Карта %1").arg(card->number) : ToQString(name);
}

void TChildForm::timeChange() {
    update();
    // Tag belongs to the view and not to a layout, so a place turned over in one time is turned
    // over in the others. Views still face down have the same description as before and are not
    // announced.
    for (TCardView* view : views_) {
        if (view->Tag != 0)
            view->NotifyNameChanged();
    }
}

void TChildForm::TimerTimer() {
    // With animation off, the cards still hidden are turned in this one tick. If the setting
    // changes after 10 cards, indexes 10 to 23 are done here; the count then equals kViewCount,
    // and the code below stops the timer.
    if (!owner_.AnimateDeal()) {
        for (int i = revealCount; i < kViewCount; ++i) {
            TCardView* view = View(dealOrder[i]);
            view->Tag = 1;
            view->NotifyNameChanged();
        }
        revealCount = kViewCount;
        update();
    }
    if (revealCount >= 0 && revealCount < kViewCount) {
        TCardView* view = View(dealOrder[revealCount]);
        view->Tag = 1;
        view->update();
        view->NotifyNameChanged();
        ++revealCount;
    } else {
        // In an animated deal this is reached one tick after the last card was turned.
        Timer->stop();
    }
}

void TChildForm::CardPaint(TCardView* sender, QPainter& painter) {
    if (sender->Tag == 0)
        return;
    const TCard* card = ViewCard(sender);
    if (card == nullptr)
        return;
    // The view lies at its place in the window, so its own corner is that place.
    DrawCard(*card, &painter, 0, 0);
}

void TChildForm::CardClick(TCardView* sender) {
    if (!owner_.EditMode() || EditCardForm == nullptr)
        return;
    TRasclad& layout = CurrentLayout();
    const std::optional<TViewCell> cell = ViewCell(sender->objectName().toStdString());
    if (!cell)
        return;
    TCardRect& rect = layout.*(cell->position);
    TCard* place = cell->Place(layout);
    if (place == nullptr)
        return;
    // A copy, because the card in place is overwritten below and the old value is needed for the
    // comparison.
    const TCard current = *place;
    // When the choice is not confirmed, the deck, the card and the flags all stay as they were.
    if (!EditCardForm->ChooseCard(layout.deck, current))
        return;

    // The replaced card goes back to the front of the deck, the picked one leaves it.
    layout.deck = EditCardForm->availableCards;
    const TCard chosen = EditCardForm->chosenCard;
    // Picking the same card again does not count as a change, so the user is not asked to save for
    // it. The position's flag marks which part was edited; modified covers the whole window.
    if (chosen != current) {
        rect.changed = true;
        modified = true;
    }
    *place = chosen;
    update();
    sender->NotifyNameChanged();
}

QFileDialog* TChildForm::SaveDlg() {
    // Made on first use: a file dialog takes long to build, and many windows never save.
    if (saveDlg_ != nullptr)
        return saveDlg_;
    saveDlg_ = new QFileDialog(this);
    saveDlg_->setObjectName(QStringLiteral("SaveDlg"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    saveDlg_->setOption(QFileDialog::DontUseNativeDialog);
    saveDlg_->setAcceptMode(QFileDialog::AcceptSave);
    saveDlg_->setFileMode(QFileDialog::AnyFile);
    saveDlg_->setNameFilters({kSaveFilters[0], kSaveFilters[1], kSaveFilters[2]});
    saveDlg_->setDefaultSuffix(QStringLiteral("crd"));
    saveDlg_->setDirectory(QDir::currentPath());
    connect(saveDlg_, &QFileDialog::filterSelected, this, &TChildForm::SaveDlgTypeChange);
    return saveDlg_;
}

void TChildForm::SaveDlgTypeChange(const QString& filter) {
    QFileDialog* dialog = SaveDlg();
    // Counted from 1; a filter not in the list gives 0 and falls to the layout format.
    const qsizetype type = dialog->nameFilters().indexOf(filter) + 1;
    if (type == 2)
        dialog->setDefaultSuffix(QStringLiteral("rtf"));
    else if (type == 3)
        dialog->setDefaultSuffix(QStringLiteral("html"));
    else
        dialog->setDefaultSuffix(QStringLiteral("crd"));
}

void TChildForm::SaveFortune() {
    QFileDialog* dialog = SaveDlg();
    if (!Dialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    const QString fileName = files.first();
    const std::filesystem::path path = LocalPath(fileName);
    // Same numbering as in SaveDlgTypeChange: the HTML filter has index 2 and becomes type 3. The
    // format follows the chosen filter, not the suffix typed in the name.
    const qsizetype type = dialog->nameFilters().indexOf(dialog->selectedNameFilter()) + 1;

    TWriteStatus status;
    // The two exports leave modified as it is, since they write interpretations and not the layout
    // file that holds the edits.
    if (type == 2) {
        status = WriteRtfExport(path, querentName, pastLayout, presentLayout, futureLayout);
    } else if (type == 3) {
        status =
            WriteHtmlExport(path, caption_, querentName, pastLayout, presentLayout, futureLayout);
    } else {
        status = SaveLayoutFile(path, caption_, pastLayout, presentLayout, futureLayout);
        // Only a file actually written makes the edits safe.
        if (status.Ok())
            modified = false;
    }
    if (!status.Ok()) {
        Dialogs().Error(this, QStringLiteral("Не удалось сохранить файл «%1»:\n%2")
                                  .arg(fileName, QString::fromLocal8Bit(status.Reason())));
    }
}

bool TChildForm::FormCloseQuery() {
    if (!modified)
        return true;
    const TDialogs::Answer answer =
        Dialogs().Confirm(this, QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?"));
    if (answer == TDialogs::Answer::Yes)
        SaveFortune();
    // Answering Yes lets the window close only if the save cleared modified. A cancelled dialog, a
    // failed write or an export after Yes therefore keeps it open, as does any answer other than
    // Yes or No.
    return !modified || answer == TDialogs::Answer::No;
}

void TChildForm::FormClose() {
    // A closed layout window is gone for good: the frame deletes it with its subwindow.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose);
}

void TChildForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
}

void TChildForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Card views paint nothing while face down or without a card, and this colour shows through
    // them.
    painter.fillRect(rect(), color_);
}

void ShowInterpretation(TChildForm& child) {
    if (InterpretForm == nullptr)
        return;
    // Taken from the layout of the checked time button, so the texts match the cards on view.
    const TInterpret texts = child.CurrentLayout().GetInterpret();
    InterpretForm->ShowTexts(texts);
}
