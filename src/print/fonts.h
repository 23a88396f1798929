// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The document's typeface, DejaVu Serif, registered from the files of
// fonts-dejavu-core so that every document is set in it whatever fontconfig
// would choose. Needs a QGuiApplication. Returns the family name, or an empty
// string with the reason in `problem` when the font cannot be had.
QString DocumentFontFamily(QString* problem = nullptr);
