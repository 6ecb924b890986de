// The sets of a series by list files: every list file "list.*" of the series
// folder names one, but a set is taken once however many lists name it (a
// load writes "list" with the extension of its scans beside them, and a
// user's own list of the same scans is a second file where names differ in
// case), and sets that would write their result files under one name are
// told apart by their list file.
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

struct ListSeriesSet {
    std::string list;  // the list file's path
    // Put between a result file's base name and its extension when another
    // set of the series has scans of the same folder and extension: "_" and
    // the list file's name ("distribution_list.s1.RA1"). Empty otherwise, so
    // that the files keep their names ("distribution.RA1").
    std::string filesTag;
};

// The sets of the list files `names` (file names in `folder`, in the order
// the series takes them). Lists that name the same scans (after their step)
// give one set: that of the first list whose name is not the one a load
// writes for those scans, else the first. A list that cannot be read stays a
// set of its own, for its load to refuse.
std::vector<ListSeriesSet> ListSeriesSets(const std::string& folder,
                                          const std::vector<std::string>& names);

// The folders (in their normal form) and extensions under which the result
// files of a set of scans are written, one pair for each the scans hold.
using SetResultNames = std::set<std::pair<std::string, std::string>>;

// The result names of the scans at the paths.
SetResultNames ScanResultNames(const std::vector<std::string>& scanPaths);

// The result names of the scans a list file names; none for a list the load
// would refuse.
SetResultNames ListResultNames(const std::string& listPath);

// The tag of each set of a series, in order, to put between a result file's
// base name and its extension: "_" and the set's name where another set's
// result names share a folder and extension with its own, so that no set's
// files replace another's; empty otherwise.
std::vector<std::string> SetFilesTags(const std::vector<SetResultNames>& results,
                                      const std::vector<std::string>& names);
