// The common radial grid of the loaded scans: its points and rows, the grid
// means every caller sums through the same routines, the noise vectors and
// the per-species arrays, and their release.
#include "data/common_grid.h"

#include <algorithm>
#include <cmath>

#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

// Gives the loaded scans one shared set of radii, so that sums over scans and over points can run
// on plain rows. BuildCommonRadialGrid releases the previous grid, then either interpolates the
// scans onto new radii or borrows the scans' own arrays, and after that allocates the means and
// noise vectors, places the fitting limits and allocates the per-species arrays. bNeedsCommonGrid
// records which of the two happened and so decides what FreeCommonGrid may release. The arrays
// count from 1. When scan values change in place, RefreshGridKeepingNoise renews rows and means
// without a rebuild.
float* pGridRadius = nullptr;
int nGridPoints = 0;
float* pGridMean = nullptr;
float* pScanMean = nullptr;
std::vector<float*> ppGridData;
float* pTINoise = nullptr;
float* pTINoiseRemoved = nullptr;
float* pRINoise = nullptr;
float fGridMeanSum = 0;
float fGridMeanCount = 0;
int iGridFitFirst = 0;
int iGridFitLast = 0;
float fRT = 0;
std::uint8_t bNeedsCommonGrid = 0;

float** ppSpeciesGridSignal[5] = {};
float* pComponentPointMeans[5] = {};
float* pComponentScanMeans[5] = {};

float FitLeftLim = 0;
float FitRightLim = 0;

namespace {

// Sizes the per-species arrays were allocated with.
int nSpeciesArrayScans = 0;
int nSpeciesArrayPoints = 0;

// Smallest grid step: a smaller resolution is refused by its command.
constexpr float kMinResolution = 0.001f;

// Absorbance, fluorescence and intensity scans always get a grid of their
// own; interference scans and light-scattering sets only when their radii
// (lag times) differ, else their own arrays are the grid rows.
bool ScansNeedGridOfTheirOwn() {
    if (!bInterferenceData && !bDlsData) {
        return true;
    }
    // Point count and first radius stand in for a comparison of every radius. A single scan skips
    // the loop and shares its arrays.
    for (int i = 2; i <= nScans; ++i) {
        if (pnPoints[i] != pnPoints[1] || ppRadius[i][1] != ppRadius[1][1]) {
            return true;
        }
    }
    return false;
}

// Row i of a grid of its own from scan i's data.
void InterpolateScanOntoGrid(int i) {
    const int n = nGridPoints;
    const int m = pnPoints[i];
    if (bIntensityData) {
        // Intensity scans are compared as log10(sample / reference).
        float* ratio = vector(1, m);
        for (int k = 1; k <= m; ++k) {
            const float s = ppData[i][k], r = ppThirdColumn[i][k];
            // The logarithm needs both readings positive; otherwise the point becomes 0. A sample
            // of 1000 over a reference of 100 gives 1.
            ratio[k] = s > 0 && r > 0 ? std::log10(s / r) : 0.0f;
        }
        InterpolateOntoGrid(n, pGridRadius, ppGridData[i], m, ppRadius[i], ratio);
        free_vector(ratio, 1, m);
    } else {
        InterpolateOntoGrid(n, pGridRadius, ppGridData[i], m, ppRadius[i], ppData[i]);
    }
}

// The grid points one step above the mean first radius, a + j h, up to one
// to two steps above the mean last radius.
void BuildOwnGrid() {
    float first = 0, last = 0;
    for (int i = 1; i <= nScans; ++i) {
        first += ppRadius[i][1];
        last += ppRadius[i][pnPoints[i]];
    }
    const float a = first / static_cast<float>(nScans);
    const float b = last / static_cast<float>(nScans);
    const float h = fRadialResolution > kMinResolution ? fRadialResolution : kMinResolution;
    int n = 1;
    // Counts the steps that fit between the two means, plus one. With a = 6, b = 7 and h = 0.5, r
    // takes 6, 6.5 and 7, so n is 4 and the points are 6.5, 7, 7.5 and 8.
    for (float r = a; r <= b; r += h) {
        if (r + h == r) {
            break;  // the step no longer moves a float this large
        }
        ++n;
    }
    nGridPoints = n;
    pGridRadius = vector(1, n);
    for (int j = 1; j <= n; ++j) {
        // Computed from j instead of by repeated addition, so rounding errors do not build up
        // along the grid.
        pGridRadius[j] = a + static_cast<float>(j) * h;
    }
    // Entry 0 stays unused so that row i belongs to scan i. The size, nScans + 1, later tells how
    // many scans the grid was built for.
    ppGridData.assign(nScans + 1, nullptr);
    for (int i = 1; i <= nScans; ++i) {
        ppGridData[i] = vector(1, n);
        InterpolateScanOntoGrid(i);
    }
    bNeedsCommonGrid = 1;
}

// Only pointers are copied here: a change to a scan's data shows in its row at once, and these
// arrays must not be freed through the grid.
void UseScansAsGrid() {
    const int earliest = piScanOrder[1];
    nGridPoints = pnPoints[earliest];
    pGridRadius = ppRadius[earliest];
    ppGridData.assign(nScans + 1, nullptr);
    for (int i = 1; i <= nScans; ++i) {
        ppGridData[i] = ppData[i];
    }
    bNeedsCommonGrid = 0;
}

}  // namespace

