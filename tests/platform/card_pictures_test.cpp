// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTest>

#include "art/card.h"
#include "art/icons.h"
#include "platform/card_pictures.h"
#include "platform/program.h"
#include "qt_test_main.h"
#include "support.h"

namespace {

const QColor kPaper(Qt::white);

// A canvas of the given density (the screen's by default), as a window's would be.
QImage Canvas(qreal ratio = 0) {
    if (ratio <= 0)
        ratio = qGuiApp->devicePixelRatio();
    QImage image(QSize(300, 300) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(kPaper);
    return image;
}

// The colour at a point given in the canvas's own (unscaled) pixels.
QColor At(const QImage& image, int x, int y) {
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(x, y) * ratio);
}

bool Draw(QImage& image, const Card& card, const QRect& target) {
    QPainter painter(&image);
    return DrawCard(card, &painter, target);
}

int Difference(const QColor& a, const QColor& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                     std::abs(a.blue() - b.blue())});
}

// The card as the vector art paints it straight into `device` device pixels of white paper.
QImage PaperWith(const QImage& card, const QRect& device, bool smooth) {
    QImage paper(QSize(300, 300) * 2, QImage::Format_ARGB32_Premultiplied);
    paper.fill(kPaper);
    QPainter painter(&paper);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    painter.drawImage(device, card);
    return paper;
}

}  // namespace

