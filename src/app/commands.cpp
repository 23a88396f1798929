// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/commands.h"

#include "app/main_window.h"

namespace {

using enum Command;
using enum EnabledWhen;
// Holds the fixed table that describes the main window's commands and answers questions about it:
// which row belongs to a command, which keys trigger it and whether it can be given now. A
// compile-time check ties each row's position to its command's value, so that InfoFor can index
// instead of search, while Commands hands out the same rows for a walk through them all. IsEnabled
// looks at no window itself: the caller passes a row's rule together with flags for the situation.
// kNoKey marks rows whose keys, if any, are written as text, and Shortcuts tests for that same
// value.
constexpr auto kNoKey = QKeySequence::UnknownKey;

// clang-format off
constexpr CommandInfo kCommands[] = {
    // command, object name, menu text, tool tip,
    //     shortcut, standard shortcut, icon, tool button, enabled, toggle, handler
    // A fortune told again from its number, and the number passed on. Without
    // querents its dialog says why it cannot tell one.
    {NumberedFortune, "numberedFortuneAction", "Рас&клад по номеру...", "Расклад по его номеру",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::NewNumberedFortune},
    {CopyNumber, "copyNumberAction", "Копировать но&мер", "Копировать номер расклада",
        "", kNoKey, ToolIcon::None, nullptr, NumberedFortuneActive, Toggle::None,
        &MainWindow::CopyFortuneNumber},
    {Open, "openAction", "&Открыть...", "Открыть",
        "Ctrl+O", kNoKey, ToolIcon::Open, "openButton", Always, Toggle::None,
        &MainWindow::OpenFortune},
    {Interpret, "interpretAction", "&Интепретация...", "Интепретация",
        "F9", kNoKey, ToolIcon::Interpret, "interpretButton", LayoutWindowActive, Toggle::None,
        &MainWindow::ShowInterpretation},
    {Save, "saveAction", "&Сохранить...", "Сохранение интерпретации расклада",
        "Ctrl+S", kNoKey, ToolIcon::Save, "saveButton", LayoutWindowActive, Toggle::None,
        &MainWindow::SaveFortune},
    {Print, "printAction", "&Печать...", "Печать расклада",
        "", QKeySequence::Print, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::PrintFortune},
    {Exit, "exitAction", "&Выход", "Выход",
        "Ctrl+Q", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::Exit},
    {TileHorizontally, "tileHorizontallyAction", "По &горизонтали", "Окна по горизонтали",
        "", kNoKey, ToolIcon::TileHorizontally, "tileHorizontallyButton", AnyWindowOpen, Toggle::None,
        &MainWindow::TileHorizontally},
    {TileVertically, "tileVerticallyAction", "По &вертикали", "Оега по вертикали",
        "", kNoKey, ToolIcon::TileVertically, "tileVerticallyButton", AnyWindowOpen, Toggle::None,
        &MainWindow::TileVertically},
    {ArrangeIcons, "arrangeAction", "&Упорядочить всё", "Упорядочить все окна",
        "", kNoKey, ToolIcon::None, nullptr, AnyWindowOpen, Toggle::None,
        &MainWindow::ArrangeIcons},
    {Cascade, "cascadeAction", "&Каскадом", "Окна каскадом",
        "", kNoKey, ToolIcon::Cascade, "cascadeButton", AnyWindowOpen, Toggle::None,
        &MainWindow::Cascade},
    {MinimizeAll, "minimizeAllAction", "&Свернуть всё", "Свернуть все окна",
        "", kNoKey, ToolIcon::None, nullptr, AnyWindowOpen, Toggle::None,
        &MainWindow::MinimizeAll},
    // Kept in the settings, which the frame reads when a card is chosen to be replaced.
    {EditMode, "editModeAction", "&Режим редактирования", "Режим редактирования",
        "", kNoKey, ToolIcon::EditMode, "editModeButton", Always, Toggle::StartsOn,
        nullptr},
    // Kept in the settings and given to every layout window, which reads it at
    // each tick of its deal.
    {AnimateDeal, "animateDealAction", "&Анимировать расклад", "Анимировать расклад",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::StartsOn,
        nullptr},
    {BackgroundColor, "backgroundColorAction", "&Цвет фона...", "Цвет фона",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::ChooseBackgroundColor},
    {PositionCaptions, "positionCaptionsAction", "&Подписи позиций",
        "Названия позиций на столе рядом с картами",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::StartsOff,
        nullptr},
    {ZoomIn, "zoomInAction", "&Больше", "Увеличить окно расклада",
        "Ctrl+=; Ctrl++", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::ZoomIn},
    {ZoomOut, "zoomOutAction", "&Меньше", "Уменьшить окно расклада",
        "Ctrl+-", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::ZoomOut},
    {ZoomReset, "zoomResetAction", "&Исходный размер", "Окно расклада исходного размера",
        "Ctrl+0", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::ZoomReset},
    {HelpContents, "helpContentsAction", "&Содержание", "Справка",
        "F1", kNoKey, ToolIcon::Help, "helpButton", Always, Toggle::None,
        &MainWindow::ShowHelp},
    // Its text names the querent (MainWindow::ShowLastQuerent).
    {NewForLastQuerent, "newForLastAction", "Новый д&ля последнего",
        "Новый расклад для того же гадающего",
        "Ctrl+N", kNoKey, ToolIcon::NewFortune, nullptr, QuerentsKnown, Toggle::None,
        &MainWindow::NewFortuneForLastQuerent},
    // The frame's own command, not the subwindow's system menu: that menu's
    // shortcuts belong to a popup that is never shown.
    {CloseWindow, "closeWindowAction", "&Закрыть", "Закрыть окно расклада",
        "Ctrl+W; Ctrl+F4", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::CloseActiveWindow},
    // Checked by the time the active document shows (MainWindow::FollowActiveDocument).
    {ShowPast, "pastAction", "&Прошлое", "Прошлое",
        "Alt+1", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::ShowPast},
    {ShowPresent, "presentAction", "&Настоящее", "Настоящее",
        "Alt+2", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::ShowPresent},
    {ShowFuture, "futureAction", "&Будущее", "Будущее",
        "Alt+3", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::ShowFuture},
    // One of the three is checked (MainWindow::CreateActions groups them).
    {SystemLook, "systemLookAction", "&Как в системе", "Оформление рабочего стола",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::UseSystemLook},
    {LightLook, "lightLookAction", "&Светлое", "Светлое оформление",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::UseLightLook},
    {DarkLook, "darkLookAction", "&Тёмное", "Тёмное оформление",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::UseDarkLook},
    {About, "aboutAction", "&О программе", "О программе",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::ShowAbout},
    // Without an open journal these say why they cannot act.
    {ShowJournal, "journalAction", "&Дневник", "Дневник раскладов",
        "Ctrl+J", kNoKey, ToolIcon::Journal, "journalButton", Always, Toggle::None,
        &MainWindow::ShowJournal},
    {AddToJournal, "addToJournalAction", "До&бавить в дневник", "Добавить расклад в дневник",
        "", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::AddToJournal},
    {KeepJournal, "keepJournalAction", "Вести &дневник", "Записывать каждый расклад в дневник",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::StartsOn,
        nullptr},
    {ClearJournal, "clearJournalAction", "О&чистить дневник...", "Удалить все расклады из дневника",
        "", kNoKey, ToolIcon::None, nullptr, Always, Toggle::None,
        &MainWindow::ClearJournal},
    // The table as a picture, to keep as PNG or to paste elsewhere.
    {SavePicture, "savePictureAction", "Сохранить кар&тинку...",
        "Сохранить картинку расклада в файл PNG",
        "", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::SavePicture},
    {CopyPicture, "copyPictureAction", "Копировать к&артинку",
        "Копировать картинку расклада в буфер обмена",
        "", kNoKey, ToolIcon::None, nullptr, LayoutWindowActive, Toggle::None,
        &MainWindow::CopyPicture},
    // Each card laid, taken back or replaced in the active fortune.
    {Undo, "undoAction", "&Отменить", "Отменить последнюю перемену карт",
        "Ctrl+Z", kNoKey, ToolIcon::None, nullptr, UndoAvailable, Toggle::None,
        &MainWindow::Undo},
    {Redo, "redoAction", "&Повторить", "Повторить отменённую перемену карт",
        "Ctrl+Shift+Z", kNoKey, ToolIcon::None, nullptr, RedoAvailable, Toggle::None,
        &MainWindow::Redo},
};
// clang-format on

constexpr bool InEnumerationOrder() {
    // The position the next row must have. It is unsigned like the cast command value, so the two
    // compare without a sign conversion.
    std::size_t row = 0;
    for (const CommandInfo& info : kCommands) {
        // The position is compared first and advanced afterwards, so the first row must hold value
        // 0. A missing, repeated or swapped row shows up at the first place where the two differ:
        // without the row for Open (2), Interpret (3) would stand at position 2 and the check
        // would fail there. A surplus row after Redo fails too, since no listed command has a
        // value that high.
        if (static_cast<std::size_t>(info.command) != row++)
            return false;
    }
    // Rows missing at the end leave no mismatch for the loop to find, so the total is compared as
    // well: without Redo the loop would pass with 36 rows against a count of 37. The count is
    // taken from Redo, so a command added after it must take its place in kCommandCount too.
    return row == kCommandCount;
}
// InfoFor indexes without looking at the row's own command, so a misplaced row would silently give
// one command the text, keys and handler of another. Here it stops the build instead.
static_assert(InEnumerationOrder(), "the command table has one row per command, in order");

}  // namespace

