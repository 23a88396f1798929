// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/program.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "art/icons.h"
#include "platform/painted_icon.h"

namespace {

// The name of each picture's drawing in the card art.
const char* DrawingName(ToolIcon icon) {
    switch (icon) {
        case ToolIcon::None:
            return nullptr;
        case ToolIcon::Journal:
            return "journal";
        case ToolIcon::NewFortune:
            return "new";
        case ToolIcon::Open:
            return "open";
        case ToolIcon::Save:
            return "save";
        case ToolIcon::Interpret:
            return "interpret";
        case ToolIcon::TileHorizontally:
            return "tile-horizontal";
        case ToolIcon::TileVertically:
            return "tile-vertical";
        case ToolIcon::Cascade:
            return "cascade";
        case ToolIcon::Help:
            return "help";
        case ToolIcon::EditMode:
            return "edit-mode";
        case ToolIcon::Copy:
            return "copy";
        case ToolIcon::LayOwnCards:
            return "lay";
    }
    return nullptr;
}

}  // namespace

bool InstallRussianTranslations(QCoreApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // The application owns it and keeps it installed for the whole run.
    translator->setParent(&app);
    return QCoreApplication::installTranslator(translator.release());
}

QIcon ToolImage(ToolIcon icon) {
    const char* drawing = DrawingName(icon);
    if (drawing == nullptr)
        return {};
    const QString name = QString::fromLatin1(drawing);
    return PaintedIcon([name](QPainter& painter) { cardart::paintToolIcon(painter, name); },
                       cardart::kToolIconSize,
                       {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32)});
}

QIcon ProgramIcon() {
    // The window system is handed every size offered when the frame appears, so
    // the list is short; other sizes are painted when asked for.
    return PaintedIcon(cardart::paintProgramIcon, cardart::kProgramIconGrid,
                       {QSize(16, 16), QSize(32, 32), QSize(64, 64)});
}
