// The radial grid of the solver: its size (fixed, or from the diffusion spread
// of the boundary when it reaches the left fitting limit), its layout, the
// test for a steep equilibrium gradient at the bottom, and the grid-sized
// arrays.
#include <cmath>

#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"

namespace {

constexpr double kGas = 8.31451e7;  // erg/(mol K)
// The spreading layout is worth its irregular spacing only from this size on.
constexpr int kLeastSpreadingGrid = 50;
constexpr int kLeastGrid = 3;

// The spreading layout from m to b with spacing u up to the first radius
// beyond rL and widening spacing after it, at most nMax points; writes the
// radii into r when given and returns the number of points.
int SpreadingLayout(double* r, int nMax, double m, double b, double u, double rL) {
    const auto put = [r](int i, double x) {
        if (r != nullptr) {
            r[i] = x;
        }
    };
    int i = 1;
    double x = m;
    put(1, m);
    while (x <= rL) {
        if (i >= nMax - 1 || m + i * u >= b) {
            put(i + 1, b);
            return i + 1;
        }
        ++i;
        x = m + (i - 1) * u;
        put(i, x);
    }
    for (;;) {
        const double delta = u * std::sqrt(((x - m) / (rL - m)) * (rL / x));
        if (x + delta >= b || i >= nMax - 1) {
            put(i + 1, b);
            return i + 1;
        }
        x += delta;
        ++i;
        put(i, x);
    }
}

// Whether the sedimentation equilibrium at angular velocity omega piles the
// species up so steeply at the bottom that back-diffusion must be cut off.
bool SteepAt(const CLammIdeal& lamm, double omega, double T, double s, double D) {
    const double sigma = (s * 1e-13 * T * kGas / D) * omega * omega / (T * 2 * kGas);
    const double m2 = lamm.fMeniscus * lamm.fMeniscus;
    const double b2 = lamm.fBottom * lamm.fBottom;
    const double rR2 = double(lamm.fFitRight) * lamm.fFitRight;
    if (sigma > 100 || sigma * (b2 - rR2) > 100) {
        return true;
    }
    const double mean =
        ((std::exp(sigma * (b2 - rR2)) - std::exp(sigma * (m2 - rR2))) / (2 * sigma)) /
        ((b2 - m2) / 2);
    return 1 / mean < lamm.fSteepThreshold;
}

// The spacing of the second element of the geometric grid of n points from
// m to b, m (q^(1.5/(n-1)) - q^(0.5/(n-1))) with q = b/m; it shrinks as n
// grows. Written with expm1, so that it stays exact for sizes far beyond
// any grid, where the difference of the two powers would cancel to 0.
double SecondGeometricSpacing(double m, double b, double n) {
    const double lnq = std::log(b / m);
    return m * std::exp(0.5 * lnq / (n - 1)) * std::expm1(lnq / (n - 1));
}

// The size of the geometric grid whose second element is no wider than h:
// one more than the largest size up to `uniform` whose second element is
// wider, at least `least` (and `uniform` itself when that is not above
// `least`). Found by bisection, so that a huge uniform size (a large number
// of points per spread) costs a few dozen steps instead of one step per
// point.
float GeometricGridSize(double m, double b, double h, float uniform, int least) {
    if (!(uniform > least)) {
        return uniform;
    }
    // Sizes in (least, wider] have wider second elements; those in
    // (narrower, uniform] do not.
    double wider = least;
    double narrower = uniform;
    if (SecondGeometricSpacing(m, b, narrower) > h) {
        return uniform + 1;
    }
    constexpr int kMostHalvings = 200;
    for (int k = 0; k < kMostHalvings && narrower - wider > 1; ++k) {
        const double middle = std::floor(wider + (narrower - wider) / 2);
        if (middle <= wider || middle >= narrower) {
            break;
        }
        (SecondGeometricSpacing(m, b, middle) > h ? wider : narrower) = middle;
    }
    return wider > least ? static_cast<float>(wider + 1) : static_cast<float>(least);
}

}  // namespace

