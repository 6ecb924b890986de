/*
 * Loads a file as raw bytes, refuses one that holds a NUL, and cuts accepted text into lines.
 * ReadTextFile runs the steps in order: read everything, strip the UTF-8 mark, then search for a
 * NUL. The outcome is kept in the result field, and why and whyWithPath build their messages from
 * it afterwards. TextLines hands out views into its argument, so that text must stay alive and
 * unchanged while the lines are in use.
 */
#include "numerics/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "numerics/refused_value.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads the open file whole into text; the system's error number, 0 when
// all was read.
int ReadWhole(std::FILE* file, std::string& text) {
    char chunk[65536];
    std::size_t got = 0;
    try {
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
            // Tested before the append, so text never grows past the limit; a file of exactly that
            // size is still accepted.
            if (text.size() + got > kLargestTextFile) {
                return EFBIG;
            }
            text.append(chunk, got);
        }
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    // fread gives 0 both at the end and on an error, so ferror decides. EIO stands in when errno
    // was left at 0, which would otherwise pass for success.
    return std::ferror(file) ? (errno != 0 ? errno : EIO) : 0;
}

// UTF-16 text: its byte-order mark, or, in its first bytes, a NUL beside
// nearly every character (the high byte of Latin text), all on one side.
bool LooksLikeUtf16(std::string_view text) {
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        return true;
    }
    const std::size_t pairs = std::min<std::size_t>(text.size(), 512) / 2;
    if (pairs < 2) {
        return false;
    }
    std::size_t nulFirst = 0, nulSecond = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        nulFirst += text[2 * i] == '\0' ? 1 : 0;
        nulSecond += text[2 * i + 1] == '\0' ? 1 : 0;
    }
    const std::size_t most = std::max(nulFirst, nulSecond);
    const std::size_t least = std::min(nulFirst, nulSecond);
    // One side needs NULs in at least three quarters of the pairs, the other in at most one
    // eighth: of 256 pairs, at least 192 and at most 32.
    return 4 * most >= 3 * pairs && 8 * least <= pairs;
}

void FindNul(TextFile& file) {
    const std::string_view text = file.text;
    const std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) {
        return;
    }
    std::size_t start = nul;
    while (start > 0 && !IsWhite(text[start - 1])) {
        --start;
    }
    std::size_t end = nul;
    while (end < text.size() && !IsWhite(text[end])) {
        ++end;
    }
    // Overrides the Read that the caller has set. The word is copied into a string of its own
    // because the caller then clears the text.
    file.result = TextFileResult::HoldsNul;
    file.utf16 = LooksLikeUtf16(text);
    file.nulLine = 1 + static_cast<int>(std::count(text.begin(), text.begin() + nul, '\n'));
    file.nulWord = std::string(text.substr(start, end - start));
}

}  // namespace

std::string TextFile::why() const {
    switch (result) {
        case TextFileResult::HoldsNul:
            return utf16 ? std::string(kUtf16Text)
                         : RefusedValueOnLine(nulLine, nulWord, "holds a NUL byte");
        case TextFileResult::NotRead:
        case TextFileResult::NotOpened:
            return std::strerror(error);
        case TextFileResult::Read:
            break;
    }
    return {};
}

std::string TextFile::whyWithPath(std::string_view path) const {
    switch (result) {
        case TextFileResult::HoldsNul:
            return std::string(path) + (utf16 ? " " : ", ") + why();
        case TextFileResult::NotRead:
            return UnreadFileText(path, error);
        case TextFileResult::NotOpened:
            return "could not open " + std::string(path) + ": " + why();
        case TextFileResult::Read:
            break;
    }
    return {};
}

TextFile ReadTextFile(std::string_view path) {
    TextFile file;
    const std::string name(path);
    // Cleared so that a leftover error from an earlier call is not reported as the reason for this
    // failure.
    errno = 0;
    std::FILE* stream = std::fopen(name.c_str(), "rb");
    if (!stream) {
        file.error = errno != 0 ? errno : ENOENT;
        return file;
    }
    errno = 0;
    file.error = ReadWhole(stream, file.text);
    std::fclose(stream);
    if (file.error != 0) {
        file.result = TextFileResult::NotRead;
        file.text.clear();
        return file;
    }
    // The difference in size is the length of the mark, or 0 without one, which erases nothing.
    file.text.erase(0, file.text.size() - WithoutByteOrderMark(file.text).size());
    file.result = TextFileResult::Read;
    FindNul(file);
    if (!file.read()) {
        file.text.clear();
    }
    return file;
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text;
}

std::vector<std::string_view> TextLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t kept = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Without a line end the whole rest is removed; npos + 1 would wrap to 0 and the loop
        // would never finish.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        bool blank = true;
        for (const char c : line) {
            blank = blank && IsWhite(c);
        }
        if (!blank) {
            kept = lines.size();
        }
    }
    // Only trailing blank lines go: "a", "", "b", "" keeps three lines, the inner blank one
    // included, so line numbers still match the file.
    lines.resize(kept);
    return lines;
}

std::string PlainText(std::string_view text) {
    std::string plain;
    plain.reserve(text.size() + 1);
    for (const std::string_view line : TextLines(text)) {
        plain.append(line);
        plain += '\n';
    }
    return plain;
}
