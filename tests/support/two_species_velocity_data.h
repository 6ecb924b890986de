// A sedimentation velocity data set of two species made in memory by the
// discrete-species simulation (the per-species Lamm solver), for the tests
// and the benchmark of the distribution run: 3.0 and 7.0 S at f/f0 1.25
// (vbar 0.73, water at 20 C), loadings 0.4 and 0.6, 50,000 rpm, meniscus 6.0
// and bottom 7.2 cm, radii from 5.95 cm, fit limits 6.05 to 7.1 cm, seeded
// Gaussian noise, and optionally a time-invariant profile and scan offsets.
// The caller holds a headless session, restores the globals and has the hooks
// of the program's start-up installed, through which the simulation stores
// its scans; a species simulated without signal throws.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "numerics/random_numbers.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace velocity_data {

inline constexpr double kRpm = 50000;
inline constexpr double kS[3] = {0, 3.0, 7.0};
inline constexpr double kLoading[3] = {0, 0.4, 0.6};
inline constexpr double kFf0 = 1.25;
inline constexpr double kVbar = 0.73;
inline constexpr double kDensity = 0.99823;    // water at 20 C (g/ml)
inline constexpr double kViscosity = 0.01002;  // water at 20 C (poise)

// D (cm^2/s) of a species of s (S) and f/f0 by the Svedberg and Stokes
// relations, computed here on its own: M from s with the friction of a
// sphere of volume M vbar / N_A enlarged by f/f0, then D = s R T / (M (1 -
// vbar rho)).
inline double DiffusionOf(double sSvedberg) {
    constexpr double kNA = 6.02214076e23, kR = 8.314462618e7, kT = 293.15;
    const double s = sSvedberg * 1e-13;
    const double buoyancy = 1 - kVbar * kDensity;
    // s = M buoyancy / (N_A 6 pi eta f/f0 (3 M vbar / (4 pi N_A))^(1/3))
    const double k =
        buoyancy / (kNA * 6 * M_PI * kViscosity * kFf0 * std::cbrt(3 * kVbar / (4 * M_PI * kNA)));
    const double M = std::pow(s / k, 1.5);
    return s * kR * kT / (M * buoyancy);
}

inline double TIProfile(double r) {
    return 0.02 * std::sin(2 * M_PI * (r - 6) / 0.35) + 0.01 * std::cos(7 * r);
}
inline double RIOffset(int scan) {
    return 0.01 * std::sin(1.7 * scan);
}

// A species of the simulated data: s (S), D (cm^2/s) and loading.
struct Species {
    double s, d, loading;
};

// The signal of the species on every scan's radii, [scan][point], each
// simulated on its own by the discrete-species model and summed. The
// discrete model is off afterwards.
inline std::vector<std::vector<double>> SimulatedSpecies(const std::vector<Species>& species) {
    bModelDiscreteSpecies = 1;
    bModelContinuous = 0;
    FitControl.bParamsAsM = 0;
    FitControl.bFitTINoise = 0;
    bFitRINoise = bLinearBaseline = bLinearAmplitudes = 0;
    Baseline.fValue = 0;
    std::vector<std::vector<double>> sum(nScans + 1, std::vector<double>(pnPoints[1] + 1));
    for (const Species& sp : species) {
        DiscreteSpecies = DiscreteSpeciesRecord{};
        DiscreteSpecies.pPresent[1] = 1;
        DiscreteSpecies.pSpeciesConc[1] = float(sp.loading);
        DiscreteSpecies.pS[1] = float(sp.s);
        DiscreteSpecies.pMOrD[1] = float(sp.d * 1e7);
        CollectModelParams();
        RunDiscreteSed(nullptr);
        double largest = 0;
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                sum[i][j] += ppFit[i][j];
                largest = std::max(largest, double(ppFit[i][j]));
            }
        }
        // The plateau of the earliest scans is the loading diluted a little:
        // a signal far below it means the simulation stored no scans (a hook
        // the program installs at start-up was missing or replaced).
        if (!(largest > 0.5 * sp.loading)) {
            throw std::runtime_error("the simulated species of " + std::to_string(sp.s) +
                                     " S holds no signal: largest " + std::to_string(largest) +
                                     " for a loading of " + std::to_string(sp.loading));
        }
    }
    bModelDiscreteSpecies = 0;
    DiscreteSpecies = DiscreteSpeciesRecord{};
    return sum;
}

// The signal of the species (s in S, loading) at f/f0 1.25.
inline std::vector<std::vector<double>> Simulated(
    const std::vector<std::pair<double, double>>& species) {
    std::vector<Species> all;
    for (const auto& [s, loading] : species) {
        all.push_back({s, DiffusionOf(s), loading});
    }
    return SimulatedSpecies(all);
}

struct Shape {
    int scans = 40;
    double interval = 300;   // s between scans, the first at `interval`
    int points = 600;        // radii from 5.95 cm
    double spacing = 0.002;  // cm
    double noise = 0.005;
    bool systematic = false;
    unsigned seed = 2026;
};