// Each rule reads at most one flag and the flags are not combined: NumberedFortuneActive does not
// look at layoutWindowActive, for example. The caller must therefore fill them consistently. With
// a default CommandSituation, where all flags are false, only the commands marked Always are
// enabled.
bool IsEnabled(EnabledWhen when, const CommandSituation& situation) {
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a new rule is added.
    switch (when) {
        case EnabledWhen::Always:
            return true;
        case EnabledWhen::LayoutWindowActive:
            return situation.layoutWindowActive;
        case EnabledWhen::AnyWindowOpen:
            return situation.anyWindowOpen;
        case EnabledWhen::NumberedFortuneActive:
            return situation.numberedFortuneActive;
        case EnabledWhen::QuerentsKnown:
            return situation.querentsKnown;
        case EnabledWhen::UndoAvailable:
            return situation.undoAvailable;
        case EnabledWhen::RedoAvailable:
            return situation.redoAvailable;
    }
    // Reached only by a value that has no case above; such a command stays disabled.
    return false;
}

QList<QKeySequence> CommandInfo::Shortcuts() const {
    // A standard key takes precedence, and the row's shortcut text is then not read. Print is such
    // a row: its keys come from the platform's bindings, which can be several or none and can
    // differ between desktops.
    if (standardShortcut != QKeySequence::UnknownKey)
        return QKeySequence::keyBindings(standardShortcut);
    // The text is split into separate alternatives, not into the steps of one chord: "Ctrl+=;
    // Ctrl++" on ZoomIn gives two sequences, and either one triggers it. PortableText keeps the
    // key names in the table independent of the user's language. Latin-1 is enough for these key
    // names, unlike the menu texts, which are UTF-8.
    return QKeySequence::listFromString(QString::fromLatin1(shortcut), QKeySequence::PortableText);
}

std::span<const CommandInfo> Commands() {
    // The span refers to the table itself and copies nothing. The table has static storage, so the
    // span and pointers into its rows stay valid for the whole run.
    return kCommands;
}

const CommandInfo& InfoFor(Command command) {
    // The command's value is the row number: ShowPast is 22 and finds its row at index 22. The
    // index is not checked at run time, so the argument must be one of the listed enumerators, not
    // a number cast from elsewhere.
    return kCommands[static_cast<std::size_t>(command)];
}
