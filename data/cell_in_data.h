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
// checked by data/dls_fit_window.h). The limits are taken as the load's
// clamp leaves them (data/common_grid.h): what it refuses is only what the
// clamp cannot bring inside the scans: a meniscus, bottom or limit at 0 cm
// or below (or no number), a bottom at or below the meniscus, and limits
// whose clamped window holds no data of some scan or is one the Runs refuse
// (crossed, or within the margin the limits keep from meniscus and bottom).
// A cell that passes is one the Parameters dialog's OK and the Runs accept
// once its limits are clamped and applied. The loads, the scans added to a
// set and the parameter file's reader check with this one routine.
std::string CellRefusal(const CellAndLimits& cell);

// Why no cell can be fitted on the loaded scans: no window in which every
// scan has data (the last scan to begin begins where the first to end ends,
// or after); empty when there is one, no scans or records.
std::string ScansWithoutACommonWindow();

// At a load, once the scans and their analysis are in place: a cell that
// CellRefusal refuses is replaced by the load's defaults (meniscus on the
// first radius, bottom on the last one of the first scan, or meniscus +
// column length under the electrophoresis model, limits inside them, applied
// to the scans where their grid is built), and one box captioned "LOAD DATA" says why (none in a
// series, which goes on with the defaults). True when it was replaced.
bool GiveRefusedCellTheLoadDefaults();
