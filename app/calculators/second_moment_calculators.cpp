// The weight-average sedimentation coefficient from the second moment of the
// boundaries of the loaded scans, in a differential and an integral form.
// Both leave a table of s against time on the clipboard and put the
// equivalent step boundaries into the fitted curves.
//
// For a boundary with a flat plateau c_p at a radius re, mass conservation
// gives c_p (re^2 - r_w^2) = 2 int_m^re c r dr with r_w the second-moment
// position, and radial dilution gives c_p r_w^2 = c0 m^2. The depletion
// J = int_m^re r (c0 - c) dr then makes 1 - 2J / (c0 re^2) equal to
// exp(-2 s w^2t), whatever the diffusion and whether or not the boundary has
// left the meniscus. The integrals therefore run from the meniscus exactly
// to the last point inside the fitting range.
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "app/calculators/calculator_boxes.h"
#include "app/calculators/run_calculators.h"
#include "app/window/clipboard_columns.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/time_stamp_files.h"
#include "numerics/sound_cues.h"
#include "plot/main_plots.h"
#include "state/model_params.h"

namespace {

constexpr const char* kSecondMomentCaption = "CALCULATE SW BY SECOND MOMENT";
// The plateau is the mean signal this close inside the right fitting limit.
constexpr double kPlateauBand = 0.1;  // cm
constexpr double kRadPerSecPerRpm = 2.0 * std::numbers::pi / 60.0;

// What both variants take from the scans, by scan index [1..nScans].
struct SecondMoments {
    double c0 = 0;                  // loading concentration
    std::vector<double> plateau;    // refined plateau concentration
    std::vector<double> position;   // second-moment radius (cm)
    std::vector<double> logFactor;  // L = ln(1 - 2J / (c0 re^2)), that is -2 s w^2t
};

// The first point of the integrals: the last point up to the first point of
// the fitting range that lies below the meniscus, else point 1.
int StartPoint(int i, double m) {
    int k0 = 1;
    for (int j = 1; j <= piFitFirst[i] && j <= pnPoints[i]; ++j) {
        if (ppRadius[i][j] < m) {
            k0 = j;
        }
    }
    return k0;
}

// Trapezoid sum over the segments k0+1 .. last fitted point of f(mean c) x
// mean r x dr. Only the solution column counts: a segment that starts below
// the meniscus m starts at m instead, with the signal of its upper point.
template <class F>
double Integral(int i, int k0, double m, F f) {
    const float* r = ppRadius[i];
    const float* c = ppData[i];
    double sum = 0;
    for (int j = k0 + 1; j <= piFitLast[i]; ++j) {
        const double upper = r[j];
        if (upper <= m) {
            continue;
        }
        double lower = r[j - 1];
        double cLower = c[j - 1];
        if (lower < m) {
            lower = m;
            cLower = c[j];
        }
        sum += f(0.5 * (cLower + c[j])) * 0.5 * (lower + upper) * (upper - lower);
    }
    return sum;
}

// The mean signal of the points 1 .. last fitted point beyond rb - 0.1 cm;
// 0 without such points.
double Plateau(int i, double rb) {
    double sum = 0;
    int n = 0;
    for (int j = 1; j <= piFitLast[i] && j <= pnPoints[i]; ++j) {
        if (ppRadius[i][j] > rb - kPlateauBand) {
            sum += ppData[i][j];
            ++n;
        }
    }
    return n > 0 ? sum / n : 0.0;
}

// r_w^2 = re^2 - 2I / c_p; nothing when it is not positive.
std::optional<double> SquaredPosition(double re, double integral, double plateau) {
    const double squared = re * re - 2.0 * integral / plateau;
    return squared > 0 ? std::optional<double>(squared) : std::nullopt;
}

std::string NoPositionText(int i) {
    return FormatText(
        "scan %s has no second-moment position inside the right fitting limit\n(its "
        "signal integral is too large for its plateau)",
        ppFileNames[i].c_str());
}

// The second moments of every scan with the loading concentration, or the
// text that says which scan gives none (the numbers then reach nothing).
// The relations hold for the radius up to which the integrals reach, the
// last point inside the fitting range (re); the right fitting limit itself
// may lie up to a point spacing beyond it.
std::optional<SecondMoments> ComputeSecondMoments(std::string& error) {
    const double rb = FitRightLim;
    const double m = Meniscus.fValue;
    if (!(m > 0 && m < rb)) {
        error = "the meniscus must lie between 0 and the right fitting limit";
        return std::nullopt;
    }
    const int n = nScans;
    SecondMoments result;
    result.plateau.assign(n + 1, 0.0);
    result.position.assign(n + 1, 0.0);
    result.logFactor.assign(n + 1, 0.0);
    std::vector<double> integral(n + 1, 0.0);
    std::vector<double> outer(n + 1, 0.0);
    std::vector<int> start(n + 1, 1);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const double plateau = Plateau(i, rb);
        if (!(plateau > 0)) {
            error = FormatText(
                "scan %s has no positive plateau within 0.1 cm of the right fitting limit",
                ppFileNames[i].c_str());
            return std::nullopt;
        }
        outer[i] = ppRadius[i][piFitLast[i]];
        start[i] = StartPoint(i, m);
        integral[i] = Integral(i, start[i], m, [](double c) { return c; });
        const auto squared = SquaredPosition(outer[i], integral[i], plateau);
        if (!squared) {
            error = NoPositionText(i);
            return std::nullopt;
        }
        result.position[i] = std::sqrt(*squared);
        sum += plateau * *squared / (m * m);
    }
    const double c0 = sum / n;
    result.c0 = c0;
    for (int i = 1; i <= n; ++i) {
        for (int pass = 0; pass < 2; ++pass) {
            const double r = result.position[i];
            result.plateau[i] = c0 * m * m / (r * r);
            const auto squared = SquaredPosition(outer[i], integral[i], result.plateau[i]);
            if (!squared) {
                error = NoPositionText(i);
                return std::nullopt;
            }
            result.position[i] = std::sqrt(*squared);
        }
        const double depletion = Integral(i, start[i], m, [c0](double c) { return c0 - c; });
        const double remaining = 1.0 - 2.0 * depletion / (c0 * outer[i] * outer[i]);
        if (!(remaining > 0) || !std::isfinite(remaining)) {
            error =
                FormatText("scan %s has no second moment\n(its depletion is not below the loading)",
                           ppFileNames[i].c_str());
            return std::nullopt;
        }
        result.logFactor[i] = std::log(remaining);
    }
    return result;
}

