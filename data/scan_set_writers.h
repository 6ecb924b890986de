// Writers of the loaded scans as instrument scan files: the whole set under
// new names, aligned interference scans, intensity scans as absorbance, the
// three sectors of six-channel scans, scans shifted to undo rotor stretch and
// an equilibrium scan corrected by the fitted time-invariant noise. Every
// file keeps its scan's header values, file times and time-check mark; the
// scans' own descriptions (with the detector settings of F scans) are kept
// wherever no description of the writer's own is given, and intensity scans
// are written in their file's column order.
//
// The files of one save are written as one set, all or none
// (WriteScanFileSet): a file that is one of the loaded scans' files is written
// only after the question "overwrite the loaded scan <name>?" (No skips it,
// Cancel ends the save), the other files that exist are asked about once
// ("overwrite <N> existing scan files in <folder>?"), and a file that cannot
// be written (said in a box) leaves every file of the set as it was. The
// saves into a folder the user chose write nothing when two scans' files
// would be one path there (RefuseOneFileForTwoScans). Each returns whether
// the save went to its end without a failure, a No or a Cancel.
#pragma once

#include <string>

// Per scan: folder of path, the name of path (without extension) followed by
// the scan's base name, the scan's extension. Points szTmpParamsPath into the
// folder once written. With edited (the scans were changed in memory by a
// repair tool) the written files become those the scans are read from
// (ppFilePaths; the names stay), so that a reload reads the data saved.
// Refuses light-scattering data.
bool SaveRawDataSet(const char* path, bool edited = false);
// Per scan: folder of path, a name made of the speed in thousands of rpm, the
// wavelength and the scan's number ("20k280_0012.RA1"); otherwise as
// SaveRawDataSet.
bool SaveRawDataSetRenamed(const char* path, bool edited = false);
// The name SaveRawDataSetRenamed gives a scan file name (with extension).
std::string RenamedScanFileName(const std::string& name, float rpm, float wavelength,
                                bool wavelengthScan);
// Writes scan (1..nScans) without its point (1..pnPoints[scan]) to the file it
// was loaded from, or with overwrite false to that name with "_mod" after its
// base name beside it, which the scan and the file list take once it is
// written. The file list is first rebuilt from the loaded scans in time order,
// so that a reload gives the set with the change. The description becomes the
// scan's own (left out when longer than 49 characters) followed by
// "_modified from " and the file name. The loaded data are not changed.
// Refuses light-scattering data; returns whether the file was written.
bool SaveModifiedScans(int scan, int point, bool overwrite);
// Per scan: folder of path, the scan's base name with its first character
// replaced by 'a' (old file-name convention: the name of path), radius and
// data only, described "aligned " and the scan's file name.
bool SaveAlignedScans(const char* path);
// Intensity data only, scans in load order up to the first whose extension
// is not an intensity one: the absorbance log10(third / data) (10.0 where
// either is not positive) beside the unchanged third column, beside the
// scan's own file (FolderOfScan) with the extension's third character
// replaced by 'a'.
bool SaveIntensityAsAbsorbance();
// Intensity data only, the same stop rule: a sample set ('S' for the first
// character of the name) with log10(1000 / data) and a reference set ('R')
// with log10(1000 / third column), 10.0 for values that are not positive,
// beside each scan's own file.
bool SaveIntensityAsPseudoAbsorbance();
// Whether the cuts at from <= to (cm) lie inside the first scan, each with a
// point beyond it.
bool SixChannelCutsInside(float from, float to);
// Cuts every scan at the radii from < to (cm) into an inner, a middle and an
// outer file ("i", "m", "o" before the name, beside the scan's own file);
// neighbouring files share their boundary point. Nothing when the cuts do
// not lie inside the first scan (SixChannelCutsInside); stops at the first
// scan that has no point beyond both.
bool Save6ChannelSubsets(float from, float to);
// Shifts every scan by -k (rpm/1000)^2 cm and writes it named by its recorded
// time in whole seconds, to the folder of path (the current folder when path
// is empty). With maintainField the written rotor speed keeps the field at
// the mid radius of scan 1, and the speed steps are corrected the same way
// into "speedsteps.txt" there; with rename the corrected list of the new
// files ("list_corr", CorrectedFileList) is written with them, and the loaded
// scans take the new files once the whole set is written. Interference scans
// are written on the common grid. Points szTmpParamsPath into the folder
// once written. Refuses light-scattering data.
bool UndoRotorStretch(float k, const char* path, bool maintainField, bool rename);
// With the time-invariant noise fitted: the scan file at input, less the
// whole fitted TI noise, over the grid fit range, written to output. Refuses
// light-scattering data; an unreadable input shows its path ("LOAD ERROR").
bool SubtractNoiseFileFromEqData(const char* input, const char* output);
