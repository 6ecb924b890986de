// Which files of a selection a load reads, and the reading of them before
// the loaded set is given up, so that a load that cannot succeed changes
// nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// True for the files the program itself keeps beside the data, which a
// selection of every file in the folder holds: list files (told by their
// content, as the program writes them with the scans' extension), and by
// name "~tmppars.*", "sdist.*", "notes.*", "list.*", the per-scan rms
// "ScanRms.*", the rotor-speed steps "speedsteps.*" and the older "*.~p" and
// "*.not".
bool IsCompanionFile(const std::string& folder, const std::string& name);
// The names without the companion files, in their order.
std::vector<std::string> WithoutCompanionFiles(const std::string& folder,
                                               const std::vector<std::string>& names);

// The paths without the scans of the loaded set (the same file, however
// named); when some are left out, one box names them.
std::vector<std::string> WithoutLoadedScans(const std::vector<std::string>& paths);

// Reads every path as a scan file (with the radial bin width the load will
// use) and lets it go again, leaving the loaded set and the data-kind flags
// as they were. True when each could be read; otherwise the first that could
// not is reported as a load error (unless quiet, for a series in batch mode,
// which names its unloaded sets itself) and the result is false. With
// fluorescence given, it holds for each path read whether it is a
// fluorescence scan (its type letter).
bool ScanFilesReadable(const std::vector<std::string>& paths, float binWidth, bool quiet = false,
                       std::vector<std::uint8_t>* fluorescence = nullptr);
