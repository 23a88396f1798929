#include "ui/interpretation_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <tuple>

#include "platform/glyph_button.h"
#include "platform/placement.h"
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
    {kHeart, "heartHeading", "fortune", 0, 0, 3, {665, 73}},
    {kPast, "pastHeading", "past", 3, 0, 1, {329, 105}},
    {kNearPast, "nearPastHeading", "near_past", 3, 2, 1, {329, 105}},
    {kNearFuture, "nearFutureHeading", "near_future", 6, 0, 1, {329, 105}},
    {kFarFuture, "farFutureHeading", "far_future", 6, 2, 1, {329, 105}},
};
// The summaries, each under its heading, below the positions.
constexpr int kSummaryRow = 9;
constexpr int kFortuneSummaryRow = 12;
constexpr QSize kSummaryBox(665, 73);
constexpr QSize kFortuneSummaryBox(665, 52);
constexpr int kButtonRow = 15;

QLabel* MakeHeading(QWidget* parent, const BoxPlace& place) {
    auto* label = new QLabel(ToQString(InfoOf(place.position).fullHeading), parent);
    label->setObjectName(QString::fromLatin1(place.headingName));
    return label;
}

QTextEdit* MakeTextBox(QWidget* parent, const char* name, QSize size) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    // A box keeps its designed size whatever the font: the texts scroll in it.
    box->setFixedSize(size);
    box->setReadOnly(true);
    box->setAcceptRichText(false);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->viewport()->setCursor(Qt::ArrowCursor);
    return box;
}

}  // namespace

InterpretationWindow::InterpretationWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("interpretationWindow"));
    setWindowTitle(QStringLiteral("Интерпретация"));

    // The grid puts every heading and box where the window was designed at
    // the default font; a larger font makes the heading rows and the buttons
    // taller and the window with them, never clipping a heading.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 8, 6, 6);
    layout->setSpacing(0);
    layout->setColumnMinimumWidth(1, kGap);
    for (int row : {2, 5, 8, 11, 14})
        layout->setRowMinimumHeight(row, kGap);
    for (const BoxPlace& place : kBoxPlaces) {
        headings[place.position] = MakeHeading(this, place);
        interpretationBoxes[place.position] = MakeTextBox(this, place.boxName, place.box);
        layout->setRowMinimumHeight(place.row, kHeadingHeight);
        layout->addWidget(headings[place.position], place.row, place.column, 1, place.columnSpan,
                          Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(interpretationBoxes[place.position], place.row + 1, place.column, 1,
                          place.columnSpan);
    }

    summaryHeading = new QLabel(QStringLiteral("Итог"), this);
    summaryHeading->setObjectName(QStringLiteral("summaryHeading"));
    summaryBox = MakeTextBox(this, "summary", kSummaryBox);
    fortuneSummaryHeading = new QLabel(QStringLiteral("Итог гадания"), this);
    fortuneSummaryHeading->setObjectName(QStringLiteral("fortuneSummaryHeading"));
    fortuneSummaryBox = MakeTextBox(this, "fortuneSummary", kFortuneSummaryBox);
    for (auto [row, heading, box] :
         {std::tuple{kSummaryRow, summaryHeading, summaryBox},
          std::tuple{kFortuneSummaryRow, fortuneSummaryHeading, fortuneSummaryBox}}) {
        layout->setRowMinimumHeight(row, kHeadingHeight);
        layout->addWidget(heading, row, 0, 1, 3, Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(box, row + 1, 0, 1, 3);
    }

    copyButton = MakeGlyphButton(this, QStyle::SP_DialogSaveButton, QStringLiteral("&Копировать"),
                                 "CopyBtn");
    copyButton->setAutoDefault(false);
    copyButton->setToolTip(
        QStringLiteral("Скопировать тексты и итоги с их заголовками в буфер обмена"));
    connect(copyButton, &QPushButton::clicked, this, &InterpretationWindow::CopyTexts);

    okButton = MakeGlyphButton(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "okButton");
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(copyButton);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    layout->addLayout(buttons, kButtonRow, 0, 1, 3);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The keyboard visits the boxes in the order they lie: top to bottom, left to right.
    QWidget* previous = nullptr;
    for (const BoxPlace& place : kBoxPlaces) {
        if (previous != nullptr)
            setTabOrder(previous, interpretationBoxes[place.position]);
        previous = interpretationBoxes[place.position];
    }
    setTabOrder(previous, summaryBox);
    setTabOrder(summaryBox, fortuneSummaryBox);
    setTabOrder(fortuneSummaryBox, copyButton);
    setTabOrder(copyButton, okButton);
    // Laid out at once: the window has its size and its parts their places
    // before it is first shown.
    layout->activate();
}

InterpretationWindow::~InterpretationWindow() = default;

void InterpretationWindow::ShowTexts(const LayoutTexts& texts, const std::string& summary,
                                     const std::string& fortuneSummary) {
    shown_ = texts;
    summary_ = summary;
    fortuneSummary_ = fortuneSummary;
    for (const PositionInfo& info : kPositions)
        interpretationBoxes[info.position]->setPlainText(ToQString(texts.text[info.position]));
    summaryBox->setPlainText(ToQString(summary));
    fortuneSummaryBox->setPlainText(ToQString(fortuneSummary));
    exec();
}

void InterpretationWindow::CopyTexts() {
    QString text = PlainTexts(shown_);
    if (!summary_.empty())
        text += QStringLiteral("\nИтог\n") + ToQString(summary_) + QLatin1Char('\n');
    if (!fortuneSummary_.empty())
        text += QStringLiteral("\nИтог гадания\n") + ToQString(fortuneSummary_) + QLatin1Char('\n');
    QGuiApplication::clipboard()->setText(text);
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
