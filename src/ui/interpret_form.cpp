#include "ui/interpret_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

#include "core/cp1251.h"
#include "platform/text.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"

TInterpretForm* InterpretForm = nullptr;

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, std::string_view text, int left, int top) {
    auto* label = new QLabel(ToQString(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();  // the label takes the width its text needs in the font in use
    return label;
}

QTextEdit* MakeTextBox(QWidget* parent, const char* name, const QRect& place) {
    auto* box = new QTextEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setReadOnly(true);
    box->setAcceptRichText(false);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->viewport()->setCursor(Qt::ArrowCursor);
    return box;
}

}  // namespace

TInterpretForm::TInterpretForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("InterpretForm"));
    setWindowTitle(ToQString("Интерпретация"_cp));
    setFixedSize(679, 391);

    Label1 = MakeLabel(this, "Label1", "На сердце у гадающего"_cp, 8, 8);
    fortune = MakeTextBox(this, "fortune", {8, 24, 665, 73});
    Label2 = MakeLabel(this, "Label2", "Минувшее"_cp, 8, 104);
    past = MakeTextBox(this, "past", {8, 120, 329, 105});
    Label4 = MakeLabel(this, "Label4", "Только что минувшее"_cp, 344, 104);
    near_past = MakeTextBox(this, "near_past", {344, 120, 329, 105});
    Label3 = MakeLabel(this, "Label3", "Скоро грядущее"_cp, 8, 232);
    near_future = MakeTextBox(this, "near_future", {8, 248, 329, 105});
    Label5 = MakeLabel(this, "Label5", "Не скоро грядущее"_cp, 344, 232);
    far_future = MakeTextBox(this, "far_future", {344, 248, 329, 105});

    BitBtn1 = new TGlyphButton(QStyle::SP_DialogOkButton, QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(304, 360, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TInterpretForm::BitBtn1Click);

    // The boxes in the order the keyboard visits them: top to bottom, left to right.
    setTabOrder(fortune, past);
    setTabOrder(past, near_past);
    setTabOrder(near_past, near_future);
    setTabOrder(near_future, far_future);
    setTabOrder(far_future, BitBtn1);

    InterpretForm = this;
}

TInterpretForm::~TInterpretForm() {
    if (InterpretForm == this)
        InterpretForm = nullptr;
}

void TInterpretForm::ShowTexts(const TInterpret& texts) {
    past->setPlainText(ToQString(texts.text[0]));
    near_past->setPlainText(ToQString(texts.text[1]));
    near_future->setPlainText(ToQString(texts.text[3]));
    far_future->setPlainText(ToQString(texts.text[2]));
    fortune->setPlainText(ToQString(texts.text[4]));
    exec();
}

void TInterpretForm::BitBtn1Click() {
    accept();
}

void TInterpretForm::closeEvent(QCloseEvent* event) {
    FormClose(event);
}

void TInterpretForm::FormClose(QCloseEvent* event) {
    event->accept();
    reject();
}

void TInterpretForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed)
        return;
    placed = true;
    CentreOnScreen(*this);
}
