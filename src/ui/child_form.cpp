#include "ui/child_form.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>

#include "files/export.h"
#include "files/layout_file.h"
#include "platform/dialogs.h"
#include "platform/text.h"
#include "print/document.h"
#include "print/pdf_file.h"
#include "ui/card_view.h"
#include "ui/edit_card_form.h"
#include "ui/window_placement.h"

namespace {

// A time button asks for 220 pixels but gives some up where the window is
// narrower than the three of them.
class TTimeButton : public QToolButton {
  public:
    using QToolButton::QToolButton;
    QSize sizeHint() const override { return {220, 24}; }
    QSize minimumSizeHint() const override { return {40, 24}; }
};

// The file types of the save dialog, in the order it lists them.
enum class TSaveType { LayoutFile, Rtf, Html, Pdf };

struct TSaveFilter {
    TSaveType type;
    const char16_t* filter;
    const char16_t* suffix;
};

constexpr TSaveFilter kSaveFilters[] = {
    {TSaveType::LayoutFile, u"Расклады (*.crd)", u"crd"},
    {TSaveType::Rtf, u"Интерпретации в формате RTF (*.rtf)", u"rtf"},
    {TSaveType::Html, u"Интерпретации в формате HTML (*.html)", u"html"},
    {TSaveType::Pdf, u"Расклад в формате PDF (*.pdf)", u"pdf"},
};

// The entry of the save dialog's filter; a filter the dialog did not offer is a layout file.
const TSaveFilter& SaveFilter(const QString& filter) {
    for (const TSaveFilter& entry : kSaveFilters) {
        if (filter == QString::fromUtf16(entry.filter))
            return entry;
    }
    return kSaveFilters[0];
}

// What to write: the type the typed name's extension says, whatever type the
// dialog shows, or the type shown for a name without one of ours.
TSaveType SaveType(const QString& fileName, const QString& filterShown) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"htm")
        return TSaveType::Html;
    for (const TSaveFilter& entry : kSaveFilters) {
        if (suffix == QString::fromUtf16(entry.suffix))
            return entry.type;
    }
    return SaveFilter(filterShown).type;
}

std::filesystem::path LocalPath(const QString& fileName) {
    return std::filesystem::path(QFile::encodeName(fileName).toStdString());
}

}  // namespace

