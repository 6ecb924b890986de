// The paths of the files that live beside the program, built once at start-up
// and read by every part of the program that uses one of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/scratch_paths.h"

// The program's folder as an absolute path ending in '/'.
extern std::string szProgramFolder;
// szProgramFolder + "temp/".
extern std::string szTempFolder;

extern std::string szPrefsFile;          // "velmorparams.ini": the program's preferences
extern std::string szLammPrefsFile;      // "velmorlammparams.ini": Lamm-equation options
extern std::string szPlannerPrefsFile;   // "velmorsimappeqparams.ini": the speed planner
extern std::string szCorvaneExe;         // the sibling program "corvane"
extern std::string szLastFolderFile;     // "velmor.ini": folder of the last loaded data
extern std::string szWormChainMofsFile;  // "~WormChain_mofs.dat"
extern std::string szViscosityFile;      // "viscosity.dat"
extern std::string szDensityFile;        // "density.dat"
extern std::string szSNonidFile;         // "snonid.dat"
extern std::string szDNonidFile;         // "dnonid.dat"
extern std::string szDistribScratch;     // temp "distrib.dat"
extern std::string szIntegrRangeFile;    // "integratrangefile.txt"
extern std::string szIntegrRangeFile2;   // the same path, for the fit drivers

// Makes the folder absolute once, stores it in szProgramFolder and builds the
// three preference-file paths from it.
void SetProgramFolder(std::string_view folder);

// Builds the remaining paths (the sound files among them) from
// szProgramFolder and creates what is missing: the "temp" folder and
// "velmor.ini", which receives the program folder. A folder that cannot be
// created is reported in a box captioned "ERROR" and start-up goes on. An
// existing "velmor.ini" is left as it is; when it cannot be written, every
// path is built all the same.
void InitProgramPaths();

// Set once the user was told that the sibling program is missing; stored in
// the preference file (entry 20, written only once set), so that the note is
// not repeated at every start.
extern std::uint8_t bSiblingMissingNoted;
// Tells the user, once, that the sibling program is missing: "could not find"
// with its path (caption "ERROR"), then stores that it was said. Called when
// the preferences have been read.
void NoteMissingSibling();
