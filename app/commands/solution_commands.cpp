// The solution constants command, the parameterization of the discrete
// species (M and s or D and s), the simplex and convergence settings, and
// the small commands that adjust how data are loaded and prepared: notes
// file, radial resolution, cell change,
// exclusion of the worst scan, the gradient guard, spikes, the polynomial of
// the initial data and the start-time offset of the simulations.
#include "app/commands/solution_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/calculators/calculator_boxes.h"
#include "app/commands/cannot_act.h"
#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/window/modal_message.h"
#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/dls_refusal.h"
#include "data/file_list.h"
#include "data/initial_profile.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "data/time_stamp_files.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/mass_or_diffusion_slots.h"
#include "fitting/model_params_transfer.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/lamm_solver_state.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"

std::uint8_t bFlagStrongGradients = 1;
float fMaxGradient = 500.0f;

namespace {

constexpr float kFinestResolution = 0.001f;
// The guard looks for this many successive steep slopes.
constexpr int kSteepSlopes = 4;

// A number prompt owned by the main window that refuses what the field
// cannot hold; false on Cancel.
bool AskInWindow(float& value, float def, const NumberField& field, const char* prompt,
                 const char* caption) {
    return EnterCheckedFloat(&platform::mainWindow(), field, &value, def, true, prompt, caption);
}

}  // namespace

void TXLAWindow::CmOpenNotepad() {
    platform::openTextFile(szNotesPath);
}

void TXLAWindow::CmSetVRho() {
    constexpr const char* kSolventCaption = "INHOMOGENEOUS SOLVENT";
    constexpr const char* kCaption = "SET V*RHO";
    const ModalMessage modal(*this);
    // Cancel at any prompt ends the command with nothing changed: the values
    // are taken together once every prompt is answered.
    float vbar = 0;
    float second = 0;
    const bool cosolute = bInhomogeneousSolvent && SolventGradientParams.bCosoluteActive;
    if (cosolute) {
        // The co-solute's solvation makes the vbar the buoyancy sees differ
        // from the one of the sequence: both are asked for.
        ShowResult(
            "note: vbar at standard conditions and apparent vbar will be different \n(due to "
            "different chemical composition of solvent, causing hydration or preferential "
            "solvation)",
            kSolventCaption);
        if (!AskInWindow(vbar, SolutionParams.fVbar, kVbarField, "vbar (sequence) = ", kCaption) ||
            !AskInWindow(second, LocalSolventParams.fBuoyancyVbar, kVbarField,
                         "apparent vbar = ", kCaption)) {
            return;
        }
    } else if (!AskInWindow(vbar, SolutionParams.fVbar, kVbarField,
                            "partial spec. volume = ", kCaption) ||
               !AskInWindow(second, SolutionParams.fVbar20, kVbarField,
                            "partial spec. volume at 20C = ", kCaption)) {
        return;
    }
    float density = SolutionParams.fBufferDensity;
    // The inhomogeneous solvent holds the species at standard conditions:
    // its buffer is water at 20 C until the model is switched off.
    if (bInhomogeneousSolvent) {
        PlayErrorSound();
        platform::messageBox(
            "buffer conditions cannot be changed - if this is necessary switch off inhomogeneous "
            "solvent",
            "Error");
        EndSound();
    } else if (!AskInWindow(density, SolutionParams.fBufferDensity, kDensityField,
                            "buffer density = ", kCaption)) {
        return;
    }
    SolutionParams.fVbar = vbar;
    if (cosolute) {
        fSolvatedVbar = second;
        LocalSolventParams.fBuoyancyVbar = second;
    } else {
        SolutionParams.fVbar20 = second;
    }
    SolutionParams.fBufferDensity = density;
    SolutionParams.fVRho = SolutionParams.fVbar * SolutionParams.fBufferDensity;
    // The continuous model in place reads vbar and the density from its own
    // slots (vbar from slot 11 under the fixed f/f0 with floating vbar, from
    // none under c(v), whose slot 3 holds its D): those slots, and no other,
    // take the values typed, which its next Run would otherwise set back.
    PutSolutionConstantsInContinuousSlots();
    // Only the inhomogeneous solvent lets the fits float vbar.
    FitControl.bFitVbar =
        bInhomogeneousSolvent &&
        AskYes("fit for partial specific volume of macromolecule?", kSolventCaption);
}

void TXLAWindow::CmFitMandS() {
    SwitchMassOrDiffusion("Fit M and s");
}

void TXLAWindow::SwitchMassOrDiffusion(const char* caption) {
    if (!MassAndDiffusionConvertible()) {
        // The Svedberg relation cannot turn D into M, nor M into D.
        ShowError("with v*rho = 1 molar masses and diffusion coefficients cannot be converted",
                  "ERROR");
        return;
    }
    if (nScans <= 0) {
        fRT = kRTAssumedWithoutScans;
        ShowResult("assuming t = 20 'C", caption);
    }
    // Only the slots that hold a mass or a diffusion coefficient under the
    // selected model are converted: the others hold association constants,
    // extinction coefficients, radii or a distribution's settings.
    SwitchSlotsBetweenMassAndDiffusion();
    platform::mainWindow().checkItem(217, FitControl.bParamsAsM != 0);
}

