// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/interpretation_window.h"

#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>
#include <tuple>

#include "platform/accessibility.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"
#include "platform/program.h"
#include "platform/sentence_reading.h"
#include "platform/text.h"
#include "print/document.h"

namespace {

// Where each position's heading and box lie in the designed window, in
// creation order: rows and columns of the window's grid, and the box's
// designed size. The object names are those the accessibility tree and the
// tests know.
struct BoxPlace {
    Position position;
    const char* headingName;
    const char* boxName;
    int row;
    int column;
    int columnSpan;
    QSize box;
};

// The grid: heading rows of at least kHeadingHeight, box rows of the boxes'
// heights and gaps between, two box columns with a gap between them.
constexpr int kHeadingHeight = 16;
constexpr int kGap = 7;

const BoxPlace kBoxPlaces[] = {
    {kHeart, "heartHeading", "heartText", 0, 0, 3, {665, 73}},
    {kPast, "pastHeading", "pastText", 3, 0, 1, {329, 105}},
    {kNearPast, "nearPastHeading", "nearPastText", 3, 2, 1, {329, 105}},
    {kNearFuture, "nearFutureHeading", "nearFutureText", 6, 0, 1, {329, 105}},
    {kFarFuture, "farFutureHeading", "farFutureText", 6, 2, 1, {329, 105}},
};
// The summaries, each under its heading, below the positions.
constexpr int kSummaryRow = 9;
constexpr int kFortuneSummaryRow = 12;
constexpr QSize kSummaryBox(665, 73);
constexpr QSize kFortuneSummaryBox(665, 52);
constexpr int kButtonRow = 15;

// The smallest a box gets when the user shrinks the window: a few words of a
// few lines, the rest scrolled.
constexpr QSize kSmallestBox(160, 48);

struct TimeName {
    const char* name;
    const char16_t* button;
    const char16_t* inTitle;
};
constexpr TimeName kTimeNames[] = {
    {"pastTimeButton", u"&Прошлое", u"прошлое"},
    {"presentTimeButton", u"&Настоящее", u"настоящее"},
    {"futureTimeButton", u"&Будущее", u"будущее"},
};

// A time button whose mnemonic shows its time before it takes the focus: a
// screen reader then hears the button as the time chosen, not as one not yet
// chosen (Qt's own mnemonic focuses the button and clicks it a moment later).
class TimeChoiceButton : public QPushButton {
  public:
    using QPushButton::QPushButton;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::Shortcut && isEnabled()) {
            click();
            setFocus(Qt::ShortcutFocusReason);
            return true;
        }
        return QPushButton::event(event);
    }
};

// A box that asks for its designed size and takes what the window gives it.
class TextBox : public QTextEdit {
  public:
    TextBox(QWidget* parent, QSize designed) : QTextEdit(parent), designed_(designed) {}
    QSize sizeHint() const override { return designed_; }
    QSize minimumSizeHint() const override { return kSmallestBox; }

  private:
    QSize designed_;
};

QLabel* MakeHeading(QWidget* parent, const BoxPlace& place) {
    auto* label = new QLabel(parent);
    // Before the text, which is the first a screen reader learns of the label.
    ExposeAsHeading(*label);
    label->setObjectName(QString::fromLatin1(place.headingName));
    label->setText(ToQString(InfoOf(place.position).fullHeading));
    return label;
}

QTextEdit* MakeTextBox(QWidget* parent, const char* name, QSize designed) {
    auto* box = new TextBox(parent, designed);
    box->setObjectName(QString::fromLatin1(name));
    box->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    box->setReadOnly(true);
    // Read-only, yet with a caret: the keyboard, and a screen reader with it,
    // reads the text line by line and word by word.
    box->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    box->setAcceptRichText(false);
    // Lines wrap at the box's width: only a text taller than the box scrolls.
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->viewport()->setCursor(Qt::ArrowCursor);
    // A screen reader reads whole sentences, not the pieces the box's width cuts.
    ReadBySentence(*box);
    return box;
}

}  // namespace

