/*
 * Ties the co-solute to the global solvers. One static CosoluteProfile does the transport, and the
 * global record gets a copy of its concentrations at the start and after each step.
 * InitCosoluteGradient has to run before StepCosoluteGradient, which advances from the record's
 * own clock to the solver's time and so must be called once dTime stands at the end of the step.
 * The coefficient vectors count from 1 in the record and from 0 in the profile's model, and are
 * converted on the way.
 */
#include "lamm/cosolute_gradient.h"

#include <new>

#include "lamm/cosolute_coefficients.h"
#include "lamm/cosolute_profile.h"
#include "lamm/global_solver_support.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solvent_gradient_params.h"

namespace {

// The co-solute's work: its matrices, factors and the profile it advances;
// the record holds the published grid and profile.
CosoluteProfile& Profile() {
    static CosoluteProfile profile;
    return profile;
}

constexpr int kLeastNodes = 3;

// A file's numbers as a [1..n] vector, element 0 unused.
std::vector<double> OneBased(const std::vector<double>& values) {
    std::vector<double> v;
    if (!values.empty()) {
        v.reserve(values.size() + 1);
        v.push_back(0);
        v.insert(v.end(), values.begin(), values.end());
    }
    return v;
}

// The [1..n] coefficients of the record as the profile's constant-first
// vector.
std::vector<double> ZeroBased(const std::vector<double>& v, int n) {
    // v also holds the unused element 0, so n coefficients need n + 1 elements: {0, 5, 7} with n =
    // 2 gives {5, 7}. A vector that is too short gives none at all, not a cut-off polynomial.
    if (n < 1 || static_cast<int>(v.size()) <= n) {
        return {};
    }
    return std::vector<double>(v.begin() + 1, v.begin() + n + 1);
}

void Publish() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    const CosoluteProfile& profile = Profile();
    const double* c = profile.Conc();
    for (int i = 1; i <= profile.Count(); ++i) {
        p.pCosoluteConc[i] = c[i];
    }
}

// The speed of the interval from t to t + dt: the ramp's while the rotor
// accelerates, which the macromolecular step over that interval also took.
double IntervalRpm(double t, double dt) {
    const LammSolverStateRecord& s = LammSolverState;
    if (bRampRotorSpeed && t < s.dAccelEndTime) {
        // The flag is put back after the call, so that asking for the co-solute's speed cannot
        // change the ramp state the macromolecular solver goes by.
        const std::uint8_t accelerating = LammSolverState.bAccelerating;
        const double rpm = GetRampRotorSpeed(t, dt);
        LammSolverState.bAccelerating = accelerating;
        return rpm;
    }
    return s.dRpm;
}

}  // namespace

bool CosoluteGradientInRun() {
    return bInhomogeneousSolvent && SolventGradientParams.bCosoluteActive;
}

void LoadCosoluteTables() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    if (p.bCsClCosolute) {
        p.pSedCoefficients.clear();
        p.pDiffCoefficients.clear();
        p.nSedCoefficients = p.nDiffCoefficients = 0;
        return;
    }
    ReadCosoluteCoefficientFiles();
}

void ReadCosoluteCoefficientFiles() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    p.pDiffCoefficients = OneBased(ReadCoefficientFile(p.szDiffCoefficientFile));
    p.pSedCoefficients = OneBased(ReadCoefficientFile(p.szSedCoefficientFile));
    // The unused element 0 is not counted: three numbers in the file make a vector of four and a
    // count of 3. An empty vector gives -1 here, which is raised to 0 below.
    p.nDiffCoefficients = static_cast<int>(p.pDiffCoefficients.size()) - 1;
    p.nSedCoefficients = static_cast<int>(p.pSedCoefficients.size()) - 1;
    p.nDiffCoefficients = p.nDiffCoefficients < 0 ? 0 : p.nDiffCoefficients;
    p.nSedCoefficients = p.nSedCoefficients < 0 ? 0 : p.nSedCoefficients;
}

