// Load New Files for electrophoresis scans (290): ordinary scan files,
// marked as electrophoresis data by the load (bAltScanFormat), after which
// electrophoresis of discrete species in a linear column is selected, unless
// the load gave electrophoresis scans their own analysis back. A parameter
// file the load takes selects that model again itself, whatever came back.
#include "app/commands/kind_analysis.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_format.h"
#include "numerics/scoped_value.h"

void TXLAWindow::CmLoadElectrophoresisData() {
    const OwnAnalysisOfLoad own(kElectrophoresisData);
    {
        // The request to mark the loaded scans holds for this load alone,
        // however the load ends: a load given up with an exception (a
        // numerical failure the window refuses the command with) must not
        // mark the next plain load.
        const ScopedValue request(bAltFormatLoadRequested, std::uint8_t{1});
        CmLoadNewFiles();
    }
    if (bAltScanFormat && nScans > 0 && !own.CameBack()) {
        CmModelElectrophoresisLamm();
    }
}
