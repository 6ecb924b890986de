// The Generate menu: one synthetic data set of the current model ("Single",
// 214) and a grid of them, one numbered folder per combination of radial
// spacing, rotor speed, noise, meniscus and trace concentration ("Series",
// 647), each with its description files and an experiment file.
#pragma once

#include <string>

class TXLAWindow;

// The path the save dialog of generated data starts with; it keeps the last
// one chosen for the rest of the session.
extern std::string szGeneratedFile;

// The number of scans that spans the time the first species needs to travel
// from the meniscus to the right fitting limit: floor(ln(right / meniscus) /
// (s1 1e-13 w^2) / interval), w = rpm 2 pi / 60. A right limit not beyond
// the meniscus (as without data) counts as the bottom less 0.01 cm. 0 when
// s1, rpm, interval or the meniscus is not positive or the count is below 1
// or not finite.
int AutomaticScanCount(float s1, float rpm, float interval, float meniscus, float rightLimit,
                       float bottom);

// The save dialog "save generated data as" on the window's shared file-dialog
// record, starting in the folder of the last file chosen there, at the
// preset name or, without one, at the last name. The record is given back
// as it was, chosen or not; a chosen path is kept for the next time.
bool ChooseGeneratedFile(TXLAWindow& window, std::string& path, const char* presetName = nullptr);