bool AllocCosoluteArrays() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    const int n = p.nCosoluteGridPoints;
    const double m = Meniscus.fValue;
    const double b = Bottom.fValue;
    // Written as a negated comparison so that a position that is not a number is refused as well.
    if (n < kLeastNodes || !(b > m)) {
        FreeCosoluteArrays();
        return false;
    }
    try {
        const std::size_t size = static_cast<std::size_t>(n) + 1;
        p.pCosoluteGrid.assign(size, 0.0);
        p.pCosoluteConc.assign(size, 0.0);
        p.pCosoluteConcOld.assign(size, 0.0);
    } catch (const std::bad_alloc&) {
        FreeCosoluteArrays();
        return false;
    }
    // The same nodes as the co-solute's own profile lays out.
    const double h = (b - m) / (n - 1);
    // With m = 6, b = 7 and n = 5 the step h is 0.25 and the nodes are 6, 6.25, 6.5, 6.75 and 7.
    for (int i = 1; i <= n; ++i) {
        p.pCosoluteGrid[i] = m + (i - 1) * h;
    }
    p.bCosoluteArraysAllocated = 1;
    return true;
}

void FreeCosoluteArrays() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    p.pCosoluteGrid = {};
    p.pCosoluteConc = {};
    p.pCosoluteConcOld = {};
    p.bCosoluteArraysAllocated = 0;
    p.bCosoluteInSolution = 0;
    // The fresh profile has a count of 0, so CosoluteAmount gives 0 until the next start.
    Profile() = CosoluteProfile{};
}

bool InitCosoluteGradient() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    if (!AllocCosoluteArrays()) {
        return false;
    }
    // The tables have to be in the record before the model is filled, because its coefficient
    // vectors are copied from there.
    if (p.bNonidealCosolute) {
        LoadCosoluteTables();
    }
    CosoluteModel model;
    model.nNodes = p.nCosoluteGridPoints;
    model.meniscus = Meniscus.fValue;
    model.bottom = Bottom.fValue;
    model.s = p.dCosoluteSed;
    model.D = p.dCosoluteDiff;
    model.loading = p.dCosoluteLoading;
    model.concentrationDependent = p.bNonidealCosolute != 0;
    model.cscl = p.bNonidealCosolute && p.bCsClCosolute;
    model.sCoeffs = ZeroBased(p.pSedCoefficients, p.nSedCoefficients);
    model.dCoeffs = ZeroBased(p.pDiffCoefficients, p.nDiffCoefficients);
    model.layeredLoading = bModelZone != 0;
    model.lamellaWidth = LamellaWidth.fValue;
    if (!Profile().Init(model, LammSolverState.dRpm)) {
        FreeCosoluteArrays();
        return false;
    }
    Publish();
    p.pCosoluteConcOld = p.pCosoluteConc;
    p.dCosoluteTime = 0;
    p.dCosolutePrevStep = 0;
    p.dCosoluteStep = 0;
    p.dCosoluteFactoredStep = 0;
    p.bCosoluteRebuild = 1;
    p.bCosoluteInSolution = 1;
    return true;
}

void StepCosoluteGradient() {
    SolventGradientParamsRecord& p = SolventGradientParams;
    // Publish writes Count() values into vectors sized for nCosoluteGridPoints, so the step is
    // taken only while the two agree.
    if (!p.bCosoluteArraysAllocated || Profile().Count() != p.nCosoluteGridPoints) {
        return;
    }
    p.dCosolutePrevStep = p.dCosoluteStep;
    const double t0 = p.dCosoluteTime;
    const double dt = LammSolverState.dTime - t0;
    p.dCosoluteStep = dt;
    p.pCosoluteConcOld = p.pCosoluteConc;
    // An interval of zero length still records a step of 0 and makes the old profile equal to the
    // present one, but leaves the clock and the matrices alone.
    if (dt == 0) {
        return;
    }
    if (!Profile().Advance(t0, t0 + dt, IntervalRpm(t0, dt))) {
        // The failure is passed on through the flag alone: the clock still moves and the profile
        // is still published, so the solver has to look at bSolverFailed.
        LammSolverState.bSolverFailed = 1;
    }
    p.dCosoluteFactoredStep = Profile().FactoredDt();
    p.bCosoluteRebuild = 0;
    p.dCosoluteTime = t0 + dt;
    Publish();
}

double CosoluteAmount() {
    return Profile().Amount();
}
