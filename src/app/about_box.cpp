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
#include "platform/glyph_button.h"
#include "platform/help.h"
#include "platform/links.h"
#include "platform/placement.h"
#include "platform/text.h"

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

    panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(8, 8, 273, 153);
    panel->setFrameStyle(QFrame::Box | QFrame::Sunken);

    programIcon = new QLabel(panel);
    programIcon->setObjectName(QStringLiteral("ProgramIcon"));
    programIcon->setGeometry(8, 8, 32, 32);
    programIcon->setPixmap(ProgramPicture());

    productName = MakeLabel(panel, "ProductName", QStringLiteral("Zoravin"), 52, 8);
    QFont nameFont = productName->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    productName->setFont(nameFont);
    productName->adjustSize();
    version = MakeLabel(panel, "Version", ToQString("Версия 1.3"_cp), 52,
                        productName->geometry().bottom() + 2);

    webCaption = MakeLabel(panel, "Comments", QStringLiteral("WWW:"), 8, 64);
    webLink = MakeLabel(panel, "Label2", kWebPage, 64, 64);
    emailCaption = MakeLabel(panel, "Label1", QStringLiteral("E-mail:"), 8, 88);
    emailLink = MakeLabel(panel, "Label3", kEmail, 64, 88);
    fidoCaption = MakeLabel(panel, "Label4", QStringLiteral("Fido:"), 8, 112);
    fidoLink = MakeLabel(panel, "Label5", kFido, 64, 112);
    MakeClickable(webLink, QColor(0, 0, 255), this);
    MakeClickable(emailLink, QColor(0, 0, 255), this);
    MakeClickable(fidoLink, QColor(0, 128, 0), this);

    helpButton = new TGlyphButton(QStyle::SP_DialogHelpButton, ToQString("Справка"_cp), this);
    helpButton->setObjectName(QStringLiteral("HelpBtn"));
    helpButton->setGeometry(64, 170, 75, 25);
    helpButton->setAutoDefault(false);
    connect(helpButton, &QPushButton::clicked, this, [this] { ShowHelpContents(this); });

    okButton = new TGlyphButton(QStyle::SP_DialogOkButton, QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("BitBtn1"));
    okButton->setGeometry(149, 170, 75, 25);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::OpenWebPage() {
    OpenLink(QUrl::fromUserInput(kWebPage));
}

void TAboutBox::WriteEmail() {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(kEmail);
    OpenLink(mail);
}

void TAboutBox::ExplainFido() {
    Dialogs().Information(this, ToQString("Боюсь, что вам все-таки придется самим запустить "
                                          "деда(или кого вы там юзаете), если хотите "
                                          "нетмыльнуть мне :)"_cp));
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const auto* label = qobject_cast<QLabel*>(watched);
        if (label != nullptr && mouse->button() == Qt::LeftButton &&
            label->rect().contains(mouse->position().toPoint())) {
            if (label == webLink)
                OpenWebPage();
            if (label == emailLink)
                WriteEmail();
            if (label == fidoLink)
                ExplainFido();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    CentreOnScreen(*this);
}