void CLammIdeal::ChooseGridSize() {
    if (bNonidealModel) {
        bHoldFullRange = 1;
        nGrid = nGridFixed;
        // The size of the retry (the first run takes the fixed size): short
        // enough elements that sedimentation does not outrun diffusion across
        // one of them at the bottom (element Peclet number |s| w^2 b h / D of
        // 1); coarser ones make the scheme oscillate into negative values.
        fGridPointsUniform =
            fD > 0 ? static_cast<float>(
                         std::floor((fBottom - fMeniscus) * std::fabs(fOmega2S) * fBottom / fD + 1))
                   : static_cast<float>(nGridFixed);
        AllocateGrid();
        if (bForceSteep) {
            CLbShutOffBackDiffusion = 1;
        }
        return;
    }
    bool spreadingWanted = false;
    float rL = fFitLeft;
    if (bSpeedSchedule) {
        bLastFixed = 1;
        CLbShutOffBackDiffusion = 0;
        nGrid = nGridFixed;
    } else if (bAutoGrid && !bZoneLoading && fD > 0) {
        if (fFrictionalRatio < 0.5f) {
            CLbShutOffBackDiffusion = 0;
            bHoldFullRange = 1;
            nGrid = nGridFixed;
        } else {
            bHoldFullRange = 0;
            CLbShutOffBackDiffusion = SteepEquilibriumGradient(fS, fD);
            rL = std::fmax(fFitLeft, static_cast<float>(fMeniscus + 0.001));
            const double m = fMeniscus;
            const double b = fBottom;
            // How far the boundary moves while the rotor accelerates, and when
            // it reaches the left fitting limit.
            const double alpha = fAccelRate * 2 * M_PI / 60;
            const double Ta = fAccelDuration;
            const double movedInRamp = std::fabs(fS) * 1e-13 * alpha * alpha * Ta * Ta * Ta / 3 * m;
            const double rate = std::fabs(fOmega2S) * rL;
            const double tL =
                rL - m > movedInRamp ? (rL - movedInRamp - m) / rate + Ta : (rL - m) / rate;
            const double sigma = std::fmax(std::sqrt(fD * tL), 0.001);
            const double h = sigma / fGridFactor;
            float G = std::floor((b - m) * fGridFactor / sigma);
            fGridPointsUniform = G;
            fSpreadRadius = rL;
            fGridPointsGeometric = GeometricGridSize(m, b, h, G, nGridMin);
            double N = std::floor(bAltScheme ? fGridPointsGeometric : fGridPointsUniform);
            N = std::fmin(N, nGridMax);
            N = std::fmax(N, nGridMin);
            nGrid = static_cast<int>(N);
            spreadingWanted =
                bMainScheme && bSpreadingGrid && CLbShutOffBackDiffusion && !bZoneLoading;
        }
    } else {
        nGrid = nGridFixed;
    }
    if (!AllocateGrid()) {
        return;
    }
    if (fD == 0) {
        CLbShutOffBackDiffusion = 0;
        return;
    }
    const double buoyantMass = fS * 1e-13 * kGas * (fTemperature + 273.15) / fD;
    if (buoyantMass < -1e7 && fD < 1e-8 && fS < -10) {
        CLbShutOffBackDiffusion = 1;
        return;
    }
    if (spreadingWanted) {
        BuildSpreadingGrid(rL);
    }
}

bool CLammIdeal::AllocateGrid() {
    if (nGrid < kLeastGrid) {
        FreeGrid();
        return false;
    }
    // A grid of another size gets fresh arrays: reusing smaller ones would
    // write beyond their ends.
    if (bGridAllocated && nAllocatedGrid != nGrid) {
        const int n = nGrid;
        FreeGrid();
        nGrid = n;
    }
    if (!bGridAllocated) {
        pOutputConc = dvector(1, nGrid);
        pConc = dvector(1, nGrid);
        pRadius = dvector(1, nGrid);
        nAllocatedGrid = nGrid;
        bGridAllocated = 1;
    }
    LayOutGrid();
    return true;
}

void CLammIdeal::FreeGrid() {
    free_dvector(pOutputConc, 1, nAllocatedGrid);
    free_dvector(pConc, 1, nAllocatedGrid);
    free_dvector(pRadius, 1, nAllocatedGrid);
    pOutputConc = pConc = pRadius = nullptr;
    nAllocatedGrid = 0;
    bGridAllocated = 0;
}

