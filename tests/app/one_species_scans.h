// Sedimentation velocity scans of one species of known s and M, written as
// scan files for the tests that load them as a user does: a compact particle
// of 100 kDa with f/f0 1.2, vbar 0.73 cm^3/g in water at 20 C (the
// program's start values of the solution), at 50,000 rpm. The boundary is
// the approximate solution of the Lamm equation for a sector-shaped cell far
// from the bottom: the plateau c0 exp(-2 s w^2 t) and a spread of
// erfc((rb - r) / (2 sqrt(D t))) around rb = m exp(s w^2 t), computed here
// in double precision and independent of the program's solvers.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/scan_file.h"
#include "data/scan_header.h"
#include "state/model_params.h"
#include "tests/support/absorbance_scan_header.h"

namespace one_species {

inline constexpr double kMass = 100000;  // g/mol
inline constexpr double kFf0 = 1.2;
inline constexpr double kMeniscus = 6.0, kBottom = 7.2;  // cm

// s (S) of a compact particle of mass M (g/mol) and frictional ratio f/f0,
// vbar 0.73 cm^3/g in water at 20 C: s = M (1 - vbar rho) / (N_A f) with
// f = f/f0 6 pi eta R0, R0 = (3 M vbar / (4 pi N_A))^(1/3).
inline double SOfMass(double mass, double ff0 = kFf0) {
    constexpr double kAvogadro = 6.02214e23, kVbar = 0.73, kDensity = 1.0, kViscosity = 0.01002;
    const double r0 = std::cbrt(3 * mass * kVbar / (4 * M_PI * kAvogadro));
    const double friction = ff0 * 6 * M_PI * kViscosity * r0;
    return mass * (1 - kVbar * kDensity) / (kAvogadro * friction) * 1e13;
}

// The molar mass of an s under the same conditions: s grows as M^(2/3).
inline double MassOfS(double s, double ff0 = kFf0) {
    return std::pow(s / SOfMass(1, ff0), 1.5);
}

// D (cm^2/s) of the particle by Svedberg's relation: D = s R T / (M (1 - vbar rho)).
inline double DOfMass(double mass) {
    constexpr double kGas = 8.314462618e7, kKelvin = 293.15;
    return SOfMass(mass) * 1e-13 * kGas * kKelvin / (mass * (1 - 0.73));
}

// Writes scans "species<k>.ra1" into the folder (ending in '/') at the times
// (s), radii 6.02 to 7.15 cm every 0.01 cm, loading 1; returns the names.
// Fluorescence scans ('F') may carry a signal that grows with time as
// (1 + growthPerHour t/h).
inline std::vector<std::string> WriteScans(const std::string& folder,
                                           const std::vector<double>& times, char type = 'R',
                                           double growthPerHour = 0) {
    const double s = SOfMass(kMass) * 1e-13, d = DOfMass(kMass);
    const double omega2 = std::pow(50000 * M_PI / 30, 2);
    constexpr int kPoints = 114;
    std::vector<std::string> names;
    for (std::size_t k = 0; k < times.size(); ++k) {
        const double t = times[k];
        const double boundary = kMeniscus * std::exp(s * omega2 * t);
        const double plateau = std::exp(-2 * s * omega2 * t) * (1 + growthPerHour * t / 3600);
        std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1);
        for (int j = 1; j <= kPoints; ++j) {
            const double r = 6.02 + 0.01 * (j - 1);
            radius[j] = static_cast<float>(r);
            signal[j] = static_cast<float>(plateau * 0.5 *
                                           std::erfc((boundary - r) / (2 * std::sqrt(d * t))));
            third[j] = 0.01f;
        }
        ScanHeader header = AbsorbanceScanHeader(t, 1);
        header.dTime = t;
        header.dW2t = omega2 * t;
        header.cType = type;
        const std::string name = "species" + std::to_string(k + 1) + ".ra1";
        EXPECT_TRUE(WriteScanFile((folder + name).c_str(), kPoints, radius.data(), signal.data(),
                                  third.data(), "one species", 0, &header));
        names.push_back(name);
    }
    return names;
}

// Meniscus, bottom and fitting limits placed on the written scans as a user
// drags them: the cell of the scans, the fit from 6.05 to 7.1 cm.
inline void PlaceCellAndFitLimits() {
    Meniscus.fValue = float(kMeniscus);
    Bottom.fValue = float(kBottom);
    FitLeftLim = 6.05f;
    FitRightLim = 7.1f;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
}

}  // namespace one_species
