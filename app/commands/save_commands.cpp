// The commands that save the loaded scans (raw, renamed, cut into sectors, as
// absorbance, averaged, with the rotor stretch undone), the fitted curves
// with residuals and report, and the fitted noise.
#include <filesystem>
#include <string>
#include <system_error>

#include "app/calculators/calculator_boxes.h"
#include "app/commands/cannot_act.h"
#include "app/hooks/load_command_hooks.h"
#include "app/hooks/save_command_hooks.h"
#include "app/window/modal_message.h"
#include "app/window/txla_window.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/fit_writers.h"
#include "data/load_data.h"
#include "data/load_hooks.h"
#include "data/loaded_scan_guard.h"
#include "data/scan_file.h"
#include "data/scan_folders.h"
#include "data/scan_set_writers.h"
#include "data/time_stamp_files.h"
#include "fitting/nonlinear_detection.h"
#include "numerics/number_prompts.h"
#include "numerics/scope_exit.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

SaveCommandHookTable SaveCommandHooks;

namespace {

// Rotor-stretch moduli of the two rotors, cm per (1000 rpm)^2.
constexpr float kStretchFourHole = 8.62e-6f;
constexpr float kStretchEightHole = 9.59e-6f;

std::string DataFolderPath(const char* name) {
    return WithTrailingSeparator(szDataFolder) + name;
}

// The stretch of a rotor in cm per (1000 rpm)^2: above none, which leaves
// nothing to undo, up to ten times that of the rotors that stretch most.
const NumberField kStretchModulus{
    .name = "the stretch module", .low = 0, .lowIncluded = false, .high = 1e-4};

bool AskStretchModulus(float* modulus) {
    return EnterCheckedFloat(nullptr, kStretchModulus, modulus, *modulus, true, "stretch module",
                             "Undo Rotor Stretch");
}

// The stretch modulus for the rotor answer; 0 after Cancel or a rotor that
// does not exist (then said so).
float AskStretchModulus() {
    const char* caption = "Undo Rotor Stretch";
    // The rotors are named by their holes; 0 asks for the modulus.
    const NumberField rotorField{.name = "the rotor", .low = 0, .high = 8};
    int rotor = 8;
    if (!EnterCheckedCount(nullptr, rotorField, &rotor, rotor,
                           bLoadingMultiSpeed ? "rotor (4 or 8) or 0 for manual" : "rotor (4 or 8)",
                           caption)) {
        return 0;
    }
    switch (rotor) {
        case 4:
            return kStretchFourHole;
        case 8:
            return kStretchEightHole;
        case 0: {
            float modulus = kStretchEightHole;
            return AskStretchModulus(&modulus) ? modulus : 0;
        }
        default:
            platform::messageBox("invalid rotor", caption);
            return 0;
    }
}

}  // namespace

void TXLAWindow::CmSaveRawDataSet() {
    SaveRawDataSetAsked(false);
}

void TXLAWindow::SaveRawDataSetAsked(bool edited) {
    if (nScans < 1) {
        return;
    }
    ModalMessage modal(*this);
    // Linearized data are a view: the files get the data as measured.
    MeasuredVersionShown measured;
    const bool renamed =
        !bDlsData &&
        AskYes("save data with wavelength/speed information in filename (e.g. '20k280_001.ra1')?",
               "Save Raw Data Set");
    if (renamed) {
        std::string path = DataFolderPath(bOldFilenameConvention ? "data.rxx" : "20k280_001.ra1");
        if (SaveFileDialog(path, "select directory ", nullptr)) {
            SaveRawDataSetRenamed(path.c_str(), edited);
        }
        return;
    }
    std::string path = DataFolderPath(bOldFilenameConvention ? "data.rxx" : "x.rxx");
    if (SaveFileDialog(path, "save raw data in new directory", nullptr)) {
        SaveRawDataSet(path.c_str(), edited);
    }
}