// Lays out the scans and fills them with the signal that `signal` gives,
// [scan][point] on the scans' radii, plus the noise. The common grid is built
// before `signal` is asked and again afterwards.
inline void MakeFromSignal(const Shape& shape,
                           const std::function<std::vector<std::vector<double>>()>& signal) {
    FreeDataSet();
    AllocateScanArrays(shape.scans);
    nScans = shape.scans;
    const double omega = kRpm * 2 * M_PI / 60;
    for (int i = 1; i <= nScans; ++i) {
        ScanHeader& h = pScanHeaders[i];
        h.cType = 'R';
        h.fRpm = float(kRpm);
        h.dTime = h.dRecordedTime = shape.interval * i;
        h.dW2t = omega * omega * h.dTime;
        h.fTemperature = 20;
        h.dEstAcceleration = 400;
        h.dEstAccelDuration = 0;
        pnPoints[i] = shape.points;
        for (auto* rows :
             {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
            (*rows)[i] = vector(1, shape.points);
        }
        for (int j = 1; j <= shape.points; ++j) {
            ppRadius[i][j] = float(5.95 + (j - 1) * shape.spacing);
            ppData[i][j] = ppFit[i][j] = ppComponentSignal[i][j] = ppResiduals[i][j] = 0;
            ppThirdColumn[i][j] = 1;
        }
        piScanOrder[i] = i;
    }
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.05f;
    FitRightLim = 7.1f;
    SolutionParams.fVbar = SolutionParams.fVbar20 = float(kVbar);
    SolutionParams.fBufferDensity = float(kDensity);
    SolutionParams.fVRho = float(kVbar * kDensity);
    SolutionParams.fRelViscosity = 1.0f;
    SolutionParams.fTemperature = 293.15f;
    BuildCommonRadialGrid();
    ApplyLeftFitLimit();
    ApplyRightFitLimit();

    const auto sum = signal();
    SeedGaussianDeviate(shape.seed);
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= shape.points; ++j) {
            double y = sum[i][j] + shape.noise * GaussianDeviate(1.0f);
            if (shape.systematic) {
                y += TIProfile(ppRadius[i][j]) + RIOffset(i);
            }
            ppData[i][j] = float(y);
            ppFit[i][j] = 0;
        }
    }
    BuildCommonRadialGrid();
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
}

// Loads the scans, simulates the species (by default the two at f/f0 1.25)
// into the data and adds the noise. Afterwards the discrete model is off and
// the common grid built.
inline void Make(const Shape& shape, const std::vector<Species>& species = {}) {
    MakeFromSignal(shape, [&] {
        return species.empty() ? Simulated({{kS[1], kLoading[1]}, {kS[2], kLoading[2]}})
                               : SimulatedSpecies(species);
    });
}

// The signal of a species that does not diffuse, on every scan's radii
// ([scan][point]): the sharp boundary at meniscus e^(s w^2 t) and, beyond
// it, the plateau of the loading diluted radially to loading e^(-2 s w^2 t).
inline std::vector<std::vector<double>> SharpBoundary(double s, double loading) {
    std::vector<std::vector<double>> signal(nScans + 1, std::vector<double>(pnPoints[1] + 1));
    const double omega = kRpm * 2 * M_PI / 60;
    for (int i = 1; i <= nScans; ++i) {
        const double x = s * 1e-13 * omega * omega * pScanHeaders[i].dTime;
        const double boundary = Meniscus.fValue * std::exp(x);
        for (int j = 1; j <= pnPoints[i]; ++j) {
            signal[i][j] = ppRadius[i][j] >= boundary ? loading * std::exp(-2 * x) : 0;
        }
    }
    return signal;
}

// c(s) over 0..sMax S at f/f0 1.25 and P 0.95 with the grid points asked
// for, written into the parameter vector as the parameter dialog would, and
// applied.
inline void SelectCs(int gridPoints, float sMax = 15) {
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    bModelContinuousInS = 1;
    DiscreteSpecies = DiscreteSpeciesRecord{};
    CollectModelParams();
    float* slot = ModelParams.pValue;
    slot[1] = 0;
    slot[5] = sMax;
    slot[9] = float(gridPoints);
    slot[2] = 0.95f;
    slot[3] = float(kVbar);
    slot[4] = SolutionParams.fHydration;
    slot[7] = float(kDensity);
    slot[12] = float(kViscosity);
    slot[11] = float(kFf0);
    for (int k : {1, 2, 3, 4, 5, 7, 9, 11, 12}) {
        ModelParams.pFloated[k] = 0;
    }
    ApplyModelParams();
}

// c(s, f/f0) in place of c(s), written into the parameter vector as the
// parameter dialog would (not applied): s from 0.5 S (slot 1) on 10 points
// (slot 9), f/f0 from 1 (slot 10) to 2 (slot 6) on 3 points (slot 8), 30 grid
// points in all.
inline void SelectCsFf0() {
    bModelContinuousInS = 0;
    bModelCsFf0 = 1;
    const std::pair<int, float> entries[] = {{1, 0.5f}, {9, 10}, {10, 1}, {6, 2}, {8, 3}};
    for (const auto& [slot, value] : entries) {
        ModelParams.pValue[slot] = value;
    }
}

// The scans of the data set written into the folder (ending in '/') as
// "00001.ra1", "00002.ra1", ... with the time-checked mark, for a test to
// load them as a user does; the data set is freed. Returns the paths; a file
// that cannot be written throws.
inline std::vector<std::string> WriteScansAndFree(const std::string& folder) {
    std::vector<std::string> files;
    for (int i = 1; i <= nScans; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%05d.ra1", i);
        files.push_back(folder + name);
        if (!WriteScanFile(files.back().c_str(), pnPoints[i], ppRadius[i], ppData[i],
                           ppThirdColumn[i], "two species", 1, &pScanHeaders[i])) {
            throw std::runtime_error("could not write " + files.back());
        }
    }
    FreeDataSet();
    return files;
}

}  // namespace velocity_data
