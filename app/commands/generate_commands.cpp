// Generate Single (214) and Series (647) (app/commands/generate_commands.h):
// the settings asked for, then the generator of the data set called.
#include "app/commands/generate_commands.h"

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/cannot_act.h"
#include "app/commands/model_data_kinds.h"
#include "app/commands/parked_model_settings.h"
#include "app/commands/series_stopped_text.h"
#include "app/commands/simulated_species.h"
#include "app/dialogs/params_dialog.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/corvane_export.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_format.h"
#include "data/synthetic_data.h"
#include "fitting/meniscus_bottom_limits.h"
#include "fitting/model_params_transfer.h"
#include "numerics/arrays.h"
#include "numerics/formatted_text.h"
#include "numerics/key_polling.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/scoped_value.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/solution_params.h"

std::string szGeneratedFile = "0000x.RA0";

namespace {

constexpr const char* kGenerateCaption = "GENERATE DATA";
// The bottom of the cell every generated set is simulated in (cm).
constexpr float kGeneratedBottom = 7.2f;
// The buffer density the experiment files of a series are written with.
constexpr float kWaterDensity = 0.99823f;

// The generator simulates sedimentation scans and loads them: with
// light-scattering records loaded, their lag times and correlation model
// would be taken for a cell and its species.
// What a generated set is simulated with: every value a real scanner, rotor
// and sample give, and none that leaves the set without points or scans. The
// radial step spans the finest camera pitch (7 um) to a tenth of a cell's
// column; no rotor is driven faster than 10000 rpm/s (an acceleration of 0
// means none); the intervals span fast interference scans to a day between
// equilibrium scans; the noise matches that of Add Noise to Data.
const NumberField kRadialStep{.name = "the radial step dr", .low = 0.0001, .high = 0.1};
const NumberField kRotorSpeed = PhysicalField("the rotor speed", kRotorSpeedRange);
const NumberField kAcceleration{.name = "the acceleration", .low = 0, .high = 10000};
const NumberField kInterval{.name = "the time interval", .low = 0.1, .high = 100000};
const NumberField kNoise{.name = "the std of noise", .low = 0, .high = 1000};
// A generated set is loaded as it is written: no more scans than a load takes.
const NumberField kScans{.name = "the number of scans", .low = 1, .high = kMaxScansPerLoad};
const NumberField kExtinction = PhysicalField("the extinction coefficient", kExtinctionRange);
// Loadings from nM to 100 mM.
const NumberField kMolarConcentration{
    .name = "the total molar concentration", .low = 0, .lowIncluded = false, .high = 1e5};

// The kind of the scans a generated set is loaded as: absorbance scans in
// the loaded data's mode (electrophoresis, equilibrium or velocity).
DataKind GeneratedDataKind() {
    if (bAltScanFormat) {
        return kElectrophoresisData;
    }
    return bEquilibriumData ? kEquilibriumData : kVelocityData;
}

bool AskGenerateValue(float* value, float def, const NumberField& field, const char* prompt) {
    return EnterCheckedFloat(&platform::mainWindow(), field, value, def, true, prompt,
                             kGenerateCaption);
}

bool AskGenerateCount(int* value, int def, const NumberField& field, const char* prompt) {
    return EnterCheckedCount(&platform::mainWindow(), field, value, def, prompt, kGenerateCaption);
}

bool AskGenerateYes(const char* question) {
    return platform::messageBox(question, kGenerateCaption,
                                {.buttons = platform::Buttons::YesNo}) == platform::IdYes;
}

// The acceleration phase into *acceleration: -1 for none. An acceleration
// of 0 has no ramp to simulate, so it means none as well. False on Cancel.
bool AskAcceleration(float* acceleration) {
    *acceleration = -1.0f;
    float entered = -1.0f;
    if (AskGenerateYes("simulate with rotor acceleration phase?") &&
        !AskGenerateValue(&entered, 200.0f, kAcceleration, "acceleration (rpm/sec)")) {
        return false;
    }
    *acceleration = entered > 0.0f ? entered : -1.0f;
    return true;
}

}  // namespace

