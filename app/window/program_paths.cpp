#include "app/window/program_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/window/preference_file.h"
#include "numerics/sound_cues.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "state/solvent_gradient_params.h"

std::string szProgramFolder;
std::string szShippedFolder;
std::string szSettingsFolder;
std::string szTempFolder;
std::string szPrefsFile;
std::string szLammPrefsFile;
std::string szPlannerPrefsFile;
std::string szCorvaneExe;
std::string szLastFolderFile;
std::string szViscosityFile;
std::string szDensityFile;
std::string szDistribScratch;
std::string szIntegrRangeFile;
std::string szIntegrRangeFile2;
std::uint8_t bSiblingMissingNoted = 0;

namespace {

namespace fs = std::filesystem;

// The user's settings and tables, which earlier versions kept beside the
// executable.
constexpr const char* kSettingsFiles[] = {
    "velmorparams.ini", "velmorlammparams.ini",  "velmorsimappeqparams.ini",
    "velmor.ini",       "integratrangefile.txt", "mofs.dat",
    "viscosity.dat",    "density.dat",           "snonid.dat",
    "dnonid.dat",
};

// The folder made absolute and normal, ending in '/'.
std::string AsFolder(std::string_view folder) {
    std::error_code error;
    fs::path absolute = fs::absolute(fs::path(folder), error);
    if (error) {
        absolute = fs::path(folder);
    }
    std::string text = absolute.lexically_normal().string();
    if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return text;
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

void ShowStartupError(const char* format, const std::string& path) {
    const int size = std::snprintf(nullptr, 0, format, path.c_str());
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, path.c_str());
    platform::BoxStyle style;
    style.owner = platform::Owner::None;
    platform::messageBox(text, "ERROR", style);
}

// Copies each settings file an earlier version left beside the executable
// into the settings folder, unless the settings folder has its own already;
// the old file stays where it is.
void ImportOldSettings() {
    if (szSettingsFolder == szProgramFolder) {
        return;
    }
    for (const char* name : kSettingsFiles) {
        const std::string old = szProgramFolder + name;
        const std::string current = szSettingsFolder + name;
        std::error_code error;
        if (!fs::exists(current, error) && platform::fileExists(old)) {
            platform::copyFile(old, current);
        }
    }
}

// "$XDG_CACHE_HOME/velmor/temp/", else "velmor-temp/" in the system's
// temporary folder; the second is told when it cannot be made either.
std::string MakeTempFolder() {
    if (const std::string cache = platform::userCacheFolder(); !cache.empty()) {
        const std::string folder = cache + "/velmor/temp";
        if (platform::createFolder(folder) && IsFolder(folder)) {
            return folder + '/';
        }
    }
    const std::string folder = platform::tempFolder() + "/velmor-temp";
    if (!platform::createFolder(folder) || !IsFolder(folder)) {
        ShowStartupError("could not create %s", folder);
    }
    return folder + '/';
}

// Writes the folder the program was started from into a new "velmor.ini", so
// that the first file dialog opens there; an existing file is kept.
void CreateLastFolderFile() {
    std::error_code error;
    if (fs::exists(szLastFolderFile, error)) {
        return;
    }
    WriteFileWhole(szLastFolderFile, AsFolder(fs::current_path(error).string()));
}

}  // namespace

void SetProgramFolder(std::string_view folder) {
    szProgramFolder = AsFolder(folder);
    const std::string installed = AsFolder(szProgramFolder + "../share/velmor");
    szShippedFolder = IsFolder(installed) ? installed : szProgramFolder;
    const std::string config = platform::userConfigFolder();
    szSettingsFolder = config.empty() ? szProgramFolder : AsFolder(config + "/velmor");
    szPrefsFile = szSettingsFolder + "velmorparams.ini";
    szLammPrefsFile = szSettingsFolder + "velmorlammparams.ini";
    szPlannerPrefsFile = szSettingsFolder + "velmorsimappeqparams.ini";
}

void InitProgramPaths() {
    szCorvaneExe = szProgramFolder + "corvane";

    // A settings folder that takes no file is said once here; the start-up's
    // own writes into it are then left out, so that they do not say it again.
    const bool settingsWritable = !SaySettingsFolderProblem();
    if (settingsWritable) {
        ImportOldSettings();
    }
    szTempFolder = MakeTempFolder();

    szLastFolderFile = szSettingsFolder + "velmor.ini";
    if (settingsWritable) {
        CreateLastFolderFile();
    }

    szMofsFile = szSettingsFolder + "mofs.dat";
    szWormChainMofsFile = szSettingsFolder + "~WormChain_mofs.dat";
    SetSoundFolder(szShippedFolder);
    szViscosityFile = szSettingsFolder + "viscosity.dat";
    szDensityFile = szSettingsFolder + "density.dat";
    SolventGradientParams.szSedCoefficientFile = szSettingsFolder + "snonid.dat";
    SolventGradientParams.szDiffCoefficientFile = szSettingsFolder + "dnonid.dat";
    // The inhomogeneous-solvent dialog names the temp folder as the one that
    // receives the co-solute's scan files.
    SolventGradientParams.szCosoluteDataFolder = szTempFolder;
    szDistribScratch = szTempFolder + "distrib.dat";
    szBoundaryFractsScratch = szTempFolder + "ppBoundaryFracts.dat";
    szNonIdCtotScratch = szTempFolder + "ppNonIdCtotTable.dat";
    szIntegrRangeFile = szSettingsFolder + "integratrangefile.txt";
    szIntegrRangeFile2 = szIntegrRangeFile;
    szMLResultFile = szSettingsFolder + "mlfitresult.txt";
}

void NoteMissingSibling() {
    if (bSiblingMissingNoted || platform::fileExists(szCorvaneExe)) {
        return;
    }
    ShowStartupError("could not find %s", szCorvaneExe);
    bSiblingMissingNoted = 1;
    // A settings folder that takes no file was said at start-up already.
    if (SettingsFolderProblem().empty()) {
        SaveProgramPreferences();
    }
}

std::string FolderProblem(const std::string& folder) {
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    std::error_code error;
    if (fs::exists(fs::path(path), error) && !IsFolder(path)) {
        return std::strerror(ENOTDIR);
    }
    fs::create_directories(fs::path(path), error);
    if (error) {
        return error.message();
    }
    // A folder that exists may still refuse new files: a read-only file
    // system, or permissions.
    const std::string probe = AsFolder(folder) + ".velmor-write-check";
    std::FILE* file = std::fopen(probe.c_str(), "wx");
    if (!file) {
        return std::strerror(errno);
    }
    std::fclose(file);
    fs::remove(fs::path(probe), error);
    return {};
}

std::string SettingsFolderProblem() {
    return FolderProblem(szSettingsFolder);
}

void SaySettingsFolderProblem(const std::string& place, const std::string& reason) {
    SayWriteRefused("could not save settings in " + place + ": " + reason, "ERROR",
                    platform::Icon::Stop);
}

bool SaySettingsFolderProblem() {
    const std::string problem = SettingsFolderProblem();
    if (problem.empty()) {
        return false;
    }
    SaySettingsFolderProblem(szSettingsFolder, problem);
    return true;
}
