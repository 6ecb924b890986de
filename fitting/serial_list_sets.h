// The sets of a series by list files: every list file "list.*" of the series
// folder names one, but a set is taken once however many lists name it (a
// load writes "list" with the extension of its scans beside them, and a
// user's own list of the same scans is a second file where names differ in
// case), and sets that would write their result files under one name are
// told apart by their list file.
#pragma once

#include <string>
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