bool ChooseGeneratedFile(TXLAWindow& window, std::string& path, const char* presetName) {
    const platform::FileDialogSpec shared = window.ofnSelectFiles;
    platform::FileDialogSpec& spec = window.ofnSelectFiles;
    spec.title = "save generated data as";
    spec.initialFolder = FolderOfPath(szGeneratedFile);
    spec.initialName = presetName ? std::string(presetName) : NameOfPath(szGeneratedFile);
    spec.defaultExt.clear();
    spec.multiSelect = false;
    const platform::FileDialogResult result = platform::saveFileDialog(spec);
    window.ofnSelectFiles = shared;
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    szGeneratedFile = path = result.paths.front();
    return true;
}

namespace {

// An association constant named as its prompt names it ("Ka12"): from weak
// (1e2 per molar) to beyond the tightest measured (1e12).
bool AskConstant(float* value, const char* name, const char* prompt) {
    const NumberField field{.name = name, .low = 0, .lowIncluded = false, .high = 1e15};
    return AskGenerateValue(value, 500000.0f, field, prompt);
}

// The association models ask for the extinction coefficient, the total
// concentration and their constants, stored in signal units as decimal
// logarithms: each above 0, whose logarithm would not be a number. False on
// Cancel.
bool AskAssociation() {
    const bool dimer = bModelMonomerDimer, trimer = bModelMonomerTrimer;
    const bool s124 = bModelSelfAssoc124, s148 = bModelSelfAssoc148;
    if (!dimer && !trimer && !s124 && !s148) {
        return true;
    }
    float extinction = 100000.0f, micromolar = 1.0f;
    if (!AskGenerateValue(&extinction, 100000.0f, kExtinction,
                          "extinction coefficient [M^-1cm^-1]")) {
        return false;
    }
    const double e = 1.2 * extinction;
    if (!AskGenerateValue(&micromolar, 1.0f, kMolarConcentration,
                          "total molar concentration [uM]")) {
        return false;
    }
    const float loading = static_cast<float>(e * micromolar * 1e-6);
    ModelParams.pValue[11] = AssocParams.fLoadConc = loading;
    const char* first = s148 ? "Ka14" : dimer || s124 ? "Ka12" : "Ka13";
    const char* second = s148 ? "Ka18" : s124 ? "Ka14" : nullptr;
    float k1 = 500000.0f, k2 = 500000.0f;
    if (!AskConstant(&k1, first, (std::string(first) + " [1/M]").c_str()) ||
        (second && !AskConstant(&k2, second, (std::string(second) + " [1/M]").c_str()))) {
        return false;
    }
    double slot3 = 0.0, slot7 = 0.0;
    if (dimer) {
        slot3 = 2.0 * k1 / e;
    } else if (trimer) {
        slot3 = 3.0 * k1 / (e * e);
    } else if (s124) {
        slot3 = k1 / e;
        slot7 = 4.0 * k2 / (e * e * e);
    } else {
        slot3 = 4.0 * k1 / (e * e * e);
        slot7 = 8.0 * k2 / std::pow(e, 7.0);
    }
    ModelParams.pValue[3] = AssocParams.fLogAssocK = static_cast<float>(std::log10(slot3));
    if (second) {
        ModelParams.pValue[7] = static_cast<float>(std::log10(slot7));
    }
    return true;
}

// A species no particle matches is refused, said once, before anything is
// chosen or written: true when every species can be simulated.
bool GeneratedSpeciesSimulable() {
    return SpeciesSimulable("no data generated", kGenerateCaption, SpeciesBounds::Range);
}

// Meniscus (when none) and bottom of a generated set, taken into the model.
void PlaceCell(float meniscus) {
    ApplyModelParams();
    if (meniscus > 0.0f) {
        Meniscus.fValue = meniscus;
    } else if (Meniscus.fValue == 0.0f) {
        Meniscus.fValue = 6.2f;
    }
    Bottom.fValue = kGeneratedBottom;
    CollectModelParams();
    SetDefaultMeniscusBottomRanges();
}

// True when the set was made and written: only then is it the loaded set,
// from the folder of path (a set that fails gives way to the one before).
bool Generate(TXLAWindow* window, float dr, float rpm, float acceleration, float noise,
              float interval, float start, int n, const std::string& path) {
    platform::Window& frame = platform::mainWindow();
    const ScopedValue interactive(bInteractiveRun, std::uint8_t{1});
    frame.setCursor(platform::Cursor::Wait);
    const bool made =
        GenerateSyntheticData(window, dr, rpm, acceleration, noise, interval, start, n, path);
    frame.setCursor(platform::Cursor::Arrow);
    return made;
}

}  // namespace

