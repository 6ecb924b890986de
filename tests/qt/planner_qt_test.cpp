// "Minimize Time to Equilibrium" under the Qt back end: the parameter dialog,
// and the result plots with the status line painted after a cheap run. Each
// picture is saved for a person to look at (see saveScreenshot).
#include <QAbstractButton>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>

#include "app/window/txla_window.h"
#include "equilibrium/planner_optimize.h"
#include "equilibrium/planner_params.h"
#include "plot/auxiliary_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

// The message box is tested first because a QMessageBox is also a QDialog and would otherwise take
// the second branch. A box is answered by clicking the first button it lists; a widget of neither
// kind is left open.
void Accept(QWidget* w) {
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        box->buttons().front()->click();
    } else if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->accept();
    }
}

// Id 617 looks up the object name "control617". The assertion returns from this helper only, so
// the caller goes on after a missing control.
void SetEdit(QWidget* dialog, int id, const char* text) {
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("control%1").arg(id));
    ASSERT_NE(edit, nullptr) << id;
    edit->setText(text);
}

class PlannerQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindowAtPictureSize();
        bModelDiscreteSpecies = 1;
        FitControl.bAlgAnnealing = 0;
        TimeToEqParams = TimeToEqParamsRecord{};
        TimeToEqParams.gridSetting = 80;
        TimeToEqParams.scanInterval = 3600;
        bPlannerParamsSaved = 1;
    }
    void TearDown() override {
        // Undone before the base TearDown, the reverse of the order in SetUp.
        FreeAuxiliaryDisplay();
        ReleasePlannerProgressPlot();
        TimeToEqParams = TimeToEqParamsRecord{};
        bPlannerParamsSaved = 0;
        AppWindowFixture::TearDown();
    }
};

TEST_F(PlannerQtTest, DialogThenResultPlotsWithStatusLine) {
    // Made before the command, because the windows open while DispatchCommand is still running.
    // Five actions answer five windows in order: fewer leave finished() false, a sixth is counted
    // as unexpected.
    ModalScript script({Accept,
                        [](QWidget* w) {
                            // Taken before the edits, so the picture has the values the dialog
                            // opened with.
                            EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "planner_dialog.png"));
                            SetEdit(w, 617, "0.01");
                            SetEdit(w, 619, "2");
                            SetEdit(w, 643, "4");
                            Accept(w);
                        },
                        Accept, Accept, Accept});
    app_.MainWindow()->DispatchCommand(874);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    // rfind from position 0 can match only at the start; the number after the prefix is left
    // unchecked.
    EXPECT_TRUE(app_.MainWindow()->szStatusLine.rfind("epsilon = 0.0100: t(const) = ", 0) == 0)
        << app_.MainWindow()->szStatusLine;
    ASSERT_TRUE(pAuxiliaryPlot);
    // Read before the invalidate, so the wait ends only on a later draw: from 7 it waits for at
    // least 8.
    const int before = counted_->drawn;
    window().invalidate(true);
    ASSERT_TRUE(runUntil(*counted_, [&] { return counted_->drawn > before; }));
    const QImage shown = shownClient();
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "planner_result.png"));
    // A forced repaint shows the result and its status line as they were.
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(pAuxiliaryPlot);
    EXPECT_TRUE(app_.MainWindow()->bShowStatusLine);
    EXPECT_TRUE(shownClient() == shown);
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "planner_result_repainted.png"));
}

}  // namespace
