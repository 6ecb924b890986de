/*
 * Reads list files, which name scans in one folder, into a shared list of paths, and writes such a
 * list back. LoadListFile lets ReadListFile read, parse and check the text and only then replaces
 * ppListFiles, nListFiles, szDataFolder and nLoadEveryNth, so a refused list changes none of them.
 * Paths start at index 1 behind an empty entry, and nListFiles counts them without it.
 * RebuildFileListFromDataSet fills the same list from the loaded scans, and the SetFileList
 * functions edit its paths in place.
 */
#include "data/file_list.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"

int nListFiles = 0;
std::vector<std::string> ppListFiles;
// While this is empty, CurrentFolder falls back on szDataFolder.
std::string szLastDialogFolder;

namespace {

// Must stay in lower case: StartsWithNewFormat lowers only the characters of the text it compares.
constexpr std::string_view kNewFormat = "newformat n=";

bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

std::size_t LastSeparator(const std::string& path) {
    return path.find_last_of("/\\");
}

bool StartsWithNewFormat(std::string_view text) {
    if (text.size() < kNewFormat.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kNewFormat.size(); ++i) {
        // The cast matters because std::tolower is undefined for a negative char, which a byte
        // above 0x7F can be.
        if (std::tolower(static_cast<unsigned char>(text[i])) != kNewFormat[i]) {
            return false;
        }
    }
    return true;
}

// Also removes the '\r' that a CR LF line end leaves behind after the split at '\n'.
std::string Trimmed(std::string_view line) {
    std::size_t begin = 0, end = line.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(line[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(line[end - 1]))) {
        --end;
    }
    return std::string(line.substr(begin, end - begin));
}

struct ContentLine {
    int number;  // 1-based line of the file
    std::string text;
};

// The non-empty lines of the text, each cut at its first '%', numbered from
// firstNumber.
std::vector<ContentLine> ContentLines(std::string_view text, int firstNumber) {
    std::vector<ContentLine> lines;
    std::size_t start = 0;
    // The last line may lack its '\n': end is then the text's size, and start moves one past it,
    // which ends the loop. Dropped lines still count, so the numbers match the file.
    for (int number = firstNumber; start <= text.size(); ++number) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Without a '%' find gives npos and the whole line is kept. A line that starts with '%'
        // becomes empty and is dropped.
        line = line.substr(0, line.find('%'));
        std::string kept = Trimmed(line);
        if (!kept.empty()) {
            lines.push_back({number, std::move(kept)});
        }
        start = end + 1;
    }
    return lines;
}

// A name or folder holding a control character (a tab aside) is no path a
// user made: the file is not a list.
bool HoldsControlCharacter(const std::string& text) {
    for (const char c : text) {
        // As unsigned values, bytes from 0x80 up pass, so names with non-ASCII letters are
        // accepted; a signed char would put them below 0x20.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7F) {
            return true;
        }
    }
    return false;
}

// The step after the header: a positive whole number of at most nine digits.
bool ReadStep(const std::string& text, int* step) {
    // Nine digits reach at most 999999999, which fits an int, so atoi cannot overflow. Signs,
    // blanks and decimals are refused here, and a zero by the return below.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    *step = std::atoi(text.c_str());
    return *step > 0;
}

}  // namespace

