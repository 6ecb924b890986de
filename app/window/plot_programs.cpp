/*
 * Works out where the plotting programs lie and which of the auxiliary ones are present. One table
 * ties each auxiliary program to its path, flag and menu command, and CheckPlotHelperPrograms
 * walks it twice, first to fill in paths and flags, then to trim the menu. szShippedFolder must be
 * set before that and end in a slash, because names are appended to it directly.
 */
#include "app/window/plot_programs.h"

#include "app/window/program_paths.h"
#include "platform/system.h"
#include "platform/window.h"

std::uint8_t bHasTarvu3dst = 0;
std::uint8_t bHasTarvu3dmo = 0;
std::uint8_t bHasTarvundf = 0;
std::uint8_t bHasTarvundfd = 0;
std::uint8_t bHasTarvusas = 0;
std::uint8_t bHasTarvuxel = 0;

std::string szTarvu3dstPath;
std::string szTarvu3dmoPath;
std::string szTarvundfPath;
std::string szTarvundfdPath;
std::string szTarvusasPath;
std::string szTarvuxelPath;

namespace {

struct HelperProgram {
    const char* name;
    std::string* path;
    std::uint8_t* present;
    int command;
};

const HelperProgram kHelperPrograms[] = {
    {"tarvu3dst", &szTarvu3dstPath, &bHasTarvu3dst, 878},
    {"tarvu3dmo", &szTarvu3dmoPath, &bHasTarvu3dmo, 879},
    {"tarvundf", &szTarvundfPath, &bHasTarvundf, 880},
    {"tarvundfd", &szTarvundfdPath, &bHasTarvundfd, 881},
    {"tarvusas", &szTarvusasPath, &bHasTarvusas, 882},
    {"tarvuxel", &szTarvuxelPath, &bHasTarvuxel, 883},
};

}  // namespace

std::string PylixPath() {
    return szShippedFolder + "PYLIX/PYLIX";
}

void CheckPlotHelperPrograms(platform::Window& window) {
    for (const HelperProgram& program : kHelperPrograms) {
        *program.path = szShippedFolder + "bin/" + program.name;
        *program.present = platform::fileExists(*program.path) ? 1 : 0;
    }
    for (const HelperProgram& program : kHelperPrograms) {
        // Items are removed by command number, not position: a missing tarvundf takes out 880 and
        // leaves the others reachable.
        if (!*program.present) {
            window.deleteItem(program.command);
        }
    }
}
