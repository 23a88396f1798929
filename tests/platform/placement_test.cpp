// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "core/cp1251.h"
#include "platform/placement.h"
#include "qt_test_main.h"
#include "ui/interpretation_window.h"
#include "window_parts.h"

namespace {

// Whether all of `part` shows within the screen's free area.
bool OnScreen(const QWidget* part) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    return area.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size()));
}

}  // namespace

class PlacementTest : public QObject {
    Q_OBJECT

  private slots:
    void a_size_is_fitted_to_the_free_area_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QSize>("fitted");
        // A 1280 × 720 screen with a 30-pixel panel, under a 28-pixel title bar.
        QTest::newRow("remembered from a large screen")
            << QSize(1200, 900) << QSize(400, 300) << QSize(1200, 662);
        QTest::newRow("wider and taller")
            << QSize(2000, 1400) << QSize(400, 300) << QSize(1276, 662);
        QTest::newRow("fits already") << QSize(679, 562) << QSize(400, 300) << QSize(679, 562);
        QTest::newRow("never below its minimum")
            << QSize(1200, 900) << QSize(500, 700) << QSize(1200, 700);
    }
    void a_size_is_fitted_to_the_free_area() {
        QFETCH(QSize, size);
        QFETCH(QSize, minimum);
        QFETCH(QSize, fitted);
        QCOMPARE(FittedSize(size, minimum, QRect(0, 30, 1280, 690), QMargins(2, 28, 2, 0)), fitted);
    }

    // The reading window sized on a larger screen opens whole on this one,
    // its last summary and its buttons in sight.
    void a_reading_window_remembered_larger_than_the_screen_shows_whole() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        InterpretationWindow form;
        form.RestoreSize(area.size() + QSize(400, 300));
        bool checked = false;
        QTimer::singleShot(0, &form, [&] {
            [&] {
                QVERIFY(area.contains(form.frameGeometry()));
                QVERIFY(OnScreen(FortuneSummaryBox(&form)));
                QVERIFY(OnScreen(CopyButton(&form)));
                QVERIFY(OnScreen(OkButton(&form)));
                checked = true;
            }();
            form.reject();
        });
        form.ShowTexts(LayoutTexts{}, std::string("Итог"_cp), std::string("Итог гадания"_cp));
        QVERIFY(checked);
    }

    // A window that must not cover a frame's menu and tool bar goes beside
    // them when the screen has room, else below them.
    void a_window_keeps_clear_of_the_bars_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("beside");
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("maximised frame") << area << false;
        QTest::newRow("frame at the left") << QRect(area.topLeft(), QSize(300, 400)) << true;
        QTest::newRow("frame at the right")
            << QRect(area.topRight() - QPoint(299, 0), QSize(300, 400)) << true;
    }
    void a_window_keeps_clear_of_the_bars() {
        QFETCH(QRect, frame);
        QFETCH(bool, beside);
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QMainWindow owner;
        owner.menuBar()->addMenu(QStringLiteral("Расклад"));
        owner.addToolBar(QStringLiteral("Инструменты"))->addAction(QStringLiteral("Новый"));
        owner.setCentralWidget(new QWidget(&owner));
        owner.setGeometry(frame);
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        const int barsBottom = owner.centralWidget()->mapToGlobal(QPoint(0, 0)).y() - 1;
        const QRect bars(owner.frameGeometry().topLeft(),
                         QPoint(owner.frameGeometry().right(), barsBottom));

        QWidget window(&owner, Qt::Window);
        window.resize(440, 400);
        PlaceClearOf(window, bars);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // All of it on the screen; the frame is the window manager's guess.
        QVERIFY(area.contains(window.geometry()));
        QVERIFY(!window.frameGeometry().intersects(bars));
        QCOMPARE(!window.frameGeometry().intersects(owner.frameGeometry()), beside);
    }
};

ZORAVIN_QT_TEST(PlacementTest, "forms_placement_test")
#include "placement_test.moc"