int AutomaticScanCount(float s1, float rpm, float interval, float meniscus, float rightLimit,
                       float bottom) {
    if (!(s1 > 0.0f) || !(rpm > 0.0f) || !(interval > 0.0f) || !(meniscus > 0.0f)) {
        return 0;
    }
    const double right = rightLimit > meniscus ? rightLimit : bottom - 0.01;
    const double omega = rpm * 2.0 * M_PI / 60.0;
    const double t = std::log(right / meniscus) / (s1 * 1e-13 * omega * omega);
    const double count = std::floor(t / interval);
    // A set is loaded as it is written: no more scans than a load takes.
    return std::isfinite(count) && count >= 1.0 && count <= kMaxScansPerLoad
               ? static_cast<int>(count)
               : 0;
}

namespace {

// In the test of approach to equilibrium Parameters only leaves the test: it
// is left first, so that the questions and the dialog serve the set made.
void LeaveEqTest(TXLAWindow& window) {
    if (bEqTestMode) {
        window.CmParameters();
    }
}

// Single's questions and the set made: true when the set was made and
// written.
bool GenerateSingle(TXLAWindow& window) {
    const bool byMass = bModelContinuous || AskGenerateYes("Fit with M and s instead D and s?");
    if (byMass != static_cast<bool>(FitControl.bParamsAsM)) {
        window.SwitchMassOrDiffusion(kGenerateCaption);
    }
    float dr = 0, rpm = 0, interval = 0, noise = 0;
    int scans = 0;
    if (!AskGenerateValue(&dr, 0.001f, kRadialStep, "density of points dr (cm)") ||
        !AskGenerateValue(&rpm, 50000.0f, kRotorSpeed, "rotor speed (rpm)")) {
        return false;
    }
    float acceleration = -1.0f;
    if (!AskAcceleration(&acceleration) ||
        !AskGenerateValue(&interval, 300.0f, kInterval, "time interval of scans (sec)") ||
        !AskGenerateCount(&scans, 50, kScans, "number of simulated scans") ||
        !AskGenerateValue(&noise, 0.01f, kNoise, "std of noise (OD)")) {
        return false;
    }
    PlaceCell(0.0f);
    if (!AskAssociation()) {
        return false;
    }
    // Cancel in Parameters ends the command there.
    window.CmParameters();
    std::string path;
    if (!bParamsDialogAccepted || !GeneratedSpeciesSimulable() ||
        !ChooseGeneratedFile(window, path)) {
        return false;
    }
    return Generate(&window, dr, rpm, acceleration, noise, interval, 0.0f, scans, path);
}

}  // namespace

void TXLAWindow::CmGenerateSingle() {
    if (!SelectedModelRunsOn(GeneratedDataKind(), "Generate Single")) {
        return;
    }
    if (bModelVanHoldeWeischet) {
        platform::messageBox("no simulation for van Holde-Weischet boundaries implemented",
                             kGenerateCaption);
        return;
    }
    // The cell of the set and the parameters it is simulated with are set on
    // the way; a Generate that makes no set leaves the loaded data's as they
    // were.
    const ParkedModelSettings loaded;
    LeaveEqTest(*this);
    if (!GenerateSingle(*this)) {
        loaded.PutBack(*this);
    }
}

