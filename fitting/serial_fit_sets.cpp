/*
 * Turns the text that describes a monitored series into sets of scan files, and gives the text and
 * file names the series needs afterwards. Parsing comes first and touches no file: the text is cut
 * into lines, and each line is either taken whole as a path or split into five fields. A line of
 * the second kind is then expanded by probing the disk for each numbered scan. The functions share
 * no state; what they find goes back through return values and output parameters.
 */
#include "fitting/serial_fit_sets.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "data/file_list.h"
#include "data/time_stamp_files.h"
#include "numerics/refused_value.h"
#include "platform/system.h"

namespace {

bool Blank(char c) {
    // isspace is undefined for a negative char, which a non-ASCII byte can be, hence the cast.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view line) {
    while (!line.empty() && Blank(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && Blank(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

// The next blank-separated word of the line, removed from it.
std::string NextWord(std::string_view& line) {
    line = Trimmed(line);
    std::size_t end = 0;
    while (end < line.size() && !Blank(line[end])) {
        ++end;
    }
    std::string word(line.substr(0, end));
    line.remove_prefix(end);
    return word;
}

// A whole number: an optional sign and digits, nothing else, within the
// range of an int. False otherwise.
bool WholeNumber(const std::string& word, int* value) {
    std::size_t k = word.empty() || (word[0] != '+' && word[0] != '-') ? 0 : 1;
    // The first test refuses both an empty word and a lone sign. Ten digits at most, leading zeros
    // included, keep stoll from throwing out of range.
    if (k == word.size() || word.find_first_not_of("0123456789", k) != std::string::npos ||
        word.size() - k > 10) {
        return false;
    }
    const long long v = std::stoll(word);
    // Ten digits can still be too large for an int: 9999999999 gets this far and is refused here.
    if (v > 2147483647LL || v < -2147483647LL) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

void NoneIsEmpty(std::string& field) {
    if (field.find("None") != std::string::npos) {
        field.clear();
    }
}

}  // namespace

bool ParseSerialSets(std::string_view text, bool listMode, std::vector<SerialSetLine>& sets,
                     std::string* refusal) {
    // Lines collect here and replace the caller's sets only at the end, so a refusal leaves those
    // untouched.
    std::vector<SerialSetLine> read;
    const auto refuse = [refusal](int number, const std::string& value, const char* why) {
        if (refusal) {
            *refusal = RefusedValueOnLine(number, value, why);
        }
        return false;
    };
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = text.find('\n');
        std::string_view line = Trimmed(text.substr(0, end));
        // Without a final newline the rest of the text is consumed, which ends the loop. Blank
        // lines still advance the number, so a refusal names the line as an editor counts it.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) {
            continue;
        }
        SerialSetLine set;
        if (listMode) {
            set.prefix = std::string(line);
            NoneIsEmpty(set.prefix);
            read.push_back(std::move(set));
            continue;
        }
        // NextWord eats the line as it goes, so the full text is kept for the refusal message.
        const std::string whole(line);
        set.prefix = NextWord(line);
        set.extension = NextWord(line);
        // The first and last scan numbers and the step: whole numbers (1e300
        // is not read as 1). A step below 1 is the sets' table's to refuse.
        int numbers[3] = {};
        for (int k = 0; k < 3; ++k) {
            const std::string word = NextWord(line);
            if (word.empty()) {
                return refuse(number, whole, "holds fewer than five fields");
            }
            if (!WholeNumber(word, &numbers[k])) {
                return refuse(number, word, "is not a whole number");
            }
        }
        NoneIsEmpty(set.prefix);
        set.first = numbers[0];
        set.last = numbers[1];
        set.step = numbers[2];
        read.push_back(std::move(set));
    }
    sets = std::move(read);
    return true;
}

std::vector<std::string> SerialSetFiles(const std::string& folder, const SerialSetLine& line,
                                        std::size_t maxFiles, bool* tooMany, int* found) {
    *tooMany = false;
    *found = 0;
    std::vector<std::string> files;
    if (line.step < 1) {
        return files;
    }
    // long long: the last number may be the largest int.
    for (long long k = line.first; k <= line.last;) {
        // Five digits are a minimum width: 12 gives "00012" and 123456 stays as it is.
        const std::string path = folder + line.prefix + FormatText("%05lld.", k) + line.extension;
        if (platform::fileExists(path)) {
            // Tested only once a further file exists, so exactly maxFiles files do not set
            // tooMany.
            if (files.size() >= maxFiles) {
                *tooMany = true;
                break;
            }
            files.push_back(path);
            *found = static_cast<int>(files.size());
            // The minimum below would otherwise hold k at the last number and add the same file
            // forever.
            if (k >= line.last) {
                break;
            }
            // The last number is tried even when the step would jump past it: 1 to 10 by 4 takes
            // 1, 5, 9 and 10, and if 5 is missing, 1, 6 and 10.
            k = std::min<long long>(line.last, k + line.step);
        } else {
            if (k == line.last && files.size() < 2) {
                // *found keeps its count, so the caller can still tell one file from none.
                files.clear();
                return files;
            }
            ++k;
        }
    }
    return files;
}

std::string DistFinisText(const std::vector<MonitoredSet>& sets) {
    std::string text;
    constexpr double kNoResult = -1;
    for (const MonitoredSet& set : sets) {
        const auto result = [&set](float value) { return set.written ? double(value) : kNoResult; };
        text += FormatText("%s\t%f\t%f\t%f\n", set.name.c_str(), result(set.rmsd),
                           result(set.meniscus), result(set.ff0));
    }
    return text;
}

// The name is only probed, not reserved, so it stays free only until something creates that file.
std::string NumberedFreeName(const std::string& path, int from, int* number) {
    const std::string folder = FolderOfPath(path);
    const std::string name = NameOfPath(path);
    const std::string base = BaseOfName(name);
    const std::string extension = ExtensionOfName(name);
    for (int n = from < 1 ? 1 : from;; ++n) {
        const std::string candidate = folder + base + FormatText("(%d)", n) + extension;
        if (!platform::fileExists(candidate)) {
            *number = n;
            return candidate;
        }
    }
}
