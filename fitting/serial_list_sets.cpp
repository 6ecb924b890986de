#include "fitting/serial_list_sets.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>
#include <utility>

#include "data/file_list.h"
#include "numerics/text_file.h"

namespace {

// What a list file names: its scans (the names it takes, as paths in their
// normal form, sorted) and the folders and extensions under which their
// result files would be written. `read` is false for a list the load would
// refuse; such a list is compared with no other.
struct ListedScans {
    bool read = false;
    std::vector<std::string> scans;
    SetResultNames resultNames;
    // The list bears the name a load writes for these scans: "list" and the
    // extension of the first name it holds.
    bool loadsName = false;
};

ListedScans ScansOf(const std::string& listPath) {
    ListedScans listed;
    const TextFile file = ReadTextFile(listPath);
    if (!file.read() || file.text.size() > kMaxListFileChars) {
        return listed;
    }
    ListFileContents contents = ParseListFile(file.text);
    if (!contents.refusal.empty()) {
        return listed;
    }
    ResolveSingleName(contents);
    if (contents.names.empty()) {
        return listed;
    }
    const std::string scanFolder = WithTrailingSeparator(contents.folder);
    for (const std::string& scan : contents.names) {
        listed.scans.push_back(
            std::filesystem::path(scanFolder + scan).lexically_normal().string());
    }
    listed.resultNames = ScanResultNames(listed.scans);
    std::sort(listed.scans.begin(), listed.scans.end());
    listed.scans.erase(std::unique(listed.scans.begin(), listed.scans.end()), listed.scans.end());
    listed.loadsName = NameOfPath(listPath) == "list" + ExtensionOfName(contents.names.front());
    listed.read = true;
    return listed;
}

bool ShareResultNames(const SetResultNames& a, const SetResultNames& b) {
    return std::any_of(a.begin(), a.end(), [&b](const auto& names) { return b.count(names) > 0; });
}

}  // namespace

SetResultNames ScanResultNames(const std::vector<std::string>& scanPaths) {
    SetResultNames names;
    for (const std::string& scan : scanPaths) {
        const std::filesystem::path path = std::filesystem::path(scan).lexically_normal();
        names.emplace(path.parent_path().string(), ExtensionOfName(path.filename().string()));
    }
    return names;
}

SetResultNames ListResultNames(const std::string& listPath) {
    return ScansOf(listPath).resultNames;
}

std::vector<std::string> SetFilesTags(const std::vector<SetResultNames>& results,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> tags(results.size());
    for (std::size_t i = 0; i < results.size() && i < names.size(); ++i) {
        for (std::size_t k = 0; k < results.size(); ++k) {
            if (k != i && ShareResultNames(results[i], results[k])) {
                tags[i] = "_" + names[i];
                break;
            }
        }
    }
    return tags;
}

std::vector<ListSeriesSet> ListSeriesSets(const std::string& folder,
                                          const std::vector<std::string>& names) {
    std::vector<ListedScans> listed;
    for (const std::string& name : names) {
        listed.push_back(ScansOf(folder + name));
    }
    // Of the lists naming one set, one is taken at any time: a later list
    // takes the place of the load's own list of the same scans.
    std::vector<bool> taken(names.size(), true);
    for (std::size_t i = 0; i < names.size(); ++i) {
        for (std::size_t j = 0; j < i && listed[i].read; ++j) {
            if (!taken[j] || !listed[j].read || listed[j].scans != listed[i].scans) {
                continue;
            }
            if (listed[j].loadsName && !listed[i].loadsName) {
                taken[j] = false;
            } else {
                taken[i] = false;
            }
            break;
        }
    }
    // The sets taken are told apart among themselves.
    std::vector<SetResultNames> results;
    std::vector<std::string> takenNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (taken[i]) {
            results.push_back(listed[i].resultNames);
            takenNames.push_back(names[i]);
        }
    }
    const std::vector<std::string> tags = SetFilesTags(results, takenNames);
    std::vector<ListSeriesSet> sets;
    for (std::size_t i = 0; i < takenNames.size(); ++i) {
        sets.push_back({folder + takenNames[i], tags[i]});
    }
    return sets;
}
