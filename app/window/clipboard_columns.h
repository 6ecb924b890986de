// The clipboard tables: the format that the copy commands, the equilibrium
// display's copies and the calculators hand to a spreadsheet. Cells are
// separated by a tab and every row, the last one too, ends with a line feed.
// Each number is written as a standard stream writes a float by default: at
// most 6 significant digits, exponent notation below 1e-4 and from 1e6 on
// (1.2345e-05, 1e+08, 2.5). Tables and arrays are 1-based.
#pragma once

// Puts rows k = first..last on the clipboard as text. Row k holds
// abscissa[k], then, for i = 1..n, columns[order[i]][k] (columns[i][k] when
// order is null). With columnLast, column c holds values only up to row
// columnLast[c]; its cells below are empty. An empty range (last < first)
// leaves the clipboard as it was. Returns whether the clipboard took the
// table (true for the empty range).
bool CopyColumnsToClipboard(const float* abscissa, const float* const* columns, int first, int last,
                            int n, const int* order = nullptr, const int* columnLast = nullptr);

// Puts curves with abscissas of their own on the clipboard: curve j (taken as
// order[1..n], or 1..n) gives the two columns abscissas[j] and values[j] over
// its range first[j]..last[j]. Row r holds point first[j] + r of every curve
// that long and two empty cells for a curve that ended, so every row has
// 2 n cells. The rows number the longest range. Returns whether the clipboard
// took the table (true when there is nothing to copy).
bool CopyPairColumnsToClipboard(const float* const* abscissas, const float* const* values,
                                const int* first, const int* last, int n,
                                const int* order = nullptr);

// After a copy command: the ok sound when the clipboard took the copy;
// otherwise the error sound and the box "could not open the clipboard".
void ReportClipboardCopy(bool taken);
