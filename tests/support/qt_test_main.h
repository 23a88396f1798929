// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Qt tests of one folder are one program: Qt and the program's libraries
// are compiled and linked once instead of once per test. Each test class still
// runs in a process of its own, chosen by the first argument, so CTest reports
// and times it by its name and no class sees another's leftovers.
//
//   class AboutBoxTest : public QObject { ... };   // a Qt object class
//   ZORAVIN_QT_TEST(AboutBoxTest, "forms_about_test")
//   #include "about_box_test.moc"

#include <QObject>
#include <functional>
#include <memory>

namespace qt_test {

using MakeTest = std::function<std::unique_ptr<QObject>()>;

// Adds a test class under `name`; true, so that it can initialise a static.
bool Register(const char* name, MakeTest make);

}  // namespace qt_test

#define ZORAVIN_QT_TEST(TestClass, name)                                \
    [[maybe_unused]] static const bool zoravin_registered_##TestClass = \
        qt_test::Register(name, [] { return std::make_unique<TestClass>(); });
