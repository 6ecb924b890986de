// "transform g(s*) (as ASCII) to direct boundary model" (533) under the Qt
// back end: its explanation box (gs_boundary_box.png), the g(s*) file typed
// into the open dialog, and the window afterwards under ls-g*(s), the model
// over the scans and the g(s*) in the distribution plot
// (gs_boundary_model.png). See saveScreenshot for where the pictures go.
#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <string>

#include "data/data_set.h"
#include "data/load_steps.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "tests/qt/distribution_window_fixture.h"
#include "tests/support/gs_boundary_data.h"

namespace {

using namespace velmor_qt_test;

class BoundaryModelQtTest : public DistributionWindowFixture {
  protected:
    void TearDown() override {
        DeleteDataPlots();
        DistributionWindowFixture::TearDown();
    }
};

TEST_F(BoundaryModelQtTest, TheModelOfAGaussianGsOverItsScans) {
    const gs_boundary::GsTable table(gs_boundary::GaussianAt5S);
    gs_boundary::MakeScans([&](int j, int p) {
        return table.Superposition(gs_boundary::W2t(j), 6.0, ppRadius[j][p]);
    });
    for (int i = 1; i <= nScans; ++i) {
        AttachScanViews(i, true);
    }
    BuildDataPlots();
    // ls-g*(s) selected, with a flat distribution shown before.
    bModelContinuous = bModelLsGStar = 1;
    AllocGridArrays(50);
    nKernelComponents = 50;
    for (int i = 1; i <= 50; ++i) {
        ContiArrays[0][i] = pContiGridAux[i] = 0.2f * float(i);
        ContiArrays[1][i] = 0.1f;
    }
    ShowDistributionPlot();
    const std::string path = programFolder_ + "/gs.dat";
    table.Write(path);

    std::string boxCaption;
    ModalScript script(
        {[&](QWidget* w) {
             auto* box = qobject_cast<QMessageBox*>(w);
             ASSERT_NE(box, nullptr);
             boxCaption = box->windowTitle().toStdString();
             EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "gs_boundary_box.png"));
             box->buttons().front()->click();
         },
         [&](QWidget* w) {
             auto* dialog = qobject_cast<QFileDialog*>(w);
             ASSERT_NE(dialog, nullptr);
             EXPECT_EQ(dialog->windowTitle().toStdString(),
                       "select g*(s) ASCII file from dcdt analysis");
             dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(path));
             QMetaObject::invokeMethod(dialog, "accept");
         }});
    main().DispatchCommand(533);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(boxCaption, "Make direct boundary model from g(s*)");
    EXPECT_LT(FitControl.fRmsd, 1e-5f);
    ASSERT_TRUE(pContiDistPlot);
    EXPECT_EQ(nKernelComponents, table.rows());
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "gs_boundary_model.png"));
}

}  // namespace
