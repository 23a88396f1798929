// The pictures compiled into zoravin_art: every card and tool-bar picture is
// reachable from an executable that only links the library, at every scale, and
// looks like what it stands for.

#include <QImage>
#include <QSet>
#include <QtTest>
#include <array>

#include "art.h"

namespace {

constexpr int kCardWidth = 71;
constexpr int kCardHeight = 96;

QString scaledName(const QString& path, int scale) {
    if (scale == 1) {
        return path;
    }
    QString name = path;
    name.insert(name.lastIndexOf(QLatin1Char('.')), QStringLiteral("@%1x").arg(scale));
    return name;
}

bool isRedSuit(int number) {
    const int suit = (number - 1) / 13;
    return suit == 1 || suit == 2;
}

struct InkCount {
    int red = 0;    // red or pink: red well above green and blue
    int other = 0;  // black or grey ink
};

// Counts the ink of a corner index: pixels of the card that are not white.
InkCount countInk(const QImage& image, const QRect& area) {
    InkCount count;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 255 || std::min({c.red(), c.green(), c.blue()}) > 200) {
                continue;
            }
            // Anti-aliased edges of red ink are pink, those of black ink grey.
            if (c.red() > std::max(c.green(), c.blue()) + 25) {
                ++count.red;
            } else {
                ++count.other;
            }
        }
    }
    return count;
}

int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

const QStringList kToolIcons{QStringLiteral("new"),
                             QStringLiteral("open"),
                             QStringLiteral("save"),
                             QStringLiteral("interpret"),
                             QStringLiteral("tile-horizontal"),
                             QStringLiteral("tile-vertical"),
                             QStringLiteral("cascade"),
                             QStringLiteral("help"),
                             QStringLiteral("edit-mode")};

}  // namespace

class ArtTest : public QObject {
    Q_OBJECT

  private slots:
    void cardPathsCoverExactlyThePack() {
        QCOMPARE(zoravin::art::cardPicturePath(1), QStringLiteral(":/cards/1.png"));
        QCOMPARE(zoravin::art::cardPicturePath(52), QStringLiteral(":/cards/52.png"));
        for (const int outside : {-2, -1, 0, 53}) {
            QVERIFY2(zoravin::art::cardPicturePath(outside).isEmpty(),
                     qPrintable(QString::number(outside)));
        }
    }

    void cardsLoadAtEveryScale_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }

    void cardsLoadAtEveryScale() {
        QFETCH(int, scale);
        for (int number = 1; number <= 52; ++number) {
            const QString path = scaledName(zoravin::art::cardPicturePath(number), scale);
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(kCardWidth * scale, kCardHeight * scale));
            // The device pixel ratio from the name makes a 2x picture paint at card size.
            QCOMPARE(image.devicePixelRatio(), double(scale));
            QVERIFY(image.hasAlphaChannel());
        }
    }

    void cardsHaveRoundedTransparentCornersAndAnOpaqueFace_data() { cardsLoadAtEveryScale_data(); }

    void cardsHaveRoundedTransparentCornersAndAnOpaqueFace() {
        QFETCH(int, scale);
        for (int number = 1; number <= 52; ++number) {
            const QString path = scaledName(zoravin::art::cardPicturePath(number), scale);
            const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
            const int right = image.width() - 1;
            const int bottom = image.height() - 1;
            for (const QPoint corner :
                 {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom), QPoint(right, bottom)}) {
                QVERIFY2(qAlpha(image.pixel(corner)) == 0, qPrintable(path));
            }
            // Just inside the border, half-way along each edge, the card is solid.
            for (const QPoint inside :
                 {QPoint(image.width() / 2, image.height() / 2),
                  QPoint(image.width() / 2, 2 * scale), QPoint(2 * scale, image.height() / 2)}) {
                QVERIFY2(qAlpha(image.pixel(inside)) == 255, qPrintable(path));
            }
        }
    }

    void cardsArePairwiseDifferent() {
        std::array<QImage, 52> images;
        for (int number = 1; number <= 52; ++number) {
            images[number - 1] = QImage(zoravin::art::cardPicturePath(number));
        }
        for (int a = 0; a < 52; ++a) {
            for (int b = a + 1; b < 52; ++b) {
                QVERIFY2(
                    images[a] != images[b],
                    qPrintable(
                        QStringLiteral("cards %1 and %2 look the same").arg(a + 1).arg(b + 1)));
            }
        }
    }

    void indicesAreRedForHeartsAndDiamondsOnly_data() { cardsLoadAtEveryScale_data(); }

    void indicesAreRedForHeartsAndDiamondsOnly() {
        QFETCH(int, scale);
        // The rank mark and small pip in the upper left corner, and their turned copy
        // in the lower right.
        const QRect topLeft(2 * scale, 3 * scale, 12 * scale, 21 * scale);
        const QRect bottomRight((kCardWidth - 14) * scale, (kCardHeight - 24) * scale, 12 * scale,
                                21 * scale);
        for (int number = 1; number <= 52; ++number) {
            const QString path = scaledName(zoravin::art::cardPicturePath(number), scale);
            const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
            for (const QRect& area : {topLeft, bottomRight}) {
                const InkCount ink = countInk(image, area);
                const int total = ink.red + ink.other;
                QVERIFY2(total > 20 * scale * scale, qPrintable(path));
                if (isRedSuit(number)) {
                    QVERIFY2(ink.red > 0.8 * total, qPrintable(path));
                } else {
                    QVERIFY2(ink.red == 0, qPrintable(path));
                }
            }
        }
    }

    void toolPicturesLoadAtBothScales_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const QString& name : kToolIcons) {
            QTest::newRow(qPrintable(name)) << name << 16;
        }
        QTest::newRow("zoravin") << QStringLiteral("zoravin") << 32;
    }

    void toolPicturesLoadAtBothScales() {
        QFETCH(QString, name);
        QFETCH(int, size);
        for (const int scale : {1, 2}) {
            const QString path = scaledName(zoravin::art::iconPath(name), scale);
            const QImage image(path);
            QVERIFY2(!image.isNull(), qPrintable(path));
            QCOMPARE(image.size(), QSize(size * scale, size * scale));
            // A picture, not an empty or single-colour square.
            QVERIFY2(distinctColours(image) >= 4, qPrintable(path));
            int opaque = 0;
            const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < argb.height(); ++y) {
                for (int x = 0; x < argb.width(); ++x) {
                    opaque += qAlpha(argb.pixel(x, y)) == 255 ? 1 : 0;
                }
            }
            QVERIFY2(opaque > argb.width() * argb.height() / 5, qPrintable(path));
        }
    }
};

QTEST_MAIN(ArtTest)
#include "art_test.moc"
