// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

#include "core/cp1251.h"
#include "platform/dialogs.h"
#include "platform/glyph_button.h"
#include "platform/help.h"
#include "platform/links.h"
#include "platform/placement.h"
#include "platform/program.h"
#include "platform/text.h"

namespace {

// The addresses come from the build settings of the same names.
const QString kWebPage = QString::fromUtf8(ZORAVIN_WEB_URL);
const QString kEmail = QString::fromUtf8(ZORAVIN_EMAIL);
const QString kFido = QString::fromUtf8(ZORAVIN_FIDO);
// Fido has no program on the desktop to hand the address to: its link only
// answers in the box itself.
const QString kFidoLink = QStringLiteral("#fido");
const QString kLicenceUrl = QStringLiteral("https://www.gnu.org/licenses/gpl-3.0.html");

// The designed sizes, kept at the default font; a larger font grows the box.
constexpr QSize kBoxSize(288, 203);
constexpr QSize kPanelSize(273, 153);

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A label that holds one link. Reached with Tab, the link itself takes the
// focus, so that it shows as focused and Enter follows it at once (a plain
// label would want a second Tab for that).
class LinkLabel final : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLabel::focusInEvent(event);
        if (event->reason() == Qt::TabFocusReason)
            QLabel::focusNextPrevChild(true);
        if (event->reason() == Qt::BacktabFocusReason)
            QLabel::focusNextPrevChild(false);
    }
};

