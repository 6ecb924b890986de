// The commands of the scan repair and editing tools: each asks its
// questions, changes the loaded scans in memory through the data tools,
// shows the result and offers to save the changed scans ("save data?" or
// "save new data?", Yes runs Save Raw Data Set). The tools that do not apply
// to light-scattering data refuse it before they ask anything, and end there;
// those that change light-scattering records say what they did instead of
// offering a save, which writes scans only.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/data_tool_hooks.h"
#include "data/file_list.h"
#include "data/load_hooks.h"
#include "data/scan_editing.h"
#include "data/scan_file.h"
#include "data/scan_repair.h"
#include "data/scan_set_writers.h"
#include "data/time_stamp_files.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

namespace {

// Radii (cm) of the grey-black transitions of the counterbalance image that
// the recalibration maps onto the entered ones.
constexpr float kCalibrationLeft = 5.85f;
constexpr float kCalibrationRight = 7.15f;
// The scales of the radii a recalibration may apply: no radial calibration
// is off by a factor of two.
constexpr float kSmallestCalibrationScale = 0.5f;
constexpr float kLargestCalibrationScale = 2.0f;
// The smallest threshold of the fringe-jump removal.
constexpr float kMinJumpThreshold = 0.5f;

platform::Answer AskDataTool(const std::string& text, const char* caption) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(text, caption, style);
}

// The radial range the data plot shows; false without a data plot.
bool DisplayedRadialRange(float& from, float& to) {
    const CWINPlot* plot = CurrentPlots.pDataPlot.get();
    if (!plot) {
        return false;
    }
    from = plot->fXMin;
    to = plot->fXMax;
    return true;
}

// The smallest and the largest radius of the loaded scans; 0 and 0 without
// scans.
struct LoadedRadii {
    float smallest = 0, largest = 0;
};

LoadedRadii RadiiOfTheScans() {
    LoadedRadii radii;
    bool first = true;
    for (int s = 1; s <= nScans; ++s) {
        if (pnPoints[s] > 0) {
            radii.smallest = first ? ppRadius[s][1] : std::min(radii.smallest, ppRadius[s][1]);
            radii.largest = std::max(radii.largest, ppRadius[s][pnPoints[s]]);
            first = false;
        }
    }
    return radii;
}

// A first reference or transition radius lies with the scans: from half the
// smallest of their radii, which no miscalibration halves, to the largest, so
// that the second one has room beyond it. A value of 1e30 or 0 is no radius
// of a cell.
NumberField FirstRadiusField(const char* name, const LoadedRadii& radii) {
    return {.name = name, .low = radii.smallest / 2, .high = radii.largest};
}

// A first radius is asked only when the scans leave a range for it: scans
// whose radii lie at or below 0, or that end below half their first radius,
// leave none, and a prompt no value can pass would be asked again without
// end. Says why and returns true when there is no range; the command then
// ends before it asks anything.
bool NoRoomForTheFirstRadius(const NumberField& field, const char* command) {
    if (field.low > 0 && field.low <= field.high) {
        return false;
    }
    SayCannotAct(command,
                 FormatText("the loaded scans leave no radius to enter for %s: it must be at least "
                            "half their smallest first radius (%g cm), at most their largest last "
                            "radius (%g cm) and above 0 cm. Load the scans again; nothing is "
                            "changed.",
                            field.name, double(field.low), double(field.high)));
    return true;
}

// Light-scattering records are changed in memory only: the raw data set is
// saved for scans alone, so no save is offered; the box says what the tool
// did to the records and that they stay unsaved.
void SayRecordsChanged(const char* caption, const std::string& what) {
    platform::messageBox(FormatText("%s: the %d light-scattering records are changed in memory; "
                                    "raw data are saved for scans only, the record files are "
                                    "unchanged",
                                    what.c_str(), nScans),
                         caption);
}

}  // namespace

void TXLAWindow::OfferToSaveData(const char* question) {
    // The scans saved are the set's data from now on: a reload reads them.
    if (AskDataTool(question, "SAVE NEW DATA") == platform::IdYes) {
        SaveRawDataSetAsked(true);
    }
}