// Keeps the separator, so this and NameOfPath join to the path again: "a/b.ip1" splits into "a/"
// and "b.ip1". A bare name has an empty folder.
std::string FolderOfPath(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string NameOfPath(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string WithTrailingSeparator(const std::string& folder) {
    // An empty folder stays empty; adding '/' would turn a relative name into one at the root.
    if (folder.empty() || IsSeparator(folder.back())) {
        return folder;
    }
    return folder + '/';
}

std::string CurrentFolder() {
    return WithTrailingSeparator(szLastDialogFolder.empty() ? szDataFolder : szLastDialogFolder);
}

std::string ExtensionOfName(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

// A name without a dot is returned whole, since rfind then gives npos. Only the last extension
// goes: "a.b.c" becomes "a.b".
std::string BaseOfName(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

// The first line with content is the folder and the later ones are scan names. With "newformat
// n=2" and the names a, b, c, d, names holds a and c while allNames holds all four. A refusal is
// returned in the contents and shown by the caller; a text without content gives no names and no
// refusal.
ListFileContents ParseListFile(std::string_view text) {
    ListFileContents contents;
    text = WithoutByteOrderMark(text);
    const bool newFormat = StartsWithNewFormat(text);
    int firstNumber = 1;
    if (newFormat) {
        const std::size_t lineEnd = text.find('\n');
        const std::string step = Trimmed(text.substr(
            kNewFormat.size(), lineEnd == std::string_view::npos ? std::string_view::npos
                                                                 : lineEnd - kNewFormat.size()));
        if (!ReadStep(step, &contents.nEveryNth)) {
            // ReadStep has already stored a 0 when the header says "n=0", so the step is set back
            // to 1.
            contents.nEveryNth = 1;
            contents.refusal = RefusedValueOnLine(1, "n=" + step, "is not a positive whole number");
            return contents;
        }
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
        firstNumber = 2;
    }
    const std::vector<ContentLine> lines = ContentLines(text, firstNumber);
    if (lines.empty()) {
        return contents;
    }
    for (const ContentLine& line : lines) {
        // Every line is checked before the folder or a name is stored, so a refused list returns
        // neither.
        if (HoldsControlCharacter(line.text)) {
            contents.refusal =
                RefusedValueOnLine(line.number, line.text, "holds control characters");
            return contents;
        }
    }
    contents.folder = lines.front().text;
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::string name = NameOfPath(lines[k].text);
        // In a list without the header an underscore stands for a dot: "run_ip1" is read as
        // "run.ip1". Only the name is changed, not the folder line.
        if (!newFormat) {
            for (char& c : name) {
                if (c == '_') {
                    c = '.';
                }
            }
        }
        // k is 1 for the first name, so that one is always kept; a step of 3 keeps the first,
        // fourth and seventh.
        if ((k - 1) % static_cast<std::size_t>(contents.nEveryNth) == 0) {
            contents.names.push_back(name);
        }
        contents.allNames.push_back(std::move(name));
    }
    return contents;
}

// Recognises only lists that have the header; one without it gives false.
bool IsListFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Three bytes more than the header, to leave room for a UTF-8 byte order mark before it.
    char start[3 + kNewFormat.size()];
    file.read(start, static_cast<std::streamsize>(sizeof start));
    // gcount limits the view to what was really read: a short file gives fewer bytes and an
    // unopened one none, and both compare as no list.
    return StartsWithNewFormat(
        WithoutByteOrderMark(std::string_view(start, static_cast<std::size_t>(file.gcount()))));
}

// Handles a list whose folder line is itself the path of an existing file: that file takes the
// place of the single name. "/d/a.ip1" gives the folder "/d" and the name "a.ip1".
void ResolveSingleName(ListFileContents& contents) {
    if (contents.names.size() != 1 || !platform::fileExists(contents.folder)) {
        return;
    }
    const std::string path = contents.folder;
    std::string folder = FolderOfPath(path);
    // Drops the trailing separator but leaves the root "/" as it is.
    if (folder.size() > 1) {
        folder.pop_back();
    }
    contents.folder = folder;
    contents.names.front() = NameOfPath(path);
}

void FreeFileList() {
    ppListFiles.clear();
    nListFiles = 0;
}

// Takes the paths in the order of piScanOrder and skips the scan numbered leaveOut; a number that
// no scan has keeps them all.
void RebuildFileListFromDataSet(int leaveOut) {
    FreeFileList();
    ppListFiles.emplace_back();
    for (int k = 1; k <= nScans; ++k) {
        const int scan = piScanOrder[k];
        if (scan != leaveOut) {
            ppListFiles.push_back(ppFilePaths[scan]);
        }
    }
    nListFiles = static_cast<int>(ppListFiles.size()) - 1;
}

// Paths count from 1. Folders are compared as text, so two spellings of one folder count as
// different.
std::string SecondFolderAmong(const std::vector<std::string>& paths, int count) {
    const std::string first = count > 0 ? FolderOfPath(paths[1]) : std::string();
    for (int k = 2; k <= count; ++k) {
        if (FolderOfPath(paths[k]) != first) {
            return FolderOfPath(paths[k]);
        }
    }
    return {};
}

// Names the list after the first scan's folder and extension: "d/s1.ip2" gives "d/list_corr.ip2".
// The other paths lose their folders here, so the caller has to make sure beforehand that they
// share the first one's.
CorrectedListFile CorrectedFileList(const std::vector<std::string>& paths, int count) {
    if (count < 1) {
        return {};
    }
    const std::string& first = paths[1];
    const std::string folder = FolderOfPath(first);
    const std::string name = NameOfPath(first);
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    CorrectedListFile list{folder + "list_corr" + extension, "newformat n=1\n"};
    list.text += (folder.empty() ? folder : folder.substr(0, folder.size() - 1)) + "\n";
    for (int k = 1; k <= count; ++k) {
        list.text += NameOfPath(paths[k]) + "\n";
    }
    return list;
}

bool WriteCorrectedFileList() {
    // The list must have as many files as there are loaded scans, and at least one, before a
    // corrected list is written.
    if (nListFiles != nScans || nListFiles < 1) {
        return false;
    }
    const CorrectedListFile list = CorrectedFileList(ppListFiles, nListFiles);
    // A list names its scans by one folder: in the folder of the first, the
    // scans of another would name files of that name beside it, which are
    // other data or none.
    if (const std::string second = SecondFolderAmong(ppListFiles, nListFiles); !second.empty()) {
        platform::messageBox("the list file " + list.path +
                                 " is not written: the scans come from more than one folder (" +
                                 FolderOfPath(ppListFiles[1]) + " and " + second +
                                 "), and a list file names its scans in one folder",
                             "LIST FILE");
        return false;
    }
    const platform::WriteResult result = platform::replaceFileWhole(
        list.path, [&](std::FILE* file) { std::fputs(list.text.c_str(), file); });
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + list.path, "Error", result);
    }
    return result.ok;
}

