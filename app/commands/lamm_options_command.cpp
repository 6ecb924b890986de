// "Lamm Equation Parameters" (611): the numerical options of the Lamm
// solutions in their dialog, applied with their consistency rules and the
// scan time base, and offered as the user's new defaults when any changed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/lamm_options_dialog.h"
#include "app/window/lamm_preference_file.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "data/time_base.h"
#include "lamm/global_solver_arrays.h"
#include "numerics/error_box.h"
#include "platform/ui.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

// The length of the snapshot with every flag on: 14 flags and 15 values. Snapshot pads a shorter
// list with zeros up to it, so an option added there needs this count raised, or resize would cut
// the last entries off.
constexpr std::size_t kSnapshotLength = 29;

// What the command compares its changes against.
struct Remembered {
    std::uint8_t movingHat = bMovingHat;
    std::uint8_t fixedTimeStep = bFixedTimeStep;
    std::uint8_t autoAlgorithm = bAutoFEAlgorithm;
    double maxDcOverC = LammSolverState.dMaxDcOverC;
    int gridPoints = LammSolverState.nGridPoints;
};

// A text longer than 63 characters, as "%f" gives for a huge value, is cut short and does not
// overrun the buffer.
std::string LammFieldText(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The options that count as a change, in single precision; a flag is
// entered only while it is on, so that two neighbouring flags that trade
// their states leave the list as it was.
std::vector<float> Snapshot() {
    // Switching a flag shifts the entries behind it, so two lists are only good for comparing as a
    // whole; an index does not name a fixed option. bUseSpeedSteps and bCheckRotorAcceleration are
    // not entered.
    std::vector<float> list;
    const auto flag = [&](std::uint8_t on) {
        if (on) {
            list.push_back(1.0f);
        }
    };
    const auto value = [&](double v) { list.push_back(static_cast<float>(v)); };
    flag(bIntensityData);
    flag(bModelZone);
    value(fAutoAlgorithmS);
    flag(bShutOffBackDiffusion);
    value(dBackDiffusionLevel);
    flag(bAutoDynamicGridSize);
    value(LammSolverState.nGridSize);
    value(fPointsPerSigma);
    value(nGridUpperLimit);
    value(nGridLowerLimit);
    flag(bTimesFromW2t);
    flag(bAutoFEAlgorithm);
    flag(bFixedTimeStep);
    flag(bClaverie);
    flag(bMovingHat);
    flag(bAutoSGrid);
    value(dSGrid);
    value(FitControl.fRestartTolerance);
    value(LammSolverState.dMaxDcOverC);
    value(fAutoAlgorithmSOptimized);
    flag(bOptimizeGridSpacing);
    flag(bExpInitialDist);
    flag(bTruncateGrid);
    value(dTruncateThreshold);
    flag(bSimulateTimeResolution);
    flag(bSimulateRadialResolution);
    value(fScanVelocity);
    value(fConvolutionRange);
    value(dDiffusionShutOffFactor);
    list.resize(kSnapshotLength, 0.0f);
    return list;
}

// Called before the dialog is filled, so that box 630 starts unticked for such data, and again
// after the boxes are read, because the user may have ticked it.
void ForceConstantInitialDistribution() {
    if (bIntensityData || bModelZone) {
        bExpInitialDist = 0;
        bConstantInitialDist = 1;
    }
}

void Fill(platform::Transfer& r) {
    const auto text = [&](int id, const char* format, double v) {
        LammField(r, id).text = LammFieldText(format, v);
    };
    const auto check = [&](int id, bool on) { LammField(r, id).checked = on; };
    text(612, "%f", fAutoAlgorithmS);
    check(613, bShutOffBackDiffusion);
    text(614, "%.2e", dBackDiffusionLevel);
    check(615, bAutoDynamicGridSize);
    LammField(r, 616).text = std::to_string(LammSolverState.nGridSize);
    text(617, "%.1f", fPointsPerSigma);
    LammField(r, 619).text = std::to_string(nGridUpperLimit);
    LammField(r, 618).text = std::to_string(nGridLowerLimit);
    check(620, bTimesFromW2t);
    check(621, !bTimesFromW2t);
    check(944, bUseSpeedSteps);
    // Shown as off while a speed profile is in use, whatever the stored flag says; Apply then
    // stores what the box shows.
    check(924, bCheckRotorAcceleration && !bUseSpeedSteps);
    check(622, bAutoFEAlgorithm);
    check(623, bFixedTimeStep);
    // Under the automatic algorithm both choices show as off. Box 624 read back unticked is what
    // makes Apply settle on the moving hat.
    check(624, bClaverie && !bAutoFEAlgorithm);
    check(625, bMovingHat && !bAutoFEAlgorithm);
    check(626, bAutoSGrid);
    text(627, "%.2f", dSGrid);
    // Shown in percent: a tolerance of 0.001 appears as 0.100, and Apply multiplies by 0.01 to get
    // it back.
    text(628, "%.3f", 100.0 * FitControl.fRestartTolerance);
    text(629, "%.2f", LammSolverState.dMaxDcOverC);
    check(630, bExpInitialDist);
    text(639, "%.2f", fAutoAlgorithmSOptimized);
    check(640, bOptimizeGridSpacing);
    check(641, bTruncateGrid);
    // Edited as a power of ten with two decimals, so OK can shift the value slightly: 0.005 shows
    // as -2.30 and comes back as about 0.00501, which the snapshot then counts as a change.
    text(643, "%.2f", std::log10(dTruncateThreshold));
    check(832, bSimulateTimeResolution);
    check(833, bSimulateRadialResolution);
    text(834, "%.4f", fConvolutionRange);
    text(835, "%.2f", fScanVelocity);
    text(948, "%.4f", dDiffusionShutOffFactor);
}

// Text that does not start with a number gives 0 without an error, and anything after the number
// is ignored.
double LammFieldNumber(const platform::Transfer& r, int id) {
    return std::atof(LammField(r, id).text.c_str());
}

void Note(const TXLAWindow& window, const char* text) {
    platform::messageBox(text, window.szStartTitle);
}

// The time base the dialog chose: times from w^2t, recorded times with the
// acceleration simulated, or the rotor-speed profile of the data.
void ApplyTimeBaseChoice(platform::Transfer& r) {
    // Provisional: the steps below may override both flags, and bRampRotorSpeed is the one that
    // finally decides.
    bTimesFromW2t = LammField(r, 620).checked;
    bRampRotorSpeed = LammField(r, 621).checked;
    // Only a newly ticked profile is loaded; one already in use is not read again.
    if (LammField(r, 944).checked && !bUseSpeedSteps) {
        if (nScans < 1) {
            ErrorBox(
                "Error: Please Load SV Data First - speedsteps will be automatically loaded "
                "if speedsteps.txt is present",
                0);
            // The record itself is corrected, since the tests below and the last line of this
            // function read these boxes again.
            LammField(r, 944).checked = false;
            LammField(r, 924).checked = true;
        } else {
            LoadSpeedstepsForLammOptions();
        }
        // Set whether or not the profile could be loaded: asking for one always leaves the w^2t
        // times, even if button 620 was chosen too.
        bRampRotorSpeed = 1;
        bTimesFromW2t = 0;
    }
    if (bUseSpeedSteps && !LammField(r, 944).checked) {
        ReleaseSpeedSteps();
    }
    // From here the two flags are opposites, whatever the two buttons said.
    bTimesFromW2t = !bRampRotorSpeed;
    if (bTimesFromW2t) {
        // Reached when a profile already in use stays ticked while button 620 is chosen; a newly
        // ticked one has forced the ramp above. The profile wins.
        if (bUseSpeedSteps) {
            ErrorBox("Error: In variable rotor speed run times from wwt is not possible", 0);
            bTimesFromW2t = 0;
            bRampRotorSpeed = 1;
        } else {
            SwitchOnTimesFromW2t();
        }
    }
    // A separate test and not an else, because the refusal above turns the ramp on and then needs
    // the recorded times as well.
    if (bRampRotorSpeed) {
        UseRecordedScanTimes();
    }
    // Read last, as a refused profile ticks box 924 above.
    bCheckRotorAcceleration = LammField(r, 924).checked;
}

void Apply(const TXLAWindow& window, platform::Transfer& r, const Remembered& before) {
    dTruncateThreshold = std::pow(10.0, LammFieldNumber(r, 643));
    fAutoAlgorithmS = static_cast<float>(LammFieldNumber(r, 612));
    fAutoAlgorithmSOptimized = static_cast<float>(LammFieldNumber(r, 639));
    bTruncateGrid = LammField(r, 641).checked;

    bShutOffBackDiffusion = LammField(r, 613).checked;
    dBackDiffusionLevel = LammFieldNumber(r, 614);
    bAutoDynamicGridSize = LammField(r, 615).checked;
    // Fractions are floored, so 500.7 gives 500 points. The grid is resized only when the result
    // differs from the number of points before the dialog.
    LammSolverState.nGridSize = static_cast<int>(std::floor(LammFieldNumber(r, 616)));
    LammSolverState.nGridPoints = LammSolverState.nGridSize;
    if (LammSolverState.nGridPoints != before.gridPoints) {
        ResizeLammGrid(LammSolverState.nGridPoints);
    }
    nGridUpperLimit = static_cast<int>(std::floor(LammFieldNumber(r, 619)));
    nGridLowerLimit = static_cast<int>(std::floor(LammFieldNumber(r, 618)));
    fPointsPerSigma = static_cast<float>(LammFieldNumber(r, 617));

    ApplyTimeBaseChoice(r);

    bOptimizeGridSpacing = LammField(r, 640).checked;
    bAutoFEAlgorithm = LammField(r, 622).checked;
    bFixedTimeStep = LammField(r, 623).checked;
    bClaverie = LammField(r, 624).checked;
    bMovingHat = LammField(r, 625).checked;
    // With the automatic algorithm the stored choice becomes the moving hat.
    bMovingHat = !bClaverie;
    // Compared with the choice before this round of the dialog, so an unchanged algorithm keeps
    // its arrays.
    if (bMovingHat != before.movingHat) {
        FreeLammArrays();
    }

    bAutoSGrid = LammField(r, 626).checked;
    dSGrid = LammFieldNumber(r, 627);
    FitControl.fRestartTolerance = static_cast<float>(LammFieldNumber(r, 628) * 0.01);
    LammSolverState.dMaxDcOverC = LammFieldNumber(r, 629);
    // The step limits follow only an edited maximum; otherwise they keep their present values. A
    // new maximum of 0.1 gives a tolerance of 0.1, growth below 0.005 and a target of 0.02.
    if (LammSolverState.dMaxDcOverC != before.maxDcOverC) {
        LammSolverState.dStepTolerance = LammSolverState.dMaxDcOverC;
        LammSolverState.dStepGrowBelow = 0.05 * LammSolverState.dMaxDcOverC;
        LammSolverState.dStepTarget = 0.2 * LammSolverState.dMaxDcOverC;
    }

    bSimulateTimeResolution = LammField(r, 832).checked;
    // Only this option is dropped; the rest of the dialog is still applied.
    if (bSimulateTimeResolution && bFluorescenceData) {
        bSimulateTimeResolution = 0;
        Note(window,
             "scan time correction for fluorescence data not yet implemented, switching off");
    }
    bSimulateRadialResolution = LammField(r, 833).checked;
    fScanVelocity = static_cast<float>(LammFieldNumber(r, 835));
    fConvolutionRange = static_cast<float>(LammFieldNumber(r, 834));
    dDiffusionShutOffFactor = LammFieldNumber(r, 948);

    bExpInitialDist = LammField(r, 630).checked;
    bConstantInitialDist = !bExpInitialDist;
    ForceConstantInitialDistribution();
    // Has to come after ApplyTimeBaseChoice, which sets the ramp from button 621 and would undo
    // this. Here both the ramp and the w^2t times end up off.
    if (bExpInitialDist) {
        // The first scan is the initial profile: recorded times, no ramp.
        bRampRotorSpeed = 0;
        SwitchOffTimesFromW2t();
    }
}

}  // namespace

