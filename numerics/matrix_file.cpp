#include "numerics/matrix_file.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>

#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/formatted_text.h"
#include "numerics/refused_value.h"
#include "numerics/text_file.h"
#include "numerics/write_failure.h"

namespace {

void reportFailure(const char* what, const char* path) {
    const std::string text = std::string("\n\aAttention: could not ") + what + " " + path;
    ErrorBox(text.c_str(), 0);
}

template <class T>
std::string matrixText(T** m, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    std::string text;
    // A block without columns has no lines at all, not even empty ones.
    for (int i = firstRow; i <= lastRow && firstColumn <= lastColumn; ++i) {
        for (int j = firstColumn; j <= lastColumn; ++j) {
            text += FormattedText("\t%f", static_cast<double>(m[i][j]));
        }
        text += '\n';
    }
    return text;
}

template <class T>
bool writeMatrix(T** m, int firstRow, int lastRow, int firstColumn, int lastColumn,
                 const char* path) {
    const std::string target = path ? path : "";
    const platform::WriteResult result = platform::replaceFileWhole(
        target, matrixText(m, firstRow, lastRow, firstColumn, lastColumn));
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + target, "Error", result);
    }
    return result.ok;
}

// The words of the text after a position, white space (line ends too)
// between them; the line of the last word taken.
class Words {
  public:
    explicit Words(std::string_view text) : text_(text) {}

    // The next word; empty at the end of the text.
    std::string_view next() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) {
            line_ += text_[at_] == '\n' ? 1 : 0;
            ++at_;
        }
        const std::size_t start = at_;
        while (at_ < text_.size() && !std::isspace(static_cast<unsigned char>(text_[at_]))) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }

    void skipRestOfLine() {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
        line_ += end == std::string_view::npos ? 0 : 1;
    }

    int line() const { return line_; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
};

// Why a row could not be read: the word that is no number, or how many of
// the numbers a row needs the file still held.
std::string whyNotRead(int row, int line, std::string_view word, int found, int columns) {
    if (!word.empty()) {
        return RefusedValueOnLine(line, word, kNotANumber);
    }
    return "row " + std::to_string(row) + " holds " + std::to_string(found) + " of the " +
           std::to_string(columns) + " numbers of a row";
}

// Reads the file row by row; element (row, column) goes to m[row][column], or
// to m[column][row] when byColumns is set. Every line is a row, the last one
// also without a line end; blank lines after it are none.
float** readMatrix(const char* path, int columns, int* rowCount, bool byColumns) {
    *rowCount = 0;
    const TextFile file = ReadTextFile(path ? path : "");
    if (file.result == TextFileResult::NotOpened) {
        reportFailure("open", path);
        return nullptr;
    }
    if (!file.read()) {
        ErrorBox(("\n\aAttention: " + file.whyWithPath(path)).c_str(), 0);
        return nullptr;
    }
    const std::string text = PlainText(file.text);
    const int rows = static_cast<int>(TextLines(text).size());
    float** m = byColumns ? matrix(1, columns, 1, rows) : matrix(1, rows, 1, columns);
    Words words(text);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            const std::string_view word = words.next();
            const FieldNumber number = ReadFieldNumber(word);
            // A value that cannot be a measurement refuses the whole file;
            // values that run short, or text, cannot be read.
            const bool read = !word.empty() && !number.isWord;
            if (read && !number.why().empty()) {
                ErrorBox(
                    ("\n\aAttention: " + RefusedValueText(path, words.line(), word, number.why()))
                        .c_str(),
                    0);
            } else if (!read) {
                ErrorBox(("\n\aAttention: could not read from " + std::string(path) + "\n" +
                          whyNotRead(i, words.line(), word, j - 1, columns))
                             .c_str(),
                         0);
            }
            if (!read || !number.why().empty()) {
                if (byColumns) {
                    free_matrix(m, 1, columns, 1, rows);
                } else {
                    free_matrix(m, 1, rows, 1, columns);
                }
                return nullptr;
            }
            (byColumns ? m[j][i] : m[i][j]) = static_cast<float>(number.value);
        }
        words.skipRestOfLine();
    }
    *rowCount = rows;
    return m;
}

}  // namespace

bool WriteMatrixFile(float** m, int firstRow, int lastRow, int firstColumn, int lastColumn,
                     const char* path) {
    return writeMatrix(m, firstRow, lastRow, firstColumn, lastColumn, path);
}

bool WriteDMatrixFile(double** m, int firstRow, int lastRow, int firstColumn, int lastColumn,
                      const char* path) {
    return writeMatrix(m, firstRow, lastRow, firstColumn, lastColumn, path);
}

std::string MatrixFileText(float** m, int firstRow, int lastRow, int firstColumn, int lastColumn) {
    return matrixText(m, firstRow, lastRow, firstColumn, lastColumn);
}

float** ReadMatrixFileColumns(const char* path, int columns, int* rowCount) {
    return readMatrix(path, columns, rowCount, true);
}

float** ReadMatrixFile(const char* path, int columns, int* rowCount) {
    return readMatrix(path, columns, rowCount, false);
}
