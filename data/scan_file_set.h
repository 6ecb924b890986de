// A set of scan files written together, all or none: Generate's new data set
// and every save that writes the loaded scans as a set. Whatever can refuse
// the set (a folder in place of a file, a folder that takes no file, a full
// disk, a No to the question before files are replaced) refuses it before any
// file changes, and a failure part-way through leaves every earlier file
// byte-identical: a set never mixes the files of two runs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "data/scan_header.h"
#include "platform/replace_file.h"

class ScanFileSet {
  public:
    // caption: the caption of the question and of the failure boxes; noun:
    // what the question calls the files ("scan file" asks "overwrite 3
    // existing scan files in <folder>?").
    explicit ScanFileSet(std::string caption, std::string noun = "scan file");

    // Reserves a temporary file beside each target, with room for its bytes
    // (none where bytes has no entry). False when a target refuses (said in
    // a box).
    bool Reserve(const std::vector<std::string>& paths, const std::vector<std::size_t>& bytes);
    // Asks once before those of the paths that exist are replaced
    // ("overwrite <N> existing <noun>s in <folder>?", No the default; the
    // folders of the existing files, each once, joined by " and "). In
    // batch mode nothing is asked: an existing file refuses the set, and the
    // refusal records the write-failure code. True when the set may go on.
    bool AskBeforeReplacing(const std::vector<std::string>& paths) const;
    // Fills the prepared target's temporary file; a failure is said, and an
    // empty text (a scan that could not be formatted) is refused in a box.
    bool Write(const std::string& path, std::string_view text);
    // Puts every temporary file in place of its target; when one step fails,
    // those before it are undone and the failure is said.
    bool Commit();

  private:
    void SayNotWritten(const std::string& path, const platform::WriteResult& result) const;

    platform::FileSetReplacement set_;
    std::string caption_;
    std::string noun_;
};

// One file of a save of scans: its path, its text and the scan whose file
// times it keeps (none for a file that is no scan).
struct ScanSetFile {
    std::string path;
    std::string text;
    const ScanHeader* times = nullptr;
};

// How a save asks once before it replaces files of its names: given the
// existing files no question has been asked about yet (never empty); true
// when they may be replaced.
using ReplaceQuestion = std::function<bool(const std::vector<std::string>& existing)>;

// How a set of files is saved: the caption of its question and boxes, what
// the question calls the files, the question (empty: the one of
// ScanFileSet::AskBeforeReplacing), and whether a loaded scan's file the user
// leaves out ends the save (a set that is of use only whole).
struct ScanSetSave {
    std::string caption;
    std::string noun = "scan file";
    ReplaceQuestion ask = {};
    bool everyFile = false;
};

// Writes the files as one set: a file that is one of the loaded scans' files
// is first asked about ("overwrite the loaded scan <name>?": No leaves it
// out, Cancel ends the save), then the set is reserved, asked about once for
// the other files it replaces, written and put in place, and each written
// scan file gets its scan's file times. Two files of one path refuse the set
// (said): the second would replace the first. True when every file that was
// not left out is written; false when the save ended (a failure said in a
// box, No or Cancel), every file then left as it was.
bool WriteScanFileSet(std::vector<ScanSetFile> files, const ScanSetSave& how);