namespace {

// The settings of a series; a Cancel anywhere abandons it.
struct SeriesSettings {
    std::vector<float> dr, rpm, noise, meniscus, trace;
    float acceleration = -1.0f;
    float interval = 300.0f;
    int scans = 0;
    int offset = 0;
};

// A list of one value or more: a series makes a set for every combination,
// and a hundred values of each make more sets than any study compares.
const NumberField kListLength{.name = "the number of values", .low = 1, .high = 100};
// The meniscus lies in front of the bottom the sets are made with.
const NumberField kMeniscus{.name = "the meniscus",
                            .low = 0,
                            .lowIncluded = false,
                            .high = kGeneratedBottom,
                            .highIncluded = false,
                            .highName = "the bottom"};
const NumberField kTracePercent{.name = "the concentration", .low = 0, .high = 100};
// 0 counts the scans from the time the first species takes to the bottom.
const NumberField kSeriesScans{.name = "the number of scans", .low = 0, .high = kMaxScansPerLoad};
// The folders are numbered from the offset on.
const NumberField kFolderOffset{.name = "the directory offset", .low = 0, .high = 1000000};

// A list introduced by its count, each value asked for by its number and
// the element's name ("2 - rotor speed (rpm)?"): false on Cancel.
bool AskList(std::vector<float>& list, const char* countPrompt, const NumberField& field,
             const char* element, float def, float scale = 1.0f) {
    int count = 2;
    if (!AskGenerateCount(&count, 2, kListLength, countPrompt)) {
        return false;
    }
    list.clear();
    for (int i = 1; i <= count; ++i) {
        float value = def;
        if (!AskGenerateValue(&value, def, field, (std::to_string(i) + " - " + element).c_str())) {
            return false;
        }
        list.push_back(value * scale);
    }
    return true;
}

bool AskSeries(SeriesSettings& s) {
    if (!AskList(s.dr, "# radial increments?", kRadialStep, "density of points dr (cm)", 0.001f) ||
        !AskList(s.rpm, "# rotor speeds?", kRotorSpeed, "rotor speed (rpm)?", 50000.0f)) {
        return false;
    }
    return AskAcceleration(&s.acceleration) &&
           AskGenerateValue(&s.interval, 300.0f, kInterval, "time interval of scans (sec)") &&
           AskGenerateCount(&s.scans, 0, kSeriesScans, "number of simulated scans (0 for auto)") &&
           AskList(s.noise, "# noise levels?", kNoise, "noise level?", 0.01f) &&
           AskList(s.meniscus, "# menisci?", kMeniscus, "meniscus (cm)?", 6.2f) &&
           AskList(s.trace, "# trace concentrations?", kTracePercent,
                   "2nd species concentration (%)?", 1.0f, 0.01f) &&
           AskGenerateCount(&s.offset, 0, kFolderOffset, "directory # offset");
}

// The description of one set: its info file and the five marker files whose
// names carry the values. Stops at the first file that cannot be written and
// gives its path and the system's reason; empty when every file was written.
std::string WriteSetDescription(const std::string& folder, int count, float trace, float dr,
                                float rpm, float noise, float meniscus) {
    const std::pair<std::string, std::string> files[] = {
        {FormattedText("info_%d.txt", count),
         FormattedText("%f (percent ctrace)\n%f (dr)\n%f (omega)\n%f (noise)\n%f (meniscus)\n",
                       trace * 100.0f, dr, rpm, noise, meniscus)},
        {FormattedText("tracepercent=%.3f.info", trace * 100.0f), "1"},
        {FormattedText("dr=%.4f_cm.info", dr), "1"},
        {FormattedText("omega=%.0f_rpm.info", rpm), "1"},
        {FormattedText("noise=%.3f.info", noise), "1"},
        {FormattedText("meniscus=%.3f.info", meniscus), "1"},
    };
    for (const auto& [name, contents] : files) {
        const platform::WriteResult result = platform::replaceFileWhole(folder + name, contents);
        if (!result) {
            return "could not write " + folder + name + ": " + result.reason;
        }
    }
    return {};
}

// The values of one set of a series.
struct SetValues {
    float dr, rpm, noise, meniscus, trace;
    int scans = 0;
};

// Every combination of the series' values, in the order the folders are
// numbered: the trace concentration varies fastest, the radial step slowest.
std::vector<SetValues> Combinations(const SeriesSettings& s) {
    std::vector<SetValues> sets;
    for (const float dr : s.dr) {
        for (const float rpm : s.rpm) {
            for (const float noise : s.noise) {
                for (const float meniscus : s.meniscus) {
                    for (const float trace : s.trace) {
                        sets.push_back({dr, rpm, noise, meniscus, trace, s.scans});
                    }
                }
            }
        }
    }
    return sets;
}

// How one set of a series ended: made; stopped within its simulation; failed
// with a box of its own; or failed before anything was said (why).
enum class SetOutcome { Made, Stopped, Failed, FailedUnsaid };

// The right fitting limit of a series' sets: the loaded data's when it lies
// in the cell of the set, else 0.01 cm before the bottom.
float SeriesRightLimit(float meniscus) {
    return FitRightLim > meniscus && FitRightLim < kGeneratedBottom ? FitRightLim
                                                                    : kGeneratedBottom - 0.01f;
}

// One set of a series into its own new folder, with its description and
// experiment files. A set that is not made, however it ends (a numerical
// failure of its simulation included), leaves no folder behind: the folder was
// made for it and is removed with what it holds.
SetOutcome GenerateSet(TXLAWindow& window, const SeriesSettings& s, const SetValues& set, int count,
                       int number, const std::string& folder, const std::string& name,
                       std::string* why) {
    Meniscus.fValue = ModelParams.pValue[13] = set.meniscus;
    ModelParams.pValue[10] = DiscreteSpecies.pSpeciesConc[2] = set.trace;
    // A folder that exists already belongs to another series: nothing of it
    // is overwritten.
    std::error_code error;
    if (std::filesystem::exists(folder, error)) {
        *why = "the folder " + folder + " exists already: a series writes only into new folders";
        return SetOutcome::FailedUnsaid;
    }
    if (!platform::createFolder(folder)) {
        *why = "could not create new directory " + folder;
        return SetOutcome::FailedUnsaid;
    }
    const auto dropFolder = [&folder] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    };
    try {
        PlaceCell(set.meniscus);
        FitLeftLim = set.meniscus + 0.01f;
        FitRightLim = SeriesRightLimit(set.meniscus);
        *why =
            WriteSetDescription(folder, count, set.trace, set.dr, set.rpm, set.noise, set.meniscus);
        if (!why->empty()) {
            dropFolder();
            return SetOutcome::FailedUnsaid;
        }
        platform::mainWindow().clientCanvas()->textOut({10, 50}, folder);
        const float start = s.acceleration > 0.0f ? set.rpm / s.acceleration + 10.0f : 0.0f;
        // A set that could not be made (said) would leave an experiment file
        // naming the scans loaded before it; the sets after it would fail alike.
        if (!Generate(&window, set.dr, set.rpm, s.acceleration, set.noise, s.interval, start,
                      set.scans, folder + name)) {
            dropFolder();
            return bAbortComputation ? SetOutcome::Stopped : SetOutcome::Failed;
        }
    } catch (const NumericalFailure&) {
        dropFolder();
        throw;
    }
    const float density = SolutionParams.fBufferDensity;
    SolutionParams.fBufferDensity = kWaterDensity;
    ExportCorvaneExperiment(&window, (folder + FormattedText("xp%d.xp", number)).c_str());
    SolutionParams.fBufferDensity = density;
    return SetOutcome::Made;
}

