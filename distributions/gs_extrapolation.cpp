/*
 * Turns the loaded scans into a G(s) distribution. A run sets up the s grid, solves one
 * regularized step-function distribution per subset of scans, cuts each into fractions of equal
 * area and fits a line through each fraction's s-values over 1/sqrt(time). The lines live
 * one-based in FractionArrays; they can be refined with a simplex, and GsExtrapolationRmsd models
 * all scans from them. Results then replace the grid in ContiArrays. Most helpers share state
 * through globals: gOmega2 must be set before any modelling, and fMeanLoading passes from the
 * subset areas into the step heights and back from the linear fit.
 */
#include "distributions/gs_extrapolation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_state.h"
#include "distributions/fraction_arrays.h"
#include "distributions/grid_arrays.h"
#include "distributions/linear_fits.h"
#include "distributions/subset_normal_equations.h"
#include "distributions/tikhonov_regularization.h"
#include "distributions/work_blocks.h"
#include "fitting/discrete_simulation.h"
#include "fitting/model_params_transfer.h"
#include "fitting/nelder_mead.h"
#include "fitting/rmsd.h"
#include "lamm/step_function_kernel.h"
#include "numerics/ccurve.h"
#include "numerics/cvector.h"
#include "numerics/key_polling.h"
#include "numerics/one_based_copy.h"
#include "numerics/random_numbers.h"
#include "numerics/statistics.h"
#include "numerics/straight_line.h"
#include "numerics/trapezoid_integrals.h"
#include "platform/canvas.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/distribution_plot.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"

unsigned char bConsecutiveSubsets = 1;
unsigned char bFitBoundaryFractions = 0;
float fMeanLoading = 0;

