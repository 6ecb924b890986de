// The equilibrium scan commands of the data menu: "Sort Eq Data to Disk"
// (579, Ctrl+E) and the saving of the equilibrium model scan (225).
#include <filesystem>
#include <string>

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "equilibrium/eq_sort.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr const char* kSortCaption = "sort EQ data";
constexpr const char* kXpCaption = "make CORVANE xp file";
// The finest radial resolution at which no data point is merged (cm).
constexpr float kFullResolution = 0.001f;

bool AskEqSortYesNo(const char* text, const char* caption) {
    return platform::messageBox(text, caption, {.buttons = platform::Buttons::YesNo}) ==
           platform::IdYes;
}

// A coarse radial resolution merges data points: continue anyway, or
// (declined) offer to change it; false ends the command.
bool ResolutionAccepted(TXLAWindow& window) {
    if (!(fRadialResolution > kFullResolution)) {
        return true;
    }
    PlayInfoSound();
    if (AskEqSortYesNo("resolution is limiting data points - continue?", kSortCaption)) {
        return true;
    }
    if (AskEqSortYesNo("change resolution?", kSortCaption)) {
        window.CmSetRadialResolution();
    }
    return false;
}

// The blank of interference data, when the user gives one.
std::string AskBlank() {
    if (!bInterferenceData || !AskEqSortYesNo("subtract blank file?", kSortCaption)) {
        return {};
    }
    platform::FileDialogSpec spec;
    spec.title = "select blank scan";
    spec.initialFolder = szDataFolder;
    spec.defaultExt = "*";
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        return {};
    }
    return chosen.paths.front();
}

// A partner of an association may not absorb at the wavelength: its
// extinction coefficient is then 0.
constexpr NumberField PartnerExtinction(const char* name) {
    return {.name = name, .low = 0, .high = kExtinctionRange.high};
}

void AskXpValues(EqSortOptions& options) {
    platform::Window* frame = &platform::mainWindow();
    options.makeXp = AskEqSortYesNo("make xp files?", kSortCaption);
    if (!options.makeXp) {
        return;
    }
    const struct {
        float* value;
        NumberField field;
        const char* prompt;
    } prompts[] = {
        {&options.density, PhysicalField("the buffer density", kDensityRange),
         "buffer density (g/ml)"},
        {&options.vbar, PhysicalField("the partial specific volume", kVbarRange),
         "partial-specific volume (ml/g)"},
        {&options.extinctionA, PartnerExtinction("extinction coefficient A"),
         "molar extinction coefficient A"},
        {&options.extinctionB, PartnerExtinction("extinction coefficient B"),
         "molar extinction coefficient B"},
        {&options.extinctionC, PartnerExtinction("extinction coefficient C"),
         "molar extinction coefficient C"},
    };
    for (const auto& p : prompts) {
        EnterCheckedFloat(frame, p.field, p.value, *p.value, true, p.prompt, kXpCaption);
    }
}

}  // namespace

void TXLAWindow::CmSortEqData() {
    if (!ResolutionAccepted(*this)) {
        return;
    }
    EqSortOptions options;
    options.outputPath = WithTrailingSeparator(szDataFolder) + "eq.ra1";
    if (!SaveFileDialog(options.outputPath, "select filename for sorted eq data", nullptr)) {
        PlayOkSound();
        return;
    }
    options.blankPath = AskBlank();
    options.density = SolutionParams.fBufferDensity;
    options.vbar = SolutionParams.fVbar;
    AskXpValues(options);
    SortEqData(options);
    PlayOkSound();
}

void TXLAWindow::CmSaveEquilibriumData() {
    if (!bSimulateToEquilibrium) {
        return;
    }
    // Without a computed model the fits hold nothing to save.
    if (!CurrentPlots.bFitCurvesValid) {
        platform::messageBox("no equilibrium model computed yet - run the model first",
                             "save equilibrium data");
        return;
    }
    std::string path = WithTrailingSeparator(szDataFolder) + "eq.rxx";
    if (SaveFileDialog(path, "save equilibrium data as", nullptr)) {
        platform::mainWindow().setCursor(platform::Cursor::Wait);
        SaveEqScan(path);
        platform::mainWindow().setCursor(platform::Cursor::Arrow);
    }
}
