#include "app/window/program_paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/window/preference_file.h"
#include "numerics/sound_cues.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"

std::string szProgramFolder;
std::string szTempFolder;
std::string szPrefsFile;
std::string szLammPrefsFile;
std::string szPlannerPrefsFile;
std::string szCorvaneExe;
std::string szLastFolderFile;
std::string szWormChainMofsFile;
std::string szViscosityFile;
std::string szDensityFile;
std::string szSNonidFile;
std::string szDNonidFile;
std::string szDistribScratch;
std::string szIntegrRangeFile;
std::string szIntegrRangeFile2;
std::uint8_t bSiblingMissingNoted = 0;

namespace {

void ShowStartupError(const char* format, const std::string& path) {
    const int size = std::snprintf(nullptr, 0, format, path.c_str());
    std::string text(static_cast<std::size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, path.c_str());
    platform::BoxStyle style;
    style.owner = platform::Owner::None;
    platform::messageBox(text, "ERROR", style);
}

// Writes the program folder into a new "velmor.ini"; an existing file is kept.
void CreateLastFolderFile() {
    std::error_code error;
    if (std::filesystem::exists(szLastFolderFile, error)) {
        return;
    }
    WriteFileWhole(szLastFolderFile, szProgramFolder);
}

}  // namespace

void SetProgramFolder(std::string_view folder) {
    std::error_code error;
    std::filesystem::path absolute =
        std::filesystem::absolute(std::filesystem::path(folder), error);
    if (error) {
        absolute = std::filesystem::path(folder);
    }
    szProgramFolder = absolute.lexically_normal().string();
    if (szProgramFolder.empty() || szProgramFolder.back() != '/') {
        szProgramFolder += '/';
    }
    szPrefsFile = szProgramFolder + "velmorparams.ini";
    szLammPrefsFile = szProgramFolder + "velmorlammparams.ini";
    szPlannerPrefsFile = szProgramFolder + "velmorsimappeqparams.ini";
}

void InitProgramPaths() {
    szCorvaneExe = szProgramFolder + "corvane";

    szTempFolder = szProgramFolder + "temp";
    std::error_code error;
    if (!std::filesystem::exists(szTempFolder, error) && !platform::createFolder(szTempFolder)) {
        ShowStartupError("could not create %s", szTempFolder);
    }
    szTempFolder += '/';

    szLastFolderFile = szProgramFolder + "velmor.ini";
    CreateLastFolderFile();

    szMofsFile = szProgramFolder + "mofs.dat";
    szWormChainMofsFile = szProgramFolder + "~WormChain_mofs.dat";
    SetSoundFolder(szProgramFolder);
    szViscosityFile = szProgramFolder + "viscosity.dat";
    szDensityFile = szProgramFolder + "density.dat";
    szSNonidFile = szProgramFolder + "snonid.dat";
    szDNonidFile = szProgramFolder + "dnonid.dat";
    szDistribScratch = szTempFolder + "distrib.dat";
    szBoundaryFractsScratch = szTempFolder + "ppBoundaryFracts.dat";
    szNonIdCtotScratch = szTempFolder + "ppNonIdCtotTable.dat";
    szIntegrRangeFile = szProgramFolder + "integratrangefile.txt";
    szIntegrRangeFile2 = szIntegrRangeFile;
    szMLResultFile = szProgramFolder + "mlfitresult.txt";
}

void NoteMissingSibling() {
    if (bSiblingMissingNoted || platform::fileExists(szCorvaneExe)) {
        return;
    }
    ShowStartupError("could not find %s", szCorvaneExe);
    bSiblingMissingNoted = 1;
    SaveProgramPreferences();
}
