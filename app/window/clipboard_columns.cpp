// The shared-abscissa clipboard table (see app/window/clipboard_columns.h).
#include "app/window/clipboard_columns.h"

#include <sstream>
#include <string>

#include "platform/system.h"

void CopyColumnsToClipboard(const float* abscissa, const float* const* columns, int first, int last,
                            int n, const int* order) {
    // A reversed range would size the table below zero rows; nothing is copied.
    if (last < first) {
        return;
    }
    std::ostringstream table;
    for (int k = first; k <= last; ++k) {
        table << abscissa[k];
        for (int i = 1; i <= n; ++i) {
            const int column = order ? order[i] : i;
            table << '\t' << columns[column][k];
        }
        table << '\n';
    }
    platform::clipboardText(table.str());
}
