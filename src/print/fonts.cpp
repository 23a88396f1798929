// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Registers one file; its family, or an empty string.
QString AddFont(const QString& fileName) {
    const QString path = QString::fromLatin1(kFontFolder) + fileName;
    if (!QFile::exists(path))
        return {};
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

struct Registered {
    QString family;
    QString problem;
};

Registered Register() {
    Registered result;
    const QString regular = AddFont(QStringLiteral("DejaVuSerif.ttf"));
    const QString bold = AddFont(QStringLiteral("DejaVuSerif-Bold.ttf"));
    // The card indices are drawn as outlines of DejaVu Sans Bold.
    AddFont(QStringLiteral("DejaVuSans-Bold.ttf"));
    if (!regular.isEmpty() && regular == bold) {
        result.family = regular;
        return result;
    }
    // Elsewhere the files may live in another folder; fontconfig knows it.
    const QString wanted = QStringLiteral("DejaVu Serif");
    if (QFontDatabase::families().contains(wanted) &&
        QFontDatabase::styles(wanted).contains(QStringLiteral("Bold"))) {
        result.family = wanted;
        return result;
    }
    result.problem = QStringLiteral(
        "не установлен шрифт DejaVu Serif (обычный и полужирный); "
        "его ставит пакет fonts-dejavu-core");
    return result;
}

}  // namespace

QString DocumentFontFamily(QString* problem) {
    static const Registered registered = Register();
    if (problem != nullptr)
        *problem = registered.problem;
    return registered.family;
}
