// The linear amplitude, baseline and systematic-noise fits of the discrete
// species. Sums are accumulated in double and the non-negative amplitudes
// solved by the active-set method on work arrays allocated once, so that a
// fit inside an optimizer's evaluation allocates nothing.
#include "distributions/linear_fits.h"

#include <algorithm>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/discrete_simulation.h"
#include "numerics/active_set_nnls.h"
#include "numerics/arrays.h"
#include "numerics/grid_interpolation.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

int piLinearFitSpecies[5] = {};
int nLinearFitSpecies = 0;
float** ppAmplitudeMatrix = nullptr;
float* pAmplitudes = nullptr;
float* pSpeciesFitMeans = nullptr;

namespace {

constexpr int kSpecies = DiscreteSpeciesRecord::kSpecies;

// The double-precision system and the solver's work space, [1..4].
double** NnlsMatrix = nullptr;
double* NnlsRhs = nullptr;
active_set_nnls::Workspace NnlsWork;

int FitFirst() {
    return std::max(iGridFitFirst, 1);
}
int FitLast() {
    return std::min(iGridFitLast, nGridPoints);
}
int FitPoints() {
    return std::max(FitLast() - FitFirst() + 1, 0);
}

bool GridReady() {
    return nScans >= 1 && nGridPoints >= 1 && pGridMean != nullptr && pTINoise != nullptr &&
           pRINoise != nullptr && static_cast<int>(ppGridData.size()) > nScans;
}

float** Signal(int i) {
    return ppSpeciesGridSignal[piLinearFitSpecies[i]];
}

// A value with its centring taken off: x - row[s] - column[p] - constant,
// a missing row or column counting as 0.
struct FitCentring {
    const float* row = nullptr;
    const float* column = nullptr;
    double constant = 0;

    double Apply(float x, int s, int p) const {
        double v = static_cast<double>(x) - constant;
        if (row != nullptr) {
            v -= row[s];
        }
        if (column != nullptr) {
            v -= column[p];
        }
        return v;
    }
};

// Mean over the scans of the rows' own means.
double MeanOfScanMeans(const float* scanMeans) {
    double sum = 0;
    for (int s = 1; s <= nScans; ++s) {
        sum += scanMeans[s];
    }
    return sum / nScans;
}

void ComputeComponentPointMeans() {
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        PointMeansOfRows(Signal(i), pComponentPointMeans[piLinearFitSpecies[i]]);
    }
}

void ComputeSpeciesFitMeans() {
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        float** S = Signal(i);
        double sum = 0;
        for (int s = 1; s <= nScans; ++s) {
            for (int p = FitFirst(); p <= FitLast(); ++p) {
                sum += S[s][p];
            }
        }
        pSpeciesFitMeans[piLinearFitSpecies[i]] =
            fGridMeanCount > 0 ? static_cast<float>(sum / fGridMeanCount) : 0.0f;
    }
}

// The scan means over F of the data (pScanMean) and of every listed species
// (pComponentScanMeans), which the radial-invariant fits centre on.
void ComputeScanMeans() {
    RowMeansOver(ppGridData.data(), FitFirst(), FitLast(), pScanMean);
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        RowMeansOver(Signal(i), FitFirst(), FitLast(), pComponentScanMeans[piLinearFitSpecies[i]]);
    }
}

// rhs_i = sum over the data of y' S'_i, M_ij = sum of S'_i S'_j with the
// centrings given; then the non-negative solution into pAmplitudes[1..m].
void SolveAmplitudes(const FitCentring& data, const FitCentring* species, double dataShift) {
    const int m = nLinearFitSpecies;
    double rhs[kSpecies + 1] = {};
    double matrix[kSpecies + 1][kSpecies + 1] = {};
    double v[kSpecies + 1];
    for (int s = 1; s <= nScans; ++s) {
        for (int p = FitFirst(); p <= FitLast(); ++p) {
            const double y = data.Apply(ppGridData[s][p], s, p) - dataShift;
            for (int i = 1; i <= m; ++i) {
                v[i] = species[i].Apply(Signal(i)[s][p], s, p);
                rhs[i] += y * v[i];
            }
            for (int i = 1; i <= m; ++i) {
                for (int j = 1; j <= i; ++j) {
                    matrix[i][j] += v[i] * v[j];
                }
            }
        }
    }
    for (int i = 1; i <= m; ++i) {
        for (int j = 1; j <= m; ++j) {
            const double a = j <= i ? matrix[i][j] : matrix[j][i];
            NnlsMatrix[i][j] = a;
            ppAmplitudeMatrix[i][j] = static_cast<float>(a);
        }
        NnlsRhs[i] = rhs[i];
    }
    // The pass cap ends the rare problems that would cycle at rounding
    // level; a column that depends on the others stays at 0, so two species
    // with the same signal share the loading without going negative.
    const active_set_nnls::Settings settings{0.0, 3L * m,
                                             active_set_nnls::OnIndefiniteSystem::SetAside};
    active_set_nnls::Solve(NnlsMatrix, NnlsRhs, m, settings, NnlsWork);
    for (int i = 1; i <= m; ++i) {
        pAmplitudes[i] = static_cast<float>(NnlsWork.x[i]);
    }
}

