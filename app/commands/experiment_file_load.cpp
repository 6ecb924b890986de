// Loading the data set an experiment file describes: its scans, then the
// solvent constants, meniscus and bottom with their variation ranges, the
// fitting limits and the noise and float switches, line by line.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "app/commands/experiment_file.h"
#include "app/hooks/load_command_hooks.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "fitting/continuous_slot_transfer.h"
#include "fitting/model_params_transfer.h"
#include "numerics/refused_value.h"
#include "numerics/sound_cues.h"
#include "numerics/text_file.h"
#include "platform/ui.h"
#include "platform/window.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

// The file stores the viscosity in units in which water at 20 C is 0.001002.
constexpr float kWaterViscosity = 0.001002f;

void ShowRefusal(const std::string& text) {
    PlayInfoSound();
    platform::messageBox(text, "ERROR");
    EndSound();
}

std::uint8_t FlagOf(float value) {
    return std::floor(value) != 0 ? 1 : 0;
}

// Applies the value of line 4 + index, with what follows from it.
void ApplyExperimentValue(int index, float value) {
    switch (index) {
        case 0:
            SolutionParams.fBufferDensity = value;
            break;
        case 1:
            SolutionParams.fRelViscosity = value / kWaterViscosity;
            break;
        case 2:
            SolutionParams.fVbar = value;
            SolutionParams.fVRho = SolutionParams.fBufferDensity * value;
            break;
        case 3:
            Meniscus.fValue = value;
            break;
        case 4:
            Bottom.fValue = value;
            CollectModelParams();
            break;
        case 5:
            FitControl.fMeniscusMax = value;
            break;
        case 6:
            FitControl.fMeniscusMin = value;
            break;
        case 7:
            FitControl.fBottomMax = value;
            break;
        case 8:
            FitControl.fBottomMin = value;
            break;
        case 9:
            FitLeftLim = value;
            ApplyLeftFitLimit();
            break;
        case 10:
            FitRightLim = value;
            ApplyRightFitLimit();
            break;
        case 13:
            FitControl.bFitTINoise = FlagOf(value);
            break;
        case 14:
            bFitRINoise = FlagOf(value);
            break;
        case 15:
            Baseline.bFloated = FlagOf(value);
            break;
        case 16:
            Bottom.bFloated = FlagOf(value);
            break;
        case 17:
            Meniscus.bFloated = FlagOf(value);
            break;
        default:  // the weight of the experiment and its noise are not used
            break;
    }
}

}  // namespace

bool LoadExperimentSet(TXLAWindow& main, const std::string& path) {
    CallHook(LoadCommandHooks.endEqTestDisplay, &main);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        ShowRefusal("could not open " + path + ": it is a folder, not an experiment file");
        return false;
    }
    const TextFile text = ReadTextFile(path);
    if (text.result == TextFileResult::NotOpened) {
        ShowRefusal("could not open " + path);
        return false;
    }
    if (!text.read()) {
        ShowRefusal(text.whyWithPath(path));
        return false;
    }
    std::istringstream in(text.text);
    const ExperimentFile file = ReadExperimentFile(in, path);
    switch (file.status) {
        case ExperimentFile::Status::Ok:
            break;
        case ExperimentFile::Status::NoType:
            ShowRefusal(path +
                        " is not an experiment file: it is empty or its first line holds no "
                        "experiment type");
            return false;
        case ExperimentFile::Status::NotVelocity:
            ShowRefusal("can only load xp files from sedimentation velocity");
            return false;
        case ExperimentFile::Status::OldFormat:
            ShowRefusal("old XP-file format (use newer version of corvane)");
            return false;
        case ExperimentFile::Status::BadScanLine:
            ShowRefusal("no scan folder and scan names in line 3 of " + path);
            return false;
        case ExperimentFile::Status::TooLong:
            ShowRefusal("scan folder or scan names too long in " + path);
            return false;
        case ExperimentFile::Status::BadValue:
            // Its scans without its settings would be analysed with the
            // wrong meniscus and limits.
            ShowRefusal(
                RefusedValueText(path, file.refusedLine, file.refusedValue, file.refusedWhy) +
                "\nnothing was loaded from the experiment file");
            return false;
    }

    nLoadEveryNth = 1;
    const FileSelection selection{file.folder, file.names, {}};
    platform::Window& window = platform::mainWindow();
    window.setCursor(platform::Cursor::Wait);
    const LoadResult result = LoadAllData(&main, selection);
    window.setCursor(platform::Cursor::Arrow);
    // A load that failed keeps the set loaded before, with its caption, which
    // the file's settings do not describe.
    if (result != LoadResult::Loaded) {
        return false;
    }
    window.setTitle("SEDIMENTATION ANALYSIS -> " + WithTrailingSeparator(file.folder) +
                    file.names.front() + "...");
    for (std::size_t k = 0; k < file.values.size(); ++k) {
        ApplyExperimentValue(static_cast<int>(k), file.values[k]);
    }
    // The solvent and vbar of the file reach the slots the continuous model
    // in place reads them from.
    PutSolutionConstantsInContinuousSlots();
    return true;
}

void TXLAWindow::LoadFileSet(const std::string& path) {
    LoadExperimentSet(*this, path);
}