// Every scan's fitted curve becomes its step boundary: 0 up to the
// second-moment position, the refined plateau beyond it.
void DrawStepBoundaries(const SecondMoments& moments) {
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            ppFit[i][j] = ppRadius[i][j] > moments.position[i]
                              ? static_cast<float>(moments.plateau[i])
                              : 0.0f;
        }
    }
}

// The table of s (S) against the elapsed time (s) of the scans in time
// order, rows 1 .. rows.
void CopyTable(const std::vector<float>& times, const std::vector<float>& values, int rows) {
    const float* columns[] = {nullptr, values.data()};
    CopyColumnsToClipboard(times.data(), columns, 1, rows, 1);
}

void ShowFailure(const std::string& text) {
    PlayErrorSound();
    ShowResult(text, kSecondMomentCaption);
}

// The right fitting limit is there (the command table holds both commands
// back without scans); the user has been reminded of what the method assumes.
bool SecondMomentsReady() {
    if (!FittingLimitsSet()) {
        return false;
    }
    ShowResult(
        "subtract all systematic noise from raw data first\n(this will involve integrating "
        "the area under the raw data)\ncheck that plateaus are established (within 0.1cm "
        "of right fit limit)",
        kSecondMomentCaption);
    return true;
}

// The step boundaries drawn over the data, and their rms per scan beside
// the data, as a Run's fits have.
void ShowStepBoundaries(TXLAWindow& window) {
    CurrentPlots.bFitCurvesValid = 1;
    WriteScanRms();
    window.RequestRedraw();
}

}  // namespace

