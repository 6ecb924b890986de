// The continuous-model variants under the Qt back end, chosen from the menu
// commands as a user chooses them: the Parameters dialog of c(s,f/f0) with
// its f/f0 grid, 2-D regularization and plot choices
// (parameters_cs_ff0.png), that of the hybrid c(s)/ls-g*(s) with its
// threshold and discrete component (parameters_hybrid.png), and the window
// after a c(s,f/f0) run on two species of different frictional ratios
// (cs_ff0_run.png). See saveScreenshot for where the pictures go.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/model_params_transfer.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/qt/distribution_window_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using namespace velmor_qt_test;

class VariantParamsQtTest : public DistributionWindowFixture {
  protected:
    void SetUp() override {
        DistributionWindowFixture::SetUp();
        bRegTikhonov = 1;
        bRegMaxEnt = bRegShowBoth = 0;
    }
    // The model chosen by its commands; the notes they show on the way (a
    // change of regularization) are closed.
    void Select(std::initializer_list<int> commands) {
        ModalScript notes({});
        for (int id : commands) {
            main().DispatchCommand(id);
        }
    }
    // The Parameters dialog of the selected model, looked at and closed:
    // its title, the texts of the given controls and whether each shows.
    struct Seen {
        std::string title;
        std::vector<std::string> texts;
        std::vector<bool> shown;
    };
    Seen LookAtParameters(const std::vector<int>& edits, const char* picture) {
        Seen seen;
        ModalScript script({[&](QWidget* dialog) {
            seen.title = dialog->windowTitle().toStdString();
            for (int id : edits) {
                auto* edit = Control<QLineEdit>(dialog, id);
                seen.texts.push_back(edit ? edit->text().toStdString() : "");
                auto* widget = Control<QWidget>(dialog, id);
                seen.shown.push_back(widget && widget->isVisible());
            }
            EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), picture));
            qobject_cast<QDialog*>(dialog)->reject();
        }});
        main().DispatchCommand(212);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
        return seen;
    }
};

TEST_F(VariantParamsQtTest, SizeAndShapeDialogShowsItsGridAndPlotChoices) {
    fFf0Min = 1;
    fFf0Max = 2;
    fFf0Count = 10;
    Select({275, 595});
    ASSERT_EQ(bModelCsFf0, 1);
    const Seen seen = LookAtParameters({412, 414, 428, 419, 429, 445}, "parameters_cs_ff0.png");
    EXPECT_EQ(seen.title, "Continuous c(s,ff0)");
    EXPECT_EQ(seen.texts[0], "1.00000");
    EXPECT_EQ(seen.texts[1], "2.00000");
    EXPECT_EQ(seen.texts[2], "10.00000");
    EXPECT_EQ(seen.texts[3], "1.00000");
    for (bool shown : seen.shown) {
        EXPECT_TRUE(shown);
    }
}

TEST_F(VariantParamsQtTest, HybridDialogShowsItsThresholdAndDiscreteComponent) {
    Select({275, 950});
    ASSERT_EQ(bModelHybrid, 1);
    const double threshold = dHybridLsgThreshold;
    dHybridLsgThreshold = 12;
    const float discreteM = fDiscreteM, discreteS = fDiscreteS;
    fDiscreteM = 350;
    fDiscreteS = 0.34f;
    const Seen seen = LookAtParameters({412, 411, 443, 438, 435}, "parameters_hybrid.png");
    EXPECT_EQ(seen.title, "Hybrid c(s)/ls-g*(s) with/without 1 extra discrete species");
    EXPECT_EQ(seen.texts[0], "12.0");
    // The discrete component's fields, moved into the distribution box,
    // show its values; the meniscus shows the meniscus, not the
    // component's s.
    EXPECT_EQ(seen.texts[2], "350.0");
    EXPECT_EQ(seen.texts[3], "0.340");
    char meniscus[16];
    std::snprintf(meniscus, sizeof meniscus, "%.4f", Meniscus.fValue);
    EXPECT_EQ(seen.texts[4], meniscus);
    for (bool shown : seen.shown) {
        EXPECT_TRUE(shown);
    }
    dHybridLsgThreshold = threshold;
    fDiscreteM = discreteM;
    fDiscreteS = discreteS;
}

// Two species of different shape, 3 S at f/f0 1.25 and 7 S at f/f0 1.8:
// the c(s,f/f0) run shows its two-dimensional distribution below the scans.
TEST_F(VariantParamsQtTest, SizeAndShapeRunShowsTheTwoDimensionalDistribution) {
    szSdistPath = programFolder_ + "/sdist.dat";
    nLammThreads = 2;
    // Data pre-averaged to 0.004 cm, as the size-and-shape models ask.
    fRadialResolution = 0.004f;
    velocity_data::Shape shape;
    shape.scans = 10;
    shape.interval = 1200;
    shape.points = 300;
    shape.spacing = 0.004;
    const double d7 = velocity_data::DiffusionOf(7.0) * std::pow(1.25 / 1.8, 1.5);
    velocity_data::Make(shape, {{3.0, velocity_data::DiffusionOf(3.0), 0.4}, {7.0, d7, 0.6}});
    velocity_data::SelectCs(30, 12);
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    Select({595});
    ASSERT_EQ(bModelCsFf0, 1);
    float* slot = ModelParams.pValue;
    slot[1] = 1;
    slot[5] = 10;
    slot[9] = 30;
    slot[10] = 1.0f;
    slot[6] = 2.2f;
    slot[8] = 7;
    ApplyModelParams();
    ModalScript modals({});
    RunContiSed(&main());
    EXPECT_EQ(modals.unexpected(), 0);
    ASSERT_EQ(n2DComponents, 30 * 7);
    ASSERT_TRUE(pContiDistPlot);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "cs_ff0_run.png"));
    EXPECT_EQ(pContiDistPlot->szXLabel, "sed coefficient [S]");
}

}  // namespace
