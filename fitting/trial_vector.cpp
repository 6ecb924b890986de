// The one table of the trial vector's rows before the ModelParams slots, and
// the rules per slot, used by the count, the packing, the unpacking, the
// write-back, the start simplex and the restart comparison alike.
#include "fitting/trial_vector.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/data_set.h"
#include "fitting/fitted_drift_values.h"
#include "fitting/ml_workspace.h"
#include "fitting/model_params_transfer.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/vertex_spread.h"
#include "numerics/physical_ranges.h"
#include "numerics/random_numbers.h"
#include "state/buffer_sed_params.h"
#include "state/fluorescence_options.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// What a row does to a value on its way into the model.
enum class Rule {
    None,
    ExpRate,         // the photophysics rate, mirrored into its declared range
    ExpLevel,        // the photophysics level, mirrored into its declared range
    Convolution,     // held in [0.001, 1] before a simulation
    Magnitude,       // buffer M or D
    DetectionPower,  // below kLeastDetectionPower becomes it, also in the vector
    LinearDrift,     // mirrored into the drift's declared range
};
// The fluorescence drift value a rule holds, if any.
bool HeldDrift(Rule rule, DriftValue* which) {
    switch (rule) {
        case Rule::ExpRate:
            *which = DriftValue::ExpRate;
            return true;
        case Rule::ExpLevel:
            *which = DriftValue::ExpLevel;
            return true;
        case Rule::LinearDrift:
            *which = DriftValue::LinearDrift;
            return true;
        case Rule::None:
        case Rule::Convolution:
        case Rule::Magnitude:
        case Rule::DetectionPower:
            break;
    }
    return false;
}
// The repair of PackFloatingParams.
enum class Repair { None, Vbar, SampleD, RelativeConc, ReferenceD };
// The repair of UnpackFloatingParams, which writes a best point back.
enum class BestRepair {
    None,
    NotNegativeInVector,    // negative becomes 0, also in the vector
    ConeRadius,             // held in [0.01, 1]
    ConvolutionWidth,       // negative becomes 0.01, above 1 becomes 1
    MagnificationGradient,  // held in [0.5, 2]
    NotNegative,            // negative becomes 0
    SampleMOrD,             // magnitude; M at least 10, D in (0.01, 1000]
    RelativeConc,           // at or below 0.0001 becomes 0.0001
    ReferenceMOrD,          // magnitude; M at least 10, D in [0.01, 1000]
    DetectionPower,         // below kLeastDetectionPower becomes it, also in the vector
    HeldByRule,             // held as the row's rule holds it
};
// The forward-difference step of the Marquardt-Levenberg fit: the moved value
// is rel times the scaled value, or abs where that product is 0. A buffer M
// or D takes its absolute step by the parameterization.
struct DerivativeStep {
    double rel = 1.001;
    double abs = 0.001;
    bool bufferMOrD = false;
};

struct TrialRow {
    std::function<bool()> present;
    std::function<bool()> familyOn;
    std::function<float()> get;
    std::function<void(float)> set;
    Rule rule = Rule::None;
    Repair repair = Repair::None;
    float zeroToleranceShare = 1;
    BestRepair best = BestRepair::None;
    DerivativeStep step{};
};

// Completes the row just added with its best-point repair and its step.
void Finish(std::vector<TrialRow>& rows, BestRepair best, DerivativeStep step) {
    rows.back().best = best;
    rows.back().step = step;
}

FluorescenceSignalOptionsRecord& Flu() {
    return FluorescenceSignalOptions;
}
BufferSedParamsRecord& Buf() {
    return BufferSedParams;
}

std::function<float()> Get(float& v) {
    return [&v] { return v; };
}
std::function<void(float)> Set(float& v) {
    return [&v](float x) { v = x; };
}
std::function<float()> Get(double& v) {
    return [&v] { return static_cast<float>(v); };
}
std::function<void(float)> Set(double& v) {
    return [&v](float x) { v = x; };
}

