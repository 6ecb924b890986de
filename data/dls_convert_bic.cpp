// Converters of the BIC programs' exports: a stream of words whose
// positions say what they hold, then the rows of lag time (microseconds) and
// raw correlation over the baseline.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/dls_convert.h"
#include "data/dls_export_text.h"

using dls_export::Measurement;

namespace {

constexpr std::size_t kMaxLine = 99;
constexpr std::size_t kBicMaxDescription = 199;

// Where the two exports keep their numbers (word numbers from 1).
struct BicLayout {
    int secondCountWord;  // 0: one channel count
    int rowsWord;
};

// A channel count: the floor of the word, 0 when it is not a count.
long ChannelCount(double word) {
    const double count = std::floor(word);
    return count >= 1 && count < 1e9 ? static_cast<long>(count) : 0;
}

// The words 1..last of the stream, numbered from 1; false when the text ends
// first.
bool ReadWords(dls_export::WordStream& words, int last, std::vector<double>& numbers) {
    numbers.assign(last + 1, 0.0);
    for (int k = 1; k <= last; ++k) {
        const auto value = words.NextNumber();
        if (!value) {
            return false;
        }
        numbers[k] = *value;
    }
    return true;
}

// The up to four lines after the rows (sample, operator and two more), the
// rest of the last row's line skipped.
std::string DescriptionAfterRows(std::string_view text, std::size_t pos) {
    std::string lines[5];
    for (std::string& line : lines) {
        if (pos == std::string_view::npos) {
            break;
        }
        line = std::string(dls_export::TakeLine(text, pos).substr(0, kMaxLine));
    }
    char description[kBicMaxDescription + 1];
    std::snprintf(description, sizeof description, "sample: %s, operator: %s, %s, %s",
                  lines[1].c_str(), lines[2].c_str(), lines[3].c_str(), lines[4].c_str());
    return description;
}

bool ConvertBic(const char* input, const char* output, const BicLayout& layout,
                bool withDescription) {
    std::string text;
    if (!dls_export::ReadExportText(input, text)) {
        return false;
    }
    dls_export::WordStream words(text, 0);
    std::vector<double> w;
    if (!ReadWords(words, layout.rowsWord - 1, w)) {
        dls_export::RefuseConversion("it ends before the correlation table");
        return false;
    }
    long points = ChannelCount(w[7]);
    if (layout.secondCountWord > 0) {
        points += ChannelCount(w[layout.secondCountWord]);
    }
    const double baseline = w[23];
    Measurement m;
    // Every word of a row is a number: a word of text or a broken one there
    // refuses the export instead of being read as 0.
    const auto rowNumber = [&]() -> std::optional<double> {
        const auto word = words.Next();
        if (!word) {
            dls_export::RefuseConversion("it ends before its " + std::to_string(points) +
                                         " rows of the correlation table");
            return std::nullopt;
        }
        return dls_export::RowNumber(text, *word);
    };
    for (long k = 0; k < points; ++k) {
        const auto lag = rowNumber();
        const auto raw = lag ? rowNumber() : std::nullopt;
        if (!lag || !raw) {
            return false;
        }
        m.lags.push_back(static_cast<float>(*lag * 1e-6));
        // A baseline of 0 gives values that are not finite: nothing is written.
        m.values.push_back(static_cast<float>(*raw / baseline - 1.0));
    }
    if (withDescription) {
        m.description = DescriptionAfterRows(text, words.Position());
    }
    m.countRate = w[2];
    m.angle = w[9];
    m.wavelength = w[10] * 1e-9;
    m.temperature = w[11] - 273.15;
    m.viscosity = w[12] * 0.01;
    m.refractiveIndex = w[14];
    return dls_export::WriteMeasurement(output, m);
}

}  // namespace

bool ConvertBIC9kdlsw(const char* input, const char* output) {
    return ConvertBic(input, output, BicLayout{21, 38}, true);
}

bool ConvertOldDosBIC(const char* input, const char* output) {
    return ConvertBic(input, output, BicLayout{0, 24}, false);
}