void TXLAWindow::CmLammEquationParameters() {
    std::vector<float> first;
    for (bool again = true; again;) {
        again = false;
        // Taken anew each round, so a second round is compared with what the first one applied.
        const Remembered before;
        ForceConstantInitialDistribution();
        Fill(LammPBoxTransfer);
        // Kept from the first round alone, so that the final comparison covers the changes of both
        // rounds. It is taken after the initial distribution was forced, which therefore does not
        // count as a change by the user.
        if (first.empty()) {
            first = Snapshot();
        }
        if (RunCheckedDialog(LammOptionsDialog(), LammPBoxTransfer) != platform::IdOk) {
            // Cancel undoes nothing. In a second round the options applied by the first stay in
            // force, and if they differ from the start the user is still asked about saving them.
            if (first == Snapshot()) {
                return;
            }
            break;
        }
        Apply(*this, LammPBoxTransfer, before);
        // Leaving the moving hat with a fixed step asks for the step anew.
        if (before.movingHat && !before.autoAlgorithm && before.fixedTimeStep && !bMovingHat &&
            bFixedTimeStep) {
            // Cleared before the dialog is filled again, so box 623 shows off and the user has to
            // tick it once more to keep a fixed step. There are at most two rounds: in the second,
            // before.movingHat is already off and this condition cannot hold.
            bFixedTimeStep = 0;
            Note(*this, "switching off fixed dt - confirm");
            again = true;
        }
    }
    // The comparison comes first, so the question appears only when an option in the snapshot
    // changed. Answering no keeps the new values in use without saving them.
    if (Snapshot() != first &&
        platform::messageBox("save new parameters as default? (reset defaults by deleting the "
                             "file 'velmorlammparams.ini' and restarting VELMOR)",
                             "LAMM EQUATION PARAMETERS",
                             {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
        SaveLammEqParameterPreferences();
    }
}
