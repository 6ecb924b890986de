/*
 * Turns the text of an instrument's export into numbers and writes one converted measurement as a
 * DLSDAT file. ReadExportText loads the text and starts the conversion; the search functions then
 * find positions in it, and WordStream or TakeLine with ReadTableLine takes the values from there.
 * Words and lines are views into that text, so it must stay alive and unchanged while they are in
 * use. A failure leaves its reason in a refusal kept per thread, which lasts until the next
 * conversion begins. WriteMeasurement checks the collected values before it hands them to the
 * DLSDAT writer.
 */
#include "data/dls_export_text.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <utility>

#include "data/dls_file.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"

namespace dls_export {

namespace {

// The set is fixed, so the locale has no say in it. A NUL or other control byte counts as part of
// a word, which lets the number reader see a damaged word whole.
bool IsExportSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The writer takes floats: 1e39 is finite as a double but infinite once narrowed, so both forms
// are tested.
bool Fits(double value) {
    return std::isfinite(value) && std::isfinite(static_cast<float>(value));
}

thread_local Refusal refusal;

// The number of the line of text that holds pos, from 1.
int LineAt(std::string_view text, std::size_t pos) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + pos, '\n'));
}

}  // namespace

bool ReadExportText(const char* path, std::string& text) {
    BeginConversion();
    TextFile file = ReadTextFile(path ? path : "");
    if (!file.read()) {
        RefuseConversion(file.result == TextFileResult::NotOpened
                             ? "it cannot be opened: " + file.why()
                             : file.why());
        return false;
    }
    text = std::move(file.text);
    if (text.empty()) {
        RefuseConversion("it is empty");
    }
    return !text.empty();
}

void BeginConversion() {
    refusal = {};
}

const Refusal& ConversionRefusal() {
    return refusal;
}

void RefuseConversion(std::string why) {
    // A later, more general reason from a caller cannot replace the specific one found first.
    if (refusal.why.empty()) {
        refusal.why = std::move(why);
    }
}

void RefusalSaid() {
    refusal.said = true;
}

std::optional<double> RowNumber(std::string_view text, std::string_view word) {
    const FieldNumber number = ReadFieldNumber(word);
    if (number.why().empty()) {
        return number.value;
    }
    // The offset comes from subtracting pointers, so word must be a view into text itself; a copy
    // of the word would give a meaningless position.
    const std::size_t pos = static_cast<std::size_t>(word.data() - text.data());
    RefuseConversion(RefusedValueOnLine(LineAt(text, pos), word, number.why()));
    return std::nullopt;
}

TableLine ReadTableLine(std::string_view text, std::string_view line, double& lag, double& value) {
    WordStream words(line, 0);
    const std::optional<std::string_view> first = words.Next();
    // A line of blanks alone has no word either and ends the table like an empty one.
    if (!first) {
        return TableLine::End;
    }
    const std::optional<double> x = RowNumber(text, *first);
    if (!x) {
        return TableLine::Refused;
    }
    const std::optional<std::string_view> second = words.Next();
    if (!second) {
        // There is no second word to point at, so the line number is taken from the start of the
        // line.
        const std::size_t start = static_cast<std::size_t>(line.data() - text.data());
        RefuseConversion(RefusedValueOnLine(LineAt(text, start), line, "holds no second column"));
        return TableLine::Refused;
    }
    const std::optional<double> y = RowNumber(text, *second);
    if (!y) {
        return TableLine::Refused;
    }
    // The outputs are set only once both words have been read; on End or Refused they keep their
    // old values.
    lag = *x;
    value = *y;
    return TableLine::Row;
}

std::optional<double> WordNumber(std::string_view word) {
    const FieldNumber number = ReadFieldNumber(word);
    if (number.why().empty()) {
        return number.value;
    }
    // Unlike RowNumber this records no refusal; the caller decides whether a missing number
    // matters.
    return number.isWord ? std::optional<double>(0.0) : std::nullopt;
}

std::optional<std::string_view> WordStream::Next() {
    while (pos_ < text_.size() && IsExportSeparator(text_[pos_])) {
        ++pos_;
    }
    if (pos_ >= text_.size()) {
        return std::nullopt;
    }
    // The position ends on the separator after the word, or at the end of the text, so the next
    // call resumes there.
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !IsExportSeparator(text_[pos_])) {
        ++pos_;
    }
    return text_.substr(start, pos_ - start);
}

std::optional<double> WordStream::NextNumber() {
    const std::optional<std::string_view> word = Next();
    if (!word) {
        return std::nullopt;
    }
    return WordNumber(*word);
}

