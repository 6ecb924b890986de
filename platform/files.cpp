// Files and folders: existence, copy, move, folder creation and listing.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/replace_file.h"
#include "platform/system.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The cast is needed because tolower is undefined for negative values, which bytes above 127 have
// where char is signed.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Case-insensitive match of a name against one pattern with * and ?.
bool matchesOne(std::string_view name, std::string_view pattern) {
    if (pattern == "*.*") {
        return true;  // also names without a dot
    }
    // On a mismatch the scan goes back to the last * and lets it take one character more. With
    // *.dat and a.b.dat, the * first takes "a", fails at b against d, and grows to "a.b" before
    // the rest fits. Going back to the last * is enough, as earlier ones need not grow.
    std::size_t n = 0, p = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars, which may stand for nothing, can be left over: scan*
    // matches scan.
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// Orders without regard to case first; names that differ only in case, such as A.dat and a.dat,
// then fall back to byte order, so the sorted list does not depend on the order they came in.
bool lessByName(const std::string& a, const std::string& b) {
    const auto byLowerCase = [](char x, char y) { return lower(x) < lower(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), byLowerCase)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), byLowerCase)) {
        return false;
    }
    return a < b;
}

}  // namespace

// Tries the patterns between semicolons in turn, as in "*.dat; *.txt". Blanks before a pattern are
// skipped, and an empty pattern matches nothing.
bool matchesPattern(std::string_view name, std::string_view patterns) {
    while (true) {
        const std::size_t semicolon = patterns.find(';');
        std::string_view one = patterns.substr(0, semicolon);
        while (!one.empty() && one.front() == ' ') {
            one.remove_prefix(1);
        }
        if (!one.empty() && matchesOne(name, one)) {
            return true;
        }
        // Must come before the step past the semicolon: npos + 1 wraps to 0, and the loop would
        // try the same pattern forever.
        if (semicolon == std::string_view::npos) {
            return false;
        }
        patterns.remove_prefix(semicolon + 1);
    }
}

// Opening the file makes this a test of reading too: a file that may not be read counts as
// missing, and so does a folder.
bool fileExists(std::string_view path) {
    const std::string p(path);
    const int fd = open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool isFile = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    close(fd);
    return isFile;
}

WriteResult copyFile(std::string_view from, std::string_view to) {
    const std::string source(from);
    std::ifstream in(source, std::ios::binary);
    struct stat info {};
    if (!in || stat(source.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        const int error = errno != 0 ? errno : EIO;
        return {false, std::error_code(error, std::generic_category()).message()};
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The source is read completely before the target is touched, so a read error leaves an
    // existing target as it was.
    if (in.bad()) {
        return {false, std::error_code(EIO, std::generic_category()).message()};
    }
    WriteResult result = replaceFileWhole(to, bytes);
    if (result) {
        // The copy may do what the source does (a program stays a program).
        chmod(std::string(to).c_str(), info.st_mode & 07777);
    }
    return result;
}

bool moveFile(std::string_view from, std::string_view to) {
    const std::string source(from), target(to);
    // RENAME_NOREPLACE makes the check for an existing target and the move one step; a target that
    // is already there is an error, not overwritten.
    if (renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EXDEV) {
        return false;
    }
    // Another file system: copy (keeping the times), then remove the source.
    std::error_code error;
    // Keeps the rule of the rename above: an existing target is not replaced.
    if (fs::exists(fs::path(target), error) ||
        !fs::copy_file(fs::path(source), fs::path(target), error)) {
        return false;
    }
    // The times are read from the source, so this must precede its removal. Failing to carry them
    // over does not stop the move.
    FileTimes times;
    if (getFileTimes(source, times)) {
        setFileTimes(target, times);
    }
    return fs::remove(fs::path(source), error);
}

bool createFolder(std::string_view path) {
    std::error_code error;
    fs::create_directories(fs::path(path), error);
    // Asks for the outcome itself, because create_directories also returns false when the folder
    // was already there.
    return fs::is_directory(fs::path(path), error);
}

std::vector<std::string> listFolder(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::error_code error;
    // With the error code given, a folder that cannot be opened yields an empty list instead of an
    // exception.
    for (fs::directory_iterator it(fs::path(folder), error), end; !error && it != end;
         it.increment(error)) {
        std::error_code typeError;
        if (it->is_directory(typeError)) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (matchesPattern(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    // Directory iteration has no specified order, so the names are sorted.
    std::sort(names.begin(), names.end(), lessByName);
    return names;
}

}  // namespace platform
