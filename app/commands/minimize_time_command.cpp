// "Minimize Time to Equilibrium" (874): the planner's parameters in their
// dialog, a new numbered result folder in the temp folder, the search for the
// fastest rotor-speed programme, and t(const) and t(opt) in the status line,
// or there why the optimization was not done.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "app/dialogs/planner_dialog.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "equilibrium/planner_optimize.h"
#include "equilibrium/planner_params.h"
#include "lamm/geometry_fe_integrals.h"
#include "numerics/arrays.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/scoped_value.h"
#include "platform/file_as_before.h"
#include "state/model_flags.h"

namespace {

constexpr const char* kMinimizeTimeCaption = "CALCULATE MINIMUM TIME TO EQ";
constexpr const char* kNote =
    "Please Note:  This estimate is only a guide for the order of magnitude it's really going "
    "to take. It does not take into account chemical reactions.\nOne needs to experimentally "
    "verify attainment of equilibrium by sequential scans, if possible in 3 to 6 h intervals. "
    "(See the tool for testing attainment of equilibrium in the Loading Options menu.)";

void Say(const char* text, const char* caption = kMinimizeTimeCaption) {
    platform::messageBox(text, caption);
}

// The numbered result folder of a run and what it held before the run: a
// run that fails removes what it added, and the folder itself when it made
// it; the files of earlier runs stay.
struct ResultFolder {
    std::filesystem::path path;
    bool existed = false;
    std::set<std::filesystem::path> entries;

    void RemoveAdded() const {
        if (path.empty()) {
            return;
        }
        std::error_code error;
        if (!existed) {
            std::filesystem::remove_all(path, error);
            return;
        }
        for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
            if (!entries.count(entry.path())) {
                std::filesystem::remove_all(entry.path(), error);
            }
        }
    }
};

// The first numbered result file that does not exist yet, with its folder
// made; empty (said) when the folder cannot be made.
std::string NewResultPath(ResultFolder& folder) {
    for (int n = 1;; ++n) {
        char name[160];
        std::snprintf(name, sizeof name, "optimizedoverspeedsteps%d/optimizedoverspeedsteps%d.txt",
                      n, n);
        const std::filesystem::path path = std::filesystem::path(szTempFolder) / name;
        if (std::filesystem::exists(path)) {
            continue;
        }
        std::error_code error;
        folder.path = path.parent_path();
        folder.existed = std::filesystem::exists(folder.path, error);
        for (const auto& entry : std::filesystem::directory_iterator(folder.path, error)) {
            folder.entries.insert(entry.path());
        }
        std::filesystem::create_directories(folder.path, error);
        if (error) {
            Say("could not create new config directory", "");
        }
        return path.string();
    }
}

// The checks after the dialog: the run history, the rotor speed file and the
// result folder. False when the user cancelled.
bool EditTimeToEqParams(TXLAWindow& window, ResultFolder& folder) {
    TimeToEqParamsRecord& p = TimeToEqParams;
    if (!RunTimeToEqParamsDialog(&window, window.TimeToEQPBoxTransfer)) {
        return false;
    }
    if (p.continueHistory) {
        if (nScans > 0) {
            p.initialRpm = pScanHeaders[piScanOrder[nScans]].fRpm;
        } else {
            Say("sorry, no scan files are loaded, simulating from rest at 0 rpm");
            p.continueHistory = 0;
            p.initialRpm = 0;
        }
    }
    if (p.extrapolateData) {
        Say("sorry, extrapolation of given data not yet implemented, switching off");
        p.extrapolateData = 0;
    }
    if (p.runSpeedFile) {
        if (!window.OpenFileDialog(szPlannerSpeedFile, "Pick Rotor Speed File")) {
            return false;
        }
        const std::filesystem::path params =
            std::filesystem::path(szPlannerSpeedFile).parent_path() / "simparams.txt";
        szPlannerSpeedParamsFile.clear();
        if (std::filesystem::exists(params) &&
            platform::messageBox("also use associated simparams.txt file?", "Pick Rotor Speed File",
                                 {.buttons = platform::Buttons::YesNo}) == platform::IdYes) {
            szPlannerSpeedParamsFile = params.string();
            LoadTimeToEqParams(p, szPlannerSpeedParamsFile);
        }
    }
    szPlannerResultPath = NewResultPath(folder);
    return true;
}

// The duration of the constant-speed simulation (h); false when cancelled.
bool ChooseSimulationTime() {
    TimeToEqParamsRecord& p = TimeToEqParams;
    if (p.distributionModel) {
        Say("...need to implement maximum time calculation... please enter manually (h)");
        constexpr NumberField hoursField{.name = "the max sim time",
                                         .low = 0,
                                         .lowIncluded = false,
                                         .high = kDurationRange.high / 3600};
        return EnterCheckedFloat(&platform::mainWindow(), hoursField, &p.maxSimTime, p.maxSimTime,
                                 true, "max sim time (h)", kMinimizeTimeCaption);
    }
    float hours = 1.5f * EstimateTimeToEq(p.finalRpm, p.temperature, p.m1, p.density, p.vbar,
                                          p.bottom, p.meniscus, p.d1, p.targetRmsd);
    if (p.secondSpecies && p.m2 > 0 && p.d2 > 0) {
        hours = std::fmax(
            hours, 1.5f * EstimateTimeToEq(p.finalRpm, p.temperature, p.m2, p.density, p.vbar2,
                                           p.bottom, p.meniscus, p.d2, p.targetRmsd));
    }
    // A target so loose that the estimate is not positive starts from one
    // scan interval.
    p.maxSimTime = std::isfinite(hours) && hours > 0 ? hours : 0.5f;
    return true;
}

