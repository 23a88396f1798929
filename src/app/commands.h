// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QKeySequence>
#include <cstddef>
#include <span>

#include "platform/program.h"

class MainWindow;

// The commands of the main window. Each has one action, which its menu item
// and its tool button (where it has one) both show.
enum class Command {
    NumberedFortune,
    CopyNumber,
    Open,
    Interpret,
    Save,
    Print,
    Exit,
    TileHorizontally,
    TileVertically,
    ArrangeIcons,
    Cascade,
    MinimizeAll,
    EditMode,
    AnimateDeal,
    BackgroundColor,
    PositionCaptions,
    ZoomIn,
    ZoomOut,
    ZoomReset,
    HelpContents,
    NewForLastQuerent,
    CloseWindow,
    ShowPast,
    ShowPresent,
    ShowFuture,
    SystemLook,
    LightLook,
    DarkLook,
    About,
    ShowJournal,
    AddToJournal,
    KeepJournal,
    ClearJournal,
    SavePicture,
    CopyPicture,
    Undo,
    Redo,
};
inline constexpr std::size_t kCommandCount = static_cast<std::size_t>(Command::Redo) + 1;

// When a command can be given: the one rule for each, which nothing overrides.
enum class EnabledWhen {
    Always,
    LayoutWindowActive,     // acts on the active document or its window
    AnyWindowOpen,          // arranges the windows of the frame
    NumberedFortuneActive,  // acts on the number of the active document's fortune
    QuerentsKnown,          // tells a fortune for a querent of the dictionaries
    UndoAvailable,          // a card change of the active document to undo
    RedoAvailable,          // one undone to redo
};

// What the commands' rules look at.
struct CommandSituation {
    bool layoutWindowActive = false;
    bool anyWindowOpen = false;
    bool numberedFortuneActive = false;
    bool querentsKnown = false;
    bool undoAvailable = false;
    bool redoAvailable = false;
};
bool IsEnabled(EnabledWhen when, const CommandSituation& situation);

// Whether a command is a setting that is switched on and off, and how it starts.
enum class Toggle { None, StartsOn, StartsOff };

// One row of the command table.
struct CommandInfo {
    Command command;
    const char* name;     // the action's object name
    const char* text;     // the menu item, with its mnemonic (UTF-8)
    const char* toolTip;  // UTF-8
    // Portable key texts, several separated by "; " ("" for none), or a
    // standard key of the platform.
    const char* shortcut;
    QKeySequence::StandardKey standardShortcut;
    ToolIcon icon;
    const char* toolButton;  // the object name of its tool button, nullptr without one
    EnabledWhen enabled;
    Toggle toggle;
    // Run when triggered (a setting: when switched); nullptr for a setting that is only read.
    void (MainWindow::*handler)();

    QString Text() const { return QString::fromUtf8(text); }
    QString ToolTip() const { return QString::fromUtf8(toolTip); }
    QList<QKeySequence> Shortcuts() const;
};

// Every command, in the order of the enumeration (the build checks it).
std::span<const CommandInfo> Commands();
const CommandInfo& InfoFor(Command command);
