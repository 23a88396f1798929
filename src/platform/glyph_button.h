#pragma once

#include <QPushButton>
#include <QStyle>

// A push button with the style's standard glyph (OK, Cancel, Help), fetched
// the first time the button is shown: the look-up goes through the desktop's
// icon theme, which would otherwise slow down start-up for dialogs that wait
// hidden.
class TGlyphButton : public QPushButton {
    Q_OBJECT
  public:
    TGlyphButton(QStyle::StandardPixmap glyph, const QString& text, QWidget* parent);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QStyle::StandardPixmap glyph_;
};
