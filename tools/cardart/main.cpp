// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program icon in the sizes of the desktop icon theme, into
// OUTDIR/hicolor/NxN/apps/zoravin.png, for the installer:
//
//   zoravin-cardart OUTDIR
//
// Each size is drawn as vectors, not scaled from another.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "art/icons.h"

namespace {

bool save(const QImage& image, const QString& path) {
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "zoravin-cardart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool makeDir(const QString& path) {
    if (!QDir().mkpath(path)) {
        std::fprintf(stderr, "zoravin-cardart: cannot create %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no display; the offscreen platform works on build machines too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zoravin-cardart OUTDIR\n");
        return EXIT_FAILURE;
    }
    const QString out = args.at(1);
    bool ok = true;
    constexpr std::array kThemeSizes{16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : kThemeSizes) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        ok &= makeDir(dir) &&
              save(cardart::renderProgramIcon(size), dir + QStringLiteral("/zoravin.png"));
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
