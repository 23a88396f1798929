#pragma once

#include <QIcon>
#include <QString>

class QCoreApplication;

// The program's language and pictures.

// Qt's own texts (dialog buttons, the file and colour dialogs) in Russian, the
// language of the whole program. Returns false, leaving them as they were, when
// the translations are not installed.
bool InstallRussianTranslations(QCoreApplication& app);

// A picture of the tool image list by its index (6 new, 7 open, 8 save,
// 12 interpretation, 15 tile horizontally, 16 tile vertically, 17 cascade,
// 18 help, 19 edit mode, 20 copy). The program's own picture comes first, the desktop's
// icon theme second; an index without either gives an empty icon.
QIcon ToolImage(int index);
// The program's icon, with the same fallback.
QIcon ProgramIcon();