namespace {

constexpr const char* kGsExtrapolationCaption = "ls-g*(s) extrapolation";
constexpr float kRefineTolerance = 0.0005f;
// Relative change of the rmsd between two simplex passes below which a fraction counts as
// converged; kRefineTolerance applies within a single pass.
constexpr float kRefineConvergence = 0.001f;

// Squared angular velocity in rad^2/s^2, taken by RunGsExtrapolation from the last scan's rpm. The
// subset kernels, the window cut-off and the boundary radii all use this one value.
double gOmega2 = 0;

double ScanTime(int scan) {
    return pScanHeaders[scan].dTime;
}

void ShowText(int y, const char* text) {
    if (auto canvas = platform::mainWindow().clientCanvas()) {
        canvas->textOut({10, y}, text);
    }
}

void Say(const char* text) {
    platform::messageBox(text, kGsExtrapolationCaption);
}

// The subsets: k scans each, `count` of them, subset i starting at the
// time-order position first(i).
struct Subsets {
    int k = 2;
    int count = 0;
    // With k = 5, consecutive subsets start at positions 1, 6, 11, while a sliding frame starts at
    // 1, 2, 3. These are positions in piScanOrder, not scan numbers.
    int First(int i) const { return bConsecutiveSubsets ? (i - 1) * k + 1 : i; }
};

Subsets SubsetsOfSettings() {
    Subsets s;
    s.k = std::max(nScansPerSubset, 2);
    // For 23 scans and k = 5 this gives 4 consecutive subsets, leaving the last 3 scans out of the
    // subsets, or 19 sliding ones. A k larger than nScans gives 0, which Refused turns away.
    s.count = bConsecutiveSubsets ? nScans / s.k : std::max(nScans - s.k + 1, 0);
    return s;
}

// The work of one analysis: the grid copy, the subset distributions with
// their curves in the distribution plot, the subsets' fraction s and mean
// times.
struct SubsetWork {
    int n = 0;  // grid points
    int count = 0;
    int fractions = 0;
    std::vector<float> grid;                  // [1..n]
    std::vector<std::vector<float>> rows;     // [subset][1..n]
    std::vector<std::vector<float>> sValues;  // [subset][1..N]
    std::vector<float> meanTime;              // [1..count]
    CVector gridVector;
    std::vector<std::unique_ptr<CVector>> rowVectors;
    // Declared after the vectors they are built on, so that the curves are also destroyed before
    // them.
    std::vector<std::unique_ptr<CCurve>> curves;
};

// The subset curves are drawn into the distribution plot as they come in and
// taken out again before the work goes.
void RemoveSubsetCurves(SubsetWork& w) {
    // The plot was handed raw pointers to these curves, so they leave the plot before they are
    // destroyed here. Removal goes from the end, and the bound on nCurves keeps the plot's first
    // curve in place.
    if (pContiDistPlot) {
        for (std::size_t c = 0; c < w.curves.size() && pContiDistPlot->nCurves > 1; ++c) {
            pContiDistPlot->RemoveLastCurve();
        }
    }
    w.curves.clear();
    w.rowVectors.clear();
}

// Latches a key press into the shared stop flag, so that a later check still sees the stop after
// the key itself has been read.
bool StopRequested() {
    if (KeyPressed()) {
        FitControl.bStopFit = 1;
    }
    return FitControl.bStopFit != 0;
}

// The ls-g*(s) of the subset first..last into `row`; false when stopped.
bool ComputeSubsetGStar(int first, int last, const SubsetWork& w, std::vector<float>& row) {
    if (StopRequested()) {
        return false;
    }
    const int n = w.n;
    for (int i = 1; i <= n; ++i) {
        // The grid is in Svedberg units; 1e-13 converts to seconds, which makes the step rate
        // omega^2 * s a rate per second. Both step globals are set anew for each grid point before
        // its kernels are computed.
        dStepRate = gOmega2 * w.grid[i] * 1e-13;
        dStepSpeciesS = w.grid[i];
        for (int p = first; p <= last; ++p) {
            const int scan = piScanOrder[p];
            StepFunctionKernel(1.0f, ScanTime(scan), pGridRadius, ContiKernel[i][scan],
                               nGridPoints);
        }
    }
    // The kernels of all grid points must be in place for this subset's scans before the normal
    // equations are formed, and the equations before the regularized solution is taken from them.
    SubsetNormalEquationsOfOptions(first, last);
    nRegComponents = n;
    TikhonovRegularization();
    // A key pressed while the solution was computed discards it; the caller then abandons the
    // whole run.
    if (StopRequested()) {
        return false;
    }
    // Species faster than this have left the window by the subset's first
    // scan: they carry nothing.
    const double t1 = ScanTime(piScanOrder[first]);
    // The s whose boundary travels from the meniscus to the last fitted radius in time t1, from
    // ln(r/m) = omega^2 * s * t. With m = 6.0, r = 7.2, 50000 rpm and t1 = 3600 s this is
    // 0.1823e13 / 9.87e10, about 18.5 S; grid points above it are set to zero.
    const double sCut =
        std::log(pGridRadius[iGridFitLast] / Meniscus.fValue) * 1e13 / (gOmega2 * t1);
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        row[i] = w.grid[i] > sCut ? 0.0f : float(pContiSolution[i]);
        sum += row[i];
    }
    // The solution holds one amplitude per grid point, whereas the curve is integrated over s.
    // Scaling by sum / area makes the trapezoid integral equal the sum of the kept amplitudes, so
    // the area can serve as a loading whatever the grid spacing. A row without positive area stays
    // unscaled and is refused by the caller.
    const float area = IntegrateTrapezoid(w.grid.data(), row.data(), w.grid[1], w.grid[n], n);
    if (area > 0) {
        const float scale = float(sum / area);
        for (int i = 1; i <= n; ++i) {
            row[i] *= scale;
        }
    }
    return true;
}

// Stores the s at the middle of each equal-area fraction by inverting the cumulative integral.
// With 4 fractions and an area of 0.8 the targets are 0.1, 0.3, 0.5 and 0.7. The midpoints keep
// the targets off both ends of the distribution. Returns the area, which the caller checks and
// averages into the loading.
float BoundaryFractionsOfSubset(SubsetWork& w, int subset) {
    const int n = w.n;
    const std::vector<float>& row = w.rows[subset];
    const float area = IntegrateTrapezoid(w.grid.data(), row.data(), w.grid[1], w.grid[n], n);
    for (int j = 1; j <= w.fractions; ++j) {
        w.sValues[subset][j] =
            InverseCumulativeIntegral(float((j - 0.5) * area / w.fractions), w.grid.data(),
                                      row.data(), w.grid[1], w.grid[1], n);
    }
    return area;
}

