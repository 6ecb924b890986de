// The signal-level tables: levels between the baseline and the highest value
// in the fitting range, the radius of each level per scan, and the level
// boundaries on a time grid.
#include "distributions/contin_nonid.h"

#include <algorithm>
#include <new>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/noise_subtraction.h"
#include "distributions/distribution_grid.h"
#include "numerics/matrix_file.h"
#include "state/lamm_solver_state.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/scratch_paths.h"

// Turns the scans' signal into radii, first per scan and then on a regular time grid.
// BuildContiNonidTables makes a fresh instance, AllocTables points the row tables into one shared
// block, and FillTables works in a fixed order: noise or baseline subtraction, the radius table,
// then the time table, which is computed from the radius table. Scans, levels and times count from
// 1. Baseline, meniscus, bottom and scan order are read from global state, so they must be set
// before a build.
CContiNonid* pContiNonid = nullptr;
std::uint8_t bContiNonidUseCommonGrid = 1;

namespace {

constexpr double kEdge = 1e-10;

// The values and radii one scan's levels are read from, over its range.
struct ScanValues {
    const float* value;
    const float* radius;
    int first;
    int last;
};

// The common grid has one radius array and one range for all scans, the per-scan fit one of each
// per scan. Both take the scan number, not the position in time order.
ScanValues scanValues(bool commonGrid, int scan) {
    if (commonGrid) {
        return {ppGridData[scan], pGridRadius, iGridFitFirst, iGridFitLast};
    }
    return {ppFit[scan], ppRadius[scan], piFitFirst[scan], piFitLast[scan]};
}

}  // namespace

CContiNonid::CContiNonid()
    : bUseCommonGrid(bContiNonidUseCommonGrid), bUsePerScanFit(!bContiNonidUseCommonGrid) {}

CContiNonid::~CContiNonid() {
    FreeTables();
}

bool CContiNonid::AllocTables() {
    FreeTables();
    nLevels = std::max(0, std::min(nLevelsRequested, LammSolverState.nGridPoints));
    // Element 0 of a row stays unused so that levels count from 1. With 10 scans, 100 times and
    // 100 levels a row has 101 doubles, and the block has 111 rows plus 101 doubles for the times,
    // 11312 in all.
    const std::size_t row = std::size_t(nLevels) + 1;
    const std::size_t total = (std::size_t(nScans) + nTimes + 1) * row + nTimes + 1;
    try {
        block_.assign(total, 0.0);
        radiusRows_.assign(std::size_t(nScans) + 1, nullptr);
        timeRows_.assign(std::size_t(nTimes) + 1, nullptr);
    } catch (const std::bad_alloc&) {
        FreeTables();
        return false;
    }
    double* next = block_.data();
    for (int j = 1; j <= nScans; ++j, next += row) {
        radiusRows_[j] = next;
    }
    for (int u = 1; u <= nTimes; ++u, next += row) {
        timeRows_[u] = next;
    }
    pLevels = next;
    pTimeGrid = next + row;
    ppRadiusTable = radiusRows_.data();
    ppTimeTable = timeRows_.data();
    bTablesAllocated = 1;
    return true;
}

void CContiNonid::FreeTables() {
    block_ = {};
    radiusRows_ = {};
    timeRows_ = {};
    ppRadiusTable = ppTimeTable = nullptr;
    pLevels = pTimeGrid = nullptr;
    bTablesAllocated = 0;
}

void CContiNonid::FillTables() {
    // BuildContiNonidTables ignores the result of its own AllocTables call, so a failure there
    // gets one more try here before the tables are given up.
    if (!bTablesAllocated && !AllocTables()) {
        return;
    }
    if (FitControl.bFitTINoise && bFitRINoise) {
        SubtractAllSystematicNoise();
    } else if (FitControl.bFitTINoise) {
        SubtractTINoise();
    } else if (bFitRINoise) {
        SubtractRINoise();
    } else if (bLinearBaseline) {
        SubtractBaseline();
    }
    fillRadiusTable();
    WriteDMatrixFile(ppRadiusTable, 1, nScans, 1, nLevels, szBoundaryFractsScratch.c_str());
    fillTimeTable();
    WriteDMatrixFile(ppTimeTable, 1, nTimes, 1, nLevels, szNonIdCtotScratch.c_str());
}

