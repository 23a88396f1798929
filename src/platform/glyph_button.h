// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPushButton>
#include <QSize>
#include <QStyle>

// A push button with the style's standard glyph (OK, Cancel, Help), fetched
// the first time the button is shown: the look-up goes through the desktop's
// icon theme, which would otherwise slow down start-up for dialogs that wait
// hidden.
class GlyphButton : public QPushButton {
    Q_OBJECT
  public:
    GlyphButton(QStyle::StandardPixmap glyph, const QString& text, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QStyle::StandardPixmap glyph_;
};

// The size the dialogs' buttons were designed at, at the default font.
inline constexpr QSize kGlyphButtonSize(75, 25);

// A dialog's glyph button, named `name` (tests and the dialog's own code find
// it by that name), never smaller than kGlyphButtonSize: a larger font grows it.
GlyphButton* MakeGlyphButton(QWidget* parent, QStyle::StandardPixmap glyph, const QString& text,
                             const char* name);