void TXLAWindow::CmInvertRawData() {
    InvertRawData(-1);
    RedrawDataPlot(false);
    PlayOkSound();
    RequestRedraw();
    OfferToSaveData("save new data?");
}

void TXLAWindow::CmCorrectRadialCalibration() {
    const char* caption = "RECALIBRATE RADIUS";
    // Transitions that collapse or mirror the radii, or scale them by more
    // than any miscalibration does, are refused before anything changes.
    const NumberField leftField = FirstRadiusField("the left transition", RadiiOfTheScans());
    if (NoRoomForTheFirstRadius(leftField, "Correct erroneous IF radial calibration")) {
        return;
    }
    platform::messageBox(
        "correct radial calibration in interference requires location of the \n transition from "
        "fringes to grey in the counterbalance image.\nIf the transition grey-black has been used "
        "erroneously, please \nenter the estimated radial positions of these points: \n(accept "
        "defaults if not known)",
        caption);
    const char* rightPrompt = "right transition grey-black was at";
    float left = 5.9f, right = 7.1f;
    if (!EnterCheckedFloat(nullptr, leftField, &left, left, true,
                           "left transition grey-black was at", caption)) {
        return;
    }
    const NumberField rightField{.name = "the right transition",
                                 .low = left,
                                 .lowIncluded = false,
                                 .lowName = "the left transition"};
    const auto scaleOf = [left](float at) {
        return (at - left) / (kCalibrationRight - kCalibrationLeft);
    };
    const auto scaleRefusal = [&scaleOf](float at) {
        const float scale = scaleOf(at);
        if (scale >= kSmallestCalibrationScale && scale <= kLargestCalibrationScale) {
            return std::string();
        }
        return FormatText(
            "the right transition at %g cm would scale every radius by %g: a radial "
            "calibration is not off by more than a factor of 2, the scale must lie "
            "between %g and %g",
            double(at), double(scale), double(kSmallestCalibrationScale),
            double(kLargestCalibrationScale));
    };
    if (!EnterCheckedFloat(nullptr, rightField, &right, right, true, rightPrompt, caption,
                           scaleRefusal)) {
        return;
    }
    const float a = scaleOf(right);
    const float b = left - kCalibrationLeft * a;
    CorrectRadialCalibration(a, b);
    RedrawDataPlot(true);
    RequestRedraw();
    PlayOkSound();
    OfferToSaveData("save new data?");
}

void TXLAWindow::CmAddTimeOffset() {
    const char* caption = "TIME OFFSET";
    platform::messageBox("correct time and w^2t entry of file (e.g. after power failure)", caption);
    // An offset goes either way, by no more than the longest run lasts, and
    // its w^2t by no more than the fastest rotor gathers in that time.
    const NumberField timeField{
        .name = "the time offset", .low = -kDurationRange.high, .high = kDurationRange.high};
    const double fastest = kRotorSpeedRange.high * std::numbers::pi / 30.0;
    const double w2tBound = fastest * fastest * kDurationRange.high;
    const NumberField w2tField{.name = "the w^2t offset", .low = -w2tBound, .high = w2tBound};
    float dt = 0;
    if (!EnterCheckedFloat(nullptr, timeField, &dt, 0, true, "elapsed time offset (sec)",
                           caption)) {
        return;
    }
    const double omega = pScanHeaders[1].fRpm * std::numbers::pi / 30.0;
    float dw2t = static_cast<float>(omega * omega * dt);
    if (!EnterCheckedFloat(nullptr, w2tField, &dw2t, dw2t, true, "elapsed w^2t offset (rad^2/sec)",
                           caption)) {
        return;
    }
    AddTimeOffset(dt, dw2t);
    PlayOkSound();
    RequestRedraw();
    OfferToSaveData("save new data?");
}

void TXLAWindow::CmAddSubtractSimulatedData() {
    const char* caption = "ADD OR SUBTRACT SCANS";
    float sign = 0;
    if (AskDataTool("add simulated data to existing data?", caption) == platform::IdYes) {
        sign = 1;
    } else if (AskDataTool("subtract simulated data from existing data?", caption) ==
               platform::IdYes) {
        sign = -1;
    } else {
        return;
    }
    AddSimulatedData(sign);
    RedrawDataPlot(true);
    RequestRedraw();
    OfferToSaveData("save data?");
}

