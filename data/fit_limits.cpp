#include <cstdio>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "numerics/error_box.h"
#include "state/model_params.h"
#include "state/serial_fit.h"

namespace {

// Distance the limits keep from meniscus and bottom, cm.
constexpr float kLimitMargin = 0.01f;

void SetLastGridPointInside() {
    for (int k = nGridPoints; k >= 1; --k) {
        if (pGridRadius[k] <= FitRightLim) {
            iGridFitLast = k;
            return;
        }
    }
}

}  // namespace

void UpdateFitRangeMeans() {
    float sum = 0;
    int count = 0;
    for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
        sum += pGridMean[k];
        ++count;
    }
    fGridMeanSum = static_cast<float>(nScans) * sum;
    fGridMeanCount = static_cast<float>(nScans) * static_cast<float>(count);
    for (int i = 1; i <= nScans; ++i) {
        float rowSum = 0;
        for (int k = iGridFitFirst; k <= iGridFitLast; ++k) {
            rowSum += ppGridData[i][k];
        }
        pScanMean[i] = count > 0 ? rowSum / static_cast<float>(count) : 0.0f;
    }
}

void ApplyLeftFitLimit() {
    bDataChanged = 1;
    for (int i = 1; i <= nScans; ++i) {
        if (FitLeftLim < ppRadius[i][1]) {
            FitLeftLim = ppRadius[i][1];
        }
    }
    if (!bDlsData && (FitLeftLim < Meniscus.fValue + kLimitMargin || FitLeftLim > Bottom.fValue)) {
        FitLeftLim = Meniscus.fValue + kLimitMargin;
    }
    if (nInitialPoints > 0) {
        ExtrapolateInitialProfileLeft();
    }
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            if (ppRadius[i][k] >= FitLeftLim) {
                piFitFirst[i] = k;
                break;
            }
        }
    }
    if (nGridPoints < 1) {
        return;
    }
    for (int k = 1; k <= nGridPoints; ++k) {
        if (pGridRadius[k] >= FitLeftLim) {
            iGridFitFirst = k;
            break;
        }
    }
    SetLastGridPointInside();
    UpdateFitRangeMeans();
}

void ApplyRightFitLimit() {
    bDataChanged = 1;
    if (!bDlsData) {
        for (int i = 1; i <= nScans; ++i) {
            const float last = ppRadius[i][pnPoints[i]];
            if (last < FitRightLim) {
                if (!bBatchMode) {
                    char text[400];
                    std::snprintf(text, sizeof text,
                                  "possible problem with right limit in file %s\nsetting right "
                                  "limit to %1.3f",
                                  ppFileNames[i].c_str(), last);
                    ErrorBox(text, 0);
                }
                FitRightLim = last;
            }
        }
        if (FitRightLim < Meniscus.fValue || FitRightLim < FitLeftLim ||
            FitRightLim > Bottom.fValue - kLimitMargin) {
            FitRightLim = Bottom.fValue - kLimitMargin;
        }
    }
    if (nInitialPoints > 0) {
        ExtrapolateInitialProfileRight();
    }
    for (int i = 1; i <= nScans; ++i) {
        for (int k = pnPoints[i]; k >= 1; --k) {
            if (ppRadius[i][k] <= FitRightLim) {
                piFitLast[i] = k;
                break;
            }
        }
    }
    if (nGridPoints < 1) {
        return;
    }
    SetLastGridPointInside();
    UpdateFitRangeMeans();
}
