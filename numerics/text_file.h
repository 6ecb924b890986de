// How the file readers take in a text file: the whole file at once, a
// byte-order mark at its start left out, a NUL byte refused with its line,
// and the lines split at LF or CR LF, the last line also without a line end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class TextFileResult {
    Read,
    NotOpened,  // missing, or not to be opened for reading
    NotRead,    // opened but not read: a folder, a failing disk, far too large
    HoldsNul,   // read, but a NUL byte stands in it: a transfer that went wrong,
                // or UTF-16 text, which the program does not read
};

struct TextFile {
    TextFileResult result = TextFileResult::NotOpened;
    // The whole file without a leading UTF-8 byte-order mark (when Read).
    std::string text;
    // NotOpened, NotRead: the system's error number. HoldsNul: the line of the first NUL
    // (1-based) and the word around it as the file holds it.
    int error = 0;
    int nulLine = 0;
    std::string nulWord;
    // HoldsNul: the NUL bytes are those of UTF-16 text (a UTF-16 byte-order
    // mark, or a NUL beside every character of its start).
    bool utf16 = false;

    bool read() const { return result == TextFileResult::Read; }
    // Why the file could not be taken, without the file's name: "line 4:
    // 5.98? holds a NUL byte", kUtf16Text, or the system's reason.
    std::string why() const;
    // The same naming the file: "<file>, line 4: 5.98? holds a NUL byte",
    // "<file> is UTF-16 text, ..." or "could not read <file>: <reason>"
    // ("could not open <file>: <reason>" when it did not open).
    std::string whyWithPath(std::string_view path) const;
};

inline constexpr const char* kUtf16Text =
    "is UTF-16 text, not a text file the program reads: save it as plain text (ASCII or UTF-8)";

// Files far larger than any text the program reads are refused (NotRead),
// so that a wrong file (or an endless device) cannot exhaust the memory.
inline constexpr std::size_t kLargestTextFile = std::size_t{256} << 20;

TextFile ReadTextFile(std::string_view path);

// The text without a UTF-8 byte-order mark at its start (written by common
// editors on Windows), for readers that look at a file's first bytes only.
std::string_view WithoutByteOrderMark(std::string_view text);

// The lines of a text: split at LF with a CR before it left out, the last
// line counted also without a line end. Blank lines after the last line that
// holds anything are not lines of the data and are left out.
std::vector<std::string_view> TextLines(std::string_view text);

// The text of those lines, each ended by LF: what a reader that walks the
// text itself reads the same as the file written plainly.
std::string PlainText(std::string_view text);
