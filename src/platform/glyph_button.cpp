#include "platform/glyph_button.h"

TGlyphButton::TGlyphButton(QStyle::StandardPixmap glyph, const QString& text, QWidget* parent)
    : QPushButton(text, parent), glyph_(glyph) {}

void TGlyphButton::showEvent(QShowEvent* event) {
    if (icon().isNull())
        setIcon(style()->standardIcon(glyph_));
    QPushButton::showEvent(event);
}

TGlyphButton* MakeGlyphButton(QWidget* parent, QStyle::StandardPixmap glyph, const QString& text,
                              const char* name) {
    auto* button = new TGlyphButton(glyph, text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(kGlyphButtonSize);
    return button;
}
