// The program's main window under the Qt back end, shown at 1100 x 800
// without the wizard's messages, for tests that run a distribution model:
// the distribution, the kernel and the normal equations a run leaves are
// freed afterwards, and the model's globals, the regularization choice, the
// threads, the wizard switch and the paths come back as the test found them.
#pragma once

#include <cstdint>
#include <string>

#include "data/file_list.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/work_blocks.h"
#include "plot/main_plots.h"
#include "state/lamm_option_settings.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace velmor_qt_test {

class DistributionWindowFixture : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
        bWizardMessages = 0;
    }
    void TearDown() override {
        ClearDistribution(false);
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        nKernelComponents = 0;
        CurrentPlots.bFitCurvesValid = 0;
        AppWindowFixture::TearDown();
    }

  private:
    modeltest::ModelGlobalsGuard guard_;
};

}  // namespace velmor_qt_test
