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
constexpr int kButtonRow = 9;

QLabel* MakeHeading(QWidget* parent, const BoxPlace& place) {
    auto* label = new QLabel(ToQString(InfoOf(place.position).fullHeading), parent);
    label->setObjectName(QString::fromLatin1(place.headingName));
    return label;
}

QTextEdit* MakeTextBox(QWidget* parent, const BoxPlace& place) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(QString::fromLatin1(place.boxName));
    // A box keeps its designed size whatever the font: the texts scroll in it.
    box->setFixedSize(place.box);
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
    for (int row : {2, 5, 8})
        layout->setRowMinimumHeight(row, kGap);
    for (const BoxPlace& place : kBoxPlaces) {
        headings[place.position] = MakeHeading(this, place);
        interpretationBoxes[place.position] = MakeTextBox(this, place);
        layout->setRowMinimumHeight(place.row, kHeadingHeight);
        layout->addWidget(headings[place.position], place.row, place.column, 1, place.columnSpan,
                          Qt::AlignLeft | Qt::AlignTop);
        layout->addWidget(interpretationBoxes[place.position], place.row + 1, place.column, 1,
                          place.columnSpan);
    }

    copyButton = MakeGlyphButton(this, QStyle::SP_DialogSaveButton, QStringLiteral("&Копировать"),
                                 "CopyBtn");
    copyButton->setAutoDefault(false);
    copyButton->setToolTip(
        QStringLiteral("Скопировать пять текстов с их заголовками в буфер обмена"));
    connect(copyButton, &QPushButton::clicked, this, &InterpretationWindow::CopyTexts);

    okButton = MakeGlyphButton(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "okButton");
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    numberLabel = new QLabel(this);
    numberLabel->setObjectName(QStringLiteral("numberLabel"));
    numberLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(numberLabel, 1);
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
    setTabOrder(previous, copyButton);
    setTabOrder(copyButton, okButton);
    // Laid out at once: the window has its size and its parts their places
    // before it is first shown.
    layout->activate();
}

InterpretationWindow::~InterpretationWindow() = default;

void InterpretationWindow::ShowTexts(const LayoutTexts& texts) {
    shown_ = texts;
    for (const PositionInfo& info : kPositions)
        interpretationBoxes[info.position]->setPlainText(ToQString(texts.text[info.position]));
    exec();
}

void InterpretationWindow::ShowNumber(std::optional<uint32_t> number) {
    numberLabel->setText(number ? QStringLiteral("Расклад № ") + FortuneNumberText(*number)
                                : QString());
}

void InterpretationWindow::CopyTexts() {
    QGuiApplication::clipboard()->setText(PlainTexts(shown_));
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