void TXLAWindow::CmSave6ChannelSubsets() {
    ModalMessage modal(*this);
    const char* caption = "cut 6-channel data files";
    // Both cuts lie in rising order within the radii of the first scan,
    // before its last point; a Cancel at either cut ends the command.
    const float first = ppRadius[1][1], last = ppRadius[1][pnPoints[1]];
    const std::string firstName =
        FormatText("the first radius of the scans (%.3f cm)", double(first));
    const std::string lastName = FormatText("the last radius of the scans (%.3f cm)", double(last));
    const NumberField innerCut{.name = "the inner cut",
                               .low = first,
                               .lowName = firstName.c_str(),
                               .high = last,
                               .highIncluded = false,
                               .highName = lastName.c_str()};
    float inner = 6.2f, outer = 6.75f;
    const float innerShown = NumberFieldAccepts(innerCut, inner) ? inner : first;
    if (!EnterCheckedFloat(&platform::mainWindow(), innerCut, &inner, innerShown, true,
                           "radius to cut between inner and middle channel", caption)) {
        return;
    }
    NumberField outerCut = innerCut;
    outerCut.name = "the outer cut";
    outerCut.low = inner;
    outerCut.lowName = "the inner cut";
    const float outerShown = NumberFieldAccepts(outerCut, outer) ? outer : inner;
    if (!EnterCheckedFloat(&platform::mainWindow(), outerCut, &outer, outerShown, true,
                           "radius to cut between middle and outer channel", caption)) {
        return;
    }
    MeasuredVersionShown measured;
    Save6ChannelSubsets(inner, outer);
}

// The two intensity savers write beside each loaded scan's own file and say
// in which folders.
void TXLAWindow::CmSaveIntensityAsAbsorbance() {
    MeasuredVersionShown measured;
    if (SaveIntensityAsAbsorbance()) {
        platform::messageBox("the absorbance scans were saved in " + FoldersOfScans(),
                             "Save Intensity Data as Absorbance Data",
                             {.icon = platform::Icon::Information});
    }
}

void TXLAWindow::CmSaveIntensityAsPseudoAbsorbance() {
    MeasuredVersionShown measured;
    if (SaveIntensityAsPseudoAbsorbance()) {
        platform::messageBox(
            "the pseudo absorbance scans of the sample (S...) and of the reference (R...) were "
            "saved in " +
                FoldersOfScans(),
            "Save Intensity as 2 Pseudo Absorbance data sets",
            {.icon = platform::Icon::Information});
    }
}

void TXLAWindow::CmAverageScans() {
    std::string path = WithTrailingSeparator(szDataFolder) + "average" +
                       ExtensionOfName(ppFileNames[piScanOrder[1]]);
    if (!SaveFileDialog(path, "select filename for averaged scan", nullptr) || nGridPoints < 1) {
        return;
    }
    if (AskBeforeOverwritingLoadedScan(path) != LoadedScanAnswer::Write) {
        return;
    }
    {
        // The average of the scans as measured, not of their linearized view.
        MeasuredVersionShown measured(true);
        if (!WriteScanFile(path.c_str(), nGridPoints, pGridRadius, pGridMean, nullptr, "averaged",
                           pScanHeaders[1].bTimeChecked, &pScanHeaders[1])) {
            return;
        }
    }
    ppListFiles.assign({std::string(), path});
    nListFiles = 1;
    PlayOkSound();
    ReloadDataSet(this);
}

void TXLAWindow::CmUndoRotorStretch() {
    UndoRotorStretchOfSet();
}

bool TXLAWindow::UndoRotorStretchOfSet() {
    if (nScans < 1) {
        return false;
    }
    ModalMessage modal(*this);
    const bool multiSpeed = bLoadingMultiSpeed != 0;
    float modulus = AskStretchModulus();
    if (modulus == 0) {
        return false;
    }
    std::string target;
    // A folder made for the unstretched scans goes again when nothing was
    // written into it (a refusal, a full disk, a cancelled dialog): the
    // command leaves no empty folder behind.
    std::string madeFolder;
    const ScopeExit removeEmptyFolder([&madeFolder] {
        std::error_code error;
        if (!madeFolder.empty() && std::filesystem::is_empty(madeFolder, error) && !error) {
            std::filesystem::remove(madeFolder, error);
        }
    });
    if (multiSpeed || AskYes("save new data?", "Undo Rotor Stretch")) {
        const std::string dataFolder = WithTrailingSeparator(szDataFolder);
        const std::string folder = dataFolder + "unstretch";
        std::error_code error;
        const bool existed = std::filesystem::exists(folder, error);
        std::error_code notMade;
        std::filesystem::create_directories(folder, notMade);
        const bool made = std::filesystem::is_directory(folder, error);
        if (made && !existed) {
            madeFolder = folder;
        }
        // Without its folder the multi-speed load, which asks for no path,
        // stops rather than write beside the scans it was given, and says
        // the system's reason.
        if (!made && multiSpeed) {
            platform::messageBox("could not make the folder " + folder +
                                     " for the unstretched scans: " + notMade.message(),
                                 "ERROR");
            return false;
        }
        target = made ? folder + "/newscandata" : dataFolder + ppFileNames[piScanOrder[1]];
        if (!multiSpeed && !SaveFileDialog(target, "select save path", nullptr)) {
            return false;
        }
    }
    bool maintainField = true;
    if (!multiSpeed) {
        maintainField = AskYes("maintain field?", "Undo Rotor Stretch");
        if (!AskStretchModulus(&modulus)) {
            return false;
        }
    }
    if (multiSpeed || AskYes("reload stretched data?", "Undo Rotor Stretch")) {
        bool written;
        {
            MeasuredVersionShown measured;
            written = UndoRotorStretch(modulus, target.c_str(), maintainField, true);
        }
        if (!written) {
            RequestRedraw();
            return false;
        }
        // The loaded scans name the unstretched files now, all in one folder,
        // whose corrected list was written with them.
        RebuildFileListFromDataSet(0);
        // The reloaded scans live in the new folder: the companion files and
        // the tools that rebuild the file list from the scans go there too.
        szDataFolder = FolderOfPath(ppListFiles[1]);
        const bool reloaded = ReloadDataSet(this);
        RequestRedraw();
        return reloaded;
    }
    bool written;
    {
        MeasuredVersionShown measured;
        written = UndoRotorStretch(modulus, target.c_str(), maintainField, false);
    }
    RequestRedraw();
    return written;
}

