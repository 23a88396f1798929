// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTest>

#include "platform/appearance.h"
#include "qt_test_main.h"

namespace {

// A text role and the ground it is drawn on, as the program's windows use them.
struct TextOnGround {
    // Becomes part of the data row's tag, so a failure names the pair, as in "dark: tool tip".
    const char* name;
    // Both colours are looked up in this one group, so inactive text is measured against the
    // inactive ground.
    QPalette::ColorGroup group;
    QPalette::ColorRole text;
    QPalette::ColorRole ground;
};

// Tests refer to an entry by its index. Each entry is checked in the light and the dark look, so
// these 15 make 30 data rows, and a pair added here is covered without touching the test.
constexpr TextOnGround kTexts[] = {
    {"window text", QPalette::Active, QPalette::WindowText, QPalette::Window},
    {"inactive window text", QPalette::Inactive, QPalette::WindowText, QPalette::Window},
    {"text", QPalette::Active, QPalette::Text, QPalette::Base},
    {"text on alternate rows and help notes", QPalette::Active, QPalette::Text,
     QPalette::AlternateBase},
    {"button text", QPalette::Active, QPalette::ButtonText, QPalette::Button},
    {"selected text", QPalette::Active, QPalette::HighlightedText, QPalette::Highlight},
    {"selected text, window inactive", QPalette::Inactive, QPalette::HighlightedText,
     QPalette::Highlight},
    {"tool tip", QPalette::Active, QPalette::ToolTipText, QPalette::ToolTipBase},
    {"link on a page", QPalette::Active, QPalette::Link, QPalette::Base},
    {"link in a dialog", QPalette::Active, QPalette::Link, QPalette::Window},
    {"visited link", QPalette::Active, QPalette::LinkVisited, QPalette::Base},
    {"placeholder", QPalette::Active, QPalette::PlaceholderText, QPalette::Base},
    {"disabled window text", QPalette::Disabled, QPalette::WindowText, QPalette::Window},
    {"disabled button text", QPalette::Disabled, QPalette::ButtonText, QPalette::Button},
    {"disabled text", QPalette::Disabled, QPalette::Text, QPalette::Base},
};

}  // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for the slot of the same name, which then runs once per row.
class AppearanceTest : public QObject {
    Q_OBJECT

  private slots:
    void contrast_ratio_follows_relative_luminance() {
        // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21
        // here. Swapping the colours must not change it.
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::black), 21.0);
        // Equal colours give 1, the lowest ratio there is.
        QCOMPARE(ContrastRatio(QColor(0x77, 0x77, 0x77), QColor(0x77, 0x77, 0x77)), 1.0);
        // The usual reference: #767676 on white is just above 4.5 : 1.
        QVERIFY(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white) > 4.5);
        // Two steps lighter than the reference grey comes to about 4.4, so the two checks hold the
        // 4.5 limit from both sides.
        QVERIFY(ContrastRatio(QColor(0x78, 0x78, 0x78), Qt::white) < 4.5);
        // Half-transparent black over white is a mid grey.
        const double half = ContrastRatio(QColor(0, 0, 0, 128), Qt::white);
        // Blending gives grey 127 and a ratio of about 4.0; with the alpha ignored it would be 21.
        QVERIFY(half > 3 && half < 5);
    }

    void every_text_keeps_its_contrast_in_both_looks_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<int>("row");
        for (const auto& [look, palette] :
             {std::pair{"light", LightPalette()}, std::pair{"dark", DarkPalette()}}) {
            for (int row = 0; row < static_cast<int>(std::size(kTexts)); ++row)
                QTest::addRow("%s: %s", look, kTexts[row].name) << palette << row;
        }
    }
    void every_text_keeps_its_contrast_in_both_looks() {
        QFETCH(QPalette, palette);
        QFETCH(int, row);
        const TextOnGround& pair = kTexts[row];
        const double ratio = ContrastRatio(palette.color(pair.group, pair.text),
                                           palette.color(pair.group, pair.ground));
        // Disabled and placeholder texts are held to the same 4.5 as the rest.
        QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    }

    void the_dark_look_is_dark() {
        const QPalette dark = DarkPalette();
        // Lightness runs from 0 to 255, so the limits are the darkest and the lightest quarter.
        QVERIFY(dark.color(QPalette::Window).lightness() < 64);
        QVERIFY(dark.color(QPalette::Base).lightness() < 64);
        QVERIFY(dark.color(QPalette::WindowText).lightness() > 192);
        QVERIFY(LightPalette().color(QPalette::Window).lightness() > 192);
    }

    // Captions are written on the cloth, which keeps the colour the user chose.
    void captions_stand_out_from_any_cloth() {
        // Steps of 5 end exactly on 255. The last cloth of each round runs from pure blue at 0 to
        // yellow at 255.
        for (int grey = 0; grey < 256; grey += 5) {
            for (const QColor& cloth :
                 {QColor(grey, grey, grey), QColor(0, grey, 0), QColor(grey, 0, 0),
                  QColor(0, 0, grey), QColor(grey, grey, 255 - grey)}) {
                // The better of black and white reaches at least about 4.58 on any opaque colour,
                // so 4.5 can be met everywhere, though not by one fixed ink.
                const double ratio = ContrastRatio(InkOn(cloth), cloth);
                QVERIFY2(ratio >= 4.5, qPrintable(cloth.name()));
            }
        }
        // The program's own green takes black letters: white ones fall short on it.
        QCOMPARE(InkOn(QColor(0, 160, 0)), QColor(Qt::black));
    }

    void the_look_switches_and_comes_back() {
        // Read before the first switch, since style and palette belong to the whole application
        // and are compared again at the end.
        const QString desktopStyle = QApplication::style()->name();
        const QColor desktopWindow = QApplication::palette().color(QPalette::Window);
        ApplyAppearance(Appearance::Dark);
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
        QCOMPARE(QApplication::palette().color(QPalette::Window),
                 DarkPalette().color(QPalette::Window));
        // Created after the switch and given no palette of its own, so it shows what new windows
        // inherit.
        QWidget widget;
        QCOMPARE(widget.palette().color(QPalette::WindowText),
                 DarkPalette().color(QPalette::WindowText));
        ApplyAppearance(Appearance::Light);
        QCOMPARE(QApplication::palette().color(QPalette::Highlight),
                 LightPalette().color(QPalette::Highlight));
        // Comes last of the switches, so later code in the process gets the desktop's look back.
        ApplyAppearance(Appearance::System);
        QCOMPARE(QApplication::style()->name(), desktopStyle);
        QCOMPARE(QApplication::palette().color(QPalette::Window), desktopWindow);
        for (const Appearance look : {Appearance::System, Appearance::Light, Appearance::Dark})
            QCOMPARE(AppearanceNamed(AppearanceName(look)), look);
        // An unknown name falls back to the desktop's look.
        QCOMPARE(AppearanceNamed(QStringLiteral("purple")), Appearance::System);
    }
};

ZORAVIN_QT_TEST(AppearanceTest, "forms_appearance_test")
#include "appearance_test.moc"