void SetAmplitudes(float value) {
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        pAmplitudes[i] = value;
    }
}

// The current loadings as the amplitudes of the fits that keep them.
void KeepAmplitudes() {
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        pAmplitudes[i] = fSpeciesLoading[piLinearFitSpecies[i]];
    }
}

void StoreAmplitudes() {
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        const int k = piLinearFitSpecies[i];
        ModelParams.pValue[k + 8] = pAmplitudes[i];
        DiscreteSpecies.pSpeciesConc[k] = pAmplitudes[i];
    }
}

void ScaleSpeciesSignals() {
    if (!bModelDiscreteSpecies) {
        return;
    }
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        const float a = pAmplitudes[i];
        float** S = Signal(i);
        for (int s = 1; s <= nScans; ++s) {
            for (int p = 1; p <= nGridPoints; ++p) {
                S[s][p] *= a;
            }
        }
        fSpeciesLoading[piLinearFitSpecies[i]] = a;
    }
}

// Every listed species' signal at amplitude 1.
void PrepareSpecies() {
    BuildLinearFitSpeciesList();
    NormalizeSpeciesKernels(nLinearFitSpecies, &piLinearFitSpecies[1]);
}

void ClearTINoise() {
    std::fill(pTINoise + 1, pTINoise + nGridPoints + 1, 0.0f);
}

// pTINoise[p] = the data's point mean less the amplitudes times the species'
// point means, both with the centring given.
void ComputeTINoiseFromAmplitudes(const FitCentring& data, const FitCentring* species) {
    for (int p = 1; p <= nGridPoints; ++p) {
        double noise = data.Apply(pGridMean[p], 0, 0);
        for (int i = 1; i <= nLinearFitSpecies; ++i) {
            noise -= pAmplitudes[i] *
                     species[i].Apply(pComponentPointMeans[piLinearFitSpecies[i]][p], 0, 0);
        }
        pTINoise[p] = static_cast<float>(noise);
    }
}

// pRINoise[s] = mean over F of the data less the (scaled) species.
void ComputeRINoise() {
    const int n = FitPoints();
    for (int s = 1; s <= nScans; ++s) {
        double sum = 0;
        for (int p = FitFirst(); p <= FitLast(); ++p) {
            double rest = ppGridData[s][p];
            for (int i = 1; i <= nLinearFitSpecies; ++i) {
                rest -= Signal(i)[s][p];
            }
            sum += rest;
        }
        pRINoise[s] = n > 0 ? static_cast<float>(sum / n) : 0.0f;
    }
}

void SetBaseline(float b) {
    ModelParams.pValue[kBaselineSlot] = b;
    Baseline.fValue = b;
}

// Every scan's fit: the time-invariant noise and every listed species, from
// the grid onto the scan's own radii.
void RebuildFitFromGrid() {
    for (int position = 1; position <= nScans; ++position) {
        const int k = piScanOrder[position];
        const int n = pnPoints[k];
        InterpolateOntoGrid(n, ppRadius[k], ppFit[k], nGridPoints, pGridRadius, pTINoise);
        float* component = ppComponentSignal[k];
        if (component == nullptr) {
            continue;
        }
        for (int i = 1; i <= nLinearFitSpecies; ++i) {
            InterpolateOntoGrid(n, ppRadius[k], component, nGridPoints, pGridRadius, Signal(i)[k]);
            for (int j = 1; j <= n; ++j) {
                ppFit[k][j] += component[j];
            }
        }
    }
}

void AddRINoiseToFits() {
    for (int s = 1; s <= nScans; ++s) {
        for (int j = 1; j <= pnPoints[s]; ++j) {
            ppFit[s][j] += pRINoise[s];
        }
    }
}

// The centrings of the species: none, on their fit means, on their point
// means, on their scan means, or on both (the double centring).
enum class Kind { None, Grand, Point, Scan, ScanAndPoint };

