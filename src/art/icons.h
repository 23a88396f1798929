// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>
#include <vector>

class QPainter;

namespace cardart {

// Tool-bar pictures, designed on a 16 x 16 grid.
inline constexpr int kToolIconSize = 16;

// The names of the tool-bar pictures.
const std::vector<QString>& toolIconNames();

// The program icon is designed on a grid this wide; res/icons/zoravin.svg is the same drawing.
inline constexpr int kProgramIconGrid = 256;

// Paints tool-bar picture `name` on its grid, from (0, 0) to (16, 16) in the
// painter's units; false, painting nothing, for a name that is not a picture.
bool paintToolIcon(QPainter& painter, const QString& name);
// Paints the program icon on its grid, from (0, 0) to (256, 256).
void paintProgramIcon(QPainter& painter);

// Draws tool-bar picture `name` at `scale` device pixels per grid unit.
QImage renderToolIcon(const QString& name, int scale);

// The program icon at `size` x `size` pixels.
QImage renderProgramIcon(int size);

}  // namespace cardart
