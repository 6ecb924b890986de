// The paths of the program's files, built once at start-up and read by every
// part of the program that uses one of them. They follow the Linux folders:
// what the program ships and only reads lies beside the executable (or in
// share/velmor of an installed program), what it writes for the user lies in
// the user's settings folder, and scratch files in the user's cache.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/scratch_paths.h"

// The executable's folder as an absolute path ending in '/': the sibling
// programs lie there.
extern std::string szProgramFolder;
// The folder of the files the program ships (the sound cues, the help page):
// "<prefix>/share/velmor/" when the executable lies in "<prefix>/bin" of an
// install, else szProgramFolder.
extern std::string szShippedFolder;
// The user's folder of the program's settings and tables:
// "$XDG_CONFIG_HOME/velmor/" (else "~/.config/velmor/"); szProgramFolder when
// the user has no such folder at all.
extern std::string szSettingsFolder;
// The scratch folder, ending in '/': "$XDG_CACHE_HOME/velmor/temp/" (else
// "~/.cache/velmor/temp/"), or "velmor-temp/" in the system's temporary
// folder when that cannot be made.
extern std::string szTempFolder;

// In szSettingsFolder:
extern std::string szPrefsFile;         // "velmorparams.ini": the program's preferences
extern std::string szLammPrefsFile;     // "velmorlammparams.ini": Lamm-equation options
extern std::string szPlannerPrefsFile;  // "velmorsimappeqparams.ini": the speed planner
extern std::string szLastFolderFile;    // "velmor.ini": folder of the last loaded data
extern std::string szViscosityFile;     // "viscosity.dat"
extern std::string szDensityFile;       // "density.dat"
// The co-solute's s(c) and D(c) coefficient files, "snonid.dat" and
// "dnonid.dat", are held where the solvers read them
// (SolventGradientParams, state/solvent_gradient_params.h).
extern std::string szIntegrRangeFile;   // "integratrangefile.txt"
extern std::string szIntegrRangeFile2;  // the same path, for the fit drivers
// Beside the program:
extern std::string szCorvaneExe;  // the sibling program "corvane"
// In szTempFolder:
extern std::string szDistribScratch;  // "distrib.dat"

// Makes the executable's folder absolute, stores it in szProgramFolder, finds
// szShippedFolder and szSettingsFolder (from platform::userConfigFolder) and
// builds the three preference-file paths in the settings folder.
void SetProgramFolder(std::string_view folder);

// Builds the remaining paths (the sound files among them) and creates what is
// missing: the settings folder, the scratch folder and "velmor.ini", which
// receives the folder the program was started from. A settings file that the
// settings folder lacks but an earlier version left beside the executable is
// copied over once. A settings folder that cannot be created or takes no file
// is said once, in SaySettingsFolderProblem's box, and start-up goes on
// without writing into it. An existing "velmor.ini" is left
// as it is; when it cannot be written, every path is built all the same.
void InitProgramPaths();

// Why a folder takes no new file: empty when it takes one, else the system's
// reason ("Read-only file system", "Permission denied"). The folder is
// created when it is missing, and tried with a file that is removed again.
std::string FolderProblem(const std::string& folder);
// FolderProblem of szSettingsFolder.
std::string SettingsFolderProblem();

// Says, in one box captioned "ERROR", that settings cannot be saved in the
// folder, or in the file a save was for: "could not save settings in
// <folder or file>: <reason>"; in batch mode no box is shown and the
// write-failure code is recorded.
void SaySettingsFolderProblem(const std::string& place, const std::string& reason);
// As above for szSettingsFolder, when SettingsFolderProblem finds a reason.
// True when it said so.
bool SaySettingsFolderProblem();

// Set once the user was told that the sibling program is missing; stored in
// the preference file (entry 20, written only once set), so that the note is
// not repeated at every start.
extern std::uint8_t bSiblingMissingNoted;
// Tells the user, once, that the sibling program is missing: "could not find"
// with its path (caption "ERROR"), then stores that it was said. Called when
// the preferences have been read and the main window is on screen.
void NoteMissingSibling();