void PointMeansOfRows(float* const* rows, float* means) {
    for (int k = 1; k <= nGridPoints; ++k) {
        double sum = 0;
        for (int i = 1; i <= nScans; ++i) {
            sum += rows[i][k];
        }
        means[k] = static_cast<float>(sum / nScans);
    }
}

void RowMeansOver(float* const* rows, int first, int last, float* means) {
    first = std::max(first, 1);
    last = std::min(last, nGridPoints);
    // Zero or negative when the range is empty or crossed after clamping; the test below then
    // avoids the division.
    const int count = last - first + 1;
    for (int i = 1; i <= nScans; ++i) {
        double sum = 0;
        for (int k = first; k <= last; ++k) {
            sum += rows[i][k];
        }
        means[i] = count > 0 ? static_cast<float>(sum / count) : 0.0f;
    }
}

void SumGridMeansOver(int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, nGridPoints);
    double sum = 0;
    for (int k = first; k <= last; ++k) {
        sum += pGridMean[k];
    }
    // The quotient of the two totals is the mean over the range. With 2 scans and grid means 0.5
    // and 0.7, the sum is 2.4, the count 4 and the mean 0.6.
    const int count = std::max(last - first + 1, 0);
    fGridMeanSum = static_cast<float>(sum * nScans);
    fGridMeanCount = static_cast<float>(static_cast<double>(count) * nScans);
}

void UpdateGridMeans() {
    // Must come first, because SumGridMeansOver reads pGridMean.
    PointMeansOfRows(ppGridData.data(), pGridMean);
    RowMeansOver(ppGridData.data(), 1, nGridPoints, pScanMean);
    SumGridMeansOver(1, nGridPoints);
}

// Relies on pGridMean being current; it replaces the whole-row values in pScanMean with those of
// the fit range.
void UpdateFitRangeMeans() {
    SumGridMeansOver(iGridFitFirst, iGridFitLast);
    RowMeansOver(ppGridData.data(), iGridFitFirst, iGridFitLast, pScanMean);
}

void BuildCommonRadialGrid() {
    CallHook(LoadHooks.refreshNonlinearDetection);
    // The old scan count comes from the row table, since nScans may already describe the new set.
    // A table of 11 entries means 10 scans.
    FreeCommonGrid(static_cast<int>(ppGridData.size()) - 1);
    if (nScans < 1) {
        return;
    }
    if (ScansNeedGridOfTheirOwn()) {
        BuildOwnGrid();
    } else {
        UseScansAsGrid();
    }
    const int n = nGridPoints;
    pGridMean = vector(1, n);
    pScanMean = vector(1, nScans);
    pTINoise = vector(1, n);
    pTINoiseRemoved = vector(1, n);
    pRINoise = vector(1, nScans);
    UpdateGridMeans();
    // The whole grid is the fit range until a limit narrows it; a limit of 0 leaves it so.
    iGridFitFirst = 1;
    iGridFitLast = n;
    if (FitLeftLim != 0) {
        ApplyLeftFitLimit();
    }
    // Applied after the left limit, because the right one is also kept past it.
    if (FitRightLim != 0) {
        ApplyRightFitLimit();
    }
    AllocComponentGridArrays();
}

