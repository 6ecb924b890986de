// Matrix text files: one line per matrix row, every value written as "\t%f"
// and a line end after the last column. Read back with any white space
// between the numbers; whatever follows the expected numbers on a line is
// ignored, and every line of the file is one row (the last also without a
// line end; blank lines after it are none).
//
// Failures are shown in the error box without ending the program.
#pragma once

#include <string>

// Write rows firstRow..lastRow, each with columns firstColumn..lastColumn, of
// a float or double matrix to the file, replaced whole or left as it was. A
// file that cannot be written is said in a box and gives false.
bool WriteMatrixFile(float** m, int firstRow, int lastRow, int firstColumn, int lastColumn,
                     const char* path);
bool WriteDMatrixFile(double** m, int firstRow, int lastRow, int firstColumn, int lastColumn,
                      const char* path);
// The text WriteMatrixFile writes.
std::string MatrixFileText(float** m, int firstRow, int lastRow, int firstColumn, int lastColumn);

// Reads a file of `columns` numbers per line into a new float matrix indexed
// [column][row] (columns 1..columns, rows 1..*rowCount), so that m[1] is the
// first column over all rows. The caller releases it with free_matrix over
// the same ranges. A file that cannot be opened, whose numbers run short or
// that holds a value that is not finite (nan, inf, 1e308; its row named) is
// reported with the reason; the result is then null and *rowCount 0.
float** ReadMatrixFileColumns(const char* path, int columns, int* rowCount);

// As ReadMatrixFileColumns, but indexed [row][column].
float** ReadMatrixFile(const char* path, int columns, int* rowCount);
