// The inputs of the kernels and normal equations, read from the settings.
#include "distributions/kernel_inputs.h"

#include "data/common_grid.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

// Starts with every field at 0 from the member initializers. Equality compares all fields exactly,
// without a tolerance, so the smallest change in one float makes a snapshot differ.
KernelInputs KeptKernelInputs;

// Copies the settings by value, so later edits to them leave a snapshot already taken unchanged. A
// field added to the struct must also be filled here: otherwise it stays 0 in every snapshot and a
// change of its setting goes unnoticed in the comparison.
KernelInputs CurrentKernelInputs() {
    KernelInputs k;
    k.meniscus = Meniscus.fValue;
    k.bottom = Bottom.fValue;
    k.fitLeft = FitLeftLim;
    k.fitRight = FitRightLim;
    k.vbar = SolutionParams.fVbar;
    k.density = SolutionParams.fBufferDensity;
    k.relViscosity = SolutionParams.fRelViscosity;
    k.temperature = SolutionParams.fTemperature;
    k.discreteModel = bModelCsFf0Discrete;
    // Copied whether or not the discrete component is on, so changing it while off still makes the
    // snapshots differ.
    k.discreteS = fDiscreteS;
    k.discreteM = fDiscreteM;
    k.startTime = fStartTime;
    k.startTimeOffset = bStartTimeOffset;
    k.tiNoise = FitControl.bFitTINoise;
    k.riNoise = bFitRINoise;
    k.linearBaseline = bLinearBaseline;
    k.lammGridSize = LammSolverState.nGridSize;
    k.maxDcOverC = LammSolverState.dMaxDcOverC;
    k.backDiffusionShutOff = bShutOffBackDiffusion;
    k.backDiffusionLevel = dBackDiffusionLevel;
    k.dynamicGridSize = bAutoDynamicGridSize;
    k.pointsPerSigma = fPointsPerSigma;
    k.rampRotorSpeed = bRampRotorSpeed;
    k.timeResolution = bSimulateTimeResolution;
    k.scanVelocity = fScanVelocity;
    k.radialResolution = bSimulateRadialResolution;
    k.convolutionRange = fConvolutionRange;
    k.timesFromW2t = bTimesFromW2t;
    return k;
}
