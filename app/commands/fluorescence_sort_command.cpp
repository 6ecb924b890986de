// "Sort Fluorescence Data To Disk": copies the fluorescence scans of the data
// folder (or only the loaded ones) into "sorted" by detector setting, with
// the time window, thinning and signal filters the user asks for.
#include "app/commands/fluorescence_sort_settings.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/fluorescence_sort.h"
#include "data/scan_file.h"
#include "numerics/number_prompts.h"
#include "numerics/physical_ranges.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"

FluorescenceSortSettings SortSettings;

namespace {

bool AskSortYes(const char* text) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(text, kFluorescenceSortCaption, style) == platform::IdYes;
}

// Each answer within what a run and its detector give; false when the user
// cancelled the prompt, which ends the sort.
bool AskSortValue(float& value, const NumberField& field, const char* prompt) {
    return EnterCheckedFloat(nullptr, field, &value, value, true, prompt, kFluorescenceSortCaption);
}

bool AskSortValue(int& value, const NumberField& field, const char* prompt) {
    return EnterCheckedCount(nullptr, field, &value, value, prompt, kFluorescenceSortCaption);
}

const NumberField kTime{.name = "the time", .low = 0, .high = kDurationRange.high};
// A list is loaded as one selection; 0 lists every copy.
const NumberField kTarget{.name = "the number of scans", .low = 0, .high = kMaxScansPerLoad};
// Rotors hold up to eight cells; 0 names none.
const NumberField kCell{.name = "the cell", .low = 0, .high = 8};
const NumberField kRadius = PhysicalField("the radius", kRadiusRange);
const NumberField kSignal = PhysicalField("the signal", kSignalRange);
const NumberField kFluorescenceSortNoise{.name = "the noise", .low = 0, .high = kSignalRange.high};

}  // namespace

void TXLAWindow::CmSortFluorescenceData() {
    // A sort that could not be written has said so: no ok sound then.
    if (!AskSortYes("sort all data in this folder?")) {
        if (SortFluorescenceFiles(this)) {
            PlayOkSound();
        }
        return;
    }
    FluorescenceSortSettings& s = SortSettings;
    const bool makeLists = AskSortYes("make list files?");
    // Cancel at any prompt ends the sort; answers already given are kept.
    if (makeLists &&
        !(AskSortValue(s.tMin, kTime, "t min [sec]") &&
          AskSortValue(s.tMax, kTime, "t max [sec]") &&
          AskSortValue(s.target, kTarget, "target # of scans") &&
          AskSortValue(s.excludedCell, kCell, "exclude fluorescence reference in cell#"))) {
        return;
    }
    const bool excludeWeak =
        AskSortYes("exclude files with signal below threshold in [rmin rmax] interval?");
    if (excludeWeak && !(AskSortValue(s.rMin, kRadius, "r min [cm]") &&
                         AskSortValue(s.rMax, kRadius, "r max [cm]") &&
                         AskSortValue(s.minSignal, kSignal, "minimal signal") &&
                         AskSortValue(s.maxNoise, kFluorescenceSortNoise, "maximal noise"))) {
        return;
    }
    // A walk stopped at an unreadable scan, or a sort that could not be
    // written, has said so: no ok sound then.
    if (SortFluorescenceFilesWithLists(this, makeLists, s.tMin, s.tMax, s.target,
                                       makeLists ? s.excludedCell : kFluorescenceReferenceCell,
                                       excludeWeak, s.rMin, s.rMax, s.minSignal, s.maxNoise)) {
        PlayOkSound();
    }
}