// M or D of a buffer component by the parameterization.
double& BufferMOrD(bool sample) {
    BufferSedParamsRecord& b = Buf();
    if (FitControl.bParamsAsM) {
        return sample ? b.dBufferMbSample : b.dBufferMbReference;
    }
    return sample ? b.dBufferDiffSample : b.dBufferDiffReference;
}

// The vbar the inhomogeneous solvent floats: the apparent (solvated) one of
// the dynamic gradient's buoyancy, else the solution's, whose buoyancy term
// follows it.
float FloatedVbar() {
    return LocalSolventParams.bDynamicGradient ? LocalSolventParams.fBuoyancyVbar
                                               : SolutionParams.fVbar;
}
void SetFloatedVbar(float x) {
    if (LocalSolventParams.bDynamicGradient) {
        LocalSolventParams.fBuoyancyVbar = x;
        return;
    }
    SolutionParams.fVbar = x;
    SolutionParams.fVRho = x * SolutionParams.fBufferDensity;
}

std::vector<TrialRow> BuildRows() {
    FluorescenceSignalOptionsRecord& f = Flu();
    BufferSedParamsRecord& b = Buf();
    NonlinearDetectionStateRecord& nld = NonlinearDetectionState;
    auto drift = [&f] { return f.bSignalDrift != 0; };
    auto buffer = [&b] { return b.bBufferMismatchOn != 0; };
    auto mismatch = [&b] { return b.bBufferMismatchOn && b.bMeniscusMismatch; };
    auto reference = [&b] { return b.bBufferMismatchOn && b.bOwnReferenceBuffer; };
    std::vector<TrialRow> rows;
    auto vbarFloated = [] { return FitControl.bFitVbar && bInhomogeneousSolvent; };
    rows.push_back(
        {vbarFloated, vbarFloated, FloatedVbar, SetFloatedVbar, Rule::None, Repair::Vbar});
    Finish(rows, BestRepair::NotNegativeInVector, {1.0001, 0.0001});
    rows.push_back({[&f] { return f.bExcitationShadow && f.bFitConeRadius; },
                    [&f] { return f.bExcitationShadow != 0; }, Get(f.fShadowConeRadius),
                    Set(f.fShadowConeRadius)});
    Finish(rows, BestRepair::ConeRadius, {1.001, 0.001});
    rows.push_back({[&f] { return f.bSignalDrift && f.bExpDrift && f.bFitExpRate; }, drift,
                    Get(f.fExpRatePerHour), Set(f.fExpRatePerHour), Rule::ExpRate});
    Finish(rows, BestRepair::HeldByRule, {1.001, 0.001});
    rows.push_back({[&f] { return f.bSignalDrift && f.bExpDrift && f.bFitExpLevel; }, drift,
                    Get(f.fExpLevel), Set(f.fExpLevel), Rule::ExpLevel});
    Finish(rows, BestRepair::HeldByRule, {1.001, 0.001});
    rows.push_back({[&f] { return f.bSignalDrift && f.bLinearDrift && f.bFitLinearDrift; }, drift,
                    Get(f.fLinearDriftPerHour), Set(f.fLinearDriftPerHour), Rule::LinearDrift});
    Finish(rows, BestRepair::HeldByRule, {1.001, 0.001});
    rows.push_back({[&f] { return f.bRadialConvolution && f.bFitConvolutionWidth; },
                    [&f] { return f.bRadialConvolution != 0; }, Get(f.fConvolutionWidth),
                    Set(f.fConvolutionWidth), Rule::Convolution});
    Finish(rows, BestRepair::ConvolutionWidth, {1.001, 0.001});
    rows.push_back({[&f] { return f.bMagnificationGradient && f.bFitMagnification; },
                    [&f] { return f.bMagnificationGradient != 0; }, Get(f.fMagnificationFactor),
                    Set(f.fMagnificationFactor)});
    Finish(rows, BestRepair::MagnificationGradient, {1.0001, 0.0001});
    rows.push_back({[] { return nld.bNonlinearDetection && nld.bFitNLDPower; },
                    [] { return nld.bNonlinearDetection != 0; }, Get(nld.fNLDPower),
                    Set(nld.fNLDPower), Rule::DetectionPower});
    Finish(rows, BestRepair::DetectionPower, {1.0001, 0.0001});
    // The Johnston-Ogston depletion has no term in any simulation: floated,
    // its values would change nothing, so they never enter the vector.
    // A linear amplitude fit solves the buffer signal itself.
    rows.push_back(
        {[&b] { return b.bBufferMismatchOn && b.bFloatBufferSignal && !bLinearAmplitudes; }, buffer,
         Get(b.dBufferSignal), Set(b.dBufferSignal)});
    Finish(rows, BestRepair::NotNegative, {1.001, 0.001});
    rows.push_back({[&b] { return b.bBufferMismatchOn && b.bFloatDorMbSample; }, buffer,
                    [] { return static_cast<float>(BufferMOrD(true)); },
                    [](float x) { BufferMOrD(true) = x; }, Rule::Magnitude, Repair::SampleD});
    Finish(rows, BestRepair::SampleMOrD, {1.01, 0.1, true});
    rows.push_back({[&b] { return b.bBufferMismatchOn && b.bFloatSedSample; }, buffer,
                    Get(b.dBufferSedSample), Set(b.dBufferSedSample), Rule::None, Repair::None,
                    0.1f});
    Finish(rows, BestRepair::None, {1.001, 0.001});
    rows.push_back(
        {[&b] { return b.bBufferMismatchOn && b.bMeniscusMismatch && b.bFloatMeniscusDifference; },
         mismatch, Get(b.dMeniscusDifference), Set(b.dMeniscusDifference), Rule::None, Repair::None,
         0.1f});
    Finish(rows, BestRepair::None, {1.0001, 0.001});
    rows.push_back(
        {[&b] { return b.bBufferMismatchOn && b.bMeniscusMismatch && b.bFloatRelativeConc; },
         mismatch, Get(b.dRelativeConc), Set(b.dRelativeConc), Rule::None, Repair::RelativeConc});
    Finish(rows, BestRepair::RelativeConc, {1.01, 0.01});
    rows.push_back(
        {[&b] { return b.bBufferMismatchOn && b.bOwnReferenceBuffer && b.bFloatDorMbReference; },
         reference, [] { return static_cast<float>(BufferMOrD(false)); },
         [](float x) { BufferMOrD(false) = x; }, Rule::Magnitude, Repair::ReferenceD});
    Finish(rows, BestRepair::ReferenceMOrD, {1.01, 0.1, true});
    rows.push_back(
        {[&b] { return b.bBufferMismatchOn && b.bOwnReferenceBuffer && b.bFloatSedReference; },
         reference, Get(b.dBufferSedReference), Set(b.dBufferSedReference)});
    Finish(rows, BestRepair::None, {1.001, 0.001});
    return rows;
}

