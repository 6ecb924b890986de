// Whether a cell (meniscus and bottom) and fitting limits can be those of the
// loaded scans. A model chosen before the scans, scans added to a set, a
// kind's analysis given back or a parameter file of other data can bring a
// cell the scans cannot have; every run then ends in the conflict of the
// limits with the cell and the Parameters dialog refuses its own OK. The
// loads and the parameter file's reader check with this one routine.
#pragma once

#include <string>

// The cell and the fitting limits, in cm.
struct CellAndLimits {
    float meniscus = 0;
    float bottom = 0;
    float left = 0;   // FitLeftLim
    float right = 0;  // FitRightLim
};

// The cell and limits as the program holds them.
CellAndLimits CellAndLimitsNow();

// Why the loaded scans cannot have this cell and these limits, or empty (also
// with no scans or with light-scattering records loaded, whose window is
// checked by data/dls_fit_window.h): a meniscus, bottom or limit at 0 cm or
// below (or no number), a bottom at or below the meniscus, limits crossed or
// leaving no window inside the cell (a right limit within the margin the
// limits keep from the meniscus or before it, a left one as near the bottom
// or beyond it; a limit merely beyond the meniscus or bottom is moved inside
// when the limits are applied), and limits outside the scans' radii (the
// left one from the first radius of any scan to the end of the shortest, the
// right one where every scan has data). A cell that passes is one the
// Parameters dialog's OK and the Runs accept once its limits are applied.
std::string CellRefusal(const CellAndLimits& cell);

// At a load, once the scans and their analysis are in place: a cell that
// CellRefusal refuses is replaced by the load's defaults (meniscus on the
// first radius, bottom on the last one of the first scan, or meniscus +
// column length under the electrophoresis model, limits inside them, applied
// to the scans), and one box captioned "LOAD DATA" says why (none in a
// series, which goes on with the defaults). True when it was replaced.
bool GiveRefusedCellTheLoadDefaults();