// Shows the subset's row as a black curve at once, as progress. The work keeps ownership of the
// curve and its vector; the plot gets only a pointer, which RemoveSubsetCurves later withdraws.
void DrawSubset(SubsetWork& w, int subset) {
    if (!pContiDistPlot) {
        return;
    }
    auto y = std::make_unique<CVector>();
    y->Attach(w.rows[subset].data(), w.n, 1);
    w.curves.push_back(std::make_unique<CCurve>(&w.gridVector, y.get()));
    w.rowVectors.push_back(std::move(y));
    pContiDistPlot->AddCurve(w.curves.back().get());
    pContiDistPlot->SetCurveColor(pContiDistPlot->nCurves - 1, platform::rgb(0, 0, 0));
    pContiDistPlot->Rescale();
    if (pContiDistPlot->Draw()) {
        if (auto canvas = platform::mainWindow().clientCanvas()) {
            canvas->play(*pContiDistPlot->hMetafile, PlotLogicalExtent());
        }
    }
}

// The refinement's state: the parameter vector (intercepts 1..N, slopes
// N+1..2N), the fraction being fitted and the step counter of the display.
struct Refinement {
    std::vector<float> params;
    int fraction = 0;
    int step = 0;
};
Refinement gRefine;

// Rmsd for one trial line of the current fraction: vertex[1] is its intercept, vertex[2] its
// slope, while the other fractions keep their values in gRefine.params. Each evaluation also
// overwrites ppFit, the boundary arrays and fMeanLoading. Once stopped it returns a huge value
// without touching the parameters, so the simplex has nothing to gain from further trials.
float GsFractionObjective(float* vertex) {
    if (KeyPressed()) {
        FitControl.bStopFit = 1;
    }
    if (FitControl.bStopFit) {
        return 1e10f;
    }
    const int N = FractionArrays.nFractions;
    gRefine.params[gRefine.fraction] = vertex[1];
    gRefine.params[gRefine.fraction + N] = vertex[2];
    // Both arguments are one-based, so passing the address of params[N] makes slopes[1] the
    // element N+1.
    const float rmsd = GsExtrapolationRmsd(&gRefine.params[N], gRefine.params.data());
    ++gRefine.step;
    char text[120];
    // The trailing blanks cover what a longer earlier text left at the same position.
    std::snprintf(text, sizeof text, "s%d, step #%d                                  ",
                  gRefine.fraction, gRefine.step);
    ShowText(30, text);
    std::snprintf(text, sizeof text, "rmsd=%f (n=%.0f,SSR=%f)", double(rmsd),
                  double(FitControl.fRmsdPoints), double(FitControl.fRmsdPoints) * rmsd * rmsd);
    ShowText(50, text);
    return rmsd;
}

// Shows the state before the first trial. It reads ppFit and the stored rmsd, so
// GsExtrapolationRmsd must have run on the starting lines.
void DisplayGsRefineStart() {
    char text[120];
    std::snprintf(text, sizeof text, "s%d, step #%d                          ", gRefine.fraction,
                  gRefine.step);
    ShowText(30, text);
    std::snprintf(text, sizeof text, "rmsd=%f (n=%.0f,SSR=%f)", double(FitControl.fRmsd),
                  double(FitControl.fRmsdPoints),
                  double(FitControl.fRmsdPoints) * FitControl.fRmsd * FitControl.fRmsd);
    ShowText(50, text);
    std::snprintf(text, sizeof text, "loccload = %.3f", double(fMeanLoading));
    ShowText(110, text);
    const float z = RunsTest(ppData.data(), ppFit.data(), 1, nScans, piScanOrder.data(),
                             piFitFirst.data(), piFitLast.data());
    std::snprintf(text, sizeof text, "Runs test Z (#stddev) = %.2f", double(z));
    ShowText(230, text);
}

