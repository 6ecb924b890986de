// Solving one species: the settings are checked (a refusal gives up with its
// explanation, NumericalFailure), the rotor-speed model, scheme, grid and
// loading are prepared, and one of three cases runs: diffusion present (a
// time-stepping scheme), diffusion absent (closed form), or neither
// sedimentation nor diffusion.
#include <string>

#include "data/scan_header.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_schemes.h"
#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "state/model_flags.h"
#include "state/run_state.h"

namespace {

// Estimated accelerations in this open range are too slow to simulate the
// rotor's start from rest faithfully (rpm/s).
constexpr double kNoAcceleration = 0.0001;
constexpr double kSlowestAcceleration = 150;

}  // namespace

int CLammIdeal::FailureCode() const {
    if (bDiscretizationError) {
        return kLammDiscretizationError;
    }
    if (bSingularMatrix) {
        return kLammSingularMatrix;
    }
    return kLammSolved;
}

std::string CLammIdeal::SettingsRefusal() const {
    if (CellGeometrySelected()) {
        return kSectorCellsOnlyRefusal;
    }
    if (!bGeometryValid) {
        static const char* const kGeometryErrors[] = {
            nullptr,
            "the meniscus or the bottom is at 0 cm or below: change them in the Parameters dialog",
            "a loading concentration is below 0: change it in the Parameters dialog",
            "a diffusion coefficient D is below 0: change it in the Parameters dialog"};
        std::string text =
            bFitLimitsInside
                ? "the cell or a species cannot be simulated"
                : "meniscus or bottom parameters in conflict with fitting limits: move the "
                  "limits inside the cell, or change the meniscus and bottom in the "
                  "Parameters dialog";
        if (iGeometryError >= 1 && iGeometryError <= 3) {
            text += std::string("\n") + kGeometryErrors[iGeometryError];
        }
        return text;
    }
    // A species given after the geometry (the list solvers set each copy's
    // own s and D) is checked here too.
    if (fD < 0) {
        return "a diffusion coefficient D is below 0: change it in the Parameters dialog";
    }
    if (!bOutputSet) {
        return "the simulation has no scans to compute: load or generate scans first";
    }
    if (!bModelSet) {
        return "the model to simulate is incomplete: choose it again in the Model menu";
    }
    if (!bDiscretizationSet) {
        return "the grid of the Lamm equation is not set: check its settings in the Lamm equation "
               "options";
    }
    if (bScheduleRefused) {
        return "the rotor speed steps cannot be simulated: change their speeds and accelerations "
               "where the steps were given";
    }
    if (!bNonidealLoaded) {
        return "the non-ideality parameters cannot be used: change them in the Parameters dialog";
    }
    return {};
}

bool CLammIdeal::RefuseSlowAcceleration() const {
    if (!bRotorAcceleration || !bCheckAcceleration || !bOutputSet) {
        return false;
    }
    const double acceleration = pScanHeaders[piScanOrder[1]].dEstAcceleration;
    if (acceleration <= kNoAcceleration || acceleration >= kSlowestAcceleration) {
        return false;
    }
    ErrorBox("too slow rotor acceleration", 0);
    bAbortComputation = 1;
    return true;
}

int CLammIdeal::Solve() {
    if (bDebugLog) {
        DebugLog(nullptr);
    }
    // Refused settings are the same for every species of a list and every
    // step of a fit: the solve gives up, which ends the run or fit that asked
    // for it with one box.
    const std::string refusal = SettingsRefusal();
    if (!refusal.empty()) {
        nrerror(refusal.c_str());
    }
    if (RefuseSlowAcceleration()) {
        return kLammSlowAcceleration;
    }
    // Failure flags describe this solve only.
    bDiscretizationError = 0;
    bSingularMatrix = 0;
    bSingularPivotShown = 0;
    AllocateScanWork();
    InitRotorSpeed();
    ChooseScheme();
    ChooseFirstAccelStep();
    ChooseGridSize();
    NeglectSmallDiffusion();
    if (!bGridAllocated) {
        return kLammGridAllocationFailed;
    }
    SetInitialConcentration();
    if (fD != 0) {
        return SolveWithRetries();
    }
    // Refusals below leave the output untouched, so they must not read as
    // success.
    if (bNonidealModel) {
        ErrorBox(
            "D = 0 or s = 0 models are not implemented yet for concentration dependent "
            "sedimentation models",
            0);
        return kLammInvalidSettings;
    }
    if (fS == 0) {
        SolveStatic();
    } else if (bInhomogeneousSolvent && !bCompressibleSolvent) {
        ErrorBox("D = 0 or s = 0 models are not implemented yet for inhomogeneous solvent", 0);
        return kLammInvalidSettings;
    } else {
        SolveWithoutDiffusion();
    }
    return FailureCode();
}

int CLammIdeal::SolveWithDiffusion() {
    const LammSchemeTable& schemes = LammSchemes();
    LammSchemeRun run = nullptr;
    if (bNonidealScheme) {
        run = schemes.runNonideal;
    } else if (bMainScheme) {
        run = schemes.runMain;
    } else if (bAltScheme) {
        run = schemes.runAlt;
    } else {
        ErrorBox("no finite-element scheme is chosen: choose one in the Lamm equation options", 0);
        return kLammInvalidSettings;
    }
    bRunning = 1;
    nIterations = 0;
    fTime = fStartTime;
    iNextScan = 1;
    fNextScanTime = ScanElapsedTime(1);
    bInterrupted = 0;
    nStepsSincePoll = 0;
    bScanPending = 0;
    bScansComplete = 0;
    bSteadyStop = 0;
    bCosoluteFailed = 0;
    bHitOutputTime = 1;
    fNextOutputTime = fNextScanTime;
    fDt = fInitialDt;
    fStepControl = fStepControlSetting;
    fStepControlLow = 0.05 * fStepControl;
    fStepControlHigh = 0.2 * fStepControl;
    run(*this);
    if (bCosoluteFailed) {
        // Nothing was computed: the co-solute's grid could not be made.
        return kLammGridAllocationFailed;
    }
    if (bInterrupted) {
        bAbortComputation = 1;
    }
    if (bSteadyStop) {
        FillUnproducedScans();
    }
    return FailureCode();
}
