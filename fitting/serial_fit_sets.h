// The file of sets of a monitored series, written by the external plotting
// program in the series folder: "listOfLists.txt" names a list file per line;
// "toBeProcessed.txt" gives per line the prefix and extension of scan files
// and the first, last and step of their numbers. Also the building of a set's
// scan files from such a line and the end file "distFinis.txt".
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One line of the file of sets. In list mode only `prefix` is set: the path
// of a list file. A first field containing "None" is read as empty.
struct SerialSetLine {
    std::string prefix;
    std::string extension;
    int first = 0, last = 0, step = 0;
};

// The lines of the file of sets, in file order (a last line without a
// newline is a set as well; blank lines are none). False, with *refusal
// naming the line and the value, when a line of "toBeProcessed.txt" holds
// fewer than five fields or a number that is not a whole number of an int's
// range (the list file's lines are taken whole, so that paths may hold
// blanks). A step below 1 is read; SerialSetFiles refuses it.
bool ParseSerialSets(std::string_view text, bool listMode, std::vector<SerialSetLine>& sets,
                     std::string* refusal = nullptr);

// The scan files of a line: folder + prefix + the number in five digits +
// "." + extension for the numbers first..last, advancing by the step from a
// file found and by one past a missing one. At most maxFiles are taken (more:
// tooMany is set and the set ends there). Empty, with the count found in
// *found, when a step below 1 would never advance or fewer than two files
// exist by the last number.
std::vector<std::string> SerialSetFiles(const std::string& folder, const SerialSetLine& line,
                                        std::size_t maxFiles, bool* tooMany, int* found);

// A set of a monitored series and what its fit gave, once its results are
// written.
struct MonitoredSet {
    std::string name;
    std::string listPath;            // list mode: the list file
    std::vector<std::string> files;  // scan-number mode: its scan files
    bool written = false;
    float rmsd = 0, meniscus = 0, ff0 = 0;
};
// "distFinis.txt": a line "%s\t%f\t%f\t%f" for every set of the table: name,
// rmsd, meniscus, f/f0. A set whose results were not written (skipped, or
// not reached) has -1 in each of them, which no fit gives (an rmsd, a
// radius and a frictional ratio are never negative).
std::string DistFinisText(const std::vector<MonitoredSet>& sets);

// The free name for moving an existing file aside: its base name followed
// by "(n)" and its extension, n the first number from `from` that names no
// file; *number receives n.
std::string NumberedFreeName(const std::string& path, int from, int* number);
