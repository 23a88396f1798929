#include "platform/program.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

#include "art/icons.h"
#include "platform/painted_icon.h"

namespace {

struct ToolPicture {
    int index;
    const char* name;  // of the drawing in the card art
};

constexpr ToolPicture kToolPictures[] = {
    {6, "new"},
    {7, "open"},
    {8, "save"},
    {12, "interpret"},
    {15, "tile-horizontal"},
    {16, "tile-vertical"},
    {17, "cascade"},
    {18, "help"},
    {19, "edit-mode"},
    {20, "copy"},
};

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

QIcon ToolImage(int index) {
    for (const ToolPicture& picture : kToolPictures) {
        if (picture.index == index) {
            const QString name = QString::fromLatin1(picture.name);
            return PaintedIcon([name](QPainter& painter) { cardart::paintToolIcon(painter, name); },
                               cardart::kToolIconSize,
                               {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32)});
        }
    }
    return {};
}

QIcon ProgramIcon() {
    // The window system is handed every size offered when the frame appears, so
    // the list is short; other sizes are painted when asked for.
    return PaintedIcon(cardart::paintProgramIcon, cardart::kProgramIconGrid,
                       {QSize(16, 16), QSize(32, 32), QSize(64, 64)});
}
