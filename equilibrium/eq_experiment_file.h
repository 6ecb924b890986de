// The experiment file of one group of sorted equilibrium scans, which lists
// its written files for the sibling analysis program with the cell's
// geometry, the solvent and the extinction coefficients.
#pragma once

#include <string>
#include <vector>

struct EqSortOptions;

struct EqExperimentGroup {
    std::string folder;  // where the files were written
    int cell = 0;
    float wavelength = 0.0f;          // of the group's first scan
    char kind = '\0';                 // the kind letter in kind mode, else '\0'
    std::vector<std::string> files;   // names with extension, in writing order
    bool lastIsInterference = false;  // the last written file is interference data
};

// "cell<c>_<wavelength>.xp" ("cell<c>_IF.xp" at 675 or 660 nm; with the
// kind letter and "_" in front in kind mode) in the group's folder.
std::string EqExperimentFilePath(const EqExperimentGroup& group);
// The file's text.
std::string EqExperimentFileText(const EqExperimentGroup& group, const EqSortOptions& options);
// Writes it whole; a failure is said ("could not open <path>", caption
// "ERROR") and the sort goes on.
bool WriteEqExperimentFile(const EqExperimentGroup& group, const EqSortOptions& options);