// A number of scans of 0 counts them from the time the first species takes
// to the end of the cell. Every set's count is settled before the first is
// made: false (said once, naming the set) when one has none, because the
// species does not sediment or the speed is too low for a set of at most
// kMaxScansPerLoad scans.
bool CountScans(std::vector<SetValues>& sets, const SeriesSettings& s) {
    if (s.scans > 0) {
        return true;
    }
    const float s1 = DiscreteSpecies.pS[1];
    for (SetValues& set : sets) {
        set.scans = AutomaticScanCount(s1, set.rpm, s.interval, set.meniscus,
                                       SeriesRightLimit(set.meniscus), kGeneratedBottom);
        if (set.scans >= 1) {
            continue;
        }
        const std::string why =
            s1 > 0.0f
                ? FormattedText(
                      "at %g rpm species 1 (%g S) takes more than %d scans %g s apart to "
                      "reach the end of the cell from the meniscus at %g cm: the speed is too "
                      "low for the run",
                      double(set.rpm), double(s1), kMaxScansPerLoad, double(s.interval),
                      double(set.meniscus))
                : FormattedText("species 1 has s = %g S and does not sediment", double(s1));
        platform::messageBox(
            "no series generated: " + why + "; give the number of scans instead of 0",
            kGenerateCaption);
        return false;
    }
    return true;
}

// How far a series came: the sets written and whether a key stopped it.
struct SeriesProgress {
    enum class Stop { None, BetweenSets, InSet, Failed };
    Stop stopped = Stop::None;
    int written = 0;
    std::string stoppedFolder;
    std::string failure;

