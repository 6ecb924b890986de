// The current file list: full paths of scan files that a data set is loaded
// from, rebuilt from the loaded set by the tools that rewrite files; and list
// files, which store such a list as text ("newformat n=k", the folder line,
// one name per line; text from a '%' to the end of its line is a comment).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

extern int nListFiles;                        // 0 = no list
extern std::vector<std::string> ppListFiles;  // [1..nListFiles] full paths

void FreeFileList();
// The loaded scans in time order, each as the file it was read from; the
// scan with index leaveOut (0 for none) is left out.
void RebuildFileListFromDataSet(int leaveOut);
// Among paths[1..count], the folder of the first path that lies in another
// folder than paths[1]; empty when all lie in one folder. A list file names
// its files in one folder: a set of files of two cannot be written as one.
std::string SecondFolderAmong(const std::vector<std::string>& paths, int count);
// The list of the files paths[1..count] (count >= 1), all in the folder of
// the first: its path, "list_corr" with the extension of the first name in
// that folder, and its text, the folder line and each file's name.
struct CorrectedListFile {
    std::string path;
    std::string text;
};
CorrectedListFile CorrectedFileList(const std::vector<std::string>& paths, int count);
// Writes the list as "list_corr" with the extension of its first name in
// that name's folder, only when it names exactly the loaded scans, all in
// one folder (a list of names from two folders is not written, said in a box
// captioned "LIST FILE"). The file is replaced whole or left as it was (said
// in a box); returns whether it was written.
bool WriteCorrectedFileList();
// Replaces the last character of every name's extension by the cell digit
// 0..8; other values change nothing.
void SetFileListCell(int cell);
// Replaces the last folder of every name by the decimal number.
void SetFileListFolderNumber(int number);
// True when every name of the list can be opened for reading.
bool AllFileListFilesExist();

// What a list file says: the step of its header (1 for the old form without
// one), its folder line and the names it takes (the first of every step
// names, without any folder part). The old form reads '_' in a name as '.'.
struct ListFileContents {
    int nEveryNth = 1;
    std::string folder;
    std::vector<std::string> names;
    // Every listed name, whatever the step (the light-scattering load takes
    // them all).
    std::vector<std::string> allNames;
    // Why the text is no list (empty when it is one): a step that is not a
    // positive whole number, or a line holding control characters, named
    // with its line and value. No names are taken then.
    std::string refusal;
};
ListFileContents ParseListFile(std::string_view text);
// Reads the list file the user chose into contents (ParseListFile, then
// ResolveSingleName). False, after a box captioned "LOAD ERROR" that names
// the file and why, when it cannot be read (missing, a folder, unreadable),
// is longer than kMaxListFileChars, is refused by ParseListFile or lists no
// name; contents are then left as they were.
inline constexpr std::size_t kMaxListFileChars = 128000;
bool ReadListFile(const std::string& path, ListFileContents& contents);
// Makes the list file the current file list for a following reload: its
// folder becomes the data folder and its step nLoadEveryNth; the loaded set
// stays until the reload replaces it. False, leaving list and set as they were, when the file
// cannot be read (said by ReadListFile) or takes more than kMaxScansPerLoad names
// ("too many scans selected").
bool LoadListFile(const std::string& path);
// A list of a single name whose folder line names an existing file (as
// stored lists put the full path there) takes that path; otherwise the name
// stays in the folder. Reading the name beside the folder is the sound rule:
// it is what the program writes.
void ResolveSingleName(ListFileContents& contents);
// True when the file begins with the header of a list file ("newformat n=",
// in any case), as every list file the program writes does.
bool IsListFile(const std::string& path);

// The folder the last file dialog ended in (the main window's dialogs set
// it); the current folder is that one, else the data folder.
extern std::string szLastDialogFolder;
std::string CurrentFolder();

// Path helpers shared by the loaders: the folder part of a path (ending in
// '/', empty when there is none), the name after it, and a folder with one
// '/' appended when it has none.
std::string FolderOfPath(const std::string& path);
std::string NameOfPath(const std::string& path);
std::string WithTrailingSeparator(const std::string& folder);
// The extension of a file name with its dot (empty without one), and the
// name without it.
std::string ExtensionOfName(const std::string& name);
std::string BaseOfName(const std::string& name);
