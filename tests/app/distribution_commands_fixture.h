// The main window with three loaded scans and a c(s) distribution over
// 0.5..15 S in steps of 0.1 S: two Gaussian peaks of area 0.4 at 3 S and 0.6
// at 7 S (widths 0.4 and 0.6 S), laid into the grid arrays and shown in the
// distribution plot, painted into a 1400 x 1000 client area.
#pragma once

#include <cmath>

#include "app/commands/integration_ranges.h"
#include "app/window/integrate_button.h"
#include "app/window/peak_labels.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/residual_bitmap.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/solution_params.h"
#include "tests/app/plot_mouse_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace plot_mouse_test {

class DistributionCommandsTest : public PlotMouseTest {
  protected:
    static constexpr int kPoints = 146;
    void SetUp() override {
        PlotMouseTest::SetUp();
        bModelContinuous = bModelContinuousInS = 1;
        fContiFf0 = 1.25f;
        SolutionParams = SolutionParamsRecord{};
        AllocGridArrays(kPoints);
        nKernelComponents = kPoints;
        for (int i = 1; i <= kPoints; ++i) {
            const float s = 0.4f + 0.1f * float(i);
            ContiArrays[0][i] = pContiGridAux[i] = s;
            ContiArrays[1][i] = Gauss(s, 3.0f, 0.4f, 0.4f) + Gauss(s, 7.0f, 0.6f, 0.6f);
        }
        ShowDistributionPlot();
        ASSERT_TRUE(pContiDistPlot);
        ASSERT_TRUE(Paint());
        session.clearTranscript();
    }
    void TearDown() override {
        DeletePeakLabels();
        bPeakButtonsBusy = bPeakButtonsValid = false;
        bIntegrationRangeRequested = false;
        ClearDistribution(false);
        FreeGridArrays();
        nKernelComponents = 0;
        bDistributionTransformed = bDistributionInStokesRadii = 0;
        bModelContinuous = bModelContinuousInS = 0;
        fContiFf0 = savedFf0_;
        SolutionParams = SolutionParamsRecord{};
        PlotMouseTest::TearDown();
    }
    // A normal density of the given area, centre and standard deviation.
    static float Gauss(float s, float centre, float sd, float area) {
        const float d = (s - centre) / sd;
        return area * std::exp(-0.5f * d * d) / (sd * 2.5066283f);
    }
    CWINPlot& dist() { return *pContiDistPlot; }
    int DistX(float s) { return dist().PixelX(s); }

  private:
    float savedFf0_ = fContiFf0;
};

}  // namespace plot_mouse_test
