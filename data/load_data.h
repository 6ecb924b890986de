// Loading scan files into the data set: from a selection of the open dialog,
// from the current file list, and adding to the loaded set. Every load
// builds the common grid and the fitting limits, sets the companion paths,
// the temperature and the defaults that depend on the kind of data, attaches
// the rotor-speed profile and rebuilds the plots. The files are read and
// checked before the loaded set is given up, so that a load that fails
// leaves the set, its plots and its analysis as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TXLAWindow;

// A selection of scan files as the multi-select open dialog gives it.
struct FileSelection {
    // The folder of the names, or the full path of a single chosen file.
    std::string first;
    // The chosen names in that folder; empty when a single file was chosen.
    std::vector<std::string> names;
    // When set, the names are read from this folder instead (a list file's
    // own folder).
    std::string listFolder;
};

// The selection of these absolute paths: one path as a single file, several
// as their folder (that of the first path) and their names.
FileSelection SelectionFromPaths(const std::vector<std::string>& paths);

// How a load ended: the set was loaded; the user refused it before anything
// changed; or it failed (after its message), leaving the loaded set as it was.
enum class LoadResult { Loaded, Refused, Failed };

// Frees the loaded set and loads the first of every nLoadEveryNth names of
// the selection (at most kMaxScansPerLoad scans). The program's companion
// files among several selected names are left out. A single file outside equilibrium mode asks
// first whether to switch to that mode; No refuses the load.
LoadResult LoadAllData(TXLAWindow* window, const FileSelection& selection);
// Frees the loaded set and loads every name of the file list (full paths); the
// data folder stays when a listed file lies in it (the loaded scans listed
// again, some added from another folder) and otherwise becomes the folder of
// the first name. True when the listed scans were loaded; otherwise the set
// loaded before stays and the file list is rebuilt from it.
bool LoadDataSetFromFileList(TXLAWindow* window);
// The same, keeping the data folder; runs the current model afterwards unless
// a multi-speed load is under way. True when the listed scans were loaded;
// a list whose files cannot all be read leaves the loaded set as it was, and
// in batch mode says nothing (the series names the sets it skipped).
bool ReloadDataSet(TXLAWindow* window);
// Appends the selected scans to the loaded set (with no data loaded it is
// LoadAllData). Companion files and scans already loaded are left out (the
// latter named in one box). A file that cannot be read (or goes away before
// it is read), interference files mixed with others, fluorescence scans
// added to scans of another optical system or the other way round (one box
// captioned "Add More Files" names both), or more than kMaxScansPerLoad scans
// in all leave the loaded set as it was. The scans added take the loaded
// set's mode (velocity, equilibrium, electrophoresis), which their files do
// not record.
void AddMoreFiles(TXLAWindow* window, const FileSelection& selection);

// Set while "Load Raw Multi-Speed Data and Autocorrect" loads: the speed-step
// logic leaves the profile alone and ReloadDataSet does not run the model.
extern std::uint8_t bLoadingMultiSpeed;
