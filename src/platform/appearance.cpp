// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <optional>

namespace {

// Switches the program between the desktop's own look and the Fusion style with a fixed light or
// dark palette, and measures how readable colours are on each other. ApplyAppearance remembers the
// desktop's style and palette before its first change, so that System can bring them back. It
// needs a running QApplication. ContrastRatio and InkOn stand apart from this and work on the
// colours they are given.
const QString kFusion = QStringLiteral("Fusion");

struct DesktopLook {
    QString style;
    QPalette palette;
};

// What the desktop gave the program before it changed anything.
std::optional<DesktopLook>& Desktop() {
    // Empty until ApplyAppearance first changes something, which is also how that function knows
    // there is nothing to restore.
    static std::optional<DesktopLook> desktop;
    return desktop;
}

// Undoes the sRGB encoding of a channel from 0 to 1, since luminance has to be summed from linear
// light.
double Channel(double value) {
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1; green counts most because the eye is most
// sensitive to it.
double Luminance(const QColor& color) {
    return 0.2126 * Channel(color.redF()) + 0.7152 * Channel(color.greenF()) +
           0.0722 * Channel(color.blueF());
}

// Disabled texts are greyed, as every style does, but stay readable.
void SetDisabledText(QPalette& palette, const QColor& color) {
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, color);
}

}  // namespace

// AppearanceNamed reads these names back, so the two must change together.
QString AppearanceName(Appearance appearance) {
    switch (appearance) {
        case Appearance::Light:
            return QStringLiteral("light");
        case Appearance::Dark:
            return QStringLiteral("dark");
        case Appearance::System:
            break;
    }
    return QStringLiteral("system");
}

// The match is exact in case; an empty or unknown name falls back to System.
Appearance AppearanceNamed(const QString& name) {
    if (name == u"light")
        return Appearance::Light;
    if (name == u"dark")
        return Appearance::Dark;
    return Appearance::System;
}

QPalette LightPalette() {
    // The constructor derives every role from this one button colour; the lines below replace
    // those that matter, and the rest keep the derived shades.
    QPalette palette(QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::Window, QColor(0xef, 0xef, 0xef));
    palette.setColor(QPalette::WindowText, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xf4, 0xf2, 0xee));
    palette.setColor(QPalette::Text, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::Button, QColor(0xe6, 0xe6, 0xe6));
    palette.setColor(QPalette::ButtonText, QColor(0x1a, 0x1a, 0x1a));
    palette.setColor(QPalette::BrightText, QColor(0xb0, 0x00, 0x20));
    palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xff, 0xdc));
    palette.setColor(QPalette::ToolTipText, Qt::black);
    // Fusion's own blue is too light under white letters.
    palette.setColor(QPalette::Highlight, QColor(0x23, 0x62, 0xa8));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x1a, 0x4f, 0xa8));
    palette.setColor(QPalette::LinkVisited, QColor(0x6a, 0x2c, 0x9a));
    palette.setColor(QPalette::PlaceholderText, QColor(0x6a, 0x6a, 0x6a));
    // Comes after the other colours, because setColor without a group writes the disabled group
    // too and would overwrite the grey.
    SetDisabledText(palette, QColor(0x66, 0x66, 0x66));
    return palette;
}

QPalette DarkPalette() {
    // The first colour is for buttons and the second for windows; the roles not set below are
    // derived from them.
    QPalette palette(QColor(0x3a, 0x3a, 0x3e), QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::Window, QColor(0x2b, 0x2b, 0x2e));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x20));
    palette.setColor(QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2d));
    palette.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::Button, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    palette.setColor(QPalette::BrightText, QColor(0xff, 0x7a, 0x7a));
    // The bevel shades are set by hand. Mid, 0x5a, is lighter than the button's 0x3a, so lines
    // drawn with it stand out against the dark ground.
    palette.setColor(QPalette::Light, QColor(0x55, 0x55, 0x5a));
    palette.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x4a));
    palette.setColor(QPalette::Mid, QColor(0x5a, 0x5a, 0x60));
    palette.setColor(QPalette::Dark, QColor(0x1a, 0x1a, 0x1c));
    palette.setColor(QPalette::Shadow, QColor(0x0c, 0x0c, 0x0e));
    palette.setColor(QPalette::ToolTipBase, QColor(0x3a, 0x3a, 0x3e));
    palette.setColor(QPalette::ToolTipText, QColor(0xf0, 0xf0, 0xf0));
    palette.setColor(QPalette::Highlight, QColor(0x3d, 0x6f, 0xb6));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    palette.setColor(QPalette::LinkVisited, QColor(0xc5, 0x9a, 0xf9));
    palette.setColor(QPalette::PlaceholderText, QColor(0xa0, 0xa0, 0xa0));
    // Last for the same reason as in LightPalette. On a dark ground the disabled grey is a light
    // one, still dimmer than the normal text's 0xe8.
    SetDisabledText(palette, QColor(0xa8, 0xa8, 0xa8));
    return palette;
}

void ApplyAppearance(Appearance appearance) {
    std::optional<DesktopLook>& desktop = Desktop();
    if (appearance == Appearance::System && !desktop)
        return;  // nothing was changed
    // Saved once only. Going from Light to Dark must not save again, or System would later restore
    // Fusion and the light palette.
    if (!desktop)
        desktop = DesktopLook{QApplication::style()->name(), QApplication::palette()};
    if (appearance == Appearance::System) {
        // The style goes first and the palette last, so that the palette set here is the one that
        // stands. The saved look is kept for later switches.
        QApplication::setStyle(QStyleFactory::create(desktop->style));
        QApplication::setPalette(desktop->palette);
        return;
    }
    // Going between Light and Dark changes only the palette; the style is not built anew when
    // Fusion is already in use.
    if (QApplication::style()->name().compare(kFusion, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(kFusion));
    QApplication::setPalette(appearance == Appearance::Dark ? DarkPalette() : LightPalette());
}

// Blends a translucent foreground over the background first, since that is the colour seen; the
// background's own alpha is ignored. Black at half opacity on white becomes mid grey, with a ratio
// of about 4 instead of 21.
double ContrastRatio(const QColor& foreground, const QColor& background) {
    const double alpha = foreground.alphaF();
    const QColor shown = QColor::fromRgbF(
        static_cast<float>(alpha * foreground.redF() + (1 - alpha) * background.redF()),
        static_cast<float>(alpha * foreground.greenF() + (1 - alpha) * background.greenF()),
        static_cast<float>(alpha * foreground.blueF() + (1 - alpha) * background.blueF()));
    // The 0.05 keeps the divisor above zero and sets the range: black on white gives 1.05 / 0.05 =
    // 21.
    const double a = Luminance(shown) + 0.05;
    const double b = Luminance(background) + 0.05;
    // The lighter one is divided by the darker, so the result is at least 1 whichever way round
    // the colours come.
    return a > b ? a / b : b / a;
}

// Black wins a tie. On the grey 0x80 black reaches about 5.3 and white about 3.9, so the ink is
// black.
QColor InkOn(const QColor& ground) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, ground) >= ContrastRatio(white, ground) ? black : white;
}