// Refines one fraction at a time, two parameters per simplex, instead of all 2N together. Since
// the fractions share one loading and one set of scans, a change in one shifts the best line of
// the others; the second sweep lets earlier fractions respond to later ones.
void RefineGsFractions(TXLAWindow* window) {
    const int N = FractionArrays.nFractions;
    gRefine.params.assign(std::size_t(2 * N) + 1, 0.0f);
    for (int j = 1; j <= N; ++j) {
        gRefine.params[j] = FractionArrays.intercepts[j];
        gRefine.params[j + N] = FractionArrays.slopes[j];
    }
    gRefine.step = 0;
    gRefine.fraction = 1;
    GsExtrapolationRmsd(&gRefine.params[N], gRefine.params.data());
    DisplayGsRefineStart();
    float storage[4][3];
    // Three vertices of two coordinates, one-based as the minimizer expects; row 0 and column 0
    // are padding.
    float* simplex[4] = {nullptr, storage[1], storage[2], storage[3]};
    float values[4];
    const SimplexObjective objective = [](float* x, TXLAWindow*) { return GsFractionObjective(x); };
    const auto perturb = [&] {
        // Vertex 1, the best line so far, stays put, and the other two are scattered around it
        // with a deviate scaled to 1% of each coordinate. A fresh simplex lets the next pass leave
        // a point where the last one had collapsed.
        for (int v = 2; v <= 3; ++v) {
            for (int c = 1; c <= 2; ++c) {
                simplex[v][c] = simplex[1][c] + GaussianDeviate(0.01f * simplex[1][c]);
            }
        }
        // Vertex 1 is evaluated last, so the parameters and the model arrays are left at the line
        // the pass starts from.
        for (int v = 3; v >= 1; --v) {
            values[v] = GsFractionObjective(simplex[v]);
        }
    };
    for (int sweep = 1; sweep <= 2; ++sweep) {
        for (int j = 1; j <= N; ++j) {
            gRefine.fraction = j;
            // Cleared for each fraction, so a key press ends only the current one: stopping at
            // fraction 3 goes on with fraction 4.
            FitControl.bStopFit = 0;
            simplex[1][1] = gRefine.params[j];
            simplex[1][2] = gRefine.params[j + N];
            float best = 0;
            for (bool first = true; !FitControl.bStopFit; first = false) {
                perturb();
                int counter = 0;
                NelderMeadMinimize(window, simplex, values, 2, kRefineTolerance, objective,
                                   &counter);
                const int b = BestVertex(values, 2);
                // The best vertex moves to slot 1 because the next perturbation keeps only that
                // slot, and the results below are read from it.
                if (b != 1) {
                    std::copy(simplex[b] + 1, simplex[b] + 3, simplex[1] + 1);
                    values[1] = values[b];
                }
                gRefine.params[j] = simplex[1][1];
                gRefine.params[j + N] = simplex[1][2];
                const float previous = best;
                best = values[1];
                // A perfect fit has nothing left to improve.
                if (!first &&
                    (best <= 0 || std::fabs(best - previous) <= kRefineConvergence * previous)) {
                    break;
                }
                if (best <= 0) {
                    break;
                }
            }
        }
    }
    FitControl.bStopFit = 0;
    for (int j = 1; j <= N; ++j) {
        FractionArrays.intercepts[j] = gRefine.params[j];
        FractionArrays.slopes[j] = gRefine.params[j + N];
    }
    // The last trial of a simplex need not be its best, so the model is computed once more to make
    // the fit, the boundaries and the loading belong to the lines just stored.
    GsExtrapolationRmsd(&gRefine.params[N], gRefine.params.data());
}

// A refusal of the data or settings, or null.
const char* Refused(const Subsets& subsets) {
    for (int s = 1; s <= nScans; ++s) {
        // Written as a negation so that a NaN time is refused too. The cut-off divides by the time
        // and the extrapolation by its square root.
        if (!(ScanTime(s) > 0)) {
            return "the extrapolation needs positive scan times";
        }
    }
    if (nGsFractions < 1) {
        return "the number of boundary fractions must be at least 1";
    }
    // A line needs two points, and each subset supplies one per fraction.
    if (subsets.count < 2) {
        return "the extrapolation needs at least two subsets of scans:\n"
               "take fewer scans per subset or slide the frame";
    }
    return nullptr;
}

// Frees what the run allocated besides the distribution.
void ReleaseWork(SubsetWork& w, int n) {
    RemoveSubsetCurves(w);
    FreeKernelArrays(n);
    FreeNormalEquations(n);
    FreeFractionArrays();
}

}  // namespace

