#pragma once

#include <QImage>
#include <QString>
#include <vector>

namespace cardart {

// Tool-bar pictures, designed on a 16 x 16 grid.
inline constexpr int kToolIconSize = 16;

// File names (without ".png") of the tool-bar pictures.
const std::vector<QString>& toolIconNames();

// Draws tool-bar picture `name` at `scale` device pixels per grid unit.
QImage renderToolIcon(const QString& name, int scale);

// The program icon at `size` x `size` pixels; the same drawing as
// res/icons/zoravin.svg, which is designed on a 256 x 256 grid.
QImage renderProgramIcon(int size);

}  // namespace cardart