const std::vector<TrialRow>& Rows() {
    static const std::vector<TrialRow> rows = BuildRows();
    return rows;
}

// The value a row passes into the model before a simulation, and into the
// vector where the rule says so. A drift value is mirrored for the model
// alone: the optimizer keeps its coordinate (fitting/fitted_drift_values.h).
float RowValueForSimulation(const TrialRow& row, float& x) {
    if (DriftValue which; HeldDrift(row.rule, &which)) {
        return DriftValueSeen(which, x);
    }
    switch (row.rule) {
        case Rule::Convolution:
            return x > 1 ? 1.0f : (x <= 0.001f ? 0.001f : x);
        case Rule::Magnitude:
            return std::fabs(x);
        case Rule::DetectionPower:
            x = std::max(x, kLeastDetectionPower);
            return x;
        case Rule::None:
        case Rule::ExpRate:
        case Rule::ExpLevel:
        case Rule::LinearDrift:
            break;
    }
    return x;
}

// Slot k's value before a simulation, by the selected model.
float SlotValueForSimulation(int k, float x) {
    const FitControlRecord& f = FitControl;
    if (k >= 1 && k <= 4) {
        if (bModelDiscreteSpecies) {
            return x < 0 && !bEquilibriumData ? 0.0f : x;
        }
        if (ModelIsSelfAssociating()) {
            return x < 0 && k != 3 ? 0.0f : x;
        }
        return x;
    }
    if (k >= 9 && k <= 12) {
        // The nonideal models keep the logarithms of their constants beside
        // the loading (9), which, as every loading field of theirs, takes no
        // value below 0: their s and D follow the concentration.
        const bool logarithm = (bModelNonidealSingle || bModelNonidealMultiple) && k != 9;
        return x < 0 && !logarithm ? 0.0f : x;
    }
    switch (k) {
        case 13:
            return std::clamp(x, f.fMeniscusMin, std::max(f.fMeniscusMin, f.fMeniscusMax));
        case 14:
            return std::clamp(x, f.fBottomMin, std::max(f.fBottomMin, f.fBottomMax));
        case 16:
        case 17:
        case 18:
        case 19:
        case 23:
        case 25:
        case 27:
        case 29:
        case 31:
        case 33:
            return std::max(x, 0.0f);
        case 26:
        case 30:
        case 34:
            return std::clamp(x, 0.0f, 1.0f);
        default:
            return x;
    }
}

