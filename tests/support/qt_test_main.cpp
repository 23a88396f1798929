// SPDX-License-Identifier: GPL-3.0-or-later
// The main of a folder's Qt test program: `PROGRAM NAME [Qt Test options]` runs
// the test class registered as NAME, as QTEST_MAIN would in a program of its
// own. Every class gets a QApplication, the one that needs no GUI as well.
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "qt_test_main.h"

namespace qt_test {
namespace {

std::map<std::string, MakeTest>& Tests() {
    static std::map<std::string, MakeTest> tests;
    return tests;
}

// A name given twice would leave one class never run, so no test runs at all.
bool& NameGivenTwice() {
    static bool twice = false;
    return twice;
}

}  // namespace

bool Register(const char* name, MakeTest make) {
    const bool added = Tests().emplace(name, std::move(make)).second;
    if (!added) {
        std::fprintf(stderr, "two Qt test classes are registered as %s\n", name);
        NameGivenTwice() = true;
    }
    return added;
}

}  // namespace qt_test

int main(int argc, char** argv) {
    if (qt_test::NameGivenTwice())
        return 2;
    const auto& tests = qt_test::Tests();
    const auto test = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (test == tests.end()) {
        std::fprintf(stderr, "usage: %s TEST [Qt Test options]\ntests:\n", argv[0]);
        for (const auto& [name, make] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // Qt Test reads its options after the program's name, so the test's name
    // goes; the rest is as QTEST_MAIN would see it.
    std::vector<char*> arguments{argv[0]};
    arguments.insert(arguments.end(), argv + 2, argv + argc);
    int count = static_cast<int>(arguments.size());
    QApplication application(count, arguments.data());
    // As QTEST_MAIN does: fonts measured the same on any screen.
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    // The name the test's own program had, which its settings and folders
    // under QStandardPaths' test mode are kept by.
    QApplication::setApplicationName(QString::fromLocal8Bit(test->first.c_str()));
    const std::unique_ptr<QObject> testObject = test->second();
    return QTest::qExec(testObject.get(), count, arguments.data());
}
