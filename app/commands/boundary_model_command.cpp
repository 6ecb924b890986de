// "transform g(s*) (as ASCII) to direct boundary model" (533): reads the
// six-column g(s*) export of a dcdt analysis and shows the direct boundary
// model it makes of the loaded scans, with the data range and the fit
// information.
#include <string>

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/boundary_model.h"
#include "fitting/fit_info_text.h"
#include "numerics/arrays.h"
#include "numerics/matrix_file.h"
#include "platform/ui.h"
#include "plot/main_plots.h"
#include "state/run_state.h"

namespace {

constexpr int kGsFileColumns = 6;

}  // namespace

void TXLAWindow::CmGsStarToBoundaryModel() {
    platform::messageBox(
        "1) calculate g(s*) by dcdt (uncorrected s)\n2) write graph data to disk as ASCII (with "
        "error estimates)",
        "Make direct boundary model from g(s*)");
    std::string path;
    if (!OpenFileDialog(path, "select g*(s) ASCII file from dcdt analysis")) {
        return;
    }
    int rows = 0;
    // A file that cannot be read has been reported by the reader.
    float** columns = ReadMatrixFileColumns(path.c_str(), kGsFileColumns, &rows);
    if (columns == nullptr) {
        return;
    }
    const bool made = MakeBoundaryModelFromGs(columns, kGsFileColumns, rows, path);
    free_matrix(columns, 1, kGsFileColumns, 1, rows);
    if (!made) {
        return;
    }
    CurrentPlots.bFitCurvesValid = 1;
    // The model is the scans' result now, as a Run's is: its rms per scan
    // goes beside the data.
    WriteScanRms();
    // The repaint that the new data range asks for shows the fit information
    // with the model's rmsd, as after a Run.
    bFitInfoPending = 1;
    CmDataRange();
    DisplayBestParams(this);
}
