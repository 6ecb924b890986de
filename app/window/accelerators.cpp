/*
 * Pairs key combinations with command numbers: Ctrl and Alt each set one modifier, and
 * MainAccelerators builds the list anew on each call. The numbers are ids of the command table, so
 * Ctrl+S issues 203, CmSaveFitData.
 */
#include "app/window/menu_resource.h"

namespace {

platform::Accel Ctrl(char key, int command) {
    return platform::Accel{.key = key, .ctrl = true, .command = command};
}

platform::Accel Alt(char key, int command) {
    return platform::Accel{.key = key, .alt = true, .command = command};
}

}  // namespace

std::vector<platform::Accel> MainAccelerators() {
    return {
        Ctrl('A', 226), Ctrl('B', 552), Ctrl('C', 646), Ctrl('D', 518), Ctrl('E', 579),
        Ctrl('F', 215), Ctrl('G', 901), Ctrl('I', 456), Ctrl('L', 200), Ctrl('M', 608),
        Ctrl('N', 519), Ctrl('O', 517), Ctrl('P', 212), Ctrl('R', 213), Ctrl('S', 203),
        Ctrl('U', 827), Ctrl('W', 529), Ctrl('X', 633), Alt('F', 915),  Alt('G', 611),
        Alt('I', 542),  Alt('M', 837),
    };
}
