// What a Monte-Carlo series holds between MonteCarloForDistributions and
// EndMonteCarlo, shared by the series and its statistics.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "numerics/ccurve.h"
#include "numerics/cvector.h"

struct MCSeries {
    int values = 0;     // values of a distribution row (two-dimensional values for c(s,ff0))
    int marginals = 0;  // values of a marginal row, the grid points
    bool twoDimensional = false;
    // Row k of (iterations + 1) rows of values + 1 floats; for the
    // two-dimensional models also the s marginals.
    std::vector<float> distributions;
    std::vector<float> marginalRows;
    std::vector<float> mean, low, high;  // [0..marginals]
    std::filesystem::path folder;
    // The band over the distribution plot's abscissa.
    std::unique_ptr<CVector> bandX, highY, lowY;
    std::unique_ptr<CCurve> highCurve, lowCurve;
    bool curvesInPlot = false;

    float* row(int k) { return distributions.data() + std::size_t(k) * (values + 1); }
    float* marginal(int k) {
        return twoDimensional ? marginalRows.data() + std::size_t(k) * (marginals + 1) : row(k);
    }
};

// The series held, or null.
extern std::unique_ptr<MCSeries> pMCSeries;

// Writes the current distribution curve as folder/name.dat; false (said in a
// box) when the file could not be written.
bool WriteMCDistributionFile(const std::filesystem::path& folder, const char* name);
