// Element integrals of the piecewise-linear hat functions phi_i of the radial
// grid with the sector weights r and r^2, in closed form: the exact integrals
// of the piecewise polynomials involved, so that the matrices can be rebuilt
// at every step.
//
// Most take a last index L: the grid then ends at node L (L is capped at
// nGrid), node L has its left element only, and indices outside 1..L give 0.
#include <algorithm>
#include <cstdlib>

#include "lamm/lamm_ideal.h"
#include "lamm/solvent_fe_integrals.h"
#include "lamm/uniform_fe_integrals.h"

namespace {

bool Outside(int i, int j, int L) {
    return i < 1 || j < 1 || i > L || j > L || std::abs(i - j) > 1;
}

}  // namespace

double CLammIdeal::NodeWeight(int i, int L) const {
    L = std::min(L, nGrid);
    if (i < 1 || i > L) {
        return 0;
    }
    const double* r = pRadius;
    if (i == 1) {
        return (r[2] - r[1]) * (r[2] + 2 * r[1]) / 6;
    }
    if (i == L) {
        return (r[L] - r[L - 1]) * (2 * r[L] + r[L - 1]) / 6;
    }
    return (r[i + 1] - r[i - 1]) * (r[i - 1] + r[i] + r[i + 1]) / 6;
}

double CLammIdeal::MassIntegral(int i, int j, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* r = pRadius;
    if (i == 1 && j == 1) {
        return (r[2] - r[1]) * (3 * r[1] + r[2]) / 12;
    }
    if ((i == 1 && j == 2) || (i == 2 && j == 1)) {
        return (r[2] * r[2] - r[1] * r[1]) / 12;
    }
    if (i == 2 && j == 2) {
        return (r[3] - r[1]) * (r[1] + 2 * r[2] + r[3]) / 12;
    }
    if (i == L - 1 && j == L - 1) {
        return (r[L] - r[L - 2]) * (r[L - 2] + 2 * r[L - 1] + r[L]) / 12;
    }
    if ((i == L - 1 && j == L) || (i == L && j == L - 1)) {
        return (r[L] * r[L] - r[L - 1] * r[L - 1]) / 12;
    }
    if (i == L && j == L) {
        return (r[L] - r[L - 1]) * (3 * r[L] + r[L - 1]) / 12;
    }
    if (j == i - 1) {
        return (r[i] * r[i] - r[i - 1] * r[i - 1]) / 12;
    }
    if (j == i) {
        return (r[i + 1] - r[i - 1]) * (r[i - 1] + 2 * r[i] + r[i + 1]) / 12;
    }
    return (r[i + 1] * r[i + 1] - r[i] * r[i]) / 12;
}

double CLammIdeal::DiffusionIntegral(int i, int j, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* r = pRadius;
    if (i == 1 && j == 1) {
        return (r[1] + r[2]) / (2 * (r[2] - r[1]));
    }
    if (i == 1 && j == 2) {
        return -(r[1] + r[2]) / (2 * (r[2] - r[1]));
    }
    if (i == L && j == L - 1) {
        return -(r[L] + r[L - 1]) / (2 * (r[L] - r[L - 1]));
    }
    if (i == L && j == L) {
        return (r[L] + r[L - 1]) / (2 * (r[L] - r[L - 1]));
    }
    if (j == i - 1) {
        return -(r[i] + r[i - 1]) / (2 * (r[i] - r[i - 1]));
    }
    if (j == i) {
        return r[i] * (r[i + 1] - r[i - 1]) / ((r[i] - r[i - 1]) * (r[i + 1] - r[i]));
    }
    return -(r[i] + r[i + 1]) / (2 * (r[i + 1] - r[i]));
}

double CLammIdeal::SedimentationIntegral(int i, int j, int L) const {
    L = std::min(L, nGrid);
    if (Outside(i, j, L)) {
        return 0;
    }
    const double* r = pRadius;
    // The integral of r^2 times a hat half over one element, rising towards
    // b (Rising) or falling from a (Falling), divided by the element length.
    const auto rising = [](double a, double b) { return (3 * b * b + 2 * a * b + a * a) / 12; };
    const auto falling = [](double a, double b) { return (3 * a * a + 2 * a * b + b * b) / 12; };
    if (i == 1 && j == 1) {
        return -falling(r[1], r[2]);
    }
    if (i == 1 && j == 2) {
        return -rising(r[1], r[2]);
    }
    if (i == 2 && j == 1) {
        return falling(r[1], r[2]);
    }
    if (i == L - 1 && j == L) {
        return -rising(r[L - 1], r[L]);
    }
    if (i == L && j == L - 1) {
        return falling(r[L - 1], r[L]);
    }
    if (i == L && j == L) {
        return rising(r[L - 1], r[L]);
    }
    if (j == i - 1) {
        return falling(r[i - 1], r[i]);
    }
    if (j == i) {
        return -(r[i + 1] - r[i - 1]) * (r[i - 1] + 2 * r[i] + r[i + 1]) / 12;
    }
    return -rising(r[i], r[i + 1]);
}

double CLammIdeal::SolventDiffusionIntegral(int i, int j, const double* radii, int L) const {
    return SolventDiffElement(radii, pViscosityFactor, i, j, std::min(L, nGrid));
}

double CLammIdeal::SolventSedimentationIntegral(int i, int j, const double* radii, int L) const {
    return SolventSedElement(radii, pViscosityFactor, pBuoyancyFactor, i, j, std::min(L, nGrid));
}

double CLammIdeal::SolventOutflowDiffusion(const double* radii, int L) const {
    return SolventDiffBoundary(radii, pViscosityFactor, std::min(L, nGrid));
}

double CLammIdeal::SolventOutflowSedimentation(const double* radii, int L) const {
    return SolventSedBoundary(radii, pViscosityFactor, pBuoyancyFactor, std::min(L, nGrid));
}

double CLammIdeal::UniformSpacing() const {
    return (fBottom - fMeniscus) / (nGrid - 1);
}

double CLammIdeal::UniformMassIntegral(int i, int j) const {
    return UniformGridMass(pRadius, nGrid, UniformSpacing(), i, j);
}

double CLammIdeal::UniformDiffusionIntegral3(int i, int j, int k) const {
    return UniformGridDiffusion3(pRadius, nGrid, UniformSpacing(), i, j, k);
}

double CLammIdeal::UniformSedimentationIntegral3(int i, int j, int k) const {
    return UniformGridSedimentation3(pRadius, nGrid, UniformSpacing(), i, j, k);
}
