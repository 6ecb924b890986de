/*
 * Decides whether a save may write to a path that could belong to the loaded data. The target is
 * matched by file identity against the loaded scans and list files, and only a match leads to a
 * question or, in batch mode, a skip.
 */
#include "data/loaded_scan_guard.h"

#include <sys/stat.h>

#include "data/data_set.h"
#include "data/file_list.h"
#include "platform/ui.h"
#include "state/serial_fit.h"

namespace {

bool SameLoadedFile(const struct stat& a, const std::string& path) {
    struct stat b {};
    // Device and inode together identify a file, so links and different spellings still match.
    return stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool IsLoadedScanFile(const std::string& path) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !S_ISREG(target.st_mode)) {
        return false;  // nothing there to lose
    }
    // Slots count from 1; the size test keeps the index inside the vector if the count runs ahead
    // of it.
    for (int i = 1; i <= nScans && i < static_cast<int>(ppFilePaths.size()); ++i) {
        if (SameLoadedFile(target, ppFilePaths[i])) {
            return true;
        }
    }
    for (int k = 1; k <= nListFiles && k < static_cast<int>(ppListFiles.size()); ++k) {
        if (SameLoadedFile(target, ppListFiles[k])) {
            return true;
        }
    }
    return false;
}

LoadedScanAnswer AskBeforeOverwritingLoadedScan(const std::string& path) {
    if (!IsLoadedScanFile(path)) {
        return LoadedScanAnswer::Write;
    }
    if (bBatchMode) {
        return LoadedScanAnswer::Skip;
    }
    switch (platform::messageBox("overwrite the loaded scan " + NameOfPath(path) + "?", "SAVE",
                                 {platform::Buttons::YesNoCancel, platform::Icon::Exclamation,
                                  platform::Owner::MainWindow, true})) {
        case platform::IdYes:
            return LoadedScanAnswer::Write;
        case platform::IdNo:
            return LoadedScanAnswer::Skip;
        // Any answer other than Yes or No ends the save.
        default:
            return LoadedScanAnswer::Cancel;
    }
}
