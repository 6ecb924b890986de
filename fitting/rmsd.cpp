// The rmsd of data minus fit over the fitting windows of the loaded scans.
#include "fitting/rmsd.h"

#include <algorithm>
#include <cmath>

#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

std::uint8_t bRmsdScanRange = 0;
int iRmsdFirstScan = 1;
int iRmsdLastScan = 1;

std::vector<int> RmsdScans() {
    std::vector<int> scans;
    if (nScans < 1 || static_cast<int>(pnPoints.size()) <= nScans) {
        return scans;
    }
    const bool ordered = static_cast<int>(piScanOrder.size()) > nScans;
    int first = bFirstScanIsInitialProfile ? 2 : 1;
    int last = nScans;
    if (bRmsdScanRange) {
        first = std::max(iRmsdFirstScan, 1);
        last = std::min(iRmsdLastScan, nScans);
    }
    for (int k = first; k <= last; ++k) {
        const int i = ordered ? piScanOrder[k] : k;
        if (i >= 1 && i <= nScans && RecordHasFit(i)) {
            scans.push_back(i);
        }
    }
    return scans;
}

float CalculateRmsd() {
    double sum = 0.0;
    long count = 0;
    for (const int i : RmsdScans()) {
        if (!ppData[i] || !ppFit[i]) {
            continue;
        }
        // Limits left from another set (before a new set's limits are
        // applied) never reach past the scan's own points.
        for (int j = std::max(piFitFirst[i], 1); j <= piFitLast[i] && j <= pnPoints[i]; ++j) {
            const float d = ppData[i][j] - ppFit[i][j];
            sum += static_cast<double>(d) * d;
            ++count;
        }
    }
    const float rmsd = count > 0 ? static_cast<float>(std::sqrt(sum / count)) : 0.0f;
    FitControl.fRmsd = rmsd;
    FitControl.fRmsdPoints = static_cast<float>(count);
    return rmsd;
}
