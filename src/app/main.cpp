// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/application.h"

// Hands the arguments to RunZoravin and exits with its result.
int main(int argc, char** argv) {
    return RunZoravin(argc, argv);
}
