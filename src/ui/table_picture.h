// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

class CardTable;

// The cards on the cloth as the window shows them, at the screen's full
// density: a picture of the table to keep or to pass on.
QImage TablePicture(const CardTable& table);

// Writes `picture` to `fileName` as PNG, whole or not at all; the reason it
// could not, in the user's words, or the empty text when it was written.
QString WritePicture(const QImage& picture, const QString& fileName);

// A file name for a picture of the fortune captioned `caption`: the caption
// without the characters file systems refuse, with the PNG extension.
QString PictureFileName(const QString& caption);
