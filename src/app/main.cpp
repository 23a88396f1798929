/*
 * Hands the command line to RunZoravin and returns its exit code.
 */
#include "app/application.h"

int main(int argc, char** argv) {
    return RunZoravin(argc, argv);
}