// Borrows the linear fits meant for discrete species: the model flags are switched to a single
// species whose signal is the sum of all fraction steps, so one amplitude scales the whole
// pattern. The flags and DiscreteSpecies are restored before returning. Needs gOmega2, a starting
// fMeanLoading and allocated FractionArrays.
float GsExtrapolationRmsd(const float* slopes, const float* intercepts) {
    const int N = FractionArrays.nFractions;
    const float height = fMeanLoading / float(N);
    const DiscreteSpeciesRecord savedSpecies = DiscreteSpecies;
    const std::uint8_t continuous = bModelContinuous, discrete = bModelDiscreteSpecies;
    const std::uint8_t amplitudes = bLinearAmplitudes;
    bModelContinuous = 0;
    bModelDiscreteSpecies = 1;
    bLinearAmplitudes = 1;
    DiscreteSpecies = DiscreteSpeciesRecord{};
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pSpeciesConc[1] = fMeanLoading;
    fSpeciesLoading[1] = fMeanLoading;
    EnsureSpeciesGridArrays();
    for (int s = 1; s <= nScans; ++s) {
        const double t = ScanTime(s);
        std::fill(ppFit[s] + 1, ppFit[s] + pnPoints[s] + 1, 0.0f);
        float* signal = ppSpeciesGridSignal[1] ? ppSpeciesGridSignal[1][s] : nullptr;
        if (!signal) {
            continue;
        }
        std::fill(signal + 1, signal + nGridPoints + 1, 0.0f);
        for (int j = 1; j <= N; ++j) {
            // L is ln(R / meniscus) for the apparent s at this time. With intercept 5, slope -60
            // and t = 3600 s the apparent s is 5 - 60/60 = 4 S; at 50000 rpm L is 0.0395, which
            // moves a meniscus of 6.0 to R = 6.24 and dilutes the step by exp(-2L) = 0.924.
            const double L = (slopes[j] / std::sqrt(t) + intercepts[j]) * gOmega2 * t * 1e-13;
            const double R = Meniscus.fValue * std::exp(L);
            FractionArrays.Boundary(s, j) = float(R);
            FractionArrays.S(s, j) = float(L);
            const float step = float(height * std::exp(-2 * L));
            // Runs inwards from the outer limit and stops at the boundary, which relies on radii
            // ascending with k. A fraction whose boundary has passed the last fitted radius adds
            // nothing to this scan.
            for (int k = iGridFitLast; k >= iGridFitFirst && pGridRadius[k] > R; --k) {
                signal[k] += step;
            }
        }
    }
    // Time-invariant noise is decided first, and bLinearBaseline is not consulted then. The
    // radially invariant choice matters only along with that noise or with the baseline.
    if (FitControl.bFitTINoise) {
        bFitRINoise ? FitAmplitudesTIRI() : FitAmplitudesTI();
    } else if (!bLinearBaseline) {
        FitAmplitudes();
    } else {
        bFitRINoise ? FitAmplitudesBaselineRI() : FitAmplitudesBaseline();
    }
    // The fitted loading must be read before the saved species record overwrites it.
    fMeanLoading = DiscreteSpecies.pSpeciesConc[1];
    DiscreteSpecies = savedSpecies;
    bModelContinuous = continuous;
    bModelDiscreteSpecies = discrete;
    bLinearAmplitudes = amplitudes;
    ModelParams.pValue[9] = fContiResolution;
    ModelParams.pValue[11] = float(N);
    return CalculateRmsd();
}

