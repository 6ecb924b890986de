// The temporary best-parameter file beside the data (szTmpParamsPath): every
// fit leaves its best parameters there together with the model choice and
// the numerical and fitting options, and a later load of the same data may
// continue from it; the file names the kind of data it was saved with, and
// is taken only for data of that kind. The file is 188 lines of one value
// each, written "%f", or with nine significant digits where "%f" would not
// read back as the same float (a fitting limit must select the same radii
// when it is read back), in the order of one table that both the writer and
// the reader use; files of 95 values or more are accepted, the entries past
// their end taking their "missing" rule.
#pragma once

#include <string>

class TXLAWindow;

// Values of the file and the fewest an accepted file holds.
inline constexpr int kTmpParamsValues = 188;
inline constexpr int kTmpParamsMinValues = 95;

// The caption of the offer of the previous analysis, its refusals and the
// question before another kind's analysis in the file is replaced.
inline constexpr const char* kPreviousAnalysisCaption = "PREVIOUS ANALYSIS";

// Writes the file (nothing without a path). Index 0 is 0 for an interim
// write during a fit, else 1. The file is written beside its place and then
// renamed over it, so that a fit writing it at every iteration never leaves
// it cut off. A file that cannot be written is reported in the error box.
// A file saved with another kind of data than those loaded is replaced only
// on the user's word (AskBeforeReplacingSavedAnalysis): a write of a command
// that asked before it began takes that answer; an interim write of a fit
// that did not ask keeps the file and asks nothing, since a fit under way
// never waits at a question; any other write asks then. On No the file is
// kept, and so it is in a series in batch mode. True when the file was
// written.
bool TmpSaveBestParams(TXLAWindow* window, bool interim);

// The user's word on the analysis of another kind of data in the file,
// given before the Fit or the save under way: the file asked about, and
// whether it may be replaced. Empty path: nothing asked. The Fit and the
// saves of the parameters empty it for their own run (a ScopedValue).
struct SavedAnalysisWordRecord {
    std::string path;
    bool replace = false;
};
extern SavedAnalysisWordRecord SavedAnalysisWord;

// Before a command that writes the file begins (the Fit): when the file
// holds the analysis saved with another kind of data than those loaded,
// asks once "<file> holds the analysis saved with <kind>. Replace it with the
// analysis of the <kind> loaded?" (caption "PREVIOUS ANALYSIS", Yes/No) and
// keeps the answer in SavedAnalysisWord for every write of the command.
// Nothing is asked in a series in batch mode, which keeps the file.
void AskBeforeReplacingSavedAnalysis(TXLAWindow* window);

// Reads the file back into the model, options, menus and parameters, and
// reads the loaded scans on the analysis restored as a load reads them on
// the analysis in place (SetWhatTheScansCallFor, data/load_steps.h: the
// time base, the initial condition of intensity data, the signal, the cell
// check, the grid and the clamp of the limits): 1 when it was applied, 0
// (changing nothing) when it is missing or holds fewer than 95 values. A value that is not a finite
// number ends the file there. A file of the discrete species whose present species holds an s, a
// molar mass or D, or a concentration no species has (fitting/ species_value_ranges.h) is not
// applied either: its simulation would never end or fill the fits with nan. Nor is a file whose
// fitting limits cannot be fitted on the loaded light-scattering records (data/dls_fit_window.h):
// it was saved with other data; nor a file saved with data of another kind
// than those loaded, nor a file whose cell and fitting limits the loaded scans cannot
// have (data/cell_in_data.h: an older file may hold the records' lag times or
// another cell there), nor one whose kind value names no kind (damaged), nor
// a file that names no kind (an older one) whose model does not run on the
// data loaded (FitWindowHooks.modelRefusal).
// Beside such records the measured window of lag times (meniscus and bottom)
// stays the records'. Options of the fluorescence tools switched on in the
// file, arriving on scans that are not fluorescence scans, ask the
// fluorescence tools' question first, captioned with the command that reads
// the file (the offer's "PREVIOUS ANALYSIS", the drop's "DROPPING FILES");
// No leaves the program's own options.
int TmpLoadBestParams(TXLAWindow* window, const std::string& path,
                      const char* caption = kPreviousAnalysisCaption);

// Why the file at path cannot be read back: it names the file, and the line
// and value that ended it before kTmpParamsMinValues values (or the count
// it holds), or the line and value of a species no species has
// ("<file>, line 6: 1e+30 is out of range: the s of species 1 must be
// finite, ..."), or why its fitting limits cannot be the loaded records'
// ("<file> was saved with other data: first fitted log10 lag time (s) must
// be ..."), or the kind of data it was saved with beside the kind loaded
// ("<file> was saved with DLS data and is not for the sedimentation velocity
// data loaded"), or the model an older file holds beside the kind loaded
// ("<file> names no kind of data and holds the model \"Continuous c(s)
// Distribution\", which does not run on electrophoresis data"), or the cell the scans cannot have
// ("<file> holds a cell the scans loaded cannot have: the meniscus is at 0 cm or below (-7 cm)"),
// or a kind value that is none ("<file>, line 188: 7 names no kind of data: the file is damaged").
// Empty when the file is missing or can be read back.
std::string TmpParamsRefusal(const std::string& path);

// Offers the previous analysis of the loaded data: "restore previous data?"
// for a file written during a fit, "load previous analysis?" otherwise; Yes
// reads it back. A series with restoring on reads it without asking. A file
// that cannot be read back is said in a box naming it, the line and the
// value (in a series: kept in szSerialSetNote for the set's error file).
// Returns what TmpLoadBestParams returned, or 0 (no file, a short one, or No).
int AskRestorePreviousAnalysis(TXLAWindow* window);

// After a restore: the restored model simulated, its rmsd shown as
// "mean dev = %f  " at (10, 50) in the window.
void SimulateRestoredAnalysis(TXLAWindow* window);
