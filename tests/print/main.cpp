// SPDX-License-Identifier: GPL-3.0-or-later
// The printed reading's tests: its layout on the page through the library, and
// the PDF that zoravin-cli writes through poppler's tools. Type needs a GUI
// application; it runs on the offscreen platform.

#include <gtest/gtest.h>
#include <QApplication>
#include <QStandardPaths>

int main(int argc, char** argv) {
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
