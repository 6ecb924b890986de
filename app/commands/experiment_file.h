// Experiment files (".xp"): the data set of a sedimentation-velocity
// experiment as the sibling analysis program stores it. Line 1 holds the
// experiment type, line 2 a description, line 3 the scan folder and the scan
// names, each field in double quotes; lines 4 to 21 hold one number each,
// taken by position (the key after the number is never compared).
#pragma once

#include <istream>
#include <string>
#include <vector>

class TXLAWindow;

// Values after line 3 that the reader takes: lines 4 to 21.
inline constexpr int kExperimentValueLines = 18;
// Longest scan folder, and longest folder-and-names text, a file may give.
inline constexpr std::size_t kMaxExperimentFolder = 259;
inline constexpr std::size_t kMaxExperimentSelection = 128000;

struct ExperimentFile {
    enum class Status {
        Ok,
        NoType,       // empty, or the first item is not a number
        NotVelocity,  // experiment type other than 0
        OldFormat,    // line 3 does not begin with a double quote
        BadScanLine,  // line 3 lacks a closing quote or the names
        TooLong,      // line 3, the folder or the names exceed the limits
        BadValue,     // a line after line 3 holds no number or one that is not finite
    };
    Status status = Status::NoType;
    // The scan folder, a relative one ("_...") already placed in the folder
    // of the experiment file.
    std::string folder;
    std::vector<std::string> names;
    // The numbers of lines 4, 5, ... (at most kExperimentValueLines; blank
    // lines skipped), fewer when the file ends early.
    std::vector<float> values;
    // BadValue: the line, the value as written and why it was refused. The
    // folder, names and values are then empty: a file is taken whole or not
    // at all.
    int refusedLine = 0;
    std::string refusedValue;
    std::string refusedWhy;
};

// Takes the experiment file apart; xpPath is its own path (for relative
// folders). Reads no further than line 21 and never past the end of a line
// it takes apart.
ExperimentFile ReadExperimentFile(std::istream& in, const std::string& xpPath);

// Loads the scans of the experiment file at path and applies its settings
// (TXLAWindow::LoadFileSet). False when the file was refused (said in a box)
// or its scans did not load: the set loaded before then stays, and the
// file's settings are not applied to it.
bool LoadExperimentSet(TXLAWindow& main, const std::string& path);
