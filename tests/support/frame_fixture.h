// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "app/main_window.h"
#include "core/cp1251.h"
#include "support.h"
#include "ui/journal/fortune_journal.h"
#include "ui/layout_window.h"
#include "window_parts.h"

// What a test class of the program's frame holds: the test dictionaries, a
// folder of the test function's own, and the frame, made anew for each test
// function. A test class inherits it beside QObject:
//
//   class CommandsTest : public QObject, FrameFixture { ...
//       void init() { QVERIFY(StartFrame(FrameShown::WithSolidCards)); }
//       void cleanup() { EndFrame(); }
class FrameFixture {
  protected:
    FrameFixture() : dictionaries(TestDictionaries()) {}
    // A frame of other dictionaries than the tests' own querents.
    explicit FrameFixture(Dictionaries frameDictionaries)
        : dictionaries(std::move(frameDictionaries)) {}

    // How the frame starts: as made, shown and active, or shown and active
    // with solid card pictures, whose colour tells which card a place shows.
    enum class FrameShown { Hidden, Active, WithSolidCards };
    // Whether it keeps a journal, in the test's folder.
    enum class FrameJournal { None, InFolder };

    const Dictionaries dictionaries;
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MainWindow> frame;

    // A new folder and a new frame in it; false when either did not come up
    // as asked (a frame that never became active, a journal it cannot write).
    [[nodiscard]] bool StartFrame(FrameShown shown, FrameJournal journal = FrameJournal::None) {
        dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid())
            return false;
        frame = std::make_unique<MainWindow>(dictionaries);
        if (journal == FrameJournal::InFolder) {
            frame->UseJournal(File(QStringLiteral("journal.sqlite")).toStdString());
            if (!frame->Journal().Store().CanWrite())
                return false;
        }
        switch (shown) {
            case FrameShown::Hidden:
                return true;
            case FrameShown::Active:
                frame->show();
                return QTest::qWaitForWindowActive(frame.get());
            case FrameShown::WithSolidCards:
                return ShowWithSolidCards(*frame);
        }
        return false;
    }
    // The frame goes before its folder, which its journal may be kept in.
    void EndFrame() {
        frame.reset();
        dir.reset();
    }

    // A file of that name in the test's folder.
    QString File(const QString& name) const { return dir->filePath(name); }

    // A fortune told at once for querent `entry`, named «Анна», numbered
    // `number` or by a number newly drawn.
    LayoutWindow* TellFortune(int entry = 0, std::optional<uint32_t> number = std::nullopt) {
        return frame->TellFortune(dictionaries.persons[static_cast<std::size_t>(entry)],
                                  "Анна"_cp.data(), number);
    }
    // A fortune told as a user tells one: querent `entry` picked in «Новый»,
    // `name` typed in its question. The new window, or nullptr when none opened.
    LayoutWindow* NewFortuneFromMenu(const QString& name = QStringLiteral("Анна"), int entry = 0) {
        ScriptedDialogs dialogs;
        dialogs.names.append(name);
        const auto before = frame->Children().size();
        NewFortuneMenu(frame.get())->actions().at(entry)->trigger();
        return frame->Children().size() > before ? frame->ActiveLayoutWindow() : nullptr;
    }
};
