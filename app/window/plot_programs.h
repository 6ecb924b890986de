// The outside programs that draw publication and three-dimensional plots:
// six auxiliary programs in the shipped "bin" folder and the plotting
// program "PYLIX/PYLIX". Their paths and presence are found once at
// start-up; the Plot menu loses the item of an auxiliary program that is
// missing.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Window;
}

// The code every auxiliary program receives as its second argument.
inline constexpr int kPlotProgramCode = 6248;

// Present (readable) auxiliary programs, set by CheckPlotHelperPrograms.
extern std::uint8_t bHasTarvu3dst;  // 3-D plot of scans (878)
extern std::uint8_t bHasTarvu3dmo;  // sedimentation movie (879)
extern std::uint8_t bHasTarvundf;   // data, fit and residuals (880)
extern std::uint8_t bHasTarvundfd;  // ... and the distribution (881)
extern std::uint8_t bHasTarvusas;   // size-and-shape distribution (882)
extern std::uint8_t bHasTarvuxel;   // triangulated structure (883)

// Their paths: the shipped folder followed by "bin/" and the name.
extern std::string szTarvu3dstPath;
extern std::string szTarvu3dmoPath;
extern std::string szTarvundfPath;
extern std::string szTarvundfdPath;
extern std::string szTarvusasPath;
extern std::string szTarvuxelPath;

// The plotting program: the shipped folder followed by "PYLIX/PYLIX"; its
// presence is tested before each start.
std::string PylixPath();

// Builds the six paths, sets the presence flags and deletes from the menu
// the item of every program that is missing.
void CheckPlotHelperPrograms(platform::Window& window);