    std::string WrittenText() const { return SetsWrittenText(written); }
};

// A stopped series says how many sets it wrote, and which set it left
// unwritten, in one box. Within a set the simulation stops after the scan in
// progress, on a key or when its solver fails (which the solver says).
void SayStop(const SeriesProgress& progress) {
    if (progress.stopped == SeriesProgress::Stop::None) {
        return;
    }
    if (progress.stopped == SeriesProgress::Stop::Failed) {
        platform::messageBox(SeriesStoppedText(progress.failure, progress.written),
                             kGenerateCaption);
        return;
    }
    const bool inSet = progress.stopped == SeriesProgress::Stop::InSet;
    std::string text =
        FormattedText("series stopped%s: ", inSet ? "" : " by a key") + progress.WrittenText();
    if (inSet) {
        text += "; the simulation of the set in " + progress.stoppedFolder +
                " stopped before its last scan, and that set is not written";
    }
    platform::messageBox(text, kGenerateCaption);
}

// Generates the sets in order until one is not made or a key stops the
// series. A numerical failure within a set gives the set's parameters back
// and passes on to the window with the count of the sets written, so that its
// one box says both.
void GenerateSets(TXLAWindow& window, const SeriesSettings& s, const std::vector<SetValues>& sets,
                  const std::string& chosenFolder, const std::string& name,
                  SeriesProgress& progress) {
    int count = 0;
    for (const SetValues& set : sets) {
        ++count;
        // A key pressed since the last set ends the series before the next.
        if (count > 1 && MainWindowKeyPressed(&platform::mainWindow())) {
            progress.stopped = SeriesProgress::Stop::BetweenSets;
            return;
        }
        const int number = s.offset + count;
        const std::string folder = chosenFolder + FormattedText("%d/", number);
        const ParkedModelSettings before;
        SetOutcome outcome = SetOutcome::Failed;
        try {
            outcome = GenerateSet(window, s, set, count, number, folder, name, &progress.failure);
        } catch (const NumericalFailure& failure) {
            before.PutBack(window);
            throw SeriesStoppedBy(failure, progress.written);
        }
        if (outcome == SetOutcome::Made) {
            ++progress.written;
            continue;
        }
        before.PutBack(window);
        if (outcome == SetOutcome::Stopped) {
            progress.stopped = SeriesProgress::Stop::InSet;
            progress.stoppedFolder = folder;
        } else if (outcome == SetOutcome::FailedUnsaid) {
            progress.stopped = SeriesProgress::Stop::Failed;
        }
        return;
    }
}

}  // namespace

void TXLAWindow::CmGenerateSeries() {
    if (!SelectedModelRunsOn(GeneratedDataKind(), "Generate Series")) {
        return;
    }
    if (bModelVanHoldeWeischet || bModelContinuous || !bModelDiscreteSpecies) {
        SayCannotAct("Generate Series",
                     "a series is generated for Non-Interacting Discrete Species only: select "
                     "that model first");
        return;
    }
    // A series that makes no set leaves the parameters as they were; each
    // set's cell is given back when that set is not made.
    const ParkedModelSettings loaded;
    LeaveEqTest(*this);
    CmParameters();
    if (!bParamsDialogAccepted) {
        return;
    }
    if (!GeneratedSpeciesSimulable()) {
        loaded.PutBack(*this);
        return;
    }
    std::string path;
    SeriesSettings s;
    if (!ChooseGeneratedFile(*this, path) || !AskSeries(s)) {
        loaded.PutBack(*this);
        return;
    }
    std::vector<SetValues> sets = Combinations(s);
    if (!CountScans(sets, s)) {
        loaded.PutBack(*this);
        return;
    }
    SeriesProgress progress;
    {
        const ScopedValue generating(bGeneratingSeries, std::uint8_t{1});
        // A key the window noted before the series began (an arrow moving the
        // cursor, Enter placing a line) is no request to stop it.
        bKeyInterrupt = 0;
        try {
            GenerateSets(*this, s, sets, FolderOfPath(path), NameOfPath(path), progress);
        } catch (const NumericalFailure&) {
            if (progress.written == 0) {
                loaded.PutBack(*this);
            }
            throw;
        }
    }
    if (progress.written == 0) {
        loaded.PutBack(*this);
    }
    SayStop(progress);
}
