// The clipboard tables (see app/window/clipboard_columns.h).
#include "app/window/clipboard_columns.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string>

#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "platform/ui.h"

namespace {

// One cell: the separator before it (none for a row's first cell) and the
// number as printf's %g writes it (6 significant digits), always with a
// decimal point whatever the locale; an empty cell has no number.
class TableText {
  public:
    // The text of rows x columns cells is held in one piece from the start;
    // growing it cell by cell would copy it over and over.
    TableText(int rows, int columns) {
        text_.reserve(static_cast<std::size_t>(rows) *
                      (static_cast<std::size_t>(columns) * (kLongestCell + 1)));
    }
    void Cell(float value) {
        Separate();
        char digits[32];
        const auto written = std::to_chars(std::begin(digits), std::end(digits), value,
                                           std::chars_format::general, 6);
        text_.append(digits, written.ptr);
    }
    void EmptyCell() { Separate(); }
    void EndRow() {
        text_ += '\n';
        rowStarted_ = false;
    }
    const std::string& str() const { return text_; }

  private:
    // "-1.17549e-38": sign, six digits, point and exponent.
    static constexpr std::size_t kLongestCell = 12;
    void Separate() {
        if (rowStarted_) {
            text_ += '\t';
        }
        rowStarted_ = true;
    }
    std::string text_;
    bool rowStarted_ = false;
};

}  // namespace

bool CopyColumnsToClipboard(const float* abscissa, const float* const* columns, int first, int last,
                            int n, const int* order, const int* columnLast) {
    // A reversed range would size the table below zero rows; nothing is copied.
    if (last < first) {
        return true;
    }
    TableText table(last - first + 1, n + 1);
    for (int k = first; k <= last; ++k) {
        table.Cell(abscissa[k]);
        for (int i = 1; i <= n; ++i) {
            const int column = order ? order[i] : i;
            if (columnLast && k > columnLast[column]) {
                table.EmptyCell();
            } else {
                table.Cell(columns[column][k]);
            }
        }
        table.EndRow();
    }
    return platform::clipboardText(table.str());
}

bool CopyPairColumnsToClipboard(const float* const* abscissas, const float* const* values,
                                const int* first, const int* last, int n, const int* order) {
    int rows = 0;
    for (int j = 1; j <= n; ++j) {
        rows = std::max(rows, last[j] - first[j] + 1);
    }
    if (rows < 1) {
        return true;
    }
    TableText table(rows, 2 * n);
    for (int r = 0; r < rows; ++r) {
        for (int j = 1; j <= n; ++j) {
            const int curve = order ? order[j] : j;
            const int k = first[curve] + r;
            if (k <= last[curve]) {
                table.Cell(abscissas[curve][k]);
                table.Cell(values[curve][k]);
            } else {
                table.EmptyCell();
                table.EmptyCell();
            }
        }
        table.EndRow();
    }
    return platform::clipboardText(table.str());
}

void ReportClipboardCopy(bool taken) {
    if (taken) {
        PlayOkSound();
        return;
    }
    PlayErrorSound();
    platform::messageBox(
        "could not open the clipboard", "ERROR",
        {platform::Buttons::Ok, platform::Icon::Stop, platform::Owner::MainWindow});
    EndSound();
}