InterpretationWindow::InterpretationWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("interpretationWindow"));
    setWindowTitle(QStringLiteral("Интерпретация"));
    setSizeGripEnabled(true);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(8, 8, 6, 6);
    outer->setSpacing(0);

    // The times, above the texts; hidden for texts that belong to no fortune.
    timeBar_ = new QWidget(this);
    timeBar_->setObjectName(QStringLiteral("timeBar"));
    timeBar_->setAccessibleName(QStringLiteral("Время расклада"));
    auto* times = new QHBoxLayout(timeBar_);
    times->setContentsMargins(0, 0, 2, kGap);
    times->setSpacing(kGap);
    auto* timeGroup = new QButtonGroup(this);
    for (std::size_t t = 0; t < timeButtons_.size(); ++t) {
        auto* button = new TimeChoiceButton(timeBar_);
        // One of three choices, as a screen reader should say, not a toggle;
        // before anything about the button reaches a screen reader.
        ExposeAsRadioButton(*button);
        button->setText(QString::fromUtf16(kTimeNames[t].button));
        button->setObjectName(QString::fromLatin1(kTimeNames[t].name));
        button->setCheckable(true);
        button->setAutoDefault(false);
        // Pressed, and in bold: some styles draw a checked button barely darker.
        connect(button, &QPushButton::toggled, button, [button](bool on) {
            QFont font = button->font();
            font.setBold(on);
            button->setFont(font);
        });
        timeGroup->addButton(button, static_cast<int>(t));
        times->addWidget(button);
        timeButtons_[t] = button;
        // The keys of the frame's «Время» menu, which this modal window keeps from the frame.
        auto* key =
            new QShortcut(QKeySequence(Qt::ALT | static_cast<Qt::Key>(Qt::Key_1 + t)), this);
        connect(key, &QShortcut::activated, button, &QPushButton::click);
    }
    connect(timeGroup, &QButtonGroup::idClicked, this, &InterpretationWindow::ShowTime);
    timeBar_->hide();
    // Its buttons have their sizes while the bar waits hidden; the bar's
    // layout places them once it is shown.
    int left = 0;
    for (QPushButton* button : timeButtons_) {
        button->setGeometry(QRect(QPoint(left, 0), button->sizeHint()));
        left += button->width() + kGap;
    }
    timeBar_->resize(left, timeButtons_[0]->height() + kGap);
    outer->addWidget(timeBar_);

    // The grid puts every heading and box where the window was designed at
    // the default font; a larger font makes the heading rows and the buttons
    // taller and the window with them, never clipping a heading. The boxes
    // share what the window has beyond that, as they were designed.
    auto* layout = new QGridLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    outer->addLayout(layout, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(2, 1);
    layout->setColumnMinimumWidth(1, kGap);
    for (int row : {2, 5, 8, 11, 14})
        layout->setRowMinimumHeight(row, kGap);
    for (const BoxPlace& place : kBoxPlaces) {
        headings_[place.position] = MakeHeading(this, place);
        interpretationBoxes_[place.position] = MakeTextBox(this, place.boxName, place.box);
        layout->setRowMinimumHeight(place.row, kHeadingHeight);
        // The heading names its box for a screen reader.
        headings_[place.position]->setBuddy(interpretationBoxes_[place.position]);
        interpretationBoxes_[place.position]->setAccessibleName(headings_[place.position]->text());
        layout->addWidget(headings_[place.position], place.row, place.column, 1, place.columnSpan,
                          Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(interpretationBoxes_[place.position], place.row + 1, place.column, 1,
                          place.columnSpan);
        layout->setRowStretch(place.row + 1, place.box.height());
    }

    summaryHeading_ = new QLabel(this);
    summaryBox_ = MakeTextBox(this, "summaryText", kSummaryBox);
    fortuneSummaryHeading_ = new QLabel(this);
    fortuneSummaryBox_ = MakeTextBox(this, "fortuneSummaryText", kFortuneSummaryBox);
    for (auto [row, heading, name, text, box] :
         {std::tuple{kSummaryRow, summaryHeading_, "summaryHeading", u"Итог", summaryBox_},
          std::tuple{kFortuneSummaryRow, fortuneSummaryHeading_, "fortuneSummaryHeading",
                     u"Итог гадания", fortuneSummaryBox_}}) {
        // Headings like those of the positions, each naming its box.
        ExposeAsHeading(*heading);
        heading->setObjectName(QString::fromLatin1(name));
        heading->setText(QString::fromUtf16(text));
        heading->setBuddy(box);
        box->setAccessibleName(heading->text());
        layout->setRowMinimumHeight(row, kHeadingHeight);
        layout->addWidget(heading, row, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(box, row + 1, 0, 1, 3);
        // The summaries grow with the window as the texts above them do.
        layout->setRowStretch(row + 1, box->sizeHint().height());
    }

    copyButton_ = MakeGlyphButton(this, QStyle::SP_DialogSaveButton, QStringLiteral("&Копировать"),
                                  "copyButton");
    // The program's own copy picture, in place of the style's (a floppy disk).
    copyButton_->setIcon(ToolImage(ToolIcon::Copy));
    copyButton_->setAutoDefault(false);
    copyButton_->setToolTip(
        QStringLiteral("Скопировать тексты и итоги с их заголовками в буфер обмена"));
    connect(copyButton_, &QPushButton::clicked, this, &InterpretationWindow::CopyTexts);

    okButton_ = MakeGlyphButton(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    numberLabel_ = new QLabel(this);
    numberLabel_->setObjectName(QStringLiteral("numberLabel"));
    numberLabel_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(numberLabel_, 1);
    buttons->addWidget(copyButton_);
    buttons->addWidget(okButton_);
    buttons->addStretch(1);
    layout->addLayout(buttons, kButtonRow, 0, 1, 3);

    // The keyboard visits the boxes in the order they lie: top to bottom, left to right.
    QWidget* previous = nullptr;
    for (const BoxPlace& place : kBoxPlaces) {
        if (previous != nullptr)
            setTabOrder(previous, interpretationBoxes_[place.position]);
        previous = interpretationBoxes_[place.position];
    }
    setTabOrder(previous, summaryBox_);
    setTabOrder(summaryBox_, fortuneSummaryBox_);
    setTabOrder(fortuneSummaryBox_, copyButton_);
    setTabOrder(copyButton_, okButton_);
    // Laid out at once: the window has its size and its parts their places
    // before it is first shown.
    outer->activate();
    resize(sizeHint());
    // A hidden window lays out its parts only when shown; the tests and the
    // first showing read their places before that.
    outer->setGeometry(rect());
}

InterpretationWindow::~InterpretationWindow() = default;

void InterpretationWindow::ShowTexts(const LayoutTexts& texts, const std::string& summary,
                                     const std::string& fortuneSummary) {
    textsOfTime_ = nullptr;
    summaryOfTime_ = nullptr;
    caption_.clear();
    timeBar_->hide();
    setWindowTitle(QStringLiteral("Интерпретация"));
    SetFortuneSummary(fortuneSummary);
    Fill(texts, summary);
    FocusFirstText();
    exec();
}

void InterpretationWindow::ShowFortune(const QString& caption, int time, const TextsOfTime& texts,
                                       const SummaryOfTime& summaries,
                                       const std::string& fortuneSummary) {
    caption_ = caption;
    textsOfTime_ = texts;
    summaryOfTime_ = summaries;
    SetFortuneSummary(fortuneSummary);
    timeBar_->show();
    // The first showing makes room for the time bar; from then on the window
    // keeps the size the user gives it.
    if (!sized_)
        resize(size().expandedTo(sizeHint()));
    sized_ = true;
    time_ = -1;
    ShowTime(time);
    FocusFirstText();
    exec();
    textsOfTime_ = nullptr;
    summaryOfTime_ = nullptr;
}

void InterpretationWindow::RestoreSize(const QSize& size) {
    if (!size.isValid())
        return;
    resize(size.expandedTo(minimumSizeHint()));
    sized_ = true;
}

void InterpretationWindow::ShowTime(int time) {
    if (time < 0 || time > 2 || time == time_ || !textsOfTime_)
        return;
    time_ = time;
    timeButtons_[static_cast<std::size_t>(time)]->setChecked(true);
    setWindowTitle(QStringLiteral("Интерпретация — %1, %2")
                       .arg(caption_, QString::fromUtf16(kTimeNames[time].inTitle)));
    // The «Итог» is of the time shown, as the five texts are.
    Fill(textsOfTime_(time), summaryOfTime_ ? summaryOfTime_(time) : std::string());
}

void InterpretationWindow::FocusFirstText() {
    // The reading opens on its first text, where the arrows read it line by
    // line; a dialog left to itself would give the keyboard to OK. Enter
    // still closes it: a read-only text leaves Enter to the default button.
    interpretationBoxes_[kBoxPlaces[0].position]->setFocus(Qt::OtherFocusReason);
}

void InterpretationWindow::SetFortuneSummary(const std::string& fortuneSummary) {
    fortuneSummary_ = fortuneSummary;
    fortuneSummaryBox_->setPlainText(ToQString(fortuneSummary));
}

void InterpretationWindow::Fill(const LayoutTexts& texts, const std::string& summary) {
    shown_ = texts;
    summary_ = summary;
    for (const PositionInfo& info : kPositions)
        interpretationBoxes_[info.position]->setPlainText(ToQString(texts.text[info.position]));
    summaryBox_->setPlainText(ToQString(summary));
}

void InterpretationWindow::ShowNumber(std::optional<uint32_t> number) {
    number_ = number;
    numberLabel_->setText(number ? QStringLiteral("Расклад № ") + FortuneNumberText(*number)
                                 : QString());
}

void InterpretationWindow::CopyTexts() {
    // A reading pasted elsewhere says whose it is, of which time and which
    // fortune, as the window's title and number do.
    QString text;
    if (textsOfTime_) {
        text = caption_ + QStringLiteral(" — ") + QString::fromUtf16(kTimeNames[time_].inTitle) +
               u'\n';
        if (number_)
            text += numberLabel_->text() + u'\n';
        text += u'\n';
    }
    text += PlainTexts(shown_);
    if (!summary_.empty())
        text += QStringLiteral("\nИтог\n") + ToQString(summary_) + QLatin1Char('\n');
    if (!fortuneSummary_.empty())
        text += QStringLiteral("\nИтог гадания\n") + ToQString(fortuneSummary_) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
    emit copied();
}

void InterpretationWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    reject();
}

void InterpretationWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    CentreOnScreen(*this);
}

#include "moc_interpretation_window.cpp"
