// A save never writes over a loaded scan's file without asking, whatever
// name its naming rule made.
#pragma once

#include <string>
#include <vector>

enum class LoadedScanAnswer { Write, Skip, Cancel };

// Whether the file at path is one of the loaded scans' files (the same file,
// however the path spells it).
bool IsLoadedScanFile(const std::string& path);

// Before a save writes path: when it is a loaded scan's file, asks
// "overwrite the loaded scan <name>?" (Yes writes, No skips the file, Cancel
// ends the save); in batch mode, where nothing is asked, the file is
// skipped. Any other path is written.
LoadedScanAnswer AskBeforeOverwritingLoadedScan(const std::string& path);

// Before a save writes a set of files at once: when one of them is a loaded
// scan's file, asks once "overwrite the loaded scan <name>?" with the first
// such name (Yes/No); in batch mode nothing is asked and the answer is No.
// True when the files may be written.
bool AskBeforeOverwritingLoadedScans(const std::vector<std::string>& paths);
