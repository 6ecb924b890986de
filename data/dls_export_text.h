// What the converters of light-scattering exports share: the export read
// whole, its words (blank-, tab- or line-separated tokens read as decimal
// numbers, a word of text giving 0 and a broken number none), keyed values and the
// writing of one converted measurement. Every position stays inside the
// text: a marker or offset beyond it ends a conversion instead of reading on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dls_export {

// The whole file; false when it cannot be opened or is empty (the reason
// kept as the conversion's refusal). Each read starts a conversion: the
// refusal of the one before is cleared.
bool ReadExportText(const char* path, std::string& text);

// Why the conversion now on this thread refused its export, in words for
// the box that names the file ("line 5: nan is not a number"); empty when it
// found no reason of its own. said: a box has already told the user (a
// reader or writer that says its own failures), and no second box is due.
struct Refusal {
    std::string why;
    bool said = false;
};
const Refusal& ConversionRefusal();
// Starts a conversion that reads its export without ReadExportText: the
// refusal of the one before is cleared.
void BeginConversion();
// Keeps the first reason of the conversion.
void RefuseConversion(std::string why);
// Notes that the failure has been said in a box.
void RefusalSaid();

// A word of a table row inside text as a finite number; otherwise nothing,
// and the conversion is refused naming the word's line and the word.
std::optional<double> RowNumber(std::string_view text, std::string_view word);

// What a line of a correlation table holds: a row (its first two words,
// both finite numbers), the end of the table (an empty line), or neither,
// which refuses the conversion naming the line and the value: a table cut
// short by a line that cannot be read is not a measurement.
enum class TableLine { Row, End, Refused };
TableLine ReadTableLine(std::string_view text, std::string_view line, double& lag, double& value);

// The word as a decimal number when the whole word is a finite one; 0 for a
// word of text (one that begins with a letter); nothing for any other word
// (nan, "1<SOH>5" of a broken file), which is never read as its digits.
std::optional<double> WordNumber(std::string_view word);

// The words of a text from a position on.
class WordStream {
  public:
    WordStream(std::string_view text, std::size_t pos) : text_(text), pos_(pos) {}
    // The next word; nothing at the end of the text.
    std::optional<std::string_view> Next();
    // The next word as a number (WordNumber); nothing at the end of the text.
    std::optional<double> NextNumber();
    // Skips count words; false when the text ends first.
    bool Skip(long count);
    std::size_t Position() const { return pos_; }

  private:
    std::string_view text_;
    std::size_t pos_;
};

// The first word after the first delimiter that follows the first
// occurrence of key, as a number; nothing when the text lacks the key, the
// delimiter after it or a word after that.
std::optional<double> KeyedValue(std::string_view text, std::string_view key, char delimiter);

// The first word after the first occurrence of key (a key that ends in its
// own delimiter), as a number; nothing without the key or a word after it.
std::optional<double> WordAfter(std::string_view text, std::string_view key);

// Position after the first occurrence of the marker at or after from; npos
// when there is none.
std::size_t After(std::string_view text, std::string_view marker, std::size_t from = 0);

// Position of the line that follows the line holding pos; npos when there is
// none.
std::size_t NextLineStart(std::string_view text, std::size_t pos);

// The line at pos without its line end; pos moves to the next line (npos
// after the last one).
std::string_view TakeLine(std::string_view text, std::size_t& pos);

// The folder of a path with its trailing separator ("" for a bare name).
std::string FolderOf(const std::string& path);

// One measurement as converted: lag times in seconds and g(2)-1.
struct Measurement {
    std::vector<float> lags;
    std::vector<float> values;
    std::string description;
    double temperature = 0;  // degrees Celsius
    double time = 0;         // s, written in whole seconds
    double countRate = 0;
    double refractiveIndex = 0;
    double viscosity = 0;   // poise
    double angle = 0;       // degrees
    double wavelength = 0;  // m
};

// Writes the measurement as a DLSDAT file with its lag times as they are.
// Writes nothing and returns false when a number is not finite, a lag time is
// 0 or less, there are no rows or the file cannot be opened.
bool WriteMeasurement(const std::string& path, const Measurement& measurement);

}  // namespace dls_export