class CardPicturesTest : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { FreeCardPictures(); }

    void a_card_covers_exactly_its_target_data() {
        QTest::addColumn<QRect>("target");
        QTest::newRow("designed size") << QRect(10, 20, 71, 96);
        QTest::newRow("twice") << QRect(5, 7, 142, 192);
        QTest::newRow("half") << QRect(30, 40, 36, 48);
    }
    void a_card_covers_exactly_its_target() {
        QFETCH(QRect, target);
        LoadCardPictures(PaintSolidCard);
        QImage image = Canvas();
        QVERIFY(Draw(image, {7, true}, target));
        QCOMPARE(At(image, target.left(), target.top()), CardColor(7));
        QCOMPARE(At(image, target.right(), target.bottom()), CardColor(7));
        QCOMPARE(At(image, target.left() - 1, target.top()), kPaper);
        QCOMPARE(At(image, target.left(), target.top() - 1), kPaper);
        QCOMPARE(At(image, target.right() + 1, target.bottom()), kPaper);
        QCOMPARE(At(image, target.right(), target.bottom() + 1), kPaper);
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
        LoadCardPictures();
        QImage image = Canvas();
        const QImage before = image;
        QVERIFY(!Draw(image, {number, true}, QRect(0, 0, 71, 96)));
        QCOMPARE(image, before);
    }

    void nothing_is_drawn_without_a_painter_pictures_or_room() {
        QImage image = Canvas();
        const QImage before = image;
        QVERIFY(!Draw(image, {1, true}, QRect(0, 0, 71, 96)));  // not loaded yet
        LoadCardPictures();
        QVERIFY(!DrawCard({1, true}, nullptr, 0, 0));
        QVERIFY(!Draw(image, {1, true}, QRect(0, 0, 0, 96)));
        FreeCardPictures();
        QVERIFY(!Draw(image, {1, true}, QRect(0, 0, 71, 96)));
        QCOMPARE(image, before);
    }

    void a_card_upside_down_looks_the_same() {
        LoadCardPictures();
        QImage upright = Canvas();
        QImage reversed = Canvas();
        QVERIFY(Draw(upright, {40, true}, QRect(3, 4, 71, 96)));
        QVERIFY(Draw(reversed, {40, false}, QRect(3, 4, 71, 96)));
        QCOMPARE(reversed, upright);
    }

    // Each size and density is painted once and then reused; a new size is painted anew.
    void pictures_are_painted_once_per_size() {
        QList<QSize> painted;
        LoadCardPictures([&painted](QPainter& painter, const QRectF& target, int number) {
            painted.append(target.size().toSize());
            PaintSolidCard(painter, target, number);
        });
        QImage image = Canvas(1);
        QVERIFY(Draw(image, {3, true}, QRect(0, 0, 71, 96)));
        QVERIFY(Draw(image, {3, true}, QRect(100, 100, 71, 96)));
        QCOMPARE(painted, QList<QSize>{QSize(71, 96)});
        QVERIFY(Draw(image, {3, true}, QRect(0, 0, 142, 192)));
        QImage dense = Canvas(2);
        QVERIFY(Draw(dense, {3, true}, QRect(0, 0, 71, 96)));
        QCOMPARE(painted, (QList<QSize>{QSize(71, 96), QSize(142, 192)}));
    }

    // On a dense screen and at any scale the card is painted for the device
    // pixels it covers: its edges match the vector drawing at that resolution,
    // where a stretched bitmap of the designed size would smear them.
    void pictures_are_sharp_at_any_density_data() {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("target");
        QTest::newRow("1.5x, designed size") << 1.5 << QRect(10, 20, 71, 96);
        QTest::newRow("2x, designed size") << 2.0 << QRect(10, 20, 71, 96);
        QTest::newRow("2x, table at 1.5x") << 2.0 << QRect(11, 7, 107, 144);
        QTest::newRow("1.5x, table at 2x") << 1.5 << QRect(10, 20, 142, 192);
    }
    void pictures_are_sharp_at_any_density() {
        QFETCH(qreal, ratio);
        QFETCH(QRect, target);
        constexpr int kQueenOfDiamonds = 13 + 12;
        LoadCardPictures();
        QImage shown = Canvas(ratio);
        QVERIFY(Draw(shown, {kQueenOfDiamonds, true}, target));
        const QRect device(qRound(target.left() * ratio), qRound(target.top() * ratio),
                           qRound(target.width() * ratio), qRound(target.height() * ratio));
        QImage sharp(device.size(), QImage::Format_ARGB32_Premultiplied);
        sharp.fill(Qt::transparent);
        {
            QPainter painter(&sharp);
            cardart::PaintCard(painter, QRectF(QPointF(0, 0), QSizeF(device.size())),
                               kQueenOfDiamonds);
        }
        const QImage expected = PaperWith(sharp, device, false);
        const QImage stretched = PaperWith(cardart::renderCard(kQueenOfDiamonds, 1), device, true);
        // Edge pixels: the outline on the left and right, and the index in the top left corner.
        int checked = 0;
        int smeared = 0;
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                const bool edge = x < device.left() + 3 || x > device.right() - 3 ||
                                  (x < device.left() + device.width() / 5 &&
                                   y < device.top() + device.height() / 4);
                if (!edge)
                    continue;
                const QColor got = shown.pixelColor(x, y);
                QVERIFY2(Difference(got, expected.pixelColor(x, y)) <= 2,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                smeared += Difference(got, stretched.pixelColor(x, y)) > 24 ? 1 : 0;
                ++checked;
            }
        }
        QVERIFY(checked > 500);
        // The check tells the two apart: a stretched bitmap differs at many edge pixels.
        QVERIFY2(smeared > 40, qPrintable(QString::number(smeared)));
    }

    void the_program_paints_all_52_cards() {
        LoadCardPictures();
        for (int number = 1; number <= 52; ++number) {
            QImage image = Canvas();
            QVERIFY2(Draw(image, {number, true}, QRect(0, 0, 71, 96)),
                     qPrintable(QString::number(number)));
            // A picture and not a blank: it leaves marks on white paper.
            int marked = 0;
            for (int y = 0; y < 96; ++y)
                for (int x = 0; x < 71; ++x)
                    marked += At(image, x, y) != kPaper ? 1 : 0;
            QVERIFY2(marked > 200, qPrintable(QString::number(number)));
        }
    }

    // Tool-bar pictures and the program icon are painted from their drawings
    // at the density asked for, not read from files and stretched.
    void icons_are_painted_at_the_density_shown() {
        const QIcon save = ToolImage(ToolIcon::Save);
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            const QPixmap shown = save.pixmap(QSize(16, 16), ratio);
            const QSize pixels = (QSizeF(16, 16) * ratio).toSize();
            QCOMPARE(shown.size(), pixels);
            QCOMPARE(shown.deviceIndependentSize(), QSizeF(16, 16));
            QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
            drawn.fill(Qt::transparent);
            {
                QPainter painter(&drawn);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.scale(ratio, ratio);
                QVERIFY(cardart::paintToolIcon(painter, QStringLiteral("save")));
            }
            drawn.setDevicePixelRatio(ratio);
            QCOMPARE(shown.toImage().convertToFormat(drawn.format()), drawn);
        }
        // A disabled button's picture looks disabled.
        QVERIFY(save.pixmap(QSize(16, 16), QIcon::Disabled).toImage() !=
                save.pixmap(QSize(16, 16)).toImage());
        QVERIFY(ToolImage(ToolIcon::None).isNull());
        // Window managers pick from the sizes the program icon offers.
        const QIcon program = ProgramIcon();
        QVERIFY(program.availableSizes().contains(QSize(32, 32)));
        QCOMPARE(program.pixmap(QSize(48, 48), 1.0)
                     .toImage()
                     .convertToFormat(QImage::Format_ARGB32_Premultiplied),
                 cardart::renderProgramIcon(48));
    }
};

ZORAVIN_QT_TEST(CardPicturesTest, "ui_card_pictures_test")
#include "card_pictures_test.moc"
