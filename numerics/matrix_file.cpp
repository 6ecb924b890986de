#include "numerics/matrix_file.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>

#include "numerics/arrays.h"
#include "numerics/error_box.h"
#include "numerics/refused_value.h"
#include "numerics/write_failure.h"

namespace {

void reportFailure(const char* what, const char* path) {
    const std::string text = std::string("\n\aAttention: could not ") + what + " " + path;
    ErrorBox(text.c_str(), 0);
}

template <class T>
bool writeMatrix(T** m, int firstRow, int lastRow, int firstColumn, int lastColumn,
                 const char* path) {
    const std::string target = path ? path : "";
    const platform::WriteResult result = platform::replaceFileWhole(target, [&](std::FILE* file) {
        // A block without columns has no lines at all, not even empty ones.
        for (int i = firstRow; i <= lastRow && firstColumn <= lastColumn; ++i) {
            for (int j = firstColumn; j <= lastColumn; ++j) {
                std::fprintf(file, "\t%f", static_cast<double>(m[i][j]));
            }
            std::fputc('\n', file);
        }
    });
    if (!result) {
        SayWriteFailed("\n\aAttention: could not open " + target, "Error", result);
    }
    return result.ok;
}

// Every line is a row, whatever its length; a last line without a line end
// counts too.
int countLines(std::FILE* file) {
    int lines = 0;
    int previous = '\n';
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            ++lines;
        }
        previous = c;
    }
    if (previous != '\n') {
        ++lines;
    }
    return lines;
}

// The next word of the file after white space (line ends too): its
// characters up to the next white space, which stays unread. Empty at the
// end of the file.
std::string nextWord(std::FILE* file) {
    std::string word;
    int c = std::fgetc(file);
    while (c != EOF && std::isspace(c)) {
        c = std::fgetc(file);
    }
    for (; c != EOF && !std::isspace(c); c = std::fgetc(file)) {
        word += static_cast<char>(c);
    }
    if (c != EOF) {
        std::ungetc(c, file);
    }
    return word;
}

void skipRestOfLine(std::FILE* file) {
    for (int c = std::fgetc(file); c != EOF && c != '\n'; c = std::fgetc(file)) {
    }
}

// Reads the file row by row; element (row, column) goes to m[row][column], or
// to m[column][row] when byColumns is set.
float** readMatrix(const char* path, int columns, int* rowCount, bool byColumns) {
    *rowCount = 0;
    std::FILE* file = std::fopen(path, "r");
    if (!file) {
        reportFailure("open", path);
        return nullptr;
    }
    const int rows = countLines(file);
    if (std::ferror(file)) {
        ErrorBox(("\n\aAttention: " + UnreadFileText(path, errno)).c_str(), 0);
        std::fclose(file);
        return nullptr;
    }
    float** m = byColumns ? matrix(1, columns, 1, rows) : matrix(1, rows, 1, columns);
    std::rewind(file);
    for (int i = 1; i <= rows; ++i) {
        for (int j = 1; j <= columns; ++j) {
            const std::string word = nextWord(file);
            const FieldNumber number = ReadFieldNumber(word);
            // A value that cannot be a measurement refuses the whole file;
            // values that run short, or text, cannot be read.
            const bool read = !word.empty() && !number.isWord;
            if (read && !number.why().empty()) {
                ErrorBox(
                    ("\n\aAttention: " + RefusedValueText(path, i, word, number.why())).c_str(), 0);
            } else if (!read) {
                reportFailure("read from", path);
            }
            const float value = static_cast<float>(number.value);
            if (!read || !number.why().empty()) {
                if (byColumns) {
                    free_matrix(m, 1, columns, 1, rows);
                } else {
                    free_matrix(m, 1, rows, 1, columns);
                }
                std::fclose(file);
                return nullptr;
            }
            (byColumns ? m[j][i] : m[i][j]) = value;
        }
        skipRestOfLine(file);
    }
    std::fclose(file);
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

float** ReadMatrixFileColumns(const char* path, int columns, int* rowCount) {
    return readMatrix(path, columns, rowCount, true);
}

float** ReadMatrixFile(const char* path, int columns, int* rowCount) {
    return readMatrix(path, columns, rowCount, false);
}
