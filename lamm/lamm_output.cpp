// Output of the solver: sampling the grid profile at a scan's time (with the
// optional scanning delay and aperture averaging), the output rows, and the
// per-scan signal factors of the optics (magnification gradient, signal drift
// and decay, excitation shadow).
#include <cmath>

#include "data/scan_header.h"
#include "lamm/detection_models.h"
#include "lamm/lamm_ideal.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"

namespace {

// A scan taken with the scanning delay is assembled in this many pieces.
constexpr int kScanPieces = 100;
// Absorbances from this value on are taken as saturated and left alone.
constexpr double kSaturatedAbsorbance = 100;
// Standard deviation of a Gaussian per unit of full width at half maximum.
constexpr double kSigmaPerFwhm = 0.42462845010615713;

// Aperture averaging in absorbance: the detector sees the transmitted light,
// averaged with Gaussian weights over twice the aperture's sigma.
template <class R, class V>
void AverageAbsorbance(int n, float width, const R* r, V* values) {
    const double sigma = kSigmaPerFwhm * width;
    // The loop below overwrites values in place while later points still need their neighbours'
    // unaveraged readings, so it reads from this copy.
    double* before = dvector(1, n);
    for (int i = 1; i <= n; ++i) {
        before[i] = values[i];
    }
    for (int i = 1; i <= n; ++i) {
        // A saturated point keeps its own value but still enters its neighbours' averages, where
        // it adds weight and almost no light.
        if (before[i] >= kSaturatedAbsorbance) {
            continue;
        }
        double weights = 0;
        double light = 0;
        for (int j = 1; j <= n; ++j) {
            const double d = double(r[j]) - double(r[i]);
            if (std::fabs(d) <= 2 * sigma) {
                const double w = std::exp(-d * d / (sigma * sigma));
                weights += w;
                // Light is averaged, not absorbance: two equally weighted points of absorbance 0
                // and 1 give light 0.55, hence absorbance 0.26 rather than 0.5.
                light += w * std::pow(10.0, -before[j]);
            }
        }
        // With a negative width no point passes the distance test, not even i itself, and the
        // value stays as it was.
        if (weights > 0 && light > 0) {
            values[i] = static_cast<V>(-std::log10(light / weights));
        }
    }
    free_dvector(before, 1, n);
}

}  // namespace

// With per-scan radii the row is a work row that FinishOutput later adds to the output; otherwise
// callers write straight into the output row.
float* CLammIdeal::ScanRow(int scan) const {
    return bPerScanRadii ? ppScanWork[scan] : ppOutput[scan];
}

float* CLammIdeal::ScanRadii(int scan) const {
    return bPerScanRadii ? ppScanRadii[scan] : pOutputRadius;
}

int CLammIdeal::ScanPoints(int scan) const {
    return bPerScanRadii ? pnScanPoints[scan] : nOutputPoints;
}

void CLammIdeal::AllocateScanWork() {
    FreeScanWork();
    if (!bPerScanRadii) {
        return;
    }
    // Starting from 1 keeps at least one column when no scan has points.
    int most = 1;
    for (int i = 1; i <= nScans; ++i) {
        most = pnScanPoints[i] > most ? pnScanPoints[i] : most;
    }
    ppScanWork = matrix(1, nScans, 1, most);
    nScanWorkRows = nScans;
    nScanWorkPoints = most;
    // FinishOutput adds each work row to the output, so a row that is never filled has to hold
    // zeros.
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= most; ++j) {
            ppScanWork[i][j] = 0;
        }
    }
}

void CLammIdeal::FreeScanWork() {
    // The extents are those stored at allocation, because nScans and the point counts may have
    // changed since then.
    free_matrix(ppScanWork, 1, nScanWorkRows, 1, nScanWorkPoints);
    ppScanWork = nullptr;
    nScanWorkRows = nScanWorkPoints = 0;
}

// Gives the time from which SampleScan accepts the next piece; fScanDuration has to be set by a
// delayed SampleScan call first.
double CLammIdeal::NextPieceTime() const {
    return fNextScanTime + fScanElapsed + fScanDuration / kScanPieces;
}

