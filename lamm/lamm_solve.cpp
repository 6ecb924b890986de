// Solving one species: the settings are checked (each refusal explained in a
// box), the rotor-speed model, scheme, grid and loading are prepared, and one
// of three cases runs: diffusion present (a time-stepping scheme), diffusion
// absent (closed form), or neither sedimentation nor diffusion.
#include "data/scan_header.h"
#include "lamm/geometry_fe_integrals.h"
#include "lamm/lamm_ideal.h"
#include "lamm/lamm_schemes.h"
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

int CLammIdeal::Solve() {
    if (bDebugLog) {
        DebugLog(nullptr);
    }
    if (CellGeometrySelected()) {
        ErrorBox("can't do special geometries in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    if (!bGeometryValid) {
        ErrorBox(bFitLimitsInside ? "invalid geometry or s, D parameters loaded in CLammIdeal"
                                  : "meniscus or bottom parameters in conflict with fitting "
                                    "limits in CLammIdeal",
                 0);
        static const char* const kGeometryErrors[] = {
            nullptr, "meniscus or bottom <= 0 loaded in CLammIdeal", "c0 < 0 loaded in CLammIdeal",
            "diffcoeff < 0 loaded in CLammIdeal"};
        if (iGeometryError >= 1 && iGeometryError <= 3) {
            ErrorBox(kGeometryErrors[iGeometryError], 0);
        }
        return kLammInvalidSettings;
    }
    // A species given after the geometry (the list solvers set each copy's
    // own s and D) is checked here too.
    if (fD < 0) {
        ErrorBox("diffcoeff < 0 loaded in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    if (!bOutputSet) {
        ErrorBox("invalid output parameters loaded in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    if (!bModelSet) {
        ErrorBox("model not set properly in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    if (!bDiscretizationSet) {
        ErrorBox("Lamm discretization parameters not loaded in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    if (bScheduleRefused) {
        ErrorBox("invalid rotor speed schedule loaded in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    if (!bNonidealLoaded) {
        ErrorBox("non-ideality parameters not loaded properly in CLammIdeal", 0);
        return kLammNonidealRefused;
    }
    if (bRotorAcceleration && bCheckAcceleration) {
        const double acceleration = pScanHeaders[piScanOrder[1]].dEstAcceleration;
        if (acceleration > kNoAcceleration && acceleration < kSlowestAcceleration) {
            ErrorBox("too slow rotor acceleration", 0);
            bAbortComputation = 1;
            return kLammSlowAcceleration;
        }
    }
    // Failure flags describe this solve only.
    bDiscretizationError = 0;
    bSingularMatrix = 0;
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
        ErrorBox("no finite-element scheme selected in CLammIdeal", 0);
        return kLammInvalidSettings;
    }
    bRunning = 1;
    nIterations = 0;
    fTime = fStartTime;
    iNextScan = 1;
    fNextScanTime = ScanElapsedTime(1);
    bInterrupted = 0;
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
