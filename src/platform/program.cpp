#include "platform/program.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

struct TToolPicture {
    int index;
    const char* resource;  // file name in :/icons
    const char* themeName;
};

constexpr TToolPicture kToolPictures[] = {
    {6, "new", "document-new"},
    {7, "open", "document-open"},
    {8, "save", "document-save"},
    {12, "interpret", "document-properties"},
    {15, "tile-horizontal", "view-split-top-bottom"},
    {16, "tile-vertical", "view-split-left-right"},
    {17, "cascade", "window-duplicate"},
    {18, "help", "help-contents"},
    {19, "edit-mode", "document-edit"},
};

QIcon OwnOrThemeIcon(const QString& resource, const QString& themeName) {
    const QString path = QStringLiteral(":/icons/%1.png").arg(resource);
    // QIcon picks the @2x picture beside it by itself.
    if (QFile::exists(path))
        return QIcon(path);
    return QIcon::fromTheme(themeName);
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

QIcon ToolImage(int index) {
    for (const TToolPicture& picture : kToolPictures) {
        if (picture.index == index)
            return OwnOrThemeIcon(QString::fromLatin1(picture.resource),
                                  QString::fromLatin1(picture.themeName));
    }
    return {};
}

QIcon ProgramIcon() {
    return OwnOrThemeIcon(QStringLiteral("zoravin"), QStringLiteral("zoravin"));
}