TChildForm::TChildForm(TChildOwner& owner) : owner_(owner), color_(owner.ChildColor()) {
    CreateCardViews();
    CreateTimeBar();
    dealTimer = new QTimer(this);
    dealTimer->setObjectName(QStringLiteral("Timer"));
    dealTimer->setInterval(100);
    connect(dealTimer, &QTimer::timeout, this, &TChildForm::DealNext);

    subWindow_ = owner_.ChildArea()->addSubWindow(
        this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                  Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    subWindow_->resize(kDesignedWindowSize);
    KeepSizeWhenRestored(*subWindow_);
    // Runs whatever the animation setting: each tick reads it.
    dealTimer->start();
}

TChildForm::TChildForm(TChildOwner& owner, const std::string& name, const TPerson& person)
    : TChildForm(owner) {
    fortune = Interpreter().NewFortune(person, name);
    ShowCaption();
    ShowWindow();
}

TChildForm::TChildForm(TChildOwner& owner, const QString& fileName) : TChildForm(owner) {
    fortune = TFortune::Prepared(owner_.Random());
    const TOpenResult result = OpenLayoutFile(LocalPath(fileName), fortune);
    fortune.querentName =
        owner_.Dictionaries().persons.NameInCaption(fortune.caption, fortune.past.querent);
    if (result != TOpenResult::Ok) {
        loaded_ = false;
        dealTimer->stop();
        Dialogs().Message(owner_.ChildArea()->window(), ToQString(OpenResultMessage(result)));
        // Nothing of the attempt stays: the window was never shown and goes away
        // once control is back in the event loop.
        subWindow_->close();
        return;
    }
    ShowCaption();
    ShowWindow();
}

TChildForm::~TChildForm() = default;

TInterpreter TChildForm::Interpreter() const {
    return TInterpreter(owner_.Dictionaries(), owner_.Random());
}

void TChildForm::CreateCardViews() {
    // Creation order is stacking order: later views cover earlier ones.
    for (std::size_t i = 0; i < kCardPlaces.size(); ++i) {
        auto* view = new TCardView(kCardPlaces[i], owner_.Dictionaries().names, this);
        view->ShowLayout(&fortune.past);
        connect(view, &TCardView::clicked, this, [this, view] { EditCard(view); });
        views_[i] = view;
    }
}

void TChildForm::CreateTimeBar() {
    timeBar = new QWidget(this);
    timeBar->setObjectName(QStringLiteral("ToolBar2"));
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
        auto* button = new TTimeButton(timeBar);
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
        connect(button, &QToolButton::clicked, this, &TChildForm::ShowChosenTime);
        return button;
    };
    pastButton =
        makeTimeButton("PastBtn", QStringLiteral("Прошлое"), QStringLiteral("Ваше прошлое"));
    presentButton =
        makeTimeButton("PresentBtn", QStringLiteral("Настоящее"), QStringLiteral("Ваше настоящее"));
    futureButton =
        makeTimeButton("FutureBtn", QStringLiteral("Будущее"), QStringLiteral("Ваше будущее"));
    timeLayout->addStretch();
    pastButton->setChecked(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch();
    layout->addWidget(timeBar);
}

void TChildForm::ShowWindow() {
    PlaceNewWindow(*owner_.ChildArea(), *subWindow_);
    subWindow_->show();
    owner_.ChildArea()->setActiveSubWindow(subWindow_);
}

TRasclad& TChildForm::CurrentLayout() {
    if (pastButton->isChecked())
        return fortune.past;
    if (presentButton->isChecked())
        return fortune.present;
    return fortune.future;
}

void TChildForm::ShowCaption() {
    // Qt reads "[*]" in a title as the place of a modified mark; doubled, it is shown as typed.
    QString title = ToQString(fortune.caption);
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

void TChildForm::SetColor(const QColor& color) {
    color_ = color;
    update();
}

void TChildForm::ShowChosenTime() {
    const TRasclad* layout = &CurrentLayout();
    for (TCardView* view : views_)
        view->ShowLayout(layout);
}

void TChildForm::DealNext() {
    if (!owner_.AnimateDeal()) {
        for (int i = revealCount; i < kCardPlaceCount; ++i)
            views_[kCardDealOrder[static_cast<std::size_t>(i)]]->Reveal();
        revealCount = kCardPlaceCount;
    }
    if (revealCount >= 0 && revealCount < kCardPlaceCount) {
        views_[kCardDealOrder[static_cast<std::size_t>(revealCount)]]->Reveal();
        ++revealCount;
    } else {
        dealTimer->stop();
    }
}

void TChildForm::EditCard(TCardView* view) {
    const TCardPlace& cardPlace = view->Place();
    if (!owner_.EditMode() || cardPlace.IsQuerent())
        return;
    TRasclad& layout = CurrentLayout();
    TCard* place = cardPlace.Card(layout);
    if (place == nullptr)
        return;
    const TCard current = *place;
    TEditCardForm& chooser = owner_.CardChooser();
    if (!chooser.ChooseCard(layout.deck, current))
        return;

    // The replaced card goes back to the front of the deck, the picked one leaves it.
    layout.deck = chooser.availableCards;
    const TCard chosen = chooser.chosenCard;
    if (chosen != current) {
        layout.Position(*cardPlace.position).changed = true;
        modified = true;
    }
    *place = chosen;
    view->CardChanged();
}

QFileDialog* TChildForm::SaveDialog() {
    // Made on first use: a file dialog takes long to build, and many windows never save.
    if (saveDialog_ != nullptr)
        return saveDialog_;
    saveDialog_ = new QFileDialog(this);
    saveDialog_->setObjectName(QStringLiteral("SaveDlg"));
    // Qt's own dialog, in the program's language whatever the desktop's.
    saveDialog_->setOption(QFileDialog::DontUseNativeDialog);
    saveDialog_->setAcceptMode(QFileDialog::AcceptSave);
    saveDialog_->setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const TSaveFilter& entry : kSaveFilters)
        filters.append(QString::fromUtf16(entry.filter));
    saveDialog_->setNameFilters(filters);
    saveDialog_->setDefaultSuffix(QString::fromUtf16(kSaveFilters[0].suffix));
    saveDialog_->setDirectory(QDir::currentPath());
    connect(saveDialog_, &QFileDialog::filterSelected, this, &TChildForm::FollowSaveType);
    return saveDialog_;
}

void TChildForm::FollowSaveType(const QString& filter) {
    SaveDialog()->setDefaultSuffix(QString::fromUtf16(SaveFilter(filter).suffix));
}

void TChildForm::SaveFortune() {
    QFileDialog* dialog = SaveDialog();
    if (!Dialogs().Run(*dialog))
        return;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty())
        return;
    const QString fileName = files.first();
    const std::filesystem::path path = LocalPath(fileName);

    TWriteStatus status;
    switch (SaveType(fileName, dialog->selectedNameFilter())) {
        case TSaveType::Rtf:
            Interpreter().UpdateTexts(fortune);
            status = WriteRtfExport(path, fortune);
            break;
        case TSaveType::Html:
            Interpreter().UpdateTexts(fortune);
            status = WriteHtmlExport(path, fortune);
            break;
        case TSaveType::Pdf:
            Interpreter().UpdateTexts(fortune);
            status = WriteFortunePdf(path, fortune, QDateTime::currentDateTime(), nullptr);
            break;
        case TSaveType::LayoutFile:
            // A file always holds texts that belong to its cards.
            Interpreter().UpdateTexts(fortune);
            status = SaveLayoutFile(path, fortune);
            // Only a file actually written makes the edits safe.
            if (status.Ok())
                modified = false;
            break;
    }
    if (!status.Ok()) {
        Dialogs().Error(this, QStringLiteral("Не удалось сохранить файл «%1»:\n%2")
                                  .arg(fileName, QString::fromLocal8Bit(status.Reason())));
    }
}

void TChildForm::PrintFortune() {
    QPrintPreviewDialog preview(this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Печать расклада"));
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        Interpreter().UpdateTexts(fortune);
        TFortuneDocument(fortune).Paint(*printer);
    });
    preview.exec();
}

bool TChildForm::MayClose() {
    if (!modified)
        return true;
    const TDialogs::Answer answer =
        Dialogs().Confirm(this, QStringLiteral("Вы меняли расклад. Желаете сохранить изменения?"));
    if (answer == TDialogs::Answer::Yes)
        SaveFortune();
    return !modified || answer == TDialogs::Answer::No;
}

void TChildForm::closeEvent(QCloseEvent* event) {
    if (!MayClose()) {
        event->ignore();
        return;
    }
    // A closed layout window is gone for good: the frame deletes it with its subwindow.
    subWindow_->setAttribute(Qt::WA_DeleteOnClose);
    event->accept();
}

void TChildForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), color_);
}