void TXLAWindow::CmMirrorImage() {
    const char* caption = "MIRROR DATA";
    // The reference radii are where the cell's references appear, inside or
    // outside the sample's radii (5.85 and 7.15 cm mirror a sample of 6.0 to
    // 7.0 cm onto itself). The second lies beyond the first, and far enough
    // out that the mirrored radii r1 + r2 - r stay above 0, and no farther
    // out than twice the largest radius of the scans: no reference of a cell
    // lies there.
    const LoadedRadii radii = RadiiOfTheScans();
    const NumberField first = FirstRadiusField("the first reference radius", radii);
    if (NoRoomForTheFirstRadius(first, "Mirror Image of Raw Data")) {
        return;
    }
    platform::BoxStyle okCancel;
    okCancel.buttons = platform::Buttons::OkCancel;
    if (platform::messageBox(
            "This function makes a mirror image of the data, assuming that there are two "
            "reference points whose radial values are correct but exchanged.\nFor example, the "
            "true value of r1 is r2 and the true value of r2 is r1.\nThis may occur if the fringe "
            "pattern is experiencing an extra reflection, \ncausing the inside reference radius "
            "to appear on the right and the outside reference radius to be on the left.",
            caption, okCancel) != platform::IdOk) {
        return;
    }
    float r1 = kCalibrationLeft, r2 = kCalibrationRight;
    if (!EnterCheckedFloat(nullptr, first, &r1, r1, true, "first reference radius (cm)", caption)) {
        return;
    }
    NumberField second{.name = "the second reference radius",
                       .low = r1,
                       .lowIncluded = false,
                       .lowName = "the first reference radius",
                       .high = 2 * radii.largest};
    if (radii.largest - r1 > r1) {
        second.low = radii.largest - r1;
        second.lowName = nullptr;
    }
    if (!EnterCheckedFloat(nullptr, second, &r2, r2, true, "second reference radius (cm)",
                           caption)) {
        return;
    }
    const bool upsideDown = AskDataTool("with upside-down reflection?", caption) == platform::IdYes;
    MirrorData(r1, r2, upsideDown);
    RedrawDataPlot(true);
    RequestRedraw();
    OfferToSaveData("save data?");
}

void TXLAWindow::CmAddNoise() {
    // Signals scaled or made noisy beyond a thousand-fold of any measured
    // signal would overflow the sums of squares of the analyses.
    const NumberField scaleField{
        .name = "the scale factor", .low = 0, .lowIncluded = false, .high = 1000};
    const NumberField noiseField{.name = "the magnitude of noise", .low = 0, .high = 1000};
    float scale = 1, noise = 0.005f;
    if (!EnterCheckedFloat(nullptr, scaleField, &scale, scale, true,
                           "scale factor for scan signals", "SCALE SIGNAL") ||
        !EnterCheckedFloat(nullptr, noiseField, &noise, noise, true, "enter magnitude of noise",
                           "ADD NOISE TO DATA")) {
        return;
    }
    ScaleOrAddNoise(noise, scale);
    RedrawDataPlot(true);
    RequestRedraw();
    if (bDlsData) {
        SayRecordsChanged(
            "ADD NOISE TO DATA",
            FormatText("the signals are scaled by %g and noise of magnitude %g is added",
                       double(scale), double(noise)));
        return;
    }
    OfferToSaveData("save data?");
}

void TXLAWindow::CmSubtractConstant() {
    // A baseline of either sign, within any detector's signal.
    const NumberField constantField = PhysicalField("the constant", kSignalRange);
    float c = 0;
    if (!EnterCheckedFloat(nullptr, constantField, &c, 0, true,
                           "subtract constant (e.g. known baseline)", "SUBTRACT CONSTANT")) {
        return;
    }
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            ppData[i][k] -= c;
        }
    }
    bDataChanged = 1;
    BuildCommonRadialGrid();
    CallHook(DataToolHooks.calculateTINoise);
    RedrawDataPlot(true);
    RequestRedraw();
    if (bDlsData) {
        SayRecordsChanged("SUBTRACT CONSTANT",
                          FormatText("%g is subtracted from the signals", double(c)));
        return;
    }
    OfferToSaveData("save data?");
}

