#include "data/scan_folders.h"

#include <algorithm>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"

std::string FolderOfScan(int i) {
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
