// Solutions without diffusion. With D = 0 the Lamm equation has a closed form:
// a sharp boundary moving as r0 exp(omega^2 s t) ahead of a plateau diluted
// radially as c0 exp(-2 omega^2 s t). With s = D = 0 nothing moves and every
// scan shows the loading.
#include <cmath>

#include "data/scan_header.h"
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "numerics/hydrodynamics.h"

namespace {

// The species has left the cell (or, floating, gathered at the meniscus) once
// |k tau| exceeds this.
constexpr double kLeftCell = 2;
// Boundary positions that lie beyond every radius of a cell.
constexpr double kBeyondBottom = 10;   // cm
constexpr double kBeforeMeniscus = 3;  // cm

// The sharp boundary in a compressible solvent: the solvent's density grows
// with the hydrostatic pressure, so the species' buoyancy falls with radius.
// Lengths in metres inside.
void CompressedSolventProfile(const CLammIdeal& lamm, float c0, double tau, double k, double omega,
                              const float* radii, float* out, int n) {
    const double m = lamm.fMeniscus;
    const double xm = 0.01 * m;
    const double vbar = lamm.fVbar * 0.001;
    const double rho = lamm.fBufferDensity;
    const double rhoK = 1000 * rho;
    const double P = 1 - vbar * rhoK;
    const double Q = 0.5 * vbar * rhoK * rhoK * omega * omega * lamm.fCompressibility * 1e-6;
    const double Am = P + Q * xm * xm;
    const double sPrime = (lamm.fS * 1e-13 / lamm.fBufferViscosity) * (1 - lamm.fVbar * rho) /
                          (1 - lamm.fVbar * double(STANDARDDENSITY));
    const double N = omega * omega * sPrime / P;
    double J = tau;
    if (lamm.bScanningDelay && lamm.fScanRate > 0) {
        J += (m * std::exp(k * tau) - m) / (lamm.fScanRate / 60.0);
    }
    const double E = std::exp(2 * N * J * Am);
    const auto position = [&](double x) {
        return 100 * x * std::sqrt(Am * E / (Q * x * x * E + Am - Q * x * x));
    };
    const double boundary = position(xm);
    float* R = vector(1, n);
    float* c = vector(1, n);
    int count = 0;
    for (int j = 1; j <= n; ++j) {
        const double x = 0.01 * radii[j];
        const double stretch = Q * x * x * E + Am - Q * x * x;
        R[j] = static_cast<float>(position(x));
        c[j] = static_cast<float>(c0 * stretch * stretch * std::exp(-2 * N * J * Am) / (Am * Am));
        count = j;
        if (R[j] > radii[n] + 0.001) {
            break;
        }
    }
    float* table = vector(1, n);
    InterpolateOntoGrid(n, radii, table, count, R, c);
    for (int j = 1; j <= n; ++j) {
        out[j] = radii[j] < boundary ? 0.0f : table[j];
    }
    free_vector(table, 1, n);
    free_vector(R, 1, n);
    free_vector(c, 1, n);
}

}  // namespace

void CLLammNoDiffvec(CLammIdeal* lamm, float c0, double t, double rpm, double w2t,
                     const float* radii, float* out, int n) {
    const double omega = rpm * 2 * M_PI / 60;
    double tau = t;
    double k = lamm->fOmega2S;
    if (lamm->bRotorAcceleration || lamm->bSpeedSchedule) {
        // The time at constant speed that gives the scan's omega^2 t; a scan
        // recorded at rest has seen no sedimentation.
        tau = omega > 0 ? w2t / (omega * omega) : 0;
        k = omega * omega * lamm->fS * 1e-13;
    }
    const double m = lamm->fMeniscus;
    const double b = lamm->fBottom;
    if (lamm->bCompressibleSolvent) {
        CompressedSolventProfile(*lamm, c0, tau, k, omega, radii, out, n);
    } else {
        const bool delay = lamm->fScanRate > 0 && lamm->bScanningDelay;
        const double v = lamm->fScanRate / 60.0;
        const double w = lamm->fLamellaWidth;
        double boundary;
        double plateau;
        double zoneEdge;
        if (!delay) {
            if (k > 0) {
                boundary = k * tau > kLeftCell ? kBeyondBottom : m * std::exp(k * tau);
                plateau = k * tau > kLeftCell ? 0.0 : c0 * std::exp(-2 * k * tau);
            } else {
                boundary = k * tau < -kLeftCell ? kBeforeMeniscus : b * std::exp(k * tau);
                plateau = k * tau < -kLeftCell ? 0.0 : c0 * std::exp(-2 * k * tau);
            }
            zoneEdge = (m + w) * std::exp(k * tau);
        } else {
            // The boundary is where the scanner, moving outward from the
            // meniscus, meets it.
            const double r0 = k > 0 ? m : b;
            const double delta = (r0 * std::exp(k * tau) - m) / v;
            boundary = r0 * std::exp(k * (tau + delta));
            plateau = c0 * std::exp(-2 * k * (tau + delta));
            const double deltaZone = ((m + w) * std::exp(k * tau) - m) / v;
            zoneEdge = (m + w) * std::exp(k * (tau + deltaZone));
        }
        for (int j = 1; j <= n; ++j) {
            const double r = radii[j];
            const double value = plateau * (delay ? std::exp(-2 * k * (r - m) / v) : 1.0);
            double c;
            if (lamm->bZoneLoading && lamm->bInvertedLoading) {
                c = r < boundary || r < zoneEdge ? 0.0 : value;
            } else if (lamm->bZoneLoading) {
                c = r >= boundary && r < zoneEdge ? value : 0.0;
            } else if (k > 0) {
                c = r < boundary ? 0.0 : value;
            } else {
                c = r > boundary ? 0.0 : value;
            }
            out[j] = static_cast<float>(c);
        }
    }
    if (lamm->bFiniteAperture) {
        lamm->AverageOverApertureFloat(n, lamm->fApertureWidth, radii, out);
    }
}

void CLammIdeal::SolveWithoutDiffusion() {
    for (int scan = 1; scan <= nScans; ++scan) {
        const ScanHeader& header = pScanHeaders[scan];
        CLLammNoDiffvec(this, static_cast<float>(fC0), fTimeOffset + header.dTime, header.fRpm,
                        header.dW2t, ScanRadii(scan), ScanRow(scan), ScanPoints(scan));
    }
    FinishOutput();
}

void CLammIdeal::SolveStatic() {
    for (int scan = 1; scan <= nScans; ++scan) {
        InterpolateOntoGridFromDouble(ScanPoints(scan), ScanRadii(scan), ScanRow(scan), nGrid,
                                      pRadius, pConc);
    }
    FinishOutput();
}
