// The program's main window under the Qt back end, shown at its picture size
// for Runs and Fits from its menus: no help wizard after a result, the model
// parametrized by D and s, and at the end the Run's arrays freed and the
// model's settings and run state given back.
#pragma once

#include <cstdint>

#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"

namespace velmor_qt_test {

class RunWindowFixture : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
        bWizardMessages = 0;
        FitControl.bParamsAsM = 0;
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        bWizardMessages = wizard_;
        AppWindowFixture::TearDown();
    }

    modeltest::ModelGlobalsGuard guard_;
    std::uint8_t wizard_ = bWizardMessages;
    runfittest::RunStateKept runState_;
};

}  // namespace velmor_qt_test
