// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/table_picture.h"

#include <QImageWriter>
#include <QPixmap>
#include <QSaveFile>

#include "platform/dialogs.h"
#include "ui/card_table.h"

// Renders the card table to an image, writes an image as PNG through a temporary file that
// replaces the target only on commit, and makes the picture's file name from a caption.
QImage TablePicture(const CardTable& table) {
    // grab() paints the widget anew, off the screen, at its device pixel ratio.
    return const_cast<CardTable&>(table).grab(table.TableRect()).toImage();
}

QString WritePicture(const QImage& picture, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    QImageWriter writer(&file, "png");
    if (!writer.write(picture)) {
        // With the writing cancelled, a file already at `fileName` keeps its old contents.
        file.cancelWriting();
        return writer.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

QString PictureFileName(const QString& caption) {
    return FileNameFromCaption(caption) + QStringLiteral(".png");
}
