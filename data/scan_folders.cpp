/*
 * Tells which folder a loaded scan's file lies in, names those folders for messages, and refuses a
 * save that would give two scans one path. All of it reads the loaded set's globals, where scans
 * count from 1.
 */
#include "data/scan_folders.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"
#include "numerics/write_failure.h"
#include "platform/ui.h"

std::string FolderOfScan(int i) {
    // An index out of range and a path without a folder both give an empty string, which falls
    // back to the data folder below.
    const std::string folder = i >= 1 && i < static_cast<int>(ppFilePaths.size())
                                   ? FolderOfPath(ppFilePaths[i])
                                   : std::string();
    return folder.empty() ? WithTrailingSeparator(szDataFolder) : folder;
}

std::string FoldersOfScans() {
    std::vector<std::string> folders;
    for (int i = 1; i <= nScans; ++i) {
        const std::string folder = FolderOfScan(i);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(folder);
        }
    }
    std::string text;
    for (const std::string& folder : folders) {
        text += (text.empty() ? "" : " and ") + folder;
    }
    return text;
}

bool RefuseOneFileForTwoScans(const std::vector<std::string>& targets, std::string_view caption) {
    // The scan whose file each target path (however spelled) is made from.
    std::map<std::string, int> madeFrom;
    // Entry 0 of targets is not read, so covering 3 scans takes 4 entries; scans beyond a shorter
    // list go unchecked.
    for (int i = 1; i <= nScans && i < static_cast<int>(targets.size()); ++i) {
        if (targets[i].empty()) {
            continue;
        }
        const std::string key = std::filesystem::absolute(targets[i]).lexically_normal().string();
        // A failed emplace keeps the earlier entry: if scans 2 and 5 share a target, first->second
        // is still 2 when i is 5, and the box names both.
        const auto [first, added] = madeFrom.emplace(key, i);
        if (!added) {
            SayWriteRefused("the files made from " + ppFilePaths[first->second] + " and " +
                                ppFilePaths[i] + " would both be written as " + targets[i] +
                                ", the second replacing the first - nothing written",
                            caption, platform::Icon::Exclamation);
            return true;
        }
    }
    return false;
}
