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
    std::set<std::pair<std::string, std::string>> resultNames;
    // The list bears the name a load writes for these scans: "list" and the
    // extension of the first name it holds.
    bool loadsName = false;
};

ListedScans ScansOf(const std::string& folder, const std::string& name) {
    ListedScans listed;
    const TextFile file = ReadTextFile(folder + name);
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
        const std::filesystem::path path =
            std::filesystem::path(scanFolder + scan).lexically_normal();
        listed.scans.push_back(path.string());
        listed.resultNames.emplace(path.parent_path().string(), ExtensionOfName(scan));
    }
    std::sort(listed.scans.begin(), listed.scans.end());
    listed.scans.erase(std::unique(listed.scans.begin(), listed.scans.end()), listed.scans.end());
    listed.loadsName = name == "list" + ExtensionOfName(contents.names.front());
    listed.read = true;
    return listed;
}

bool ShareResultNames(const ListedScans& a, const ListedScans& b) {
    return std::any_of(a.resultNames.begin(), a.resultNames.end(),
                       [&b](const auto& names) { return b.resultNames.count(names) > 0; });
}

}  // namespace

std::vector<ListSeriesSet> ListSeriesSets(const std::string& folder,
                                          const std::vector<std::string>& names) {
    std::vector<ListedScans> listed;
    for (const std::string& name : names) {
        listed.push_back(ScansOf(folder, name));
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
    std::vector<ListSeriesSet> sets;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!taken[i]) {
            continue;
        }
        ListSeriesSet set{folder + names[i], {}};
        for (std::size_t k = 0; k < names.size() && listed[i].read; ++k) {
            if (k != i && taken[k] && listed[k].read && ShareResultNames(listed[i], listed[k])) {
                set.filesTag = "_" + names[i];
                break;
            }
        }
        sets.push_back(std::move(set));
    }
    return sets;
}
