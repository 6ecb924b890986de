// "Export Data to CORVANE": the experiment file of the loaded scans, then, on
// request, the sibling program started with it, or, under a continuous model,
// with the model file of the analysis (the shown c(s) peaks as discrete species
// when the user asks for it).
#include <string>

#include "app/commands/corvane_model_settings.h"
#include "app/window/modal_message.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "data/corvane_export.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "state/model_flags.h"

namespace {

constexpr const char* kExportCaption = "Export Data to CORVANE";

}  // namespace

void TXLAWindow::CmExportDataToCorvane() {
    platform::FileDialogSpec spec;
    spec.title = "export data as CORVANE xp file";
    spec.filters = {{"CORVANE xp Files (*.xp)", "*.xp"}, {"All Files (*.*)", "*.*"}};
    spec.initialFolder = szDataFolder;
    spec.initialName = "data.xp";
    spec.defaultExt = "xp";
    const platform::FileDialogResult chosen = [&] {
        const ModalMessage modal(*this);
        return platform::saveFileDialog(spec);
    }();
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        return;
    }
    const std::string& path = chosen.paths.front();
    szLastDialogFolder = FolderOfPath(path);
    if (!ExportCorvaneExperiment(this, path.c_str())) {
        return;
    }
    platform::BoxStyle style;
    style.buttons = platform::Buttons::YesNo;
    if (platform::messageBox("launch CORVANE with data?", kExportCaption, style) !=
        platform::IdYes) {
        return;
    }
    CorvaneModelSettings settings = CurrentCorvaneModelSettings();
    if (CsPeaksConvertible() && platform::messageBox("convert all c(s) peaks to discrete species?",
                                                     kExportCaption, style) == platform::IdYes) {
        settings.peaks = ConvertedCsPeaks();
    }
    const std::string config =
        FolderOfPath(path) + BaseOfName(NameOfPath(path)) + "_from_velmor_c(s).corvane";
    const bool modelWritten =
        bModelContinuous && ExportCorvaneModelFile(this, settings, config.c_str(), path.c_str());
    platform::startProgram({szCorvaneExe, modelWritten ? config : path});
}