// Produces the distribution in three stages: subset distributions, one line per fraction, then the
// model of all scans with or without refinement. Every exit after the grid exists goes through
// ReleaseWork, which frees the kernels, normal equations and fraction arrays but leaves
// ContiArrays.
bool RunGsExtrapolation(TXLAWindow* window) {
    FitControl.bStopFit = 0;
    if (nScans < 1) {
        return false;
    }
    if (Meniscus.fValue == 0 || Bottom.fValue == 0) {
        Say("set Meniscus and Bottom first");
        return false;
    }
    ReplaceUnsetFitLimits();
    ApplyModelParams();
    const Subsets subsets = SubsetsOfSettings();
    if (const char* refusal = Refused(subsets)) {
        Say(refusal);
        return false;
    }
    const double omega = double(pScanHeaders[nScans].fRpm) * 2 * M_PI / 60;
    gOmega2 = omega * omega;
    const std::uint8_t lsg = bModelLsGStar;
    // Raised only while the grid is set up, and put back before the result is tested so that a
    // failure restores it too.
    bModelLsGStar = 1;
    nKernelComponents = int(std::floor(fContiResolution));
    const bool grid = SetupContiGrid();
    bModelLsGStar = lsg;
    if (!grid) {
        return false;
    }
    const int n = nKernelComponents;
    // Each fraction takes one grid slot in the result, so there can be no more fractions than grid
    // points.
    const int N = std::min(nGsFractions, n);
    SubsetWork w;
    w.n = n;
    w.count = subsets.count;
    w.fractions = N;
    // A copy of its own, because ContiArrays[0] is overwritten with the intercepts at the end.
    w.grid = CopyFromFirst(ContiArrays[0], n);
    w.gridVector.Attach(w.grid.data(), n, 1);
    // Sized once for all subsets: the drawn curves are attached to the rows' data, which must not
    // move while they are shown.
    w.rows.assign(std::size_t(w.count) + 1, std::vector<float>(std::size_t(n) + 1, 0.0f));
    w.sValues.assign(std::size_t(w.count) + 1, std::vector<float>(std::size_t(N) + 1, 0.0f));
    w.meanTime.assign(std::size_t(w.count) + 1, 0.0f);
    if (!AllocFractionArrays(N)) {
        ReleaseWork(w, n);
        return false;
    }
    ShowDistributionPlot();
    fMeanLoading = 0;
    for (int i = 1; i <= w.count; ++i) {
        const int first = subsets.First(i);
        const int last = first + subsets.k - 1;
        double sum = 0;
        for (int p = first; p <= last; ++p) {
            sum += ScanTime(piScanOrder[p]);
        }
        w.meanTime[i] = float(sum / subsets.k);
        if (!ComputeSubsetGStar(first, last, w, w.rows[i])) {
            ReleaseWork(w, n);
            FitControl.bStopFit = 0;
            return false;
        }
        DrawSubset(w, i);
        const float area = BoundaryFractionsOfSubset(w, i);
        // The negated test also catches a NaN area. Without area the equal-area division has no
        // meaning.
        if (!(area > 0)) {
            ReleaseWork(w, n);
            char text[160];
            std::snprintf(text, sizeof text,
                          "the ls-g*(s) of subset %d has no area: no boundary to divide", i);
            Say(text);
            return false;
        }
        fMeanLoading += area;
    }
    // The mean subset area is the starting loading; GsExtrapolationRmsd replaces it with the
    // fitted one.
    fMeanLoading /= float(w.count);
    std::vector<float> x(std::size_t(w.count) + 1), y(x.size());
    for (int i = 1; i <= w.count; ++i) {
        // Sedimentation moves a boundary in proportion to t but diffusion spreads it with sqrt(t),
        // so the spread in apparent s shrinks as 1/sqrt(t). Infinite time lies at x = 0.
        x[i] = float(1.0 / std::sqrt(double(w.meanTime[i])));
    }
    for (int j = 1; j <= N; ++j) {
        for (int i = 1; i <= w.count; ++i) {
            y[i] = w.sValues[i][j];
        }
        // Mean times of 2500 and 10000 s give x = 0.02 and 0.01; s-values of 3.8 and 4.4 then
        // yield slope -60 and intercept 5, the s extrapolated to infinite time.
        const StraightLine line = FitStraightLine(x.data(), y.data(), w.count);
        FractionArrays.intercepts[j] = line.intercept;
        FractionArrays.slopes[j] = line.slope;
    }
    RemoveSubsetCurves(w);
    if (bFitBoundaryFractions) {
        RefineGsFractions(window);
    } else {
        GsExtrapolationRmsd(FractionArrays.slopes.data(), FractionArrays.intercepts.data());
    }
    if (bShowLsgExtrapolationPlot) {
        bExtrapolationPlotShown = 1;
        std::vector<const float*> rows(std::size_t(w.count) + 1, nullptr);
        for (int i = 1; i <= w.count; ++i) {
            rows[i] = w.sValues[i].data();
        }
        BuildSAppPlot(w.meanTime.data(), rows.data(), w.count, FractionArrays.intercepts.data(),
                      FractionArrays.slopes.data(), N);
    }
    for (int j = 1; j <= n; ++j) {
        // Grid points beyond the last fraction repeat it, so the arrays keep their n entries. With
        // N = 3, n = 5 and a loading of 0.8 the ordinates are 0.2, 0.4, 0.6, 0.6, 0.6.
        const int f = std::min(j, N);
        ContiArrays[0][j] = FractionArrays.intercepts[f];
        ContiArrays[1][j] = float(f * double(fMeanLoading) / (N + 1));
        ContiArrays[2][j] = 0;
    }
    // Only now, since the extrapolation plot and the result above still read FractionArrays, which
    // this frees.
    ReleaseWork(w, n);
    if (pContiDistPlot && pContiDistPlot->nCurves > 0) {
        pContiDistPlot->SetCurveStyle(0, 6);
        pContiDistPlot->nSymbolSize = 3;
    }
    CurrentPlots.bFitCurvesValid = 1;
    RedrawDistributionPlot();
    platform::mainWindow().invalidate(true);
    return true;
}
