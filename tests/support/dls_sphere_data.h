// Light-scattering measurements of spheres for the tests: DLSDAT files
// written and loaded as the program loads them, then the g(1) values
// replaced by the sum of the spheres' correlation terms, computed here in
// double precision from Stokes-Einstein (water at 20 C), plus Gaussian noise.
#pragma once

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/dls_data_set.h"
#include "tests/support/dls_text.h"

namespace dls_data {

constexpr double kBoltzmann = 1.380649e-23;   // J/K
constexpr double kKelvin = 293.15;            // 20 C
constexpr double kWaterViscosity = 1.002e-3;  // Pa s
constexpr double kRefractiveIndex = 1.33;
constexpr double kAngle = 90;
constexpr double kWavelength = 633e-9;  // m

// D (cm^2/s) of a sphere of Stokes radius r (nm).
inline double SphereD(double radiusNm) {
    return kBoltzmann * kKelvin / (6 * M_PI * kWaterViscosity * radiusNm * 1e-9) * 1e4;
}

// q^2 (1/m^2) at the measurement constants above.
inline double QSquared() {
    const double q = 4 * M_PI * kRefractiveIndex * std::sin(kAngle * M_PI / 360) / kWavelength;
    return q * q;
}

struct Sphere {
    double radiusNm;
    double amplitude;
};

// Loads `count` measurements of `points` lag times from 1e-7 s to 1 s (log
// spaced) and puts g(1) of the spheres plus noise into each.
inline void Load(const std::string& folder, const std::vector<Sphere>& spheres, double noise,
                 int count = 2, int points = 120, unsigned seed = 7) {
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
        DlsTestFile file;
        file.temperature = 20;
        file.time = 100.0 * (k + 1);
        file.refractiveIndex = kRefractiveIndex;
        file.viscosity = kWaterViscosity * 10;  // poise
        file.angle = kAngle;
        file.wavelength = kWavelength;
        file.rows.clear();
        for (int j = 0; j < points; ++j) {
            file.rows.push_back({1e-7 * std::pow(10.0, 7.0 * j / (points - 1)), 0.5});
        }
        names.push_back("sphere" + std::to_string(k) + ".dlsdat");
        file.Write(folder + "/" + names.back());
    }
    LoadDlsData(nullptr, FileSelection{folder, names, {}});
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0.0, noise);
    for (int s = 1; s <= nScans; ++s) {
        pDlsHeaders[s].bFieldAcf = 1;
        for (int j = 1; j <= pnPoints[s]; ++j) {
            const double tau = std::pow(10.0, double(ppRadius[s][j]));
            double g1 = 0;
            for (const Sphere& sphere : spheres) {
                g1 += sphere.amplitude *
                      std::exp(-1e-4 * SphereD(sphere.radiusNm) * QSquared() * tau);
            }
            ppData[s][j] = float(g1 + (noise > 0 ? gauss(random) : 0.0));
        }
    }
}

}  // namespace dls_data
