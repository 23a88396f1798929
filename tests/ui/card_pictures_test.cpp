/*
 * Checks how card pictures are loaded and drawn onto an image. The tests except the last write
 * pictures into a temporary directory, load them from there, draw through Draw onto a white canvas
 * and read the result back through At or by comparing whole images. Loading must come before
 * drawing, and the loaded pictures outlive the function that loaded them, so they are freed after
 * each test. The last test uses the art built into the program and is skipped where there is none.
 */
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include "platform/card_pictures.h"
#include "support.h"

namespace {

const QColor kPaper(Qt::white);

// A canvas of the screen's density, as a window's would be.
QImage Canvas() {
    const qreal ratio = qGuiApp->devicePixelRatio();
    // The size is in device pixels: a ratio of 2 gives 400 by 400 pixels for a canvas that still
    // measures 200 by 200 to the painter.
    QImage image(QSize(200, 200) * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(kPaper);
    return image;
}

// The colour at a point given in the canvas's own (unscaled) pixels.
QColor At(const QImage& image, int x, int y) {
    const qreal ratio = image.devicePixelRatio();
    // With a ratio of 2, the point (10, 20) reads device pixel (20, 40).
    return image.pixelColor(QPoint(x, y) * ratio);
}

// The painter ends when this returns, so the image is free to be read or compared afterwards. The
// result is DrawCard's own: whether anything was drawn.
bool Draw(QImage& image, const TCard& card, int x, int y) {
    QPainter painter(&image);
    return DrawCard(card, &painter, x, y);
}

}  // namespace

class CardPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this after each test function and each data row, also after a failure.
    void cleanup() { FreeCardPictures(); }

    void a_card_covers_exactly_one_view_at_its_point() {
        QTemporaryDir dir;
        WriteCardPictures(dir.path());
        LoadCardPictures(dir.path());
        QImage image = Canvas();
        QVERIFY(Draw(image, {7, true}, 10, 20));
        QCOMPARE(At(image, 10, 20), CardColor(7));
        // A card is 71 by 96, so from (10, 20) its last column is 80 and its last row 115; column
        // 81 and row 116 must still be paper.
        QCOMPARE(At(image, 10 + 70, 20 + 95), CardColor(7));
        QCOMPARE(At(image, 9, 20), kPaper);
        QCOMPARE(At(image, 10, 19), kPaper);
        QCOMPARE(At(image, 10 + 71, 20 + 95), kPaper);
        QCOMPARE(At(image, 10 + 70, 20 + 96), kPaper);
    }

    void numbers_that_are_not_cards_draw_nothing_data() {
        QTest::addColumn<int>("number");
        QTest::newRow("empty place") << 0;
        QTest::newRow("any card") << -1;
        QTest::newRow("no card") << -2;
        QTest::newRow("past the pack") << 53;
    }
    void numbers_that_are_not_cards_draw_nothing() {
        QFETCH(int, number);
        QTemporaryDir dir;
        WriteCardPictures(dir.path());
        LoadCardPictures(dir.path());
        QImage image = Canvas();
        // QImage shares its data until one copy is written to, so this copy keeps the blank state
        // even if the drawing marks the other.
        const QImage before = image;
        QVERIFY(!Draw(image, {number, true}, 0, 0));
        QCOMPARE(image, before);
    }

    void nothing_is_drawn_without_a_painter_or_pictures() {
        QTemporaryDir dir;
        WriteCardPictures(dir.path());
        QImage image = Canvas();
        const QImage before = image;
        QVERIFY(!Draw(image, {1, true}, 0, 0));  // not loaded yet
        LoadCardPictures(dir.path());
        QVERIFY(!DrawCard({1, true}, nullptr, 0, 0));
        FreeCardPictures();
        QVERIFY(!Draw(image, {1, true}, 0, 0));
        QCOMPARE(image, before);
    }

    void a_missing_picture_draws_nothing_and_the_others_still_do() {
        QTemporaryDir dir;
        // The list names the pictures to leave out.
        WriteCardPictures(dir.path(), {5});
        LoadCardPictures(dir.path());
        QImage image = Canvas();
        const QImage before = image;
        QVERIFY(!Draw(image, {5, true}, 0, 0));
        QCOMPARE(image, before);
        QVERIFY(Draw(image, {6, true}, 0, 0));
        QCOMPARE(At(image, 0, 0), CardColor(6));
    }

    void a_card_upside_down_looks_the_same() {
        QTemporaryDir dir;
        WriteCardPictures(dir.path());
        LoadCardPictures(dir.path());
        QImage upright = Canvas();
        QImage reversed = Canvas();
        QVERIFY(Draw(upright, {40, true}, 3, 4));
        QVERIFY(Draw(reversed, {40, false}, 3, 4));
        QCOMPARE(reversed, upright);
    }

    // Each density gets the picture drawn for it; where that one is missing, the
    // next less dense one stands in.
    void the_picture_for_the_screen_density_is_drawn() {
        QTemporaryDir dir;
        const QColor colours[] = {Qt::red, Qt::blue, Qt::yellow};
        for (int scale = 1; scale <= 3; ++scale) {
            QImage picture(71 * scale, 96 * scale, QImage::Format_RGB32);
            picture.fill(colours[scale - 1]);
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            // Card 2 has no 3x picture.
            if (scale == 3)
                picture.save(dir.filePath(QStringLiteral("1%1.png").arg(suffix)));
            else {
                picture.save(dir.filePath(QStringLiteral("1%1.png").arg(suffix)));
                picture.save(dir.filePath(QStringLiteral("2%1.png").arg(suffix)));
            }
        }
        LoadCardPictures(dir.path());
        const int density = qRound(qGuiApp->devicePixelRatio());
        QImage image = Canvas();
        QVERIFY(Draw(image, {1, true}, 0, 0));
        // The middle of a 71 by 96 card.
        QCOMPARE(At(image, 35, 48), colours[density - 1]);
        QVERIFY(Draw(image, {2, true}, 100, 100));
        // At density 3 the index is min(3, 2) - 1 = 1, so card 2 shows its blue 2x picture while
        // card 1 shows yellow.
        QCOMPARE(At(image, 135, 148), colours[std::min(density, 2) - 1]);
    }

    void the_program_brings_all_52_pictures() {
        if (!QFile::exists(QStringLiteral(":/cards/1.png")))
            QSKIP("the card art is not built into this program");
        LoadCardPictures();
        for (int number = 1; number <= 52; ++number) {
            QImage image = Canvas();
            QVERIFY2(Draw(image, {number, true}, 0, 0), qPrintable(QString::number(number)));
            // A picture and not a blank: it leaves marks on white paper.
            int marked = 0;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 71; ++x)
                    marked += At(image, x, y) != kPaper ? 1 : 0;
            // Out of 71 * 96 = 6816 sampled points.
            QVERIFY2(marked > 200, qPrintable(QString::number(number)));
        }
    }
};

QTEST_MAIN(CardPicturesTest)
#include "card_pictures_test.moc"
