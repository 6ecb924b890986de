// A small loaded set made in memory: three scans from 6.0 to 7.2 cm every
// 0.01 cm whose signal rises from 0.02 with radius and scan, fits slightly
// off the data, meniscus, bottom and fit limits set and the common grid
// built. The caller holds a headless session and restores the globals.
#pragma once

#include <cmath>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "state/model_params.h"

namespace rising_scans {

inline void Make() {
    FreeDataSet();
    const int n = 3;
    const int points = 121;
    AllocateScanArrays(n);
    nScans = n;
    for (int i = 1; i <= n; ++i) {
        ScanHeader& h = pScanHeaders[i];
        h.cType = 'F';
        h.fRpm = 50000;
        h.dTime = h.dRecordedTime = 1000.0 * i;
        h.fTemperature = 20;
        pnPoints[i] = points;
        for (auto* rows :
             {&ppRadius, &ppData, &ppFit, &ppComponentSignal, &ppResiduals, &ppThirdColumn}) {
            (*rows)[i] = vector(1, points);
        }
        for (int j = 1; j <= points; ++j) {
            const float x = static_cast<float>(j) / static_cast<float>(points);
            ppRadius[i][j] = static_cast<float>(6.0 + 0.01 * (j - 1));
            ppData[i][j] = 0.02f + 1.2f * x * static_cast<float>(i) / 3.0f;
            ppFit[i][j] = ppData[i][j] * 0.97f + 0.004f * static_cast<float>(j % 3);
            ppComponentSignal[i][j] = ppResiduals[i][j] = 0;
            ppThirdColumn[i][j] = 1;
        }
        piScanOrder[i] = i;
    }
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    FitLeftLim = 6.05f;
    FitRightLim = 7.1f;
    BuildCommonRadialGrid();
}

}  // namespace rising_scans
