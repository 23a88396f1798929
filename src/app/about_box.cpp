#include "app/about_box.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>

#include "core/cp1251.h"
#include "platform/dialogs.h"
#include "platform/help.h"
#include "platform/links.h"
#include "platform/text.h"
#include "platform/glyph_button.h"
#include "platform/placement.h"

TAboutBox* AboutBox = nullptr;

namespace {

// The addresses come from the build settings of the same names.
const QString kWebPage = QString::fromUtf8(ZORAVIN_WEB_URL);
const QString kEmail = QString::fromUtf8(ZORAVIN_EMAIL);
const QString kFido = QString::fromUtf8(ZORAVIN_FIDO);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

// A label that reacts to clicks, in its own colour and with the hand cursor.
void MakeClickable(QLabel* label, const QColor& color, QObject* filter) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(filter);
}

QPixmap ProgramPicture() {
    const QString resource = QStringLiteral(":/icons/zoravin.png");
    const QIcon icon = QFile::exists(resource) ? QIcon(resource) : QApplication::windowIcon();
    return icon.pixmap(QSize(32, 32));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(ToQString("О программе «Zoravin»"_cp));
    setFixedSize(288, 203);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(8, 8, 273, 153);
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setGeometry(8, 8, 32, 32);
    ProgramIcon->setPixmap(ProgramPicture());

    ProductName = MakeLabel(Panel1, "ProductName", QStringLiteral("Zoravin"), 52, 8);
    QFont nameFont = ProductName->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    ProductName->setFont(nameFont);
    ProductName->adjustSize();
    Version = MakeLabel(Panel1, "Version", ToQString("Версия 1.3"_cp), 52,
                        ProductName->geometry().bottom() + 2);

    Comments = MakeLabel(Panel1, "Comments", QStringLiteral("WWW:"), 8, 64);
    Label2 = MakeLabel(Panel1, "Label2", kWebPage, 64, 64);
    Label1 = MakeLabel(Panel1, "Label1", QStringLiteral("E-mail:"), 8, 88);
    Label3 = MakeLabel(Panel1, "Label3", kEmail, 64, 88);
    Label4 = MakeLabel(Panel1, "Label4", QStringLiteral("Fido:"), 8, 112);
    Label5 = MakeLabel(Panel1, "Label5", kFido, 64, 112);
    MakeClickable(Label2, QColor(0, 0, 255), this);
    MakeClickable(Label3, QColor(0, 0, 255), this);
    MakeClickable(Label5, QColor(0, 128, 0), this);

    HelpBtn = new TGlyphButton(QStyle::SP_DialogHelpButton, ToQString("Справка"_cp), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(64, 170, 75, 25);
    HelpBtn->setAutoDefault(false);
    connect(HelpBtn, &QPushButton::clicked, this, &TAboutBox::HelpBtnClick);

    BitBtn1 = new TGlyphButton(QStyle::SP_DialogOkButton, QStringLiteral("OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(149, 170, 75, 25);
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TAboutBox::BitBtn1Click);

    AboutBox = this;
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this)
        AboutBox = nullptr;
}

void TAboutBox::Label2Click() {
    OpenLink(QUrl::fromUserInput(kWebPage));
}

void TAboutBox::Label3Click() {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(kEmail);
    OpenLink(mail);
}

void TAboutBox::Label5Click() {
    Dialogs().Information(this, ToQString("Боюсь, что вам все-таки придется самим запустить "
                                          "деда(или кого вы там юзаете), если хотите "
                                          "нетмыльнуть мне :)"_cp));
}

void TAboutBox::HelpBtnClick() {
    ShowHelpContents(this);
}

void TAboutBox::BitBtn1Click() {
    accept();
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = qobject_cast<QLabel*>(watched);
        if (label != nullptr && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            if (label == Label2)
                Label2Click();
            if (label == Label3)
                Label3Click();
            if (label == Label5)
                Label5Click();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed)
        return;
    placed = true;
    CentreOnScreen(*this);
}