// The coordinates of the floated slots, in slot order: slot k at
// rowCount + (floated slots among 1..k).
template <typename Visit>
void ForEachFloatedSlot(int firstPosition, Visit visit) {
    int position = firstPosition;
    for (int k = 1; k <= ModelParams.nParams && k <= ModelParamsRecord::kSlots; ++k) {
        if (ModelParams.pFloated[k]) {
            visit(k, position++);
        }
    }
}

float Gauss(float s) {
    return FitSpreadDeviate(s);
}

// The number of present rows before the ModelParams slots.
int PresentRowCount() {
    int count = 0;
    for (const TrialRow& row : Rows()) {
        count += row.present() ? 1 : 0;
    }
    return count;
}

bool HeldInsideVariationLimits(int k) {
    return k == 13 || k == 14;
}

}  // namespace

int PackFloatingParams(int limit, float* vector) {
    const bool write = vector != nullptr && limit > 0;
    int position = 0;
    for (const TrialRow& row : Rows()) {
        if (!row.present()) {
            continue;
        }
        ++position;
        if (!write || position > limit) {
            continue;
        }
        float x = row.get();
        const bool byD = !FitControl.bParamsAsM;
        switch (row.repair) {
            case Repair::Vbar:
                if (x < 0) {
                    x = 0.01f;
                }
                break;
            case Repair::SampleD:
                if (byD && x < 0.01f) {
                    x = 0.01f;
                }
                break;
            case Repair::ReferenceD:
                if (byD && x < 0) {
                    x = 0.01f;
                }
                break;
            case Repair::RelativeConc:
                x = std::max(x, 0.0001f);
                break;
            case Repair::None:
                break;
        }
        if (x != row.get()) {
            row.set(x);
        }
        vector[position] = x;
    }
    ForEachFloatedSlot(position + 1, [&](int k, int p) {
        position = p;
        if (write && p <= limit) {
            vector[p] = ModelParams.pValue[k];
        }
    });
    return position;
}

int CurrentTrialVector(float* vector) {
    int position = 0;
    for (const TrialRow& row : Rows()) {
        if (row.present()) {
            vector[++position] = row.get();
        }
    }
    ForEachFloatedSlot(position + 1, [&](int k, int p) {
        position = p;
        vector[p] = ModelParams.pValue[k];
    });
    return position;
}

