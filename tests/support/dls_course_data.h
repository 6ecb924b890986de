// A time course of light-scattering measurements for the tests and the
// benchmark of the I(Rh,t) analysis: DLSDAT files written with their
// recording times and loaded as the program loads them, then the g(1) values
// replaced by the correlation term of one sphere per record (its radius may
// change with time), computed here from Stokes-Einstein (water at 20 C),
// plus Gaussian noise; and the model selected as its command would.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "fitting/model_params_transfer.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/support/dls_sphere_data.h"
#include "tests/support/dls_text.h"

namespace dls_course {

// Writes the records of a short course into folder (made if missing) and
// returns their paths: records at 0, 60, 120 and 180 s of spheres of 5 nm
// (the first two) and 10 nm, as g(2) - 1 on 120 lags (1e-7 to 1 s), to be
// loaded by the load command.
inline std::vector<std::string> WriteTwoSizeCourse(const std::string& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (int k = 0; k < 4; ++k) {
        DlsTestFile file;
        file.time = 60.0 * k;
        file.refractiveIndex = dls_data::kRefractiveIndex;
        file.viscosity = dls_data::kWaterViscosity * 10;  // poise
        file.angle = dls_data::kAngle;
        file.wavelength = dls_data::kWavelength;
        file.rows.clear();
        const double d = dls_data::SphereD(k < 2 ? 5.0 : 10.0);
        for (int j = 0; j < 120; ++j) {
            const double tau = 1e-7 * std::pow(10.0, 7.0 * j / 119);
            const double g1 = std::exp(-1e-4 * d * dls_data::QSquared() * tau);
            file.rows.push_back({tau, g1 * g1});
        }
        paths.push_back(folder + "r" + std::to_string(k) + ".dlsdat");
        file.Write(paths.back());
    }
    return paths;
}

// `count` records of g(1) on 120 lags (1e-7 to 1 s), record k (from 0)
// recorded at start + k x interval seconds, of a sphere of radius(k) nm.
inline void Load(const std::string& folder, int count, double interval, double start,
                 const std::function<double(int)>& radius, double noise) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
        DlsTestFile file;
        file.temperature = 20;
        file.time = start + interval * k;
        file.refractiveIndex = dls_data::kRefractiveIndex;
        file.viscosity = dls_data::kWaterViscosity * 10;  // poise
        file.angle = dls_data::kAngle;
        file.wavelength = dls_data::kWavelength;
        file.rows.clear();
        for (int j = 0; j < 120; ++j) {
            file.rows.push_back({1e-7 * std::pow(10.0, 7.0 * j / 119), 0.5});
        }
        char name[32];
        std::snprintf(name, sizeof name, "r%03d.dlsdat", k);
        names.push_back(name);
        file.Write(folder + "/" + names.back());
    }
    LoadDlsData(nullptr, FileSelection{folder, names, {}});
    std::mt19937 random(11);
    std::normal_distribution<double> gauss(0.0, noise);
    for (int s = 1; s <= nScans; ++s) {
        pDlsHeaders[s].bFieldAcf = 1;
        const double d = dls_data::SphereD(radius(s - 1));
        for (int j = 1; j <= pnPoints[s]; ++j) {
            const double tau = std::pow(10.0, double(ppRadius[s][j]));
            const double g1 = std::exp(-1e-4 * d * dls_data::QSquared() * tau);
            ppData[s][j] = float(g1 + (noise > 0 ? gauss(random) : 0.0));
        }
    }
}

// I(Rh,t) over 1..100 nm on the grid points asked for, windows of the
// minutes given (slot 11).
inline void Select(int points, float minutes) {
    const SolutionParamsRecord solvent = SolutionParams;
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    bModelContinuousInS = bModelDlsRh = bModelDlsD = 0;
    bModelDlsRhTime = 1;
    CollectModelParams();
    float* slot = ModelParams.pValue;
    slot[1] = 1.0f;
    slot[5] = 100.0f;
    slot[9] = float(points);
    slot[2] = 0.55f;
    slot[11] = minutes;
    // The solvent as the loader set it, as the model command puts it.
    slot[12] = solvent.fRelViscosity * 0.01002f;
    slot[7] = solvent.fBufferDensity;
    slot[3] = solvent.fVbar;
    slot[4] = solvent.fHydration;
    for (int k = 1; k <= 12; ++k) {
        ModelParams.pFloated[k] = 0;
    }
    ApplyModelParams();
}

}  // namespace dls_course
