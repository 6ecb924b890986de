// The van Holde-Weischet analysis run from the window as a user runs it:
// chosen by its command (292) at resolution 10, Run (213) on scans of one
// species (4.4 S, 6e-7 cm^2/s, twenty scans from 3000 s), then the left fit
// limit moved to 6.5 cm, right of the first scan's boundary (about 6.22 cm),
// and Run again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wiring/txla_app.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/run_state.h"
#include "tests/app/model_flags_fixture.h"
#include "tests/support/boundary_scans.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class VanHoldeWeischetRun : public ModelWindowFixture {
  protected:
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallStartupHooks();
        bWizardMessages = 0;
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
        ModelWindowFixture::TearDown();
    }

    modeltest::ModelGlobalsGuard guard;
};

// A fraction that stays empty down to resolution 4 ends the analysis with a
// message naming the scan and the fraction; the analysis shown before (its
// distribution and fits) stays shown without fit information, and the
// resolution is the one the user entered.
TEST_F(VanHoldeWeischetRun, AnEmptyFractionIsSaidAndTheEnteredResolutionKept) {
    boundary_scans::Shape shape;
    shape.times = boundary_scans::TwentyScans();
    shape.spacing = 0.005;
    shape.noise = 0.005;
    boundary_scans::Make(shape);
    for (int i = 1; i <= nScans; ++i) {
        ppFileNames[i] = "0000" + std::to_string(i) + ".ra1";
    }
    BuildDataPlots();
    session.answer(IdYes, "van Holde-Weischet for sedimentation?")
        .enter("10")
        .answer(IdNo, "show plot with extrapolation");
    Command(292);
    ASSERT_EQ(bModelVanHoldeWeischet, 1);
    Command(213);
    ASSERT_TRUE(pContiDistPlot) << session.transcriptText();
    ASSERT_EQ(nKernelComponents, 10);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(bFitInfoPending, 1);
    bFitInfoPending = 0;  // as the paint leaves it
    const std::vector<float> shown(ContiArrays[1] + 1, ContiArrays[1] + 1 + nGridArrayPoints);

    FitLeftLim = 6.5f;
    ApplyLeftFitLimit();
    session.clearTranscript();
    Command(213);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "scan 00001.ra1 leaves boundary fraction 2 empty at every resolution down to 4 - "
              "leave out early scans or lower the resolution");
    EXPECT_EQ(boxes[0].caption, "Van Holde Weischet Analysis");
    EXPECT_FLOAT_EQ(fContiResolution, 10.0f);
    EXPECT_TRUE(pContiDistPlot) << "the distribution of the run before";
    EXPECT_EQ(nKernelComponents, 10);
    EXPECT_EQ(std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + 1 + nGridArrayPoints), shown);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << "the fit curves of the run before";
    EXPECT_EQ(bFitInfoPending, 0) << "no rmsd or runs test of a run without result";
}

}  // namespace
