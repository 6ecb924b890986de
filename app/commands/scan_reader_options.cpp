// The reader option of the Loading Options menu: the n-column layout of scan
// files, in which every row holds a fixed number of values. The count offered
// is the one the loaded scans' files hold; a file whose rows hold another
// count is refused by the reader, naming its line.

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/number_prompts.h"
#include "platform/ui.h"
#include "platform/window.h"

namespace {

// A row needs the radius and the signal; more columns than this are no
// scan file.
constexpr float kFewestColumns = 2;
constexpr float kMostColumns = 1000;

// The columns the rows of the loaded scans' files hold, those of the first
// scan's file; the count set before when no scan file is loaded or it cannot
// be read.
int ColumnsOfTheLoadedFiles() {
    if (nScans > 0 && !bDlsData && ppFilePaths.size() > 1) {
        const int columns = ScanFileColumns(ppFilePaths[1].c_str());
        if (columns >= kFewestColumns && columns <= kMostColumns) {
            return columns;
        }
    }
    return nDataColumns;
}

}  // namespace

void TXLAWindow::CmSetNColumns() {
    platform::Window& window = platform::mainWindow();
    if (bNColumns) {
        bNColumns = 0;
        window.checkItem(265, false);
        return;
    }
    static constexpr NumberField kColumns{.name = "number of columns"};
    const int offered = ColumnsOfTheLoadedFiles();
    int columns = offered;
    if (!EnterCheckedCount(&window, kColumns, &columns, offered,
                           "enter number of columns in data file (r|A|?...)", "SET N COLUMNS")) {
        return;
    }
    if (!(columns >= kFewestColumns && columns < kMostColumns + 1)) {
        platform::messageBox(
            "a data file needs 2 to 1000 columns: the radius, the signal and the "
            "columns that follow",
            "SET N COLUMNS");
        return;
    }
    nDataColumns = columns;
    bNColumns = 1;
    window.checkItem(265, true);
}
