// The common radial grid of the loaded data set, with every scan on it and
// the grid averages and noise vectors the noise fits use, and the fitting
// window FitLeftLim..FitRightLim translated into point indexes per scan and
// on the grid.
#pragma once

#include <cstdint>
#include <vector>

struct CellAndLimits;

// The grid step is the radial resolution of the preferences (fRadialResolution).
extern float* pGridRadius;              // [1..nGridPoints]
extern int nGridPoints;                 // 0 = no grid
extern float* pGridMean;                // [1..nGridPoints] mean over the scans
extern float* pScanMean;                // [1..nScans] mean of each row over the grid fit range
extern std::vector<float*> ppGridData;  // rows [1..nScans], each [1..nGridPoints]
extern float* pTINoise;                 // [1..nGridPoints] time-invariant noise
extern float* pTINoiseRemoved;          // [1..nGridPoints] part already subtracted from the data
extern float* pRINoise;                 // [1..nScans] radial-invariant noise
extern float fGridMeanSum;              // nScans x sum of pGridMean over the grid fit range
extern float fGridMeanCount;            // nScans x number of points of the grid fit range
extern int iGridFitFirst;
extern int iGridFitLast;
extern float fRT;  // gas constant x temperature of the last scan loaded, erg/mol
// The scans were interpolated onto a grid of their own, which then owns the
// radii and the rows; otherwise the radii are the earliest scan's and the
// rows are the scans' data arrays.
extern std::uint8_t bNeedsCommonGrid;

// Per species 1..4 present in the discrete model: the species' signal of
// every scan on the grid [1..nScans][1..nGridPoints], its grid-point and its
// per-scan means; null for absent species.
extern float** ppSpeciesGridSignal[5];
extern float* pComponentPointMeans[5];
extern float* pComponentScanMeans[5];

// The fitting window, cm; 0 = not set (the loaders put their defaults).
extern float FitLeftLim;
extern float FitRightLim;

// Frees the old grid, builds the grid for the loaded scans, applies the
// limits that are set and allocates the per-species arrays.
void BuildCommonRadialGrid();
// After the scans' values (not their radii) changed in place: the rows of a
// grid of its own are interpolated again from the data; rows that are the
// data arrays need nothing. Noise vectors and means are left as they are.
void RefreshGridRows();

// After the scans' values changed in place, while the grid stays: its rows
// and means follow the data, and the fitted noise vectors are kept. False
// when there is no grid for the loaded scans.
bool RefreshGridKeepingNoise();
// The grid means are summed in one way wherever they are needed (the load,
// the limits, the noise tools and the linear fits of a Run), in double and
// in the order of the points, so that placing the same limits on the same
// data again gives the same means, bit for bit.
//
// means[1..nGridPoints]: at every grid point the mean over the scans of
// rows[1..nScans][point].
void PointMeansOfRows(float* const* rows, float* means);
// means[1..nScans]: the mean of every row over the grid points first..last
// (kept inside the grid), 0 where that range is empty.
void RowMeansOver(float* const* rows, int first, int last, float* means);
// fGridMeanSum = nScans x the sum of pGridMean over the grid points
// first..last (kept inside the grid), fGridMeanCount = nScans x their count.
void SumGridMeansOver(int first, int last);

// The means over the grid fit range: fGridMeanSum and fGridMeanCount from
// pGridMean, and pScanMean over the range of every row.
void UpdateFitRangeMeans();

// The grid means: pGridMean over the scans at every grid point, pScanMean
// over the points of every scan, and their totals fGridMeanSum and
// fGridMeanCount over the whole grid.
void UpdateGridMeans();
// Frees what the grid owns, the noise vectors and the per-species arrays;
// scanCount is the number of scans the grid was built for.
void FreeCommonGrid(int scanCount);
// Clamp the limit to the data (and to meniscus and bottom, except for
// light-scattering data), extend a measured initial profile, set the fit
// indexes of every scan and of the grid and the fit-range means.
void ApplyLeftFitLimit();
void ApplyRightFitLimit();
// The limit as ApplyLeftFitLimit sets it, for the loaded scans and the cell
// given: raised to the first radius of the scan that begins last, then (not
// for records) kept at least meniscus + 0.01 cm and at most the bottom.
float LeftFitLimitAsClamped(float left, float meniscus, float bottom);
// The limit as ApplyRightFitLimit sets it, after the left one: lowered to the
// end of the shortest scan, then (not for records) kept at most bottom -
// 0.01 cm and past the meniscus and the left limit.
float RightFitLimitAsClamped(float right, float left, float meniscus, float bottom);
// The limits that are set as the load's clamp leaves them for the loaded
// scans, moving nothing: the left one, then the right one, which stops at the
// end of the shortest scan where the cell's rule sent it beyond.
CellAndLimits FitLimitsAsTheClampLeavesThem(const CellAndLimits& cell);
// Whether the Runs and the Parameters dialog take these limits (as the clamp
// left them) with this cell: meniscus and bottom apart, limits between them,
// apart from them by the margin, uncrossed, every scan with data at both.
bool FitLimitsTakenByTheRuns(const CellAndLimits& clamped);
// The limits that are set clamped to the loaded scans and applied as above
// (with the box of the right limit when it is lowered to a scan's end).
void ClampFitLimitsToTheScans();
// The scans' and the grid's fitting indexes from the limits as they stand,
// moving neither (a kind's analysis given back with its own limits).
void PlaceFitLimits();
// The box shown when the fitting limits cannot follow the meniscus or bottom.
inline constexpr const char* kFitLimitsConflictText =
    "meniscus or bottom parameters in conflict with fitting limits";
// After the meniscus or bottom moved: the limits that are set are applied
// again, so that they follow (the left one at least meniscus + 0.01 cm, the
// right one at most bottom - 0.01 cm). When they cannot follow (a meniscus at
// or beyond the bottom, a meniscus within 0.01 cm of the right limit or past
// it, a bottom as near the left limit or before it, a window without data or
// with its limits crossed), the box kFitLimitsConflictText is shown, the
// limits and their indexes stay as they were and the result is false.
// Light-scattering data, an empty data set and a meniscus or bottom of 0 (not
// set yet) give true. bDataChanged is set only when a limit moved.
bool FitLimitsFollowMeniscusAndBottom();
void AllocComponentGridArrays();
void FreeComponentGridArrays();