void TXLAWindow::CmSubtractBlankScan() {
    platform::FileDialogSpec spec;
    spec.title = "select blank scan to be subtracted";
    spec.filters = {{"All Files (*.*)", "*.*"}};
    spec.initialFolder = szDataFolder;
    spec.initialName = "blank";
    spec.defaultExt = "*";
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    // A Cancel, or a blank that could not be read (said), leaves the scans
    // as they were, with nothing to save.
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty() ||
        !SubtractBlankScan(chosen.paths.front().c_str())) {
        return;
    }
    RedrawDataPlot(true);
    RequestRedraw();
    OfferToSaveData("save data?");
}

void TXLAWindow::CmExcludeRegion() {
    float from = 0, to = 0;
    if (!DisplayedRadialRange(from, to)) {
        return;
    }
    // A region that cannot be excluded is said before the question.
    if (const std::string refusal = RegionExclusionRefusal(from, to); !refusal.empty()) {
        platform::messageBox(refusal, "exclude data from scans");
        return;
    }
    if (AskDataTool("is the displayed radial range the region to exclude?",
                    "exclude data from scans") != platform::IdYes) {
        return;
    }
    // The displayed region may reach beyond the data: what is said is the
    // region of the points removed; a region that removes none has said so.
    const ExcludedRegion excluded = ExcludeRegion(from, to);
    if (excluded.points == 0) {
        return;
    }
    CmDataRange();
    if (bDlsData) {
        SayRecordsChanged("exclude data from scans",
                          FormatText("the points from %g to %g are excluded", double(excluded.from),
                                     double(excluded.to)));
        return;
    }
    OfferToSaveData("save new data?");
}

void TXLAWindow::CmEliminateJitter() {
    float from = 0, to = 0;
    if (!DisplayedRadialRange(from, to) ||
        AskDataTool("is the displayed data range the air-to-air region chosen for alignment?",
                    "eliminate jitter") != platform::IdYes) {
        return;
    }
    EliminateJitter(from, to);
    PlayOkSound();
    RequestRedraw();
}

void TXLAWindow::CmRemoveFringeJumps() {
    const char* caption = "REMOVE INTEGRAL FRINGE JUMP WITHIN SCAN";
    // A jump beyond a hundred fringes is beyond any interference signal; a
    // threshold below half a fringe is raised to it.
    const NumberField thresholdField{.name = "threshold value", .high = 100};
    float threshold = 0.8f;
    if (!EnterCheckedFloat(nullptr, thresholdField, &threshold, threshold, true,
                           "enter threshold value", caption)) {
        return;
    }
    if (!(threshold >= kMinJumpThreshold)) {
        platform::messageBox("threshold cannot be smaller than 0.5", caption);
        threshold = kMinJumpThreshold;
    }
    const bool fromResiduals = AskDataTool("judge from residuals?", caption) == platform::IdYes;
    RemoveFringeJumps(threshold, fromResiduals);
    RedrawDataPlot(true);
    RequestRedraw();
    OfferToSaveData("save data?");
}

void TXLAWindow::CmEliminateInterferenceOffset() {
    // The scans are compared at a radius they hold.
    const LoadedRadii radii = RadiiOfTheScans();
    const NumberField radiusField{
        .name = "the radius", .low = radii.smallest, .high = radii.largest};
    float radius = 7.0f;
    if (!EnterCheckedFloat(nullptr, radiusField, &radius, radius, true, "sort at radius (cm)",
                           "")) {
        return;
    }
    AlignInterferenceOffsets(0, radius);
    platform::mainWindow().invalidate(true);
    if (AskDataTool("save new interference data?", "SAVE DATA") != platform::IdYes) {
        return;
    }
    std::string path = WithTrailingSeparator(szDataFolder) +
                       (bOldFilenameConvention ? "newdat.rxx" : "a0000x.rxx");
    if (SaveFileDialog(path, "save aligned interference data as", nullptr)) {
        MeasuredVersionShown measured;
        SaveAlignedScans(path.c_str());
    }
}
