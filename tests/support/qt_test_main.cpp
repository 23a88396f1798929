// The main of a folder's Qt test program: `PROGRAM NAME [Qt Test options]` runs
// the test class registered as NAME, as its own program did before.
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

}  // namespace

bool Register(const char* name, MakeTest make) {
    const bool added = Tests().emplace(name, std::move(make)).second;
    if (!added)
        std::fprintf(stderr, "two Qt test classes are registered as %s\n", name);
    return added;
}

}  // namespace qt_test

int main(int argc, char** argv) {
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
