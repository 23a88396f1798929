/*
 * Formats Qt resource paths as strings; opens and loads nothing.
 */
#include "art.h"

namespace zoravin::art {

QString cardPicturePath(int number) {
    if (number < 1 || number > 52) {
        return {};
    }
    return QStringLiteral(":/cards/%1.png").arg(number);
}

QString iconPath(const QString& name) {
    // For example, "new" becomes ":/icons/new.png".
    return QStringLiteral(":/icons/%1.png").arg(name);
}

}  // namespace zoravin::art
