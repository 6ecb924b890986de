// The grid of a continuous distribution: its layout by the model (molar mass,
// sedimentation coefficient with its companion molar mass and the
// two-dimensional s by f/f0 grid, or Stokes radius and D for light
// scattering), the fitting-window warnings of the ls-g*(s) models, and the
// kernel and normal-equation blocks of the run.
#pragma once

#include <cstdint>

// The user answered Yes to a fitting-window warning: neither warning is shown
// again until new data are loaded.
extern std::uint8_t bGridLimitWarningAccepted;
// Spacing of the light-scattering grids: even in log10 Rh, in log10 D, or in D.
extern std::uint8_t bDlsLogRhGrid;
extern std::uint8_t bDlsLogDGrid;
extern std::uint8_t bDlsLinearDGrid;

// The two-dimensional settings of the last set-up, which tell whether the
// kernels of a two-dimensional model must be computed again.
struct Grid2DSettings {
    float fResolution = 0;
    int n2DComponents = 0;
    float fFf0Count = 0;
    float fMin = 0;
    float fMax = 0;
    float fFf0Min = 0;
    float fFf0Max = 0;
    bool operator==(const Grid2DSettings&) const = default;
};
extern Grid2DSettings SavedGrid2DSettings;

// Grid point 1 is a discrete species in the selected model.
bool FirstGridPointIsDiscrete();
// One of the models whose distribution is over s (or velocity) is selected.
bool IsSTypeGridModel();
// The selected model's distribution is over M (the grid lies in
// pContiGridAux), not over s.
bool IsMolarMassGridModel();

// Lays out the grid of the selected model into the grid arrays
// (grid_arrays.h) and allocates the kernel and normal-equation blocks. False
// when the grid settings cannot make a grid (fewer than two points, three
// with a discrete point 1, a negative or unusable resolution, an empty range,
// one that is not a number range, a negative molar mass range or a
// light-scattering range not above zero; a box says why), the grid file was not read, the user
// declined a fitting-window warning, a block was refused or the M(s) table was not loaded; then no
// block exists. A vbar(M) law that makes masses of the grid float is said in
// a box that names them, and the grid is laid out all the same.
bool SetupContiGrid();

// Follows a distribution that grows beyond its grid during a run that is still
// being recorded: when the last grid interval holds less than 0.1 % of the
// distribution (from the first non-discrete point on), the upper limit
// shrinks by 10 %; when it holds more than 3 %, it grows by half. Returns
// true when it grew (the distribution then needs computing again).
bool AutoAdjustDistributionRange();
