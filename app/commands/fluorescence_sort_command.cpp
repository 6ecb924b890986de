// "Sort Fluorescence Data To Disk": copies the fluorescence scans of the data
// folder (or only the loaded ones) into "sorted" by detector setting, with
// the time window, thinning and signal filters the user asks for.
#include <cmath>

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/fluorescence_sort.h"
#include "data/scan_file.h"
#include "numerics/number_prompts.h"
#include "numerics/sound_cues.h"
#include "platform/ui.h"

namespace {

// The cell of the fluorescence reference, left out unless another is named.
constexpr int kReferenceCell = 4;

// The settings keep their answers between runs of the command.
struct FluorescenceSortSettings {
    float tMin = 0;
    float tMax = 0;
    float target = 100;
    float excludedCell = kReferenceCell;
    float rMin = 6.5f;
    float rMax = 7.0f;
    float minSignal = 0;
    float maxNoise = 100;
};
FluorescenceSortSettings SortSettings;

constexpr const char* kCaption = "SORT FLUORESCENCE AUC DATA";

bool AskYes(const char* text) {
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    return platform::messageBox(text, kCaption, style) == platform::IdYes;
}

void Ask(float& value, const char* prompt) {
    EnterFloat(&value, value, true, prompt, kCaption);
}

}  // namespace

void TXLAWindow::CmSortFluorescenceData() {
    if (!bFluorescenceData || nScans < 1) {
        platform::messageBox("please load data", "Sort Fluorescence AUC data");
        return;
    }
    if (!AskYes("sort all data in this folder?")) {
        SortFluorescenceFiles(this);
        PlayOkSound();
        return;
    }
    FluorescenceSortSettings& s = SortSettings;
    const bool makeLists = AskYes("make list files?");
    if (makeLists) {
        Ask(s.tMin, "t min [sec]");
        Ask(s.tMax, "t max [sec]");
        Ask(s.target, "target # of scans");
        Ask(s.excludedCell, "exclude fluorescence reference in cell#");
    }
    const bool excludeWeak =
        AskYes("exclude files with signal below threshold in [rmin rmax] interval?");
    if (excludeWeak) {
        Ask(s.rMin, "r min [cm]");
        Ask(s.rMax, "r max [cm]");
        Ask(s.minSignal, "minimal signal");
        Ask(s.maxNoise, "maximal noise");
    }
    // A walk stopped at an unreadable scan has said so: no ok sound then.
    if (SortFluorescenceFilesWithLists(
            this, makeLists, s.tMin, s.tMax, static_cast<int>(std::floor(s.target)),
            makeLists ? static_cast<int>(std::floor(s.excludedCell)) : kReferenceCell, excludeWeak,
            s.rMin, s.rMax, s.minSignal, s.maxNoise)) {
        PlayOkSound();
    }
}