void TXLAWindow::CmCalcSwDifferentialSecondMoment() {
    if (!SecondMomentsReady()) {
        return;
    }
    const int n = nScans;
    std::string error;
    if (n < 2) {
        error = "the differential second moment needs at least two scans";
    }
    for (int k = 1; k < n && error.empty(); ++k) {
        if (pScanHeaders[piScanOrder[k + 1]].dTime == pScanHeaders[piScanOrder[k]].dTime) {
            error = "the differential second moment needs scans at different times";
        }
    }
    for (int i = 1; i <= n && error.empty(); ++i) {
        if (!(pScanHeaders[i].fRpm > 0)) {
            error = FormatText("scan %s has no rotor speed", ppFileNames[i].c_str());
        }
    }
    const auto moments = error.empty() ? ComputeSecondMoments(error) : std::nullopt;
    if (!moments) {
        ShowFailure(error);
        return;
    }
    // q = s t (S s) of every scan from its own rotor speed.
    std::vector<double> q(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double omega = pScanHeaders[i].fRpm * kRadPerSecPerRpm;
        q[i] = -moments->logFactor[i] / (2.0 * omega * omega) * 1e13;
    }
    std::vector<float> times(n + 1), rates(n + 1);
    double sw = 0;
    for (int k = 1; k < n; ++k) {
        const int t = piScanOrder[k];
        const int u = piScanOrder[k + 1];
        const double g = (q[u] - q[t]) / (pScanHeaders[u].dTime - pScanHeaders[t].dTime);
        times[k] = static_cast<float>(pScanHeaders[t].dTime);
        rates[k] = static_cast<float>(g);
        sw += g;
    }
    sw /= n - 1;
    double plateau = 0;
    for (int i = 1; i <= n; ++i) {
        plateau += moments->plateau[i];
    }
    plateau /= n;
    DrawStepBoundaries(*moments);
    CopyTable(times, rates, n - 1);
    ShowFiniteResult(FormatText("sw = %.4f S\nsw was averaged over scans, each determined by "
                                "differential second moment\naverage plateau concentration is "
                                "%f\ncalculated loading concentration is %f\n(table sw vs time "
                                "is stored in clipboard)",
                                sw, plateau, moments->c0),
                     kSecondMomentCaption,
                     {{"sw", sw},
                      {"average plateau concentration", plateau},
                      {"loading concentration", moments->c0}});
    ShowStepBoundaries(*this);
}

void TXLAWindow::CmCalcSwSecondMoment() {
    if (!SecondMomentsReady()) {
        return;
    }
    const int n = nScans;
    std::string error;
    for (int i = 1; i <= n && error.empty(); ++i) {
        if (!(pScanHeaders[i].dW2t > 0)) {
            error = FormatText("scan %s has no w^2t", ppFileNames[i].c_str());
        }
    }
    const auto moments = error.empty() ? ComputeSecondMoments(error) : std::nullopt;
    if (!moments) {
        ShowFailure(error);
        return;
    }
    std::vector<double> s(n + 1);
    double sw = 0;
    double effective = 0;
    for (int i = 1; i <= n; ++i) {
        const double w2t = pScanHeaders[i].dW2t;
        s[i] = -moments->logFactor[i] / (2.0 * w2t);
        effective += moments->c0 * MeanPlateauFraction(w2t * s[i]);
        s[i] *= 1e13;
        sw += s[i];
    }
    sw /= n;
    effective /= n;
    std::vector<float> times(n + 1), values(n + 1);
    for (int k = 1; k <= n; ++k) {
        times[k] = static_cast<float>(pScanHeaders[piScanOrder[k]].dTime);
        values[k] = static_cast<float>(s[piScanOrder[k]]);
    }
    DrawStepBoundaries(*moments);
    CopyTable(times, values, n);
    ShowFiniteResult(FormatText("sw = %.4f S\nsw was averaged over scans, each integrated from "
                                "0 to t\naverage effective concentration is %f\ncalculated "
                                "loading concentration is %f\n(table sw vs time is stored in "
                                "clipboard)",
                                sw, effective, moments->c0),
                     kSecondMomentCaption,
                     {{"sw", sw},
                      {"average effective concentration", effective},
                      {"loading concentration", moments->c0}});
    ShowStepBoundaries(*this);
}
