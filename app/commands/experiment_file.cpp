#include "app/commands/experiment_file.h"

#include <cctype>
#include <cmath>

#include "data/file_list.h"
#include "numerics/refused_value.h"

namespace {

// Line 3 may hold this many characters; the value lines are read this far,
// the rest of a line is skipped.
constexpr std::size_t kMaxScanLine = 128260;
constexpr std::size_t kMaxValueLine = 999;

// Reads one line, keeping at most limit characters (without the line end and
// a carriage return before it) and skipping the rest. False at the end of
// the input with nothing read; *cut tells whether characters were skipped.
bool ReadLine(std::istream& in, std::string& line, std::size_t limit, bool* cut = nullptr) {
    line.clear();
    bool any = false;
    bool skipped = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() < limit) {
            line.push_back(static_cast<char>(c));
        } else {
            skipped = true;
        }
    }
    if (!line.empty() && line.back() == '\r' && !skipped) {
        line.pop_back();
    }
    if (cut) {
        *cut = skipped;
    }
    return any;
}

bool IsBlankLine(const std::string& line) {
    for (char c : line) {
        if (!std::isspace(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// The experiment type: the integer that begins the file after white space
// (the rest of its line is left unread). Nothing when there is none.
bool ReadType(std::istream& in, bool* isZero) {
    int c = in.get();
    while (c != std::char_traits<char>::eof() && std::isspace(c)) {
        c = in.get();
    }
    if (c == '+' || c == '-') {
        c = in.get();
    }
    bool digits = false;
    *isZero = true;
    while (c != std::char_traits<char>::eof() && std::isdigit(c)) {
        digits = true;
        if (c != '0') {
            *isZero = false;
        }
        c = in.get();
    }
    if (c == '\n') {
        in.unget();
    }
    return digits;
}

enum class ValueLine { Number, End, Refused };

// The next number: the first word of the first non-blank line read as a
// float; the rest of the line (the value's key) is skipped. *line counts the
// lines read. End at the end of the input; Refused, with the word and why in
// file, when the word is not one finite number.
ValueLine ReadValue(std::istream& in, int* line, float* value, ExperimentFile& file) {
    std::string text;
    do {
        if (!ReadLine(in, text, kMaxValueLine)) {
            return ValueLine::End;
        }
        ++*line;
    } while (IsBlankLine(text));
    const std::string_view word = FirstWord(text);
    const FieldNumber number = ReadFieldNumber(word);
    if (!number.why().empty()) {
        file.refusedLine = *line;
        // A number as written; a line that is none, whole.
        file.refusedValue = number.isNumber ? std::string(word) : text;
        file.refusedWhy = number.why();
        return ValueLine::Refused;
    }
    *value = static_cast<float>(number.value);
    return ValueLine::Number;
}

std::vector<std::string> SplitAtBlanks(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            names.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return names;
}

// Line 3: "folder" " name1 name2 ...".
ExperimentFile::Status ParseScanLine(const std::string& line, const std::string& xpPath,
                                     ExperimentFile& file) {
    if (line.empty() || line.front() != '"') {
        return ExperimentFile::Status::OldFormat;
    }
    const std::size_t folderEnd = line.find('"', 1);
    if (folderEnd == std::string::npos) {
        return ExperimentFile::Status::BadScanLine;
    }
    const std::size_t namesStart = line.find('"', folderEnd + 1);
    if (namesStart == std::string::npos) {
        return ExperimentFile::Status::BadScanLine;
    }
    const std::size_t namesEnd = line.find('"', namesStart + 1);
    if (namesEnd == std::string::npos) {
        return ExperimentFile::Status::BadScanLine;
    }
    file.folder = line.substr(1, folderEnd - 1);
    if (!file.folder.empty() && file.folder.front() == '_') {
        file.folder = FolderOfPath(xpPath) + file.folder;
    }
    file.names = SplitAtBlanks(line.substr(namesStart + 1, namesEnd - namesStart - 1));
    if (file.folder.empty() || file.names.empty()) {
        return ExperimentFile::Status::BadScanLine;
    }
    std::size_t selection = file.folder.size() + 2;
    for (const std::string& name : file.names) {
        selection += name.size() + 1;
    }
    if (file.folder.size() > kMaxExperimentFolder || selection > kMaxExperimentSelection) {
        return ExperimentFile::Status::TooLong;
    }
    return ExperimentFile::Status::Ok;
}

}  // namespace

ExperimentFile ReadExperimentFile(std::istream& in, const std::string& xpPath) {
    ExperimentFile file;
    bool velocity = false;
    if (!ReadType(in, &velocity)) {
        file.status = ExperimentFile::Status::NoType;
        return file;
    }
    if (!velocity) {
        file.status = ExperimentFile::Status::NotVelocity;
        return file;
    }
    std::string line;
    ReadLine(in, line, 0);
    ReadLine(in, line, 0);
    bool cut = false;
    ReadLine(in, line, kMaxScanLine, &cut);
    if (cut && line.front() == '"') {
        file.status = ExperimentFile::Status::TooLong;
    } else {
        file.status = ParseScanLine(line, xpPath, file);
    }
    if (file.status != ExperimentFile::Status::Ok) {
        file.folder.clear();
        file.names.clear();
        return file;
    }
    float value = 0;
    int lineNumber = 3;
    while (file.values.size() < kExperimentValueLines) {
        const ValueLine read = ReadValue(in, &lineNumber, &value, file);
        if (read == ValueLine::End) {
            break;
        }
        if (read == ValueLine::Refused) {
            // Refused whole: nothing of it reaches the loader.
            file.status = ExperimentFile::Status::BadValue;
            file.folder.clear();
            file.names.clear();
            file.values.clear();
            break;
        }
        file.values.push_back(value);
    }
    return file;
}