void RefreshGridRows() {
    if (!bNeedsCommonGrid || nGridPoints < 1) {
        return;
    }
    // Bounded by the row table too, in case nScans has grown since the grid was built.
    for (int i = 1; i <= nScans && i < static_cast<int>(ppGridData.size()); ++i) {
        InterpolateScanOntoGrid(i);
    }
}

bool RefreshGridKeepingNoise() {
    // A table size that does not match means scans were added or removed since the build, and the
    // caller needs a new grid.
    if (nScans < 1 || nGridPoints < 1 || static_cast<int>(ppGridData.size()) != nScans + 1) {
        return false;
    }
    RefreshGridRows();
    UpdateGridMeans();
    // Follows UpdateGridMeans, which leaves totals and scan means over the whole grid; this
    // narrows them to the fit range again.
    UpdateFitRangeMeans();
    return true;
}

void FreeCommonGrid(int scanCount) {
    // Borrowed rows and radii belong to the scans and are only forgotten. The flag and nGridPoints
    // must keep their old values until the frees are done.
    if (bNeedsCommonGrid) {
        for (int i = 1; i < static_cast<int>(ppGridData.size()); ++i) {
            free_vector(ppGridData[i], 1, nGridPoints);
        }
        free_vector(pGridRadius, 1, nGridPoints);
    }
    ppGridData.clear();
    pGridRadius = nullptr;
    free_vector(pGridMean, 1, nGridPoints);
    free_vector(pScanMean, 1, scanCount);
    free_vector(pTINoise, 1, nGridPoints);
    free_vector(pTINoiseRemoved, 1, nGridPoints);
    free_vector(pRINoise, 1, scanCount);
    pGridMean = pScanMean = pTINoise = pTINoiseRemoved = pRINoise = nullptr;
    FreeComponentGridArrays();
    nGridPoints = 0;
    fGridMeanSum = 0;
    fGridMeanCount = 0;
    iGridFitFirst = 0;
    iGridFitLast = 0;
    bNeedsCommonGrid = 0;
}

// Releases the earlier arrays first, so it can be called again when the species present have
// changed.
void AllocComponentGridArrays() {
    FreeComponentGridArrays();
    if (nScans < 1 || nGridPoints < 1) {
        return;
    }
    for (int s = 1; s <= DiscreteSpeciesRecord::kSpecies; ++s) {
        if (!DiscreteSpecies.pPresent[s]) {
            continue;
        }
        ppSpeciesGridSignal[s] = matrix(1, nScans, 1, nGridPoints);
        for (int i = 1; i <= nScans; ++i) {
            for (int k = 1; k <= nGridPoints; ++k) {
                ppSpeciesGridSignal[s][i][k] = 0;
            }
        }
        pComponentPointMeans[s] = vector(1, nGridPoints);
        pComponentScanMeans[s] = vector(1, nScans);
    }
    // Remembered for the release, when nScans or nGridPoints may already differ.
    nSpeciesArrayScans = nScans;
    nSpeciesArrayPoints = nGridPoints;
}

void FreeComponentGridArrays() {
    // Goes through all species without asking pPresent, which may have changed since the
    // allocation.
    for (int s = 1; s <= DiscreteSpeciesRecord::kSpecies; ++s) {
        free_matrix(ppSpeciesGridSignal[s], 1, nSpeciesArrayScans, 1, nSpeciesArrayPoints);
        free_vector(pComponentPointMeans[s], 1, nSpeciesArrayPoints);
        free_vector(pComponentScanMeans[s], 1, nSpeciesArrayScans);
        ppSpeciesGridSignal[s] = nullptr;
        pComponentPointMeans[s] = nullptr;
        pComponentScanMeans[s] = nullptr;
    }
    nSpeciesArrayScans = 0;
    nSpeciesArrayPoints = 0;
}