void SpeciesCentrings(Kind kind, FitCentring* out) {
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        const int k = piLinearFitSpecies[i];
        FitCentring c;
        switch (kind) {
            case Kind::None:
                break;
            case Kind::Grand:
                c.constant = pSpeciesFitMeans[k];
                break;
            case Kind::Point:
                c.column = pComponentPointMeans[k];
                break;
            case Kind::Scan:
                c.row = pComponentScanMeans[k];
                break;
            case Kind::ScanAndPoint:
                // S - S_s - (P[p] - mean of S_s): the point means of the
                // scan-centred signal.
                c.row = pComponentScanMeans[k];
                c.column = pComponentPointMeans[k];
                c.constant = -MeanOfScanMeans(pComponentScanMeans[k]);
                break;
        }
        out[i] = c;
    }
}

FitCentring DataScanAndPoint() {
    return FitCentring{pScanMean, pGridMean, -MeanOfScanMeans(pScanMean)};
}

// The point-mean part of a double centring: the point means of the
// scan-centred values are P[p] - mean of the scan means.
FitCentring PointPartOf(const FitCentring& c) {
    return FitCentring{nullptr, nullptr, -c.constant};
}

// What a linear fit does, step by step; RunLinearFit takes the steps in one
// fixed order, so every noise case differs from the others only here.
struct LinearFitSteps {
    // The species' signals at amplitude 1 (else left as simulated).
    bool normalize = true;
    // The means the centrings read: over the scans at every grid point of
    // the data (with fGridMeanSum and fGridMeanCount), over F per scan, and
    // of the species over the scans at every point and over all the data.
    bool gridMeans = false;
    bool scanMeans = false;
    bool pointMeans = false;
    bool speciesFitMeans = false;
    // The loadings: solved by least squares with the centring below, kept
    // from the model, or all 1.
    enum class Loadings { Solve, Keep, One } loadings = Loadings::Solve;
    Kind centring = Kind::None;
    // With bConstantSignalSpecies set the solve is replaced by this value
    // (negative: solved regardless).
    float constantSignalLoading = -1;
    // The time-invariant noise: cleared, or the data's point means less the
    // loadings times the species' point means.
    bool timeInvariantNoise = false;
    // The species' signals scaled by their loadings.
    bool scale = true;
    bool radialInvariantNoise = false;
    // The baseline: kept (and subtracted from the data while solving),
    // estimated from the rebuilt fits, or 0.
    enum class Baseline { Keep, Estimate, Zero } baseline = Baseline::Zero;
};

using Loadings = LinearFitSteps::Loadings;
using BaselineStep = LinearFitSteps::Baseline;

constexpr LinearFitSteps kAmplitudes{
    .pointMeans = true, .speciesFitMeans = true, .baseline = BaselineStep::Keep};
constexpr LinearFitSteps kAmplitudesBaseline{.gridMeans = true,
                                             .pointMeans = true,
                                             .speciesFitMeans = true,
                                             .centring = Kind::Grand,
                                             .baseline = BaselineStep::Estimate};
constexpr LinearFitSteps kAmplitudesTI{.gridMeans = true,
                                       .pointMeans = true,
                                       .centring = Kind::Point,
                                       .constantSignalLoading = 0,
                                       .timeInvariantNoise = true};
constexpr LinearFitSteps kAmplitudesTIRI{.gridMeans = true,
                                         .scanMeans = true,
                                         .pointMeans = true,
                                         .centring = Kind::ScanAndPoint,
                                         .constantSignalLoading = 1,
                                         .timeInvariantNoise = true,
                                         .radialInvariantNoise = true};
constexpr LinearFitSteps kAmplitudesBaselineRI{.gridMeans = true,
                                               .scanMeans = true,
                                               .centring = Kind::Scan,
                                               .constantSignalLoading = 0,
                                               .radialInvariantNoise = true};
constexpr LinearFitSteps kTIRINoise{.gridMeans = true,
                                    .scanMeans = true,
                                    .pointMeans = true,
                                    .loadings = Loadings::Keep,
                                    .centring = Kind::ScanAndPoint,
                                    .timeInvariantNoise = true,
                                    .radialInvariantNoise = true};
constexpr LinearFitSteps kBaselineRI{
    .gridMeans = true, .scanMeans = true, .loadings = Loadings::Keep, .radialInvariantNoise = true};
constexpr LinearFitSteps kTINoise{.normalize = false,
                                  .gridMeans = true,
                                  .pointMeans = true,
                                  .loadings = Loadings::One,
                                  .timeInvariantNoise = true,
                                  .scale = false};