// Returns true only when a scan is complete and written to its row. With the scanning delay a scan
// builds up over many calls, each taking at most one piece, so iNextScan and fNextScanTime must
// stay the same until then.
bool CLammIdeal::SampleScan(double t) {
    if (!bScanningDelay || fScanRate <= 0) {
        for (int i = 1; i <= nGrid; ++i) {
            pOutputConc[i] = pConc[i];
        }
    } else {
        const double v = fScanRate / 60.0;
        fScanDuration = (fBottom - fMeniscus) / v;
        const double piece = fScanDuration / kScanPieces;
        // Outer edge of the next piece. From 6.0 to 7.2 cm a piece spans 0.012 cm, so with one
        // piece done the edge is at 6.024 cm.
        const double x = fMeniscus + (nScanPiecesDone + 1) * piece * v;
        // Continues from iLastCopied, so each grid point is copied once per scan and keeps the
        // concentration it had when the scanner passed.
        const auto copyBelow = [&](double edge) {
            while (iLastCopied < nGrid && pRadius[iLastCopied + 1] < edge) {
                ++iLastCopied;
                pOutputConc[iLastCopied] = pConc[iLastCopied];
            }
        };
        if (!bScanPending) {
            iLastCopied = 0;
            copyBelow(x);
            for (int i = iLastCopied + 1; i <= nGrid; ++i) {
                pOutputConc[i] = 0;
            }
            // Includes how late the scan began, so the following pieces are timed from the actual
            // start t and not from the nominal scan time.
            fScanElapsed = (t - fNextScanTime) + piece;
            nScanPiecesDone = 1;
            bScanPending = 1;
            return false;
        }
        // The small allowance lets a step that ends on the piece's time count despite rounding.
        const bool pieceDue = fNextScanTime + fScanElapsed + piece - 1e-10 <= t;
        if (nScanPiecesDone < kScanPieces - 1) {
            if (pieceDue) {
                copyBelow(x);
                fScanElapsed += piece;
                ++nScanPiecesDone;
            }
            return false;
        }
        if (!pieceDue) {
            return false;
        }
        // An edge beyond the bottom takes in the last grid points, which the strict comparison
        // with fBottom would leave out.
        copyBelow(fBottom + 1);
        nScanPiecesDone = kScanPieces;
        bScanPending = 0;
    }
    if (bFiniteAperture) {
        // Works on the sampled copy, so the averaging never feeds back into the running solution
        // in pConc.
        AverageOverAperture(nGrid, fApertureWidth, pRadius, pOutputConc);
    }
    const int scan = piScanOrder[iNextScan];
    InterpolateOntoGridFromDouble(ScanPoints(scan), ScanRadii(scan), ScanRow(scan), nGrid, pRadius,
                                  pOutputConc);
    return true;
}

void CLammIdeal::AverageOverAperture(int n, float width, const double* r, double* values) const {
    AverageAbsorbance(n, width, r, values);
}

void CLammIdeal::AverageOverApertureFloat(int n, float width, const float* r, float* values) const {
    AverageAbsorbance(n, width, r, values);
}

bool CLammIdeal::SignalTimeFactors(double t, int n, const float* radii, double /*rpm*/,
                                   double /*s*/) {
    if (n <= 0 || radii == nullptr) {
        return false;
    }
    // Must come before nSignalFactors changes, as the old array is freed with its old length.
    free_dvector(pSignalFactors, 1, nSignalFactors);
    pSignalFactors = dvector(1, n);
    nSignalFactors = n;
    for (int j = 1; j <= n; ++j) {
        pSignalFactors[j] = 1;
    }
    bSignalFactorsValid = 0;
    if (!bSignalDrift) {
        return false;
    }
    const double f = bLinearDrift ? 1 + t * fLinearDriftRate : 1.0;
    double a = 1;
    if (bSignalDecay) {
        // Falls from 1 at t = 0 towards fDecayLevel, whatever the sign of the rate: level 0.2,
        // rate 1e-4 and t = 10000 give 0.2 + 0.368 * 0.8 = 0.494. It applies only while
        // bSignalDrift is on.
        a = fDecayLevel + std::exp(-std::fabs(fDecayRate) * t) * (1 - fDecayLevel);
        a = a < 0 ? 0 : a;
    }
    for (int j = 1; j <= n; ++j) {
        pSignalFactors[j] = a * f;
    }
    bSignalFactorsValid = 1;
    return true;
}

void CLammIdeal::ApplyExcitationShadow(float* row, const float* radii, int n, float bottom,
                                       float coneRadius) const {
    ShadeNearBottom(row, radii, n, bottom, coneRadius);
}

void CLammIdeal::ApplySignalFactorsToScan(int scan) {
    float* row = ScanRow(scan);
    const float* radii = ScanRadii(scan);
    const int n = ScanPoints(scan);
    const ScanHeader& header = pScanHeaders[scan];
    const bool timeFactors =
        SignalTimeFactors(fTimeOffset + header.dRecordedTime, n, radii, header.fRpm, fS);
    for (int j = 1; j <= n; ++j) {
        double value = row[j];
        if (bMagnificationGradient) {
            // The factor is 1 at the meniscus; a slope of 0.05 gives 1.05 one centimetre further
            // out.
            value *= 1 + fMagnificationSlope * (radii[j] - fMeniscus);
        }
        if (timeFactors) {
            value *= pSignalFactors[j];
        }
        row[j] = static_cast<float>(value);
    }
    if (bExcitationShadow) {
        ApplyExcitationShadow(row, radii, n, static_cast<float>(fBottom),
                              static_cast<float>(fShadowConeRadius));
    }
    // Comes last, so the convolution acts on the signal with all the other factors already in it.
    if (bRadialConvolution) {
        ConvolveRadially(row, radii, n, static_cast<float>(fConvolutionWidth),
                         static_cast<float>(fConvolutionRange), static_cast<float>(fMeniscus),
                         static_cast<float>(fBottom));
    }
}

// Call once, after all rows are filled: the factors multiply the rows in place and work rows are
// added to the output, so a second call would apply both again.
void CLammIdeal::FinishOutput() {
    const bool factors =
        bMagnificationGradient || bExcitationShadow || bRadialConvolution || bSignalDrift;
    for (int scan = 1; scan <= nScans; ++scan) {
        if (factors) {
            ApplySignalFactorsToScan(scan);
        }
        if (bPerScanRadii) {
            const float* work = ppScanWork[scan];
            float* out = ppOutput[scan];
            for (int j = 1; j <= pnScanPoints[scan]; ++j) {
                out[j] += work[j];
            }
        }
    }
}
