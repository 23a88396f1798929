// SPDX-License-Identifier: GPL-3.0-or-later
// The program's vector pictures: every card, tool-bar picture and the program
// icon, drawn at 1x, 2x and 3x, looks like what it stands for.

#include <QImage>
#include <QSet>
#include <QtTest>
#include <array>

#include "art/card.h"
#include "art/icons.h"

namespace {

// Renders the 52 cards, the tool pictures and the program icon at several scales and judges them
// by their pixels, with no stored reference images. Qt Test runs the private slots, and a slot
// with a `_data` partner runs once for each row of that table. The card tests share one table of
// scales and use the helpers here to count ink and colours. Card numbers run from 1 to 52 in
// blocks of 13; the second and third blocks, 14 to 39, are the red suits.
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
            // A pixel whose weakest channel is above 200 passes as white, so the faintest edge
            // pixels are skipped: (255, 210, 210) is not counted, (255, 150, 150) is.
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

// Puts the colour of each pixel, alpha included, in a set, so the answer is 1 for an image filled
// with a single value and 0 for one with no pixels.
int distinctColours(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

}  // namespace

class ArtTest : public QObject {
    Q_OBJECT

  private slots:
    void theIndexFontHasEveryRankMark() { QCOMPARE(cardart::indexFontProblem(), QString()); }

    void cardsLoadAtEveryScale_data() {
        QTest::addColumn<int>("scale");
        QTest::newRow("1x") << 1;
        QTest::newRow("2x") << 2;
        QTest::newRow("3x") << 3;
    }

    void cardsLoadAtEveryScale() {
        QFETCH(int, scale);
        for (int number = 1; number <= 52; ++number) {
            const QImage image = cardart::renderCard(number, scale);
            QVERIFY2(!image.isNull(), qPrintable(QString::number(number)));
            QCOMPARE(image.size(), QSize(kCardWidth * scale, kCardHeight * scale));
            QVERIFY(image.hasAlphaChannel());
        }
        // Numbers outside the pack draw nothing.
        for (const int outside : {-2, 0, 53}) {
            const QImage nothing = cardart::renderCard(outside, scale);
            // One colour in all, and a first pixel with alpha 0: together they prove that the
            // whole image is transparent.
            QCOMPARE(distinctColours(nothing), 1);
            QCOMPARE(qAlpha(nothing.pixel(0, 0)), 0);
        }
    }

    // Qt Test finds a data function by its name, so each scaled test needs its own, even if it
    // only passes on the shared table.
    void cardsHaveRoundedTransparentCornersAndAnOpaqueFace_data() { cardsLoadAtEveryScale_data(); }

    void cardsHaveRoundedTransparentCornersAndAnOpaqueFace() {
        QFETCH(int, scale);
        for (int number = 1; number <= 52; ++number) {
            const QString path = QString::number(number);
            const QImage image =
                cardart::renderCard(number, scale).convertToFormat(QImage::Format_ARGB32);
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
                // The offset grows with the scale, so the same spot is tested each time: 2 pixels
                // in at 1x, 6 at 3x.
                QVERIFY2(qAlpha(image.pixel(inside)) == 255, qPrintable(path));
            }
        }
    }

    void cardsArePairwiseDifferent() {
        // Rendered once each and kept, since the loops below compare 1326 pairs.
        std::array<QImage, 52> images;
        for (int number = 1; number <= 52; ++number) {
            images[number - 1] = cardart::renderCard(number, 1);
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
        // The first area turned by 180 degrees: at 1x that one spans columns 2 to 13 and rows 3 to
        // 23, and this one the same distances from the right and lower edges.
        const QRect bottomRight((kCardWidth - 14) * scale, (kCardHeight - 24) * scale, 12 * scale,
                                21 * scale);
        for (int number = 1; number <= 52; ++number) {
            const QString path = QString::number(number);
            const QImage image =
                cardart::renderCard(number, scale).convertToFormat(QImage::Format_ARGB32);
            for (const QRect& area : {topLeft, bottomRight}) {
                const InkCount ink = countInk(image, area);
                const int total = ink.red + ink.other;
                // The limit grows with the area, from 20 pixels at 1x to 180 at 3x; it also keeps
                // a blank corner from passing the black-suit check below.
                QVERIFY2(total > 20 * scale * scale, qPrintable(path));
                if (isRedSuit(number)) {
                    // Not all of it, because pale edge pixels of red ink can be counted as other.
                    QVERIFY2(ink.red > 0.8 * total, qPrintable(path));
                } else {
                    QVERIFY2(ink.red == 0, qPrintable(path));
                }
            }
        }
    }

    void toolPicturesDrawAtBothScales_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        for (const QString& name : cardart::toolIconNames()) {
            QTest::newRow(qPrintable(name)) << name << 16;
        }
        // The test chooses the renderer by this name, so no tool picture may bear it.
        QTest::newRow("zoravin") << QStringLiteral("zoravin") << 32;
    }

    void toolPicturesDrawAtBothScales() {
        QFETCH(QString, name);
        QFETCH(int, size);
        for (const int scale : {1, 2}) {
            const QString path = QStringLiteral("%1 at %2x").arg(name).arg(scale);
            // The two renderers take different arguments: pixels for the program icon, 32 or 64,
            // but a scale for a tool picture, which is 16 pixels wide at 1x.
            const QImage image = name == QStringLiteral("zoravin")
                                     ? cardart::renderProgramIcon(size * scale)
                                     : cardart::renderToolIcon(name, scale);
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
            // More than a fifth must be fully opaque: at 16 by 16 that is at least 52 of 256
            // pixels.
            QVERIFY2(opaque > argb.width() * argb.height() / 5, qPrintable(path));
        }
    }
};

QTEST_MAIN(ArtTest)
#include "art_test.moc"