bool WordStream::Skip(long count) {
    for (long k = 0; k < count; ++k) {
        if (!Next()) {
            return false;
        }
    }
    return true;
}

std::optional<double> KeyedValue(std::string_view text, std::string_view key, char delimiter) {
    const std::size_t found = text.find(key);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    // The search starts behind the key, so a delimiter inside the key itself is not taken. Since
    // line breaks are separators, the value may stand on a later line.
    const std::size_t mark = text.find(delimiter, found + key.size());
    if (mark == std::string_view::npos) {
        return std::nullopt;
    }
    WordStream words(text, mark + 1);
    return words.NextNumber();
}

std::optional<double> WordAfter(std::string_view text, std::string_view key) {
    const std::size_t found = text.find(key);
    if (found == std::string_view::npos) {
        return std::nullopt;
    }
    WordStream words(text, found + key.size());
    return words.NextNumber();
}

std::size_t After(std::string_view text, std::string_view marker, std::size_t from) {
    // Lets calls be chained: the npos of a failed search, passed on as from, gives npos again.
    if (from > text.size()) {
        return std::string_view::npos;
    }
    const std::size_t found = text.find(marker, from);
    return found == std::string_view::npos ? found : found + marker.size();
}

std::size_t NextLineStart(std::string_view text, std::size_t pos) {
    const std::size_t end = text.find('\n', pos);
    // A line break that is the last character starts no further line, so "a\n" gives npos.
    return end == std::string_view::npos || end + 1 >= text.size() ? std::string_view::npos
                                                                   : end + 1;
}

std::string_view TakeLine(std::string_view text, std::size_t& pos) {
    // Past the end the result is an empty line, which ReadTableLine takes as the end of the table.
    if (pos >= text.size()) {
        pos = std::string_view::npos;
        return {};
    }
    const std::size_t start = pos;
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
        end = text.size();
        pos = std::string_view::npos;
    } else {
        // After a closing line break pos equals the size of the text, not npos; the next call
        // returns an empty line and sets npos.
        pos = end + 1;
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return line;
}

std::string FolderOf(const std::string& path) {
    // Either slash counts, whichever comes last: "a\b/c.txt" gives "a\b/".
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool WriteMeasurement(const std::string& path, const Measurement& m) {
    long time = 0;
    const std::size_t n = m.lags.size();
    if (n == 0 || m.values.size() != n) {
        RefuseConversion("it holds no row of a correlation table");
        return false;
    }
    // TruncatedSeconds also fills time here, dropping the fraction: 12.9 becomes 12.
    if (!TruncatedSeconds(m.time, &time) || !Fits(m.temperature) || !Fits(m.countRate) ||
        !Fits(m.refractiveIndex) || !Fits(m.viscosity) || !Fits(m.angle) || !Fits(m.wavelength)) {
        RefuseConversion("a constant of the measurement is not a finite number");
        return false;
    }
    // A lag time of 0 or less has no place on the loader's logarithmic axis:
    // such a table is not a correlation function (another export read as this
    // one), and no file is written that the loader would refuse.
    for (const float lag : m.lags) {
        // Written as a negation so that NaN, which fails every comparison, is refused too.
        if (!(lag > 0)) {
            RefuseConversion("a lag time is 0 or less: it is no correlation function");
            return false;
        }
    }
    for (const float value : m.values) {
        if (!std::isfinite(value)) {
            RefuseConversion("a correlation value is not a finite number");
            return false;
        }
    }
    // The writer reads elements 1 to n, so element 0 stays unused. It may also set tiny values to
    // 0 in its arrays, which these copies keep away from m.
    std::vector<float> x(n + 1), y(n + 1);
    for (std::size_t k = 0; k < n; ++k) {
        x[k + 1] = m.lags[k];
        y[k + 1] = m.values[k];
    }
    // Without the flag the writer would take the seconds for logarithms and write a lag of
    // 0.000001 as about 1. It is cleared right after the call because other writers pass log10
    // values.
    bDlsLinearLagTimes = 1;
    const bool written =
        WriteDlsFile(path.c_str(), static_cast<int>(n), x.data(), y.data(), m.description.c_str(),
                     static_cast<float>(m.temperature), time, static_cast<float>(m.countRate),
                     static_cast<float>(m.refractiveIndex), static_cast<float>(m.viscosity),
                     static_cast<float>(m.angle), static_cast<float>(m.wavelength), 0);
    bDlsLinearLagTimes = 0;
    if (!written) {
        RefusalSaid();
    }
    return written;
}

}  // namespace dls_export
