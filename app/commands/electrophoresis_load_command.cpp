// Load New Files for electrophoresis scans (290): ordinary scan files,
// marked as electrophoresis data by the load (bAltScanFormat), after which
// electrophoresis of discrete species in a linear column is selected.
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "data/scan_format.h"

void TXLAWindow::CmLoadElectrophoresisData() {
    bAltFormatLoadRequested = 1;
    CmLoadNewFiles();
    bAltFormatLoadRequested = 0;
    if (bAltScanFormat && nScans > 0) {
        CmModelElectrophoresisLamm();
    }
}
