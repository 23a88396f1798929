// Draws the program's pictures: the 52 cards at 1x, 2x and 3x, the tool-bar
// pictures, and the program icon in the sizes of the desktop icon theme.
//
//   zoravin-cardart OUTDIR
//
// Everything is drawn as vectors at each size, so high-DPI screens get sharp
// pictures rather than enlarged bitmaps.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "art/card.h"
#include "icons.h"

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

QString suffixFor(int scale) {
    return scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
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
    const QString problem = cardart::indexFontProblem();
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "zoravin-cardart: %s (install fonts-dejavu-core)\n",
                     qPrintable(problem));
        return EXIT_FAILURE;
    }

    const QString out = args.at(1);
    const QString cards = out + QStringLiteral("/cards");
    const QString icons = out + QStringLiteral("/icons");
    if (!makeDir(cards) || !makeDir(icons)) {
        return EXIT_FAILURE;
    }

    bool ok = true;
    for (int number = 1; number <= 52; ++number) {
        for (int scale = 1; scale <= 3; ++scale) {
            ok &= save(cardart::renderCard(number, scale),
                       QStringLiteral("%1/%2%3.png").arg(cards).arg(number).arg(suffixFor(scale)));
        }
    }
    for (const QString& name : cardart::toolIconNames()) {
        for (int scale = 1; scale <= 2; ++scale) {
            ok &= save(cardart::renderToolIcon(name, scale),
                       QStringLiteral("%1/%2%3.png").arg(icons, name, suffixFor(scale)));
        }
    }
    ok &= save(cardart::renderProgramIcon(32), icons + QStringLiteral("/zoravin.png"));
    ok &= save(cardart::renderProgramIcon(64), icons + QStringLiteral("/zoravin@2x.png"));

    constexpr std::array kThemeSizes{16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : kThemeSizes) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        ok &= makeDir(dir) &&
              save(cardart::renderProgramIcon(size), dir + QStringLiteral("/zoravin.png"));
    }
    return ok ? EXIT_SUCCESS : EXIT_FAILURE;
}
