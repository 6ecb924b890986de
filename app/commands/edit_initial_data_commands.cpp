// Data menu commands around single files: "Edit Data Files" (201) opens a
// chosen scan file in the user's text viewer, "Set Initial Data" (202) loads
// a chosen scan as the measured initial profile, and "Update Saved Fit
// Parameters" (827) writes the temporary parameter file of the fitted
// c(s)-type distribution again and says where. A cancelled or failed file dialog does
// nothing.
#include <optional>
#include <string>

#include "app/commands/cannot_act.h"
#include "app/hooks/save_command_hooks.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "data/load_hooks.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "plot/main_plots.h"

namespace {

// The chosen scan file, or none.
std::optional<std::string> ChooseScanFile(const char* title) {
    platform::FileDialogSpec spec;
    spec.title = title;
    spec.filters = {{"ZOV Files (*.R*)", "*.r*"}, {"All Files (*.*)", "*.*"}};
    spec.initialFolder = szInitialDataFolder;
    const platform::FileDialogResult result = platform::openFileDialog(spec);
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return std::nullopt;
    }
    return result.paths.front();
}

}  // namespace

void TXLAWindow::CmEditDataFiles() {
    if (const std::optional<std::string> file = ChooseScanFile("Select File to Edit")) {
        platform::openTextFile(*file);
    }
}

void TXLAWindow::CmSetInitialData() {
    const std::optional<std::string> file = ChooseScanFile("Select Initial Data");
    if (file && LoadInitialProfile(this, file->c_str()) && CurrentPlots.pDataPlot) {
        RedrawDataPlot();
    }
}

void TXLAWindow::CmUpdateSavedFitParameters() {
    constexpr const char* kCommand = "Update Saved Fit Parameters";
    if (!SaveCommandHooks.saveTemporaryParameters) {
        return;
    }
    switch (SaveCommandHooks.saveTemporaryParameters(this)) {
        case ParameterFileSave::NotForThisModel:
            SayCannotAct(kCommand,
                         "fit parameters are saved for c(s) and c(s,ff0) fits of sedimentation "
                         "velocity data only");
            break;
        case ParameterFileSave::Written:
            platform::messageBox("the fit parameters were saved in " + szTmpParamsPath, kCommand,
                                 {.icon = platform::Icon::Information});
            break;
        case ParameterFileSave::NotWritten:
            break;
    }
}
