// Entering and leaving the M* transformation display of equilibrium data, and
// the result texts it shows for every scan.
#pragma once

#include <string>

// Enters the display: asks "use c(M) smoothing?" when a c(M) model is
// selected and the display was entered before, builds the working copies,
// the four plots, and computes the results. When c(M) smoothing had to be
// switched off for lack of data, the display has been entered again without
// it.
void StartMstarTransformation();
// Leaves the display: frees the plots and the working data (the main
// window's data plot comes back), clears both display flags.
void EndMstarTransformation();
// Switches c(M) smoothing off and enters the display again without it.
void SwitchOffCofMSmoothing();
// The display is shown (either flag set); a load command ends it first.
bool MstarDisplayShown();

// The texts of scan i: Mwavg, the straight line's mass (empty with c(M)
// smoothing), the baseline and A0 (Ja for interference data).
struct MstarResultTexts {
    std::string mwavg;
    std::string line;
    std::string baseline;
    std::string a0;
};
MstarResultTexts FormatMstarResults(int i);
