// The program's main window under the Qt back end with what a run leaves:
// three sigmoid scans loaded with fits a little off the data, and a c(s) of
// two peaks. The distribution, its model flags and the fits go afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "data/data_set.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/qt/app_window_fixture.h"

namespace velmor_qt_test {

class FittedScansWindowFixture : public AppWindowFixture {
  protected:
    void TearDown() override {
        ClearDistribution(false);
        nKernelComponents = 0;
        bModelContinuous = bModelContinuousInS = 0;
        CurrentPlots.bFitCurvesValid = 0;
        AppWindowFixture::TearDown();
    }

    // The window shown at 1100 x 800 with three scans whose fits lie a
    // little off the data (by 0.004 sin(0.3 k + s) at point k of scan s), as
    // a run leaves them, and their residuals.
    void LoadFittedScans() {
        showWindowAtPictureSize();
        LoadSigmoidScans(&main(), folder_.path().toStdString() + "/", 3);
        ASSERT_EQ(nScans, 3);
        for (int s = 1; s <= nScans; ++s) {
            for (int k = 1; k <= pnPoints[s]; ++k) {
                ppFit[s][k] = ppData[s][k] - 0.004f * std::sin(0.3f * float(k) + float(s));
            }
        }
        CurrentPlots.bFitCurvesValid = 1;
        UpdateResiduals(true);
    }

    // A c(s) over 0-15 S (100 points), not yet shown, with Gaussian peaks at
    // 3 S (width 0.25 S) and at 7 S (width 0.35 S) of the heights given.
    static void SetTwoPeaks(double heightAt3, double heightAt7) {
        bModelContinuous = bModelContinuousInS = 1;
        const int n = 100;
        nKernelComponents = n;
        AllocGridArrays(n);
        for (int i = 1; i <= n; ++i) {
            const double s = 15.0 * (i - 1) / (n - 1);
            ContiArrays[0][i] = float(s);
            ContiArrays[1][i] = float(heightAt3 * std::exp(-std::pow((s - 3) / 0.25, 2)) +
                                      heightAt7 * std::exp(-std::pow((s - 7) / 0.35, 2)));
        }
    }
};

}  // namespace velmor_qt_test
