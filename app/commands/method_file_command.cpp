// "Convert speedsteps.txt And speedsteps.EQU": a speed-step file becomes an
// instrument equilibrium method file, or a method file becomes speed steps;
// the result opens in the text viewer.
#include <cmath>
#include <string>

#include "app/window/preference_file.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/rotor_speed_profile.h"
#include "numerics/number_prompts.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {

// The save dialog of the conversion on the proposed path; false on Cancel.
bool ChooseConversionFile(std::string& path, const char* title) {
    platform::FileDialogSpec spec;
    spec.title = title;
    spec.filters = {{"speedsteps txt file (*.txt*)", "*.txt*"}};
    spec.initialFolder = FolderOfPath(path);
    spec.initialName = NameOfPath(path);
    const platform::FileDialogResult result = platform::saveFileDialog(spec);
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    path = result.paths.front();
    szLastDialogFolder = FolderOfPath(path);
    return true;
}

// The open dialog of the conversion's input, in the folder of the loaded data,
// else in the folder of the last data; false on Cancel.
bool ChooseInputFile(std::string& path) {
    platform::FileDialogSpec spec;
    spec.title = "input file";
    spec.filters = {{"speedsteps txt file (*.txt*)", "*.txt*"}, {"All Files (*.*)", "*.*"}};
    spec.initialFolder = szDataFolder;
    if (spec.initialFolder.empty()) {
        ReadLastDataDirectory(spec.initialFolder);
    }
    spec.initialName = "speedsteps.txt";
    const platform::FileDialogResult result = platform::openFileDialog(spec);
    if (result.status != platform::FileDialogResult::Ok || result.paths.empty()) {
        return false;
    }
    path = result.paths.front();
    szLastDialogFolder = FolderOfPath(path);
    return true;
}

}  // namespace

void TXLAWindow::CmConvertSpeedStepsEqu() {
    std::string input;
    if (!ChooseInputFile(input)) {
        return;
    }
    const std::string extension = ExtensionOfName(NameOfPath(input));
    std::string output;
    bool converted = false;
    if (extension.size() > 1 && (extension[1] == 't' || extension[1] == 'T')) {
        output = FolderOfPath(input) + BaseOfName(NameOfPath(input)) + ".EQU";
        if (!ChooseConversionFile(output, "output file")) {
            return;
        }
        const char* caption = "create EQU method";
        // A run between freezing and boiling buffers, a scan a second to one a
        // day, and no step longer than a load of scans.
        static constexpr NumberField kTemperature{
            .name = "the temperature", .low = -20, .high = 100};
        static constexpr NumberField kCycle{.name = "the scan cycle time", .low = 1, .high = 86400};
        static constexpr NumberField kPerStep{
            .name = "max # of scans per step", .low = 0, .high = kMaxScansPerLoad};
        static constexpr NumberField kFinals{
            .name = "# of final scans", .low = 0, .high = kMaxScansPerLoad};
        float temperature = 20, cycle = 90;
        int perStep = 1, finalScans = 0;
        if (!EnterCheckedFloat(nullptr, kTemperature, &temperature, temperature, true,
                               "temperature (C)", caption) ||
            !EnterCheckedFloat(nullptr, kCycle, &cycle, cycle, true, "scan cycle time (sec)",
                               caption) ||
            !EnterCheckedCount(nullptr, kPerStep, &perStep, perStep, "max # of scans per step",
                               caption) ||
            !EnterCheckedCount(nullptr, kFinals, &finalScans, finalScans, "# of final scans",
                               "CALCULATE MINIMUM TIME TO EQ")) {
            return;
        }
        converted = ConvertSpeedstepsToEqu(input.c_str(), output.c_str(), cycle,
                                           static_cast<int>(temperature), finalScans, perStep);
    } else {
        output = FolderOfPath(input) + "speedsteps.txt";
        if (!ChooseConversionFile(output, "output file")) {
            return;
        }
        converted = ConvertEquToSpeedsteps(input.c_str(), output.c_str());
    }
    if (converted) {
        platform::openTextFile(output);
    }
}
