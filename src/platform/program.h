// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

class QCoreApplication;

// The program's language and pictures.

// Qt's own texts (dialog buttons, the file and colour dialogs) in Russian, the
// language of the whole program. Returns false, leaving them as they were, when
// the translations are not installed.
bool InstallRussianTranslations(QCoreApplication& app);

// The pictures of the tool bar and the menus.
enum class ToolIcon {
    None,
    NewFortune,
    Open,
    Save,
    Interpret,
    TileHorizontally,
    TileVertically,
    Cascade,
    Help,
    EditMode,
    Journal,  // the style's list picture: the card art has no drawing for it
    Copy,
    LayOwnCards,
};

// The picture painted from its drawing in the card art; an empty icon for None.
QIcon ToolImage(ToolIcon icon);
// The program's icon, with the same fallback.
QIcon ProgramIcon();