void TXLAWindow::CmSimplexRandomization() {
    constexpr const char* kCaption = "SIMPLEX RANDOMIZATION";
    // A relative change per second, and a share of each value in percent.
    // A change of 0 never counts as stationary: the solution runs its time.
    constexpr NumberField changeField{.name = "the maximum relative change", .low = 0, .high = 1};
    constexpr NumberField randomizationField{
        .name = "the initial randomization", .low = 0, .high = 100};
    float value = 0;
    if (!EnterCheckedFloat(nullptr, changeField, &value,
                           static_cast<float>(LammSolverState.dStationaryChange), true,
                           "maximum relative change < ", kCaption)) {
        return;
    }
    LammSolverState.dStationaryChange = value;
    if (EnterCheckedFloat(nullptr, randomizationField, &value, FitControl.fSimplexRandomization,
                          true, "%initial randomization in simplex", kCaption)) {
        FitControl.fSimplexRandomization = value;
    }
}

void TXLAWindow::CmSetRadialResolution() {
    constexpr const char* kCaption = "SET RADIAL RESOLUTION";
    const ModalMessage modal(*this);
    // A spacing finer than the finest is set to it below; one wider than a
    // centimetre leaves no scan more than a point or two.
    constexpr NumberField resolutionField{.name = "the radial resolution", .low = 0, .high = 1};
    float resolution = 0;
    if (!AskInWindow(resolution, fRadialResolution, resolutionField,
                     "default 0.001 (=all data):", kCaption)) {
        return;
    }
    if (resolution < kFinestResolution) {
        resolution = kFinestResolution;
        ShowResult("setting to minimum 0.001 (all data)", kCaption);
    }
    if (resolution == fRadialResolution) {
        return;
    }
    fRadialResolution = resolution;
    if (AskYes("save as startup default?", kCaption)) {
        SaveProgramPreferences();
    }
    // Light-scattering records have no radii: the spacing applies to the
    // scans loaded next, and the records are not reloaded as scans.
    if (bDlsData) {
        ShowResult(
            "the radial resolution applies to the next scans loaded: the light-scattering "
            "records loaded have no radii and are kept as they are",
            kCaption);
        return;
    }
    if (nScans > 0 &&
        AskYes("need to reload files for the change to take effect\nreload now?", kCaption)) {
        RebuildFileListFromDataSet(0);
        ReloadDataSet(this);
    }
}

void TXLAWindow::CmChangeCell() {
    if (nScans <= 0) {
        CmLoadNewFiles();
    }
    // The load may have been cancelled or may have read nothing; a
    // light-scattering measurement has no cell.
    if (nScans <= 0 || RefuseDlsData()) {
        return;
    }
    RebuildFileListFromDataSet(0);
    // The cell is the one digit of the scan files' names.
    constexpr NumberField cellField{.name = "the cell number", .low = 1, .high = 9};
    int cell = 0;
    const bool chosen = [&] {
        const ModalMessage modal(*this);
        return EnterCheckedCount(&platform::mainWindow(), cellField, &cell,
                                 pScanHeaders[piScanOrder[1]].iCell, "cell number:", "LOAD DATA");
    }();
    if (!chosen) {
        return;
    }
    // The load names the cell loaded in the title; a cell that cannot be
    // loaded leaves the title and file list of the cell kept.
    SetFileListCell(cell);
    LoadDataSetFromFileList(this);
}

void TXLAWindow::CmExcludeWorstScan() {
    // Without a known worst scan there is nothing to remove, nor with fits
    // no longer current (a later analysis fitted no scan): the worst scan is
    // that of fits gone by.
    if (!CurrentPlots.bFitCurvesValid || iWorstRmsScan < 1 || iWorstRmsScan > nScans) {
        SayCannotAct("Exclude Worst Scan", "no worst scan is known yet: Run or Fit a model first");
        return;
    }
    ShowResult(FormatText("removing %s", ppFileNames[iWorstRmsScan].c_str()), "REMOVING SCAN");
    RebuildFileListFromDataSet(iWorstRmsScan);
    ReloadDataSet(this);
}

void TXLAWindow::CmFlagStrongGradients() {
    if (bFlagStrongGradients) {
        bFlagStrongGradients = 0;
        platform::mainWindow().checkItem(868, false);
        return;
    }
    constexpr NumberField gradientField{
        .name = "the maximum gradient", .low = 0, .lowIncluded = false, .high = 1e9};
    float limit = 0;
    if (EnterCheckedFloat(nullptr, gradientField, &limit, fMaxGradient, true,
                          "maximum gradient allowed (signal/cm):", "EXCLUDE EXCESS GRADIENTS")) {
        fMaxGradient = limit;
    }
    bFlagStrongGradients = 1;
    platform::mainWindow().checkItem(868, true);
}

