// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own start-up, to its first shown main window, and out again.
#include "app/application.h"
#include "quit_when_shown.h"

int main(int argc, char** argv) {
    return RunZoravin(argc, argv, [](QWidget& mainWindow) { QuitWhenShown(mainWindow); });
}