// The data's centring that goes with the species' centring kind.
FitCentring DataCentring(Kind kind) {
    switch (kind) {
        case Kind::None:
            return FitCentring{};
        case Kind::Grand:
            return FitCentring{nullptr, nullptr,
                               fGridMeanCount > 0 ? fGridMeanSum / fGridMeanCount : 0.0};
        case Kind::Point:
            return FitCentring{nullptr, pGridMean, 0};
        case Kind::Scan:
            return FitCentring{pScanMean, nullptr, 0};
        case Kind::ScanAndPoint:
            return DataScanAndPoint();
    }
    return FitCentring{};
}

// The time-invariant noise from the loadings: of a double centring only the
// point-mean part counts (the noise of the scan-centred values has zero mean
// over F, so that each scan's mean of the data less the species is its
// offset); every other fit takes the plain point means.
void TINoiseFromLoadings(Kind kind) {
    FitCentring species[kSpecies + 1];
    if (kind != Kind::ScanAndPoint) {
        SpeciesCentrings(Kind::None, species);
        ComputeTINoiseFromAmplitudes(FitCentring{}, species);
        return;
    }
    SpeciesCentrings(kind, species);
    for (int i = 1; i <= nLinearFitSpecies; ++i) {
        species[i] = PointPartOf(species[i]);
    }
    ComputeTINoiseFromAmplitudes(PointPartOf(DataCentring(kind)), species);
}

void RunLinearFit(const LinearFitSteps& steps) {
    InitLinearFitArrays();
    if (!GridReady()) {
        return;
    }
    if (steps.normalize) {
        PrepareSpecies();
    } else {
        BuildLinearFitSpeciesList();
    }
    if (steps.gridMeans) {
        CalculateTINoise();
    }
    if (steps.scanMeans) {
        ComputeScanMeans();
    }
    if (steps.pointMeans) {
        ComputeComponentPointMeans();
    }
    if (steps.speciesFitMeans) {
        ComputeSpeciesFitMeans();
    }
    switch (steps.loadings) {
        case Loadings::Solve:
            if (bConstantSignalSpecies && steps.constantSignalLoading >= 0) {
                SetAmplitudes(steps.constantSignalLoading);
            } else {
                FitCentring species[kSpecies + 1];
                SpeciesCentrings(steps.centring, species);
                SolveAmplitudes(DataCentring(steps.centring), species,
                                steps.baseline == BaselineStep::Keep ? Baseline.fValue : 0);
            }
            StoreAmplitudes();
            AmplitudesToFractions();
            break;
        case Loadings::Keep:
            KeepAmplitudes();
            break;
        case Loadings::One:
            SetAmplitudes(1);
            break;
    }
    if (steps.timeInvariantNoise) {
        TINoiseFromLoadings(steps.centring);
    } else {
        ClearTINoise();
    }
    if (steps.scale) {
        ScaleSpeciesSignals();
    }
    if (steps.radialInvariantNoise) {
        ComputeRINoise();
    }
    RebuildFitFromGrid();
    switch (steps.baseline) {
        case BaselineStep::Keep:
            AddBaseline();
            break;
        case BaselineStep::Estimate:
            SetBaseline(EstimateBaseline());
            AddBaseline();
            break;
        case BaselineStep::Zero:
            SetBaseline(0);
            break;
    }
    if (steps.radialInvariantNoise) {
        AddRINoiseToFits();
    }
}

}  // namespace

void InitLinearFitArrays() {
    if (ppAmplitudeMatrix != nullptr) {
        return;
    }
    ppAmplitudeMatrix = matrix(1, kSpecies, 1, kSpecies);
    pAmplitudes = vector(1, kSpecies);
    pSpeciesFitMeans = vector(1, kSpecies);
    NnlsMatrix = dmatrix(1, kSpecies, 1, kSpecies);
    NnlsRhs = dvector(1, kSpecies);
    NnlsWork.x = dvector(1, kSpecies);
    NnlsWork.w = dvector(1, kSpecies);
    NnlsWork.trial = dvector(1, kSpecies);
    NnlsWork.free = ivector(1, kSpecies);
    NnlsWork.system = dmatrix(1, kSpecies, 1, kSpecies);
    NnlsWork.rhs = dvector(1, kSpecies);
    NnlsWork.diagonal = dvector(1, kSpecies);
    NnlsWork.solution = dvector(1, kSpecies);
    for (int i = 1; i <= kSpecies; ++i) {
        pAmplitudes[i] = pSpeciesFitMeans[i] = 0;
    }
}