void CContiNonid::fillRadiusTable() {
    const bool commonGrid = bUseCommonGrid != 0;
    const double low = Baseline.fValue;
    double high = low;
    for (int s = 1; s <= nScans; ++s) {
        const ScanValues v = scanValues(commonGrid, s);
        for (int k = v.first; k <= v.last; ++k) {
            high = std::max(high, double(v.value[k]));
        }
    }
    // Dividing by nLevels puts the top level one step below the maximum: from 0 to 1 with 100
    // levels they run from 0 to 0.99.
    const double step = nLevels > 0 ? (high - low) / nLevels : 0;
    for (int i = 1; i <= nLevels; ++i) {
        pLevels[i] = low + (i - 1) * step;
    }
    for (int j = 1; j <= nScans; ++j) {
        const ScanValues v = scanValues(commonGrid, piScanOrder[j]);
        double* radius = ppRadiusTable[j];
        // The index i runs on through the loops below and never goes back, which relies on
        // ascending levels. A level gets the radius of the first point that reaches it, and a
        // later dip in the signal does not change that. Levels already below the first value go to
        // the meniscus, levels not reached go to the bottom, and an empty range sends them all to
        // the bottom.
        int i = 1;
        if (v.first <= v.last) {
            for (; i <= nLevels && pLevels[i] < v.value[v.first]; ++i) {
                radius[i] = Meniscus.fValue;
            }
            for (int k = v.first; k <= v.last; ++k) {
                for (; i <= nLevels && v.value[k] >= pLevels[i]; ++i) {
                    radius[i] = v.radius[k];
                }
            }
        }
        for (; i <= nLevels; ++i) {
            radius[i] = Bottom.fValue;
        }
    }
}

void CContiNonid::fillTimeTable() {
    if (nScans < 1) {
        return;
    }
    const double meniscus = Meniscus.fValue;
    const double bottom = Bottom.fValue;
    const auto timeAt = [](int position) { return pScanHeaders[piScanOrder[position]].dTime; };
    const double tFirst = timeAt(1);
    const double tLast = timeAt(nScans);
    const double dt = tLast / nTimes;
    for (int u = 1; u <= nTimes; ++u) {
        pTimeGrid[u] = u * dt;
    }
    for (int i = 1; i <= nLevels; ++i) {
        double sBt = 0, sBt2 = 0, sT2 = 0, sT3 = 0, sT4 = 0, sumB = 0;
        int counted = 0, accepted = 0;
        double previous = 0, beforePrevious = 0;
        // Stopping at the first late scan relies on time order. With a factor of 2 the fit uses
        // scans up to three times the first scan's time.
        for (int k = 1; k <= nScans && timeAt(k) <= (1 + dEarlyTimeFactor) * tFirst; ++k) {
            const double t = timeAt(k);
            const double b = ppRadiusTable[k][i] - meniscus;
            sumB += b;
            ++counted;
            // Accepts only boundaries clear of both ends that have moved outward, by less than
            // twice the previous move. The move test starts with the third accepted point: after
            // distances of 0.1 and 0.2 the next must be below 0.4.
            if (b > kEdge && b + meniscus < bottom - kEdge && b > previous &&
                (beforePrevious == 0 || b - previous < 2 * (previous - beforePrevious))) {
                sBt += b * t;
                sBt2 += b * t * t;
                sT2 += t * t;
                sT3 += t * t * t;
                sT4 += t * t * t * t;
                beforePrevious = previous;
                previous = b;
                ++accepted;
            }
        }
        const double meanB = counted > 0 ? sumB / counted : 0;
        // Least squares for the distance from the meniscus without a constant term, so both curves
        // start at the meniscus at time 0: distance = line * t, or a * t + b * t * t from the two
        // normal equations.
        const double line = sT2 > 0 ? sBt / sT2 : 0;
        const double det = sT2 * sT4 - sT3 * sT3;
        const double a = det != 0 ? (sBt * sT4 - sBt2 * sT3) / det : 0;
        const double b = det != 0 ? (sBt2 * sT2 - sBt * sT3) / det : 0;
        // A vertex at negative time means that the parabola does not turn back at positive times;
        // otherwise the straight line is used.
        const bool quadratic = accepted >= 6 && det != 0 && b != 0 && -a / (2 * b) < 0;
        for (int u = 1; u <= nTimes; ++u) {
            const double t = pTimeGrid[u];
            double r;
            if (t <= tFirst) {
                if (quadratic) {
                    r = meniscus + a * t + b * t * t;
                } else if (accepted >= 2) {
                    r = meniscus + line * t;
                } else {
                    // Too few points for a line: the level is put at the nearer end, judged by the
                    // mean over the early scans, rejected ones included.
                    r = (bottom - meniscus) / 2 > meanB ? meniscus : bottom;
                }
            } else {
                int next = 2;
                // Ends at the first scan later than t, or at the last scan. Halfway between scans
                // at 6.2 and 6.4 cm the result is 6.3 cm; scans with equal times would divide by
                // zero, so the later one is taken.
                while (next < nScans && timeAt(next) <= t) {
                    ++next;
                }
                const double tPrev = timeAt(next - 1), tNext = timeAt(next);
                const double rPrev = ppRadiusTable[next - 1][i], rNext = ppRadiusTable[next][i];
                r = tNext > tPrev ? rPrev + (rNext - rPrev) * (t - tPrev) / (tNext - tPrev) : rNext;
            }
            ppTimeTable[u][i] = r;
        }
    }
}

void BuildContiNonidTables() {
    delete pContiNonid;
    pContiNonid = new CContiNonid();
    pContiNonid->AllocTables();
    pContiNonid->FillTables();
}

void ReleaseContinuousAnalysis() {
    delete pContiNonid;
    pContiNonid = nullptr;
    bGridLimitWarningAccepted = 0;
}
