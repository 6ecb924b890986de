// The clipboard table with one shared abscissa column: the format that the
// copy commands, the equilibrium display's copies and the calculators hand to
// a spreadsheet.
#pragma once

// Puts rows k = first..last on the clipboard as text. Row k holds
// abscissa[k], then, for i = 1..n, columns[order[i]][k] (columns[i][k] when
// order is null); cells are separated by a tab and every row, the last one
// too, ends with a line feed. Each number is written as a standard stream
// writes a float by default: at most 6 significant digits, exponent notation
// below 1e-4 and from 1e6 on (1.2345e-05, 1e+08, 2.5). columns and order are
// 1-based tables, like the arrays they point to. An empty range (last <
// first) leaves the clipboard as it was; a clipboard that cannot be opened
// loses the table without a message.
void CopyColumnsToClipboard(const float* abscissa, const float* const* columns, int first, int last,
                            int n, const int* order = nullptr);
