/*
 * Shows the texts of one layout in read-only boxes, each under its heading, in a modal dialog of
 * fixed size. A single table drives the creation, placing and keyboard order of the boxes, which
 * are then looked up by position. ShowTexts refills them and blocks until the window is closed;
 * the widgets stay alive for the next call.
 */
#include "ui/interpret_form.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>

#include "platform/glyph_button.h"
#include "platform/placement.h"
#include "platform/text.h"

namespace {

// Where each position's heading and box lie, in creation order. The object
// names are those the accessibility tree and the tests know.
struct TBoxPlace {
    TPosition position;
    const char* headingName;
    const char* boxName;
    QPoint heading;
    QRect box;
};

// Coordinates are pixels in the 679 by 391 window. Each box starts 16 below its heading, and the
// right column starts 7 past the left one: 8 + 329 + 7 = 344. Both the wide box and the right
// column end at 673.
const TBoxPlace kBoxPlaces[] = {
    {kFortune, "Label1", "fortune", {8, 8}, {8, 24, 665, 73}},
    {kPast, "Label2", "past", {8, 104}, {8, 120, 329, 105}},
    {kNearPast, "Label4", "near_past", {344, 104}, {344, 120, 329, 105}},
    {kNearFuture, "Label3", "near_future", {8, 232}, {8, 248, 329, 105}},
    {kFarFuture, "Label5", "far_future", {344, 232}, {344, 248, 329, 105}},
};

QLabel* MakeHeading(QWidget* parent, const TBoxPlace& place) {
    auto* label = new QLabel(ToQString(PositionInfo(place.position).fullHeading), parent);
    label->setObjectName(QString::fromLatin1(place.headingName));
    label->move(place.heading);
    label->adjustSize();  // the label takes the width its text needs in the font in use
    return label;
}

QTextEdit* MakeTextBox(QWidget* parent, const TBoxPlace& place) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(QString::fromLatin1(place.boxName));
    box->setGeometry(place.box);
    box->setReadOnly(true);
    box->setAcceptRichText(false);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The mouse is over the viewport, a child widget with its own cursor, so setting one on the
    // box itself would not show.
    box->viewport()->setCursor(Qt::ArrowCursor);
    return box;
}

}  // namespace

TInterpretForm::TInterpretForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("InterpretForm"));
    setWindowTitle(QStringLiteral("Интерпретация"));
    setFixedSize(679, 391);

    // Slots are indexed by position, not by table row, so reordering the table changes the
    // creation and tab order but not which text lands in which box.
    for (const TBoxPlace& place : kBoxPlaces) {
        headings[place.position] = MakeHeading(this, place);
        interpretationBoxes[place.position] = MakeTextBox(this, place);
    }

    okButton = new TGlyphButton(QStyle::SP_DialogOkButton, QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("BitBtn1"));
    okButton->setGeometry(304, 360, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);

    // The keyboard visits the boxes in the order they lie: top to bottom, left to right.
    QWidget* previous = nullptr;
    for (const TBoxPlace& place : kBoxPlaces) {
        if (previous != nullptr)
            setTabOrder(previous, interpretationBoxes[place.position]);
        previous = interpretationBoxes[place.position];
    }
    setTabOrder(previous, okButton);
}

TInterpretForm::~TInterpretForm() = default;

void TInterpretForm::ShowTexts(const TInterpret& texts) {
    // Each position in kPositions needs a row in kBoxPlaces, since its box is used here without a
    // check. Setting plain text replaces the previous reading and shows any markup characters
    // literally.
    for (const TPositionInfo& info : kPositions)
        interpretationBoxes[info.position]->setPlainText(ToQString(texts.text[info.position]));
    exec();
}

// Rejecting hides the window and ends the exec() in ShowTexts, so the title bar's close button
// returns control to the caller as OK does, only with a different result code.
void TInterpretForm::closeEvent(QCloseEvent* event) {
    event->accept();
    reject();
}

void TInterpretForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    CentreOnScreen(*this);
}