void TXLAWindow::CmSaveNoise() {
    if (!FitControl.bFitTINoise && !bFitRINoise) {
        SayCannotAct("save Noise in file", kNoNoise);
        return;
    }
    ModalMessage modal(*this);
    if (FitControl.bFitTINoise) {
        std::string path = DataFolderPath(bOldFilenameConvention ? "xxx.TIN" : "TIN.rxx");
        if (SaveFileDialog(path, "save time independent noise component as", nullptr)) {
            SaveTINoiseScan(path.c_str());
        }
    }
    if (bFitRINoise) {
        std::string path = DataFolderPath(bOldFilenameConvention ? "xxx.RIN" : "RIN.rxx");
        if (SaveFileDialog(path, "save radial independent noise component as", nullptr)) {
            SaveNoiseTable(path.c_str());
        }
    }
}

void TXLAWindow::CmSubtractNoiseFromEqData() {
    if (!FitControl.bFitTINoise) {
        SayCannotAct("subtract Noise from Eq Data", kNoTiNoise);
        return;
    }
    platform::FileDialogSpec spec = ofnSelectFiles;
    spec.title = "select equilibrium scan";
    spec.multiSelect = false;
    spec.initialName.clear();
    spec.defaultExt = "*";
    const platform::FileDialogResult chosen = platform::openFileDialog(spec);
    if (chosen.status != platform::FileDialogResult::Ok || chosen.paths.empty()) {
        platform::BoxStyle style;
        style.icon = platform::Icon::Stop;
        platform::messageBox("GetOpenFileName returned Error", "WARNING", style);
        return;
    }
    const std::string& scan = chosen.paths.front();
    szLastDialogFolder = FolderOfPath(scan);
    const std::string name = NameOfPath(scan);
    std::string output =
        FolderOfPath(scan) +
        (bOldFilenameConvention ? BaseOfName(name) + ".RTI" : "RTI" + ExtensionOfName(name));
    if (!SaveFileDialog(output, "save corrected data as", nullptr)) {
        return;
    }
    platform::mainWindow().setCursor(platform::Cursor::Wait);
    SubtractNoiseFileFromEqData(scan.c_str(), output.c_str());
    platform::mainWindow().setCursor(platform::Cursor::Arrow);
}

void TXLAWindow::CmSaveFitData() {
    ModalMessage modal(*this);
    // Linearized data and fits are a view: the files get them as measured.
    MeasuredVersionShown measured;
    CallHook(SaveCommandHooks.saveTemporaryParameters, this);
    std::string fits = DataFolderPath(bOldFilenameConvention ? "fit.rxx" : "f0000x.rxx");
    if (SaveFileDialog(fits, "save fitted data as", nullptr)) {
        const bool convert =
            bIntensityData && AskYes("convert intensities to absorbance data?", "SAVE FITS");
        SaveFittedCurves(fits.c_str(), convert);
    }
    if (bDlsData) {
        return;
    }
    std::string residuals = DataFolderPath(bOldFilenameConvention ? "res.rxx" : "r0000x.rxx");
    if (SaveFileDialog(residuals, "save residuals as", nullptr)) {
        SaveResiduals(residuals.c_str());
    }
    if (!SaveCommandHooks.writeFitReport) {
        return;
    }
    const std::string name = NameOfPath(fits);
    std::string report =
        FolderOfPath(fits) +
        (bOldFilenameConvention ? BaseOfName(name) + ".par" : "fitparams" + ExtensionOfName(name));
    if (SaveFileDialog(report, "save some fit parameters as", nullptr)) {
        SaveCommandHooks.writeFitReport(this, report);
    }
}
