// Load New Files for electrophoresis scans (290): ordinary scan files,
// marked as electrophoresis data by the load (bAltScanFormat), after which
// electrophoresis of discrete species in a linear column is selected, unless
// the load gave electrophoresis scans their own analysis back or did not end
// whole. A parameter file the load takes selects that model again itself,
// whatever came back.
#include "app/commands/kind_analysis.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/load_as_one_step.h"
#include "data/scan_format.h"
#include "numerics/scoped_value.h"

void TXLAWindow::CmLoadElectrophoresisData() {
    const LoadAsOneStep step;
    const OwnAnalysisOfLoad own(kElectrophoresisData);
    {
        // The request to mark the loaded scans holds for this load alone,
        // however the load ends: a load given up with an exception (a
        // numerical failure the window refuses the command with) must not
        // mark the next plain load.
        const ScopedValue request(bAltFormatLoadRequested, std::uint8_t{1});
        CmLoadNewFiles();
    }
    // A load that did not end whole leaves the model of the set still loaded.
    if (step.LoadedWhole() && bAltScanFormat && nScans > 0 && !own.CameBack()) {
        CmModelElectrophoresisLamm();
    }
}