bool ReadListFile(const std::string& path, ListFileContents& contents) {
    const TextFile file = ReadTextFile(path);
    if (file.result == TextFileResult::NotOpened || file.result == TextFileResult::NotRead) {
        platform::messageBox("could not open " + path + ": " + file.why(), "LOAD ERROR");
        return false;
    }
    if (file.result == TextFileResult::HoldsNul) {
        platform::messageBox("list file " + path + " cannot be read: " + file.why(), "LOAD ERROR");
        return false;
    }
    if (file.text.size() > kMaxListFileChars) {
        platform::messageBox("list file " + path + " is too long", "LOAD ERROR");
        return false;
    }
    ListFileContents read = ParseListFile(file.text);
    if (!read.refusal.empty()) {
        platform::messageBox("list file " + path + " cannot be read: " + read.refusal,
                             "LOAD ERROR");
        return false;
    }
    ResolveSingleName(read);
    // Also reached by a list that has only its folder line.
    if (read.names.empty()) {
        platform::messageBox("no scan files listed in " + path, "LOAD ERROR");
        return false;
    }
    // The caller's contents are replaced only here, after the last check.
    contents = std::move(read);
    return true;
}

bool LoadListFile(const std::string& path) {
    ListFileContents contents;
    if (!ReadListFile(path, contents)) {
        return false;
    }
    // Counts the names left after the step, so a longer list can still load with a larger n.
    if (static_cast<long>(contents.names.size()) > kMaxScansPerLoad) {
        ShowTooManyScans();
        return false;
    }
    // The loaded set stays until the reload has read the listed scans: a list
    // that does not load leaves it as it was.
    FreeFileList();
    const std::string folder = WithTrailingSeparator(contents.folder);
    ppListFiles.emplace_back();
    for (const std::string& name : contents.names) {
        ppListFiles.push_back(folder + name);
    }
    nListFiles = static_cast<int>(ppListFiles.size()) - 1;
    szDataFolder = folder;
    nLoadEveryNth = contents.nEveryNth;
    return true;
}

// Puts the cell digit in place of the last character of each path: cell 3 turns "s.ip1" into
// "s.ip3". Cells outside 0 to 8 change nothing.
void SetFileListCell(int cell) {
    if (cell < 0 || cell > 8) {
        return;
    }
    for (int k = 1; k <= nListFiles; ++k) {
        std::string& path = ppListFiles[k];
        // Searched in the name alone, so a dot in a folder does not count as an extension. A name
        // without one, or ending in its dot, is left as it is.
        const std::size_t dot = NameOfPath(path).rfind('.');
        if (dot != std::string::npos && dot + 1 < NameOfPath(path).size()) {
            path.back() = static_cast<char>('0' + cell);
        }
    }
}

// Replaces the last folder of each path by the number: with 7, "/d/12/s.ip1" becomes "/d/7/s.ip1",
// and a bare "s.ip1" becomes "7/s.ip1".
void SetFileListFolderNumber(int number) {
    for (int k = 1; k <= nListFiles; ++k) {
        std::string folder = FolderOfPath(ppListFiles[k]);
        const std::string name = NameOfPath(ppListFiles[k]);
        if (!folder.empty()) {
            // Without this the search below would find the trailing separator and not the one
            // before the last folder.
            folder.pop_back();
        }
        const std::size_t separator = LastSeparator(folder);
        folder.erase(separator == std::string::npos ? 0 : separator + 1);
        ppListFiles[k] = folder + std::to_string(number) + '/' + name;
    }
}

// Stops at the first file that is not there; an empty list gives true.
bool AllFileListFilesExist() {
    for (int k = 1; k <= nListFiles; ++k) {
        if (!platform::fileExists(ppListFiles[k])) {
            return false;
        }
    }
    return true;
}
