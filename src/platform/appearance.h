// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

// How the program looks: as the desktop has it, or in Qt's Fusion style with
// a light or a dark palette of its own.
enum class Appearance { System, Light, Dark };

// The name an appearance is kept under in the settings, and back; an unknown
// name is System.
QString AppearanceName(Appearance appearance);
Appearance AppearanceNamed(const QString& name);

// The palettes of the light and the dark look. Every text role keeps at least
// 4.5 : 1 contrast against the ground it is drawn on.
QPalette LightPalette();
QPalette DarkPalette();

// Gives the whole program `appearance`. The desktop's own style and palette
// are noted the first time, so that System brings them back.
void ApplyAppearance(Appearance appearance);

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white),
// by their relative luminance; a translucent foreground is taken as laid over
// the background.
double ContrastRatio(const QColor& foreground, const QColor& background);

// The colour of text written straight onto `ground` (the cloth of a layout
// window): black or white, whichever stands out more. Either keeps at least
// 4.5 : 1 on any colour.
QColor InkOn(const QColor& ground);
