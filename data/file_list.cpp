#include "data/file_list.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "numerics/write_failure.h"
#include "platform/system.h"
#include "platform/ui.h"

int nListFiles = 0;
std::vector<std::string> ppListFiles;
std::string szLastDialogFolder;

namespace {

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
        if (std::tolower(static_cast<unsigned char>(text[i])) != kNewFormat[i]) {
            return false;
        }
    }
    return true;
}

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

// The non-empty lines of the text, each cut at its first '%'.
std::vector<std::string> ContentLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        line = line.substr(0, line.find('%'));
        std::string kept = Trimmed(line);
        if (!kept.empty()) {
            lines.push_back(std::move(kept));
        }
        start = end + 1;
    }
    return lines;
}

}  // namespace

std::string FolderOfPath(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string NameOfPath(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string WithTrailingSeparator(const std::string& folder) {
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

std::string BaseOfName(const std::string& name) {
    return name.substr(0, name.rfind('.'));
}

ListFileContents ParseListFile(std::string_view text) {
    ListFileContents contents;
    const bool newFormat = StartsWithNewFormat(text);
    if (newFormat) {
        // The step: at most four characters after the header, up to the line end.
        std::string_view rest = text.substr(kNewFormat.size(), 4);
        rest = rest.substr(0, rest.find_first_of("\r\n"));
        const int step = std::atoi(std::string(rest).c_str());
        contents.nEveryNth = step > 0 ? step : 1;
        const std::size_t lineEnd = text.find('\n');
        text = lineEnd == std::string_view::npos ? std::string_view() : text.substr(lineEnd + 1);
    }
    std::vector<std::string> lines = ContentLines(text);
    if (lines.empty()) {
        return contents;
    }
    contents.folder = lines.front();
    for (std::size_t k = 1; k < lines.size(); ++k) {
        std::string name = NameOfPath(lines[k]);
        if (!newFormat) {
            for (char& c : name) {
                if (c == '_') {
                    c = '.';
                }
            }
        }
        if ((k - 1) % static_cast<std::size_t>(contents.nEveryNth) == 0) {
            contents.names.push_back(name);
        }
        contents.allNames.push_back(std::move(name));
    }
    return contents;
}

bool IsListFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char start[kNewFormat.size()];
    file.read(start, static_cast<std::streamsize>(sizeof start));
    return StartsWithNewFormat(std::string_view(start, static_cast<std::size_t>(file.gcount())));
}

void ResolveSingleName(ListFileContents& contents) {
    if (contents.names.size() != 1 || !platform::fileExists(contents.folder)) {
        return;
    }
    const std::string path = contents.folder;
    std::string folder = FolderOfPath(path);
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

void RebuildFileListFromDataSet(int leaveOut) {
    FreeFileList();
    const std::string folder = WithTrailingSeparator(szDataFolder);
    ppListFiles.emplace_back();
    for (int k = 1; k <= nScans; ++k) {
        const int scan = piScanOrder[k];
        if (scan != leaveOut) {
            ppListFiles.push_back(folder + ppFileNames[scan]);
        }
    }
    nListFiles = static_cast<int>(ppListFiles.size()) - 1;
}

bool WriteCorrectedFileList() {
    if (nListFiles != nScans || nListFiles < 1) {
        return false;
    }
    const std::string& first = ppListFiles[1];
    std::string folder = FolderOfPath(first);
    const std::string name = NameOfPath(first);
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot);
    const std::string path = folder + "list_corr" + extension;
    if (!folder.empty()) {
        folder.pop_back();
    }
    const platform::WriteResult result = platform::replaceFileWhole(path, [&](std::FILE* file) {
        std::fprintf(file, "newformat n=1\n%s\n", folder.c_str());
        for (int k = 1; k <= nListFiles; ++k) {
            std::fprintf(file, "%s\n", NameOfPath(ppListFiles[k]).c_str());
        }
    });
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + path, "Error", result);
    }
    return result.ok;
}

bool ReadListFile(const std::string& path, ListFileContents& contents) {
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::string text(kMaxListFileChars + 1, '\0');
    // A folder opens but does not read: its reason comes from the read.
    const std::size_t got = file ? std::fread(text.data(), 1, text.size(), file) : 0;
    const bool failed = !file || std::ferror(file);
    const int error = errno;
    if (file) {
        std::fclose(file);
    }
    if (failed) {
        platform::messageBox(
            "could not open " + path + ": " +
                std::error_code(error != 0 ? error : EIO, std::generic_category()).message(),
            "LOAD ERROR");
        return false;
    }
    text.resize(got);
    if (text.size() > kMaxListFileChars) {
        platform::messageBox("list file " + path + " is too long", "LOAD ERROR");
        return false;
    }
    ListFileContents read = ParseListFile(text);
    ResolveSingleName(read);
    if (read.names.empty()) {
        platform::messageBox("no scan files listed in " + path, "LOAD ERROR");
        return false;
    }
    contents = std::move(read);
    return true;
}

bool LoadListFile(const std::string& path) {
    ListFileContents contents;
    if (!ReadListFile(path, contents)) {
        return false;
    }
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

void SetFileListCell(int cell) {
    if (cell < 0 || cell > 8) {
        return;
    }
    for (int k = 1; k <= nListFiles; ++k) {
        std::string& path = ppListFiles[k];
        const std::size_t dot = NameOfPath(path).rfind('.');
        if (dot != std::string::npos && dot + 1 < NameOfPath(path).size()) {
            path.back() = static_cast<char>('0' + cell);
        }
    }
}

void SetFileListFolderNumber(int number) {
    for (int k = 1; k <= nListFiles; ++k) {
        std::string folder = FolderOfPath(ppListFiles[k]);
        const std::string name = NameOfPath(ppListFiles[k]);
        if (!folder.empty()) {
            folder.pop_back();
        }
        const std::size_t separator = LastSeparator(folder);
        folder.erase(separator == std::string::npos ? 0 : separator + 1);
        ppListFiles[k] = folder + std::to_string(number) + '/' + name;
    }
}

void SetFileListFolder(const std::string& folder) {
    const std::string prefix = WithTrailingSeparator(folder);
    for (int k = 1; k <= nListFiles; ++k) {
        ppListFiles[k] = prefix + NameOfPath(ppListFiles[k]);
    }
}

bool AllFileListFilesExist() {
    for (int k = 1; k <= nListFiles; ++k) {
        if (!platform::fileExists(ppListFiles[k])) {
            return false;
        }
    }
    return true;
}