bool CLammIdeal::ResizeGrid(int n) {
    if (!bGridAllocated) {
        return false;
    }
    FreeGrid();
    nGrid = n;
    return AllocateGrid();
}

int CLammIdeal::BuildSpreadingGrid(float rL) {
    if (fMeniscus == 0 || fBottom == 0 || rL <= fMeniscus || nGrid < kLeastSpreadingGrid ||
        !bMainScheme) {
        ResizeGrid(nGrid);
        return nGrid;
    }
    const double u = (fBottom - fMeniscus) / (nGrid - 1);
    const int count = SpreadingLayout(nullptr, nGrid, fMeniscus, fBottom, u, rL);
    FreeGrid();
    if (count < kLeastSpreadingGrid) {
        nGrid = kLeastSpreadingGrid;
        AllocateGrid();
        return nGrid;
    }
    nGrid = count;
    fSpreadFrom = rL;
    fSpreadSpacing = u;
    bSpreadingGridOn = 1;
    AllocateGrid();
    bSpreadingGridOn = 0;
    return nGrid;
}

void CLammIdeal::LayOutGrid() {
    const double m = fMeniscus;
    const double b = fBottom;
    const int N = nGrid;
    bNonUniformGrid = 0;
    if (bAltScheme && !bMainScheme) {
        const double q = b / m;
        const double e = std::pow(q, 1.0 / (N - 1));
        pRadius[1] = m;
        pRadius[2] = m * std::pow(q, (fFrameS >= 0 ? 0.5 : 1.5) / (N - 1));
        for (int i = 3; i < N; ++i) {
            pRadius[i] = pRadius[i - 1] * e;
        }
        pRadius[N] = b;
    } else if (!bMainScheme) {
        for (int i = 1; i <= N; ++i) {
            pRadius[i] = m + (i - 0.5) * (b - m) / N;
        }
    } else if (bSpreadingGridOn) {
        SpreadingLayout(pRadius, N, m, b, fSpreadSpacing, fSpreadFrom);
        bNonUniformGrid = 1;
    } else {
        for (int i = 1; i <= N; ++i) {
            pRadius[i] = m + (i - 1) * (b - m) / (N - 1);
        }
    }
}

bool CLammIdeal::SteepEquilibriumGradient(double s, double D) const {
    if (bForceSteep) {
        return true;
    }
    if (!bSteepTest || s <= 0 || D <= 0) {
        return false;
    }
    const ScanHeader& last = pScanHeaders[piScanOrder[nScans]];
    return SteepAt(*this, last.fRpm * 2 * M_PI / 60, last.fTemperature + 273.15, s, D);
}

bool CLammIdeal::SteepGradientAtFinalSpeed(double t, double rpm, double s, double D) const {
    if (!bSpeedSchedule || !SpeedNeverDrops(t)) {
        return false;
    }
    if (bForceSteep) {
        return true;
    }
    if (!bSteepTest || s <= 0 || D <= 0) {
        return false;
    }
    const ScanHeader& last = pScanHeaders[piScanOrder[nScans]];
    return SteepAt(*this, rpm * 2 * M_PI / 60, last.fTemperature + 273.15, s, D);
}

bool CLammIdeal::NeglectSmallDiffusion() {
    if (!bSpeedSchedule || bKeepSmallDiffusion || fS <= 0 || fD == 0) {
        return false;
    }
    // The last scan whose boundary is still inside the fitting window.
    int inside = 0;
    for (int k = 1; k <= nScans; ++k) {
        const ScanHeader& header = pScanHeaders[piScanOrder[k]];
        if (fMeniscus * std::exp(header.dW2t * fS * 1e-13) >= fFitRight) {
            break;
        }
        inside = k;
    }
    if (inside == 0) {
        fD = 0;
        return true;
    }
    const double t = pScanHeaders[piScanOrder[inside]].dTime;
    const double spacing = (fBottom - fMeniscus) / (nGrid - 1);
    if (10 * spacing >= std::sqrt(fD * t)) {
        fD = 0;
        return true;
    }
    return false;
}