void UnpackTrialVector(float* vector, int n) {
    int position = 0;
    for (const TrialRow& row : Rows()) {
        if (!row.present()) {
            continue;
        }
        if (++position > n) {
            return;
        }
        row.set(RowValueForSimulation(row, vector[position]));
    }
    float* v = ModelParams.pValue;
    ForEachFloatedSlot(position + 1, [&](int k, int p) {
        if (p > n) {
            return;
        }
        v[k] = SlotValueForSimulation(k, vector[p]);
        if (HeldInsideVariationLimits(k)) {
            // The point simulated is the one the optimizer keeps: a vertex
            // beyond the limits would otherwise drift on where every value
            // looks alike, out of reach of the way back.
            vector[p] = v[k];
        }
        if (bModelElectrophoresis && k == 14) {
            fElectrophoresisLength = v[14];
        }
    });
    if (bModelElectrophoresis) {
        // The linear cell's end follows its meniscus.
        v[14] = v[13] + fElectrophoresisLength;
    }
    if (bModelSelfAssoc124) {
        v[2] = 2 * v[1];
        v[12] = 4 * v[1];
    } else if (bModelSelfAssoc148) {
        v[2] = 4 * v[1];
        v[12] = 8 * v[1];
    }
    ApplyModelParams();
}

void WriteBackTrialVector(float* vertex, int n) {
    int position = 0;
    for (const TrialRow& row : Rows()) {
        if (!row.present()) {
            continue;
        }
        if (++position > n) {
            return;
        }
        float& x = vertex[position];
        if (DriftValue which; HeldDrift(row.rule, &which)) {
            row.set(DriftValueSeen(which, x));
            continue;
        }
        if (row.rule == Rule::DetectionPower) {
            x = std::max(x, kLeastDetectionPower);
        }
        row.set(row.rule == Rule::Magnitude ? std::fabs(x) : x);
    }
    ForEachFloatedSlot(position + 1, [&](int k, int p) {
        if (p <= n) {
            ModelParams.pValue[k] = vertex[p];
        }
    });
}

namespace {

// Holds a buffer component's M and D fields in their ranges after a best
// point was written into one of them: M at least 10, D at most 1000 and
// above the floor (at or below it becomes the floor).
void HoldBufferMAndD(double& m, double& d, bool floorInclusive) {
    if (m < 10) {
        m = 10;
    }
    if (d > 1000) {
        d = 1000;
    }
    if (floorInclusive ? d <= 0.01 : d < 0.01) {
        d = 0.01;
    }
}

// The value a best point's entry takes in the model, and in the vector where
// the repair says so.
float BestValue(const TrialRow& row, float& x) {
    switch (row.best) {
        case BestRepair::NotNegativeInVector:
            x = std::max(x, 0.0f);
            return x;
        case BestRepair::DetectionPower:
            x = std::max(x, kLeastDetectionPower);
            return x;
        case BestRepair::HeldByRule:
            return RowValueForSimulation(row, x);
        case BestRepair::ConeRadius:
            return std::clamp(x, 0.01f, 1.0f);
        case BestRepair::ConvolutionWidth:
            return x < 0 ? 0.01f : std::min(x, 1.0f);
        case BestRepair::MagnificationGradient:
            return std::clamp(x, 0.5f, 2.0f);
        case BestRepair::NotNegative:
            return std::max(x, 0.0f);
        case BestRepair::SampleMOrD:
        case BestRepair::ReferenceMOrD:
            return std::fabs(x);
        case BestRepair::RelativeConc:
            return x <= 0.0001f ? 0.0001f : x;
        case BestRepair::None:
            break;
    }
    return x;
}

}  // namespace

void UnpackFloatingParams(float* vector) {
    if (vector == nullptr) {
        return;
    }
    BufferSedParamsRecord& b = Buf();
    int position = 0;
    for (const TrialRow& row : Rows()) {
        if (!row.present()) {
            continue;
        }
        float& x = vector[++position];
        row.set(BestValue(row, x));
        if (row.best == BestRepair::SampleMOrD) {
            HoldBufferMAndD(b.dBufferMbSample, b.dBufferDiffSample, true);
        } else if (row.best == BestRepair::ReferenceMOrD) {
            HoldBufferMAndD(b.dBufferMbReference, b.dBufferDiffReference, false);
        }
    }
    ForEachFloatedSlot(position + 1, [&](int k, int p) { ModelParams.pValue[k] = vector[p]; });
}