bool AskMethodFile(EquMethodChoice& c) {
    platform::Window* w = &platform::mainWindow();
    static constexpr NumberField kPerStep{.name = "max # of scans per step", .low = 0, .high = 1e5};
    static constexpr NumberField kFinals{.name = "# of final scans", .low = 0, .high = 1e5};
    // One scan takes some seconds, at most a day.
    static constexpr NumberField kCycle{
        .name = "the scan cycle time", .low = 0, .lowIncluded = false, .high = 86400};
    int perStep = 1, finals = 0;
    if (!EnterCheckedFloat(w, kCycle, &c.cycle, 90, true, "scan cycle time (sec)",
                           kMinimizeTimeCaption) ||
        !EnterCheckedCount(w, kPerStep, &perStep, 1, "max # of scans per step",
                           kMinimizeTimeCaption) ||
        !EnterCheckedCount(w, kFinals, &finals, 0, "# of final scans", kMinimizeTimeCaption)) {
        return false;
    }
    c.perStep = float(perStep);
    c.finals = float(finals);
    return true;
}

}  // namespace

void TXLAWindow::CmMinimizeTimeToEq() {
    // The planner simulates sector-shaped cells: a discrete model of another
    // cell (kept by the switch below) is refused before anything is asked.
    if (bModelDiscreteSpecies && CellGeometrySelected()) {
        Say(kSectorCellsOnlyRefusal);
        return;
    }
    Say(kNote);
    if (!bModelDiscreteSpecies) {
        Say("switching to non-interacting species model");
        CmModelDiscreteSpecies();
    }
    // Only a whole run leaves results: one that fails on its way gives back
    // the parameters, their files and the paths it started from, and removes
    // what it wrote into its result folder.
    ScopedValue<TimeToEqParamsRecord> params(TimeToEqParams);
    ScopedValue<std::uint8_t> saved(bPlannerParamsSaved);
    ScopedValue<std::string> resultPath(szPlannerResultPath), speedFile(szPlannerSpeedFile),
        speedParamsFile(szPlannerSpeedParamsFile);
    ScopedValue<PlannerPaths> runPaths(PlannerRunPaths);
    const platform::FileAsBefore paramFiles[] = {
        platform::FileAsBefore(szPlannerPrefsFile),
        platform::FileAsBefore(PlannerCompanionPath(szPlannerPrefsFile, "_iniduration")),
        platform::FileAsBefore(PlannerCompanionPath(szPlannerPrefsFile, "_speedsteps"))};
    ResultFolder folder;
    // The planner's run: its parameters, the simulation time, the search and
    // the status line; cancelling a question ends it.
    const auto plan = [this, &folder] {
        TimeToEqParamsRecord& p = TimeToEqParams;
        szPlannerResultPath.clear();
        if (!bPlannerParamsSaved) {
            LoadTimeToEqParams(p, szPlannerPrefsFile);
        }
        if (!EditTimeToEqParams(*this, folder)) {
            return;
        }
        bPlannerParamsSaved = SaveTimeToEqParams(p, szPlannerPrefsFile);
        if (!ChooseSimulationTime()) {
            return;
        }
        PlannerRunPaths = {.paramFile = szPlannerPrefsFile,
                           .resultPath = szPlannerResultPath,
                           .speedFile = szPlannerSpeedFile,
                           .traceFile = szTempFolder + "AppEqSimplexSim.txt"};
        const bool optimized = [this] {
            const ScopedValue running(bRunInProgress, std::uint8_t{1});
            return OptimizeTimeToEq(this, AskMethodFile) > 0;
        }();
        char text[1400];
        if (!optimized) {
            // Nothing was saved: the line names no result file.
            std::snprintf(text, sizeof text,
                          "epsilon = %.4f: optimization not done - %s, nothing saved", p.targetRmsd,
                          PlannerRefusal().c_str());
        } else {
            std::snprintf(text, sizeof text,
                          "epsilon = %.4f: t(const) = %.0f h, t(opt) = %.0f h, saved in %s",
                          p.targetRmsd, p.tConst, p.tOpt, szPlannerResultPath.c_str());
        }
        szStatusLine = p.runSpeedFile ? "[" + szPlannerSpeedFile + "]" + text : text;
        bShowStatusLine = true;
        RequestRedraw();
    };
    try {
        plan();
    } catch (const NumericalFailure&) {
        for (const platform::FileAsBefore& file : paramFiles) {
            file.PutBack();
        }
        folder.RemoveAdded();
        ReleasePlannerProgressPlot();
        throw;
    }
    params.Keep();
    saved.Keep();
    resultPath.Keep();
    speedFile.Keep();
    speedParamsFile.Keep();
    runPaths.Keep();
}