namespace {

// Frees what InitLinearFitArrays allocated. The arrays live as long as the
// program; they are freed at its end so that a leak check at exit finds
// none of them (their 1-based pointers point outside their blocks).
struct LinearFitArraysRelease {
    ~LinearFitArraysRelease() {
        if (ppAmplitudeMatrix == nullptr) {
            return;
        }
        free_matrix(ppAmplitudeMatrix, 1, kSpecies, 1, kSpecies);
        free_vector(pAmplitudes, 1, kSpecies);
        free_vector(pSpeciesFitMeans, 1, kSpecies);
        free_dmatrix(NnlsMatrix, 1, kSpecies, 1, kSpecies);
        free_dvector(NnlsRhs, 1, kSpecies);
        free_dvector(NnlsWork.x, 1, kSpecies);
        free_dvector(NnlsWork.w, 1, kSpecies);
        free_dvector(NnlsWork.trial, 1, kSpecies);
        free_ivector(NnlsWork.free, 1, kSpecies);
        free_dmatrix(NnlsWork.system, 1, kSpecies, 1, kSpecies);
        free_dvector(NnlsWork.rhs, 1, kSpecies);
        free_dvector(NnlsWork.diagonal, 1, kSpecies);
        free_dvector(NnlsWork.solution, 1, kSpecies);
        ppAmplitudeMatrix = nullptr;
        pAmplitudes = pSpeciesFitMeans = nullptr;
    }
} linearFitArraysRelease;

}  // namespace

void CalculateTINoise() {
    if (nScans < 1 || nGridPoints < 1 || pGridMean == nullptr) {
        return;
    }
    PointMeansOfRows(ppGridData.data(), pGridMean);
    SumGridMeansOver(iGridFitFirst, iGridFitLast);
}

void BuildLinearFitSpeciesList() {
    if (bModelDiscreteSpecies) {
        nLinearFitSpecies = 0;
        for (int k = 1; k <= kSpecies; ++k) {
            // A present species without grid arrays has nothing to fit.
            if (DiscreteSpecies.pPresent[k] && ppSpeciesGridSignal[k] != nullptr) {
                piLinearFitSpecies[++nLinearFitSpecies] = k;
            }
        }
    } else if (ModelIsSelfAssociating() || bModelNonidealSingle || bModelNonidealMultiple ||
               bModelHeteroAB || bModelContinuous) {
        nLinearFitSpecies = ppSpeciesGridSignal[1] != nullptr ? 1 : 0;
        piLinearFitSpecies[1] = 1;
    }
}

void FitAmplitudes() {
    RunLinearFit(kAmplitudes);
}

void FitAmplitudesBaseline() {
    RunLinearFit(kAmplitudesBaseline);
}

void FitAmplitudesTI() {
    RunLinearFit(kAmplitudesTI);
}

void FitAmplitudesTIRI() {
    RunLinearFit(kAmplitudesTIRI);
}

void FitAmplitudesBaselineRI() {
    RunLinearFit(kAmplitudesBaselineRI);
}

void FitTIRINoise() {
    RunLinearFit(kTIRINoise);
}

void FitBaselineRI() {
    RunLinearFit(kBaselineRI);
}

void FitTINoise() {
    RunLinearFit(kTINoise);
}

void FitBaseline() {
    if (nScans < 1) {
        return;
    }
    if (pTINoise != nullptr) {
        ClearTINoise();
    }
    SetBaseline(EstimateBaseline());
    AddBaseline();
}

float EstimateBaseline() {
    double sum = 0;
    long count = 0;
    for (int s = 1; s <= nScans; ++s) {
        for (int j = piFitFirst[s]; j <= piFitLast[s]; ++j) {
            sum += static_cast<double>(ppData[s][j]) - ppFit[s][j];
            ++count;
        }
    }
    return count > 0 ? static_cast<float>(sum / count) : 0.0f;
}

void FitLinearPart() {
    const bool ti = FitControl.bFitTINoise;
    const bool ri = bFitRINoise;
    const bool amplitudes = bLinearAmplitudes;
    if (ti) {
        if (amplitudes) {
            ri ? FitAmplitudesTIRI() : FitAmplitudesTI();
        } else {
            ri ? FitTIRINoise() : FitTINoise();
        }
    } else if (bLinearBaseline) {
        if (amplitudes) {
            ri ? FitAmplitudesBaselineRI() : FitAmplitudesBaseline();
        } else {
            ri ? FitBaselineRI() : FitBaseline();
        }
    } else if (amplitudes) {
        FitAmplitudes();
    } else {
        AddBaseline();
    }
}
