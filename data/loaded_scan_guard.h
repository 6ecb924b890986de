// A save never writes over a loaded scan's file without asking, whatever
// name its naming rule made.
#pragma once

#include <string>

enum class LoadedScanAnswer { Write, Skip, Cancel };

// Whether the file at path is one of the loaded scans' files (the same file,
// however the path spells it).
bool IsLoadedScanFile(const std::string& path);

// Before a save writes path: when it is a loaded scan's file, asks
// "overwrite the loaded scan <name>?" (Yes writes, No skips the file, Cancel
// ends the save); in batch mode, where nothing is asked, the file is
// skipped. Any other path is written.
LoadedScanAnswer AskBeforeOverwritingLoadedScan(const std::string& path);