bool TXLAWindow::CheckMaxGradient() {
    if (bFluorescenceData || Meniscus.fValue == 0 || Bottom.fValue == 0 || FitLeftLim == 0 ||
        FitRightLim == 0) {
        return true;
    }
    if (!(Meniscus.fValue < FitLeftLim && FitLeftLim < FitRightLim &&
          FitRightLim < Bottom.fValue)) {
        return true;
    }
    if (static_cast<int>(piFitFirst.size()) <= nScans ||
        static_cast<int>(piFitLast.size()) <= nScans) {
        return true;
    }
    for (int i = 1; i <= nScans; ++i) {
        const float* r = ppRadius[i];
        const float* c = ppData[i];
        if (!r || !c) {
            continue;
        }
        for (int j = piFitFirst[i]; j <= piFitLast[i] && j < pnPoints[i] - kSteepSlopes; ++j) {
            bool steep = true;
            float largest = 0;
            for (int k = 0; k < kSteepSlopes; ++k) {
                const float slope = (c[j + k + 1] - c[j + k]) / (r[j + k + 1] - r[j + k]);
                steep = steep && slope > fMaxGradient;
                largest = k == 0 ? slope : std::fmax(largest, slope);
            }
            if (steep) {
                ShowResult(
                    FormatText("max gradient exceeded:  grad = %.1f/cm at r ~ %.4fcm in scan %s",
                               double(largest), double(r[j]), ppFileNames[i].c_str()),
                    "ERROR");
                return false;
            }
        }
    }
    return true;
}

void TXLAWindow::CmDontLoadSpikes() {
    if (bExcludeSpikes) {
        bExcludeSpikes = 0;
        platform::mainWindow().checkItem(247, false);
        return;
    }
    constexpr const char* kCaption = "EXCLUDE SPIKES";
    // A jump of the signal; above 0, or every point would be a spike.
    constexpr NumberField spikeField{
        .name = "the spike level", .low = 0, .lowIncluded = false, .high = 1e9};
    // Cancel at either prompt ends the command: the option stays off and
    // both levels stay as they were.
    float level = 0;
    float fluorescenceLevel = 0;
    if (!EnterCheckedFloat(nullptr, spikeField, &level, fSpikeThreshold, true,
                           "level considered as spike when occuring isolated:", kCaption) ||
        !EnterCheckedFloat(nullptr, spikeField, &fluorescenceLevel, fFluoSpikeThreshold, true,
                           "spike threshold for FDS:", kCaption)) {
        return;
    }
    fSpikeThreshold = level;
    fFluoSpikeThreshold = fluorescenceLevel;
    bExcludeSpikes = 1;
    platform::mainWindow().checkItem(247, true);
}

void TXLAWindow::CmSetPolynomOrder() {
    constexpr const char* kCaption = "POLYNOM ORDER";
    // A constant to a polynomial of order 10, fitted to a few dozen points;
    // the reference region is a positive multiple of the distance from the
    // meniscus to the fit limit.
    constexpr NumberField orderField{.name = "the polynom order", .low = 0, .high = 10};
    constexpr NumberField factorField{
        .name = "the extrapolation distance factor", .low = 0, .lowIncluded = false, .high = 100};
    if (!EnterCheckedCount(nullptr, orderField, &nInitialPolyOrder, nInitialPolyOrder,
                           "polynom order = ", kCaption)) {
        return;
    }
    float factor = 0;
    if (EnterCheckedFloat(nullptr, factorField, &factor, fInitialExtrapFactor, true,
                          "extrapolation distance factor", kCaption)) {
        fInitialExtrapFactor = factor;
    }
}

void TXLAWindow::CmFitT0() {
    platform::Window& window = platform::mainWindow();
    if (bFitT0) {
        bFitT0 = 0;
        ModelParams.pFloated[kTimeOffsetSlot] = 0;
        window.checkItem(255, false);
        return;
    }
    if (!bTimeOffset) {
        CmSedimentationTimeOffset();
    }
    bFitT0 = 1;
    ModelParams.pFloated[kTimeOffsetSlot] = 1;
    window.checkItem(255, true);
}

void TXLAWindow::CmSedimentationTimeOffset() {
    platform::Window& window = platform::mainWindow();
    if (bTimeOffset) {
        bTimeOffset = 0;
        window.checkItem(256, false);
        bFitT0 = 0;
        ModelParams.pFloated[kTimeOffsetSlot] = 0;
        window.checkItem(255, false);
    } else {
        bTimeOffset = 1;
        window.checkItem(256, true);
    }
    // A shift of the start either way, within the longest run.
    constexpr NumberField offsetField{
        .name = "the offset", .low = -kDurationRange.high, .high = kDurationRange.high};
    float offset = 0;
    if (EnterCheckedFloat(nullptr, offsetField, &offset, fTimeOffset, true, "offset by (sec)",
                          "SET SIMULATION START TIME")) {
        fTimeOffset = offset;
    }
    ModelParams.pValue[kTimeOffsetSlot] = fTimeOffset;
}