// A link the mouse and the keyboard (Tab, then Enter) can follow; the box
// decides what following it does.
QLabel* MakeLink(QWidget* parent, const char* name) {
    auto* label = new LinkLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    label->setOpenExternalLinks(false);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QString LinkHtml(const QString& target, const QString& text, const QColor& color) {
    return QStringLiteral("<a href=\"%1\" style=\"color: %2\">%3</a>")
        .arg(target.toHtmlEscaped(), color.name(), text.toHtmlEscaped());
}

QUrl MailUrl() {
    QUrl mail;
    mail.setScheme(QStringLiteral("mailto"));
    mail.setPath(kEmail);
    return mail;
}

QPixmap ProgramPicture(qreal ratio) {
    return ProgramIcon().pixmap(QSize(32, 32), ratio);
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("aboutBox"));
    // The program's Russian name, as the menu entry, the help and --version give it.
    setWindowTitle(QStringLiteral("О программе «Zoravin»"));

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("aboutPanel"));
    panel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    panel_->setMinimumSize(kPanelSize);

    programIcon_ = new QLabel(panel_);
    programIcon_->setObjectName(QStringLiteral("programIcon"));
    programIcon_->setFixedSize(32, 32);
    programIcon_->setPixmap(ProgramPicture(devicePixelRatioF()));

    productName_ = MakeLabel(panel_, "productName", QStringLiteral("Zoravin"));
    QFont nameFont = productName_->font();
    nameFont.setBold(true);
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    productName_->setFont(nameFont);
    version_ = MakeLabel(panel_, "version", ToQString("Версия 1.3"_cp));
    licenceLink_ = MakeLink(panel_, "licenceLink");

    webCaption_ = MakeLabel(panel_, "webCaption", QStringLiteral("WWW:"));
    webLink_ = MakeLink(panel_, "webLink");
    emailCaption_ = MakeLabel(panel_, "emailCaption", QStringLiteral("E-mail:"));
    emailLink_ = MakeLink(panel_, "emailLink");
    fidoCaption_ = MakeLabel(panel_, "fidoCaption", QStringLiteral("Fido:"));
    fidoLink_ = MakeLink(panel_, "fidoLink");
    SetLinkTexts();
    for (QLabel* link : {licenceLink_, webLink_, emailLink_, fidoLink_})
        connect(link, &QLabel::linkActivated, this, &AboutBox::FollowLink);

    helpButton_ =
        MakeGlyphButton(this, QStyle::SP_DialogHelpButton, ToQString("Справка"_cp), "helpButton");
    helpButton_->setAutoDefault(false);
    connect(helpButton_, &QPushButton::clicked, this, [this] { ShowHelpContents(this); });

    okButton_ = MakeGlyphButton(this, QStyle::SP_DialogOkButton, QStringLiteral("OK"), "okButton");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Within the panel: the icon beside the name and version, then the
    // addresses in two columns, captions and links.
    auto* title = new QVBoxLayout;
    title->setSpacing(2);
    title->addWidget(productName_);
    title->addWidget(version_);
    title->addWidget(licenceLink_);
    title->addStretch(1);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(12);
    heading->addWidget(programIcon_, 0, Qt::AlignTop);
    heading->addLayout(title, 1);

    auto* addresses = new QGridLayout;
    addresses->setHorizontalSpacing(8);
    addresses->setVerticalSpacing(8);
    addresses->setColumnMinimumWidth(0, 48);
    addresses->setColumnStretch(1, 1);
    int row = 0;
    const std::pair<QLabel*, QLabel*> lines[] = {
        {webCaption_, webLink_}, {emailCaption_, emailLink_}, {fidoCaption_, fidoLink_}};
    for (auto [caption, link] : lines) {
        addresses->addWidget(caption, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        // Aligned, a link is only as wide as its text: a click beside it follows nothing.
        addresses->addWidget(link, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++row;
    }

    auto* inside = new QVBoxLayout(panel_);
    inside->setContentsMargins(7, 7, 7, 7);
    inside->setSpacing(0);
    inside->addLayout(heading);
    inside->addSpacing(16);
    inside->addLayout(addresses);
    inside->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addStretch(1);
    buttons->addWidget(helpButton_);
    buttons->addWidget(okButton_);
    buttons->addStretch(1);

    // The margins and spacing put the panel and the buttons where the box was
    // designed; the box is exactly as large as its contents need, never
    // smaller than designed, and follows font changes.
    auto* outside = new QVBoxLayout(this);
    outside->setContentsMargins(8, 8, kBoxSize.width() - 8 - kPanelSize.width(), 8);
    outside->setSpacing(kBoxSize.height() - 8 - kPanelSize.height() - kGlyphButtonSize.height() -
                        8);
    outside->setSizeConstraint(QLayout::SetFixedSize);
    outside->addWidget(panel_, 1);
    outside->addLayout(buttons);

    setTabOrder(licenceLink_, webLink_);
    setTabOrder(webLink_, emailLink_);
    setTabOrder(emailLink_, fidoLink_);
    setTabOrder(fidoLink_, helpButton_);
    setTabOrder(helpButton_, okButton_);
    // Laid out at once: the window has its size and its parts their places
    // before it is first shown.
    outside->activate();
    inside->activate();
}

AboutBox::~AboutBox() = default;

void AboutBox::SetLinkTexts() {
    const QColor color = palette().color(QPalette::Link);
    webLink_->setText(
        LinkHtml(QUrl::fromUserInput(kWebPage).toString(QUrl::FullyEncoded), kWebPage, color));
    emailLink_->setText(LinkHtml(MailUrl().toString(QUrl::FullyEncoded), kEmail, color));
    fidoLink_->setText(LinkHtml(kFidoLink, kFido, color));
    licenceLink_->setText(QStringLiteral("Лицензия: %1 3 или новее")
                              .arg(LinkHtml(kLicenceUrl, QStringLiteral("GNU GPL"), color)));
}

void AboutBox::FollowLink(const QString& link) {
    if (link == kFidoLink) {
        ExplainFido();
        return;
    }
    // Only web and mail links leave the program; OpenLink refuses the rest.
    OpenLink(QUrl(link, QUrl::StrictMode));
}

void AboutBox::ExplainFido() {
    CurrentDialogs().Information(this, ToQString("Боюсь, что вам все-таки придется самим запустить "
                                                 "деда(или кого вы там юзаете), если хотите "
                                                 "нетмыльнуть мне :)"_cp));
}

void AboutBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        SetLinkTexts();
}

void AboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_)
        return;
    placed_ = true;
    CentreOnScreen(*this);
}

#include "moc_about_box.cpp"
