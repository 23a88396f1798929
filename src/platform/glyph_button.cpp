// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/glyph_button.h"

// Stores which glyph a button wants and turns it into an icon in showEvent(); MakeGlyphButton()
// only builds and names the button.
GlyphButton::GlyphButton(QStyle::StandardPixmap glyph, const QString& text, QWidget* parent)
    : QPushButton(text, parent), glyph_(glyph) {}

void GlyphButton::showEvent(QShowEvent* event) {
    // An icon already set is kept, so later showings skip the look-up.
    if (icon().isNull())
        setIcon(style()->standardIcon(glyph_));
    QPushButton::showEvent(event);
}

GlyphButton* MakeGlyphButton(QWidget* parent, QStyle::StandardPixmap glyph, const QString& text,
                             const char* name) {
    auto* button = new GlyphButton(glyph, text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(kGlyphButtonSize);
    return button;
}

#include "moc_glyph_button.cpp"