int InitDerivativeFactors(MLWorkspace& ws) {
    int position = 0;
    const auto store = [&](double rel, double abs) {
        ++position;
        if (position < static_cast<int>(ws.pDerivRel.size())) {
            ws.pDerivRel[position] = rel;
            ws.pDerivAbs[position] = abs;
        }
    };
    for (const TrialRow& row : Rows()) {
        if (row.present()) {
            const double abs =
                row.step.bufferMOrD ? (FitControl.bParamsAsM ? 10.0 : 0.1) : row.step.abs;
            store(row.step.rel, abs);
        }
    }
    ForEachFloatedSlot(position + 1, [&](int, int) { store(ws.dDerivRelSlot, ws.dDerivAbsSlot); });
    return position;
}

void InitSimplex(int n, float** simplex) {
    const float r = FitControl.fSimplexRandomization;
    // Vertex 1 is simulated with its meniscus and bottom held inside their
    // limits; spread around the held values, the other vertices do not all
    // pile up on the limit.
    ForEachFloatedSlot(PresentRowCount() + 1, [&](int k, int j) {
        if (j <= n && HeldInsideVariationLimits(k)) {
            simplex[1][j] = SlotValueForSimulation(k, simplex[1][j]);
        }
    });
    // A parameter at 0 is spread as one of value 1 would be: in proportion
    // to its value it would never move.
    for (int i = 2; i <= n + 1; ++i) {
        for (int j = 1; j <= n; ++j) {
            simplex[i][j] = simplex[1][j] + Gauss(VertexSpread(simplex[1][j], r, r));
        }
    }
    const int rowCount = PresentRowCount();
    const FitControlRecord& f = FitControl;
    const bool selfAssociation = ModelIsSelfAssociating();
    const bool nonideal = bModelNonidealSingle || bModelNonidealMultiple;
    ForEachFloatedSlot(rowCount + 1, [&](int k, int j) {
        if (j > n) {
            return;
        }
        for (int i = 2; i <= n + 1; ++i) {
            const float x1 = simplex[1][j];
            float& x = simplex[i][j];
            const float wide = x1 + Gauss(r * x1) + Gauss(0.3f * r);
            if (k >= 1 && k <= 4) {
                const bool clampHere = selfAssociation ? k <= 2 : !bEquilibriumData;
                if (clampHere) {
                    x = std::max(x, 0.0f);
                }
                if (selfAssociation && k == 3 && (bModelSelfAssoc124 || bModelSelfAssoc148)) {
                    x = wide;
                }
            } else if (k >= 9 && k <= 12) {
                x = nonideal ? wide : std::max(x, 0.0f);
            } else if (k == 7 && (bModelSelfAssoc124 || bModelSelfAssoc148)) {
                x = wide;
            } else if (k == 13) {
                x = std::clamp(x1 + Gauss((f.fMeniscusMax - f.fMeniscusMin) / 3), f.fMeniscusMin,
                               std::max(f.fMeniscusMin, f.fMeniscusMax));
            } else if (k == 14) {
                x = std::clamp(x1 + Gauss((f.fBottomMax - f.fBottomMin) / 3), f.fBottomMin,
                               std::max(f.fBottomMin, f.fBottomMax));
            } else if (k == 15 || k == 22) {
                x = wide;
            } else if ((k >= 16 && k <= 19) || k == 23 || k == 25 || k == 27 || k == 29 ||
                       k == 31 || k == 33) {
                x = std::max(x, 0.0f);
            } else if (k == 24) {
                x = x1 + Gauss(x1) + Gauss(100);
            } else if (k == 26 || k == 30 || k == 34) {
                x = std::clamp(x, 0.0f, 1.0f);
            }
        }
    });
}

std::vector<RememberedParameter> RememberParameters() {
    std::vector<RememberedParameter> remembered;
    for (const TrialRow& row : Rows()) {
        if (row.present()) {
            remembered.push_back({row.get(), row.zeroToleranceShare});
        }
    }
    ForEachFloatedSlot(1, [&](int k, int) { remembered.push_back({ModelParams.pValue[k], 1.0f}); });
    return remembered;
}
