// "Inhomogeneous Solvent Parameters" under the Qt back end: the dialog shows
// the solvent's settings and switches the model on with the static gradient
// of the entered solvent. The dialog is saved as a picture for a person to
// look at (see saveScreenshot).
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/window/txla_window.h"
#include "state/local_solvent_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"
#include "state/solvent_gradient_params.h"
#include "tests/qt/app_window_fixture.h"

namespace {

using namespace velmor_qt_test;

// The test enters a denser, more viscous solvent in the dialog and checks that the model is
// switched on and the species' value converted to match. The members copy the global settings when
// the fixture is constructed, which is before SetUp opens the window, and TearDown writes them
// back before the base class takes the window down. The test can therefore overwrite those globals
// freely.
class InhomogeneousSolventQtTest : public AppWindowFixture {
  protected:
    void TearDown() override {
        LocalSolventParams = solvent_;
        SolventGradientParams = gradient_;
        bInhomogeneousSolvent = on_;
        SolutionParams = solution_;
        DiscreteSpecies = species_;
        FitControl = fit_;
        bCompressibleSolventNoteShown = note_;
        AppWindowFixture::TearDown();
    }
    LocalSolventParamsRecord solvent_ = LocalSolventParams;
    SolventGradientParamsRecord gradient_ = SolventGradientParams;
    std::uint8_t on_ = bInhomogeneousSolvent;
    SolutionParamsRecord solution_ = SolutionParams;
    DiscreteSpeciesRecord species_ = DiscreteSpecies;
    FitControlRecord fit_ = FitControl;
    std::uint8_t note_ = bCompressibleSolventNoteShown;
};

TEST_F(InhomogeneousSolventQtTest, TheDialogSwitchesTheModelOn) {
    showWindow();
    LocalSolventParams = LocalSolventParamsRecord{};
    SolventGradientParams = SolventGradientParamsRecord{};
    bInhomogeneousSolvent = 0;
    // The note is marked as shown beforehand, since the script below has steps for two windows
    // only.
    bCompressibleSolventNoteShown = 1;
    bModelContinuous = 0;
    FitControl.bParamsAsM = 0;
    // Enters the expected result through the buoyancy term 1 - vbar * density, so changing it
    // changes the 6.61 below.
    SolutionParams.fVbar = 0.73f;
    DiscreteSpecies.pS[1] = 4.0f;
    DiscreteSpecies.pMOrD[1] = 5.0f;
    ModalScript script(
        {[](QWidget* w) {
             EXPECT_EQ(w->windowTitle(), QStringLiteral("Inhomogeneous Solvent Parameters"));
             // Controls are found by object name, "control" followed by their number. A failed
             // ASSERT leaves only this lambda, not the test, but it does so before a null pointer
             // is used.
             auto* density = w->findChild<QLineEdit*>(QStringLiteral("control842"));
             auto* viscosity = w->findChild<QLineEdit*>(QStringLiteral("control843"));
             auto* use = w->findChild<QCheckBox*>(QStringLiteral("control857"));
             ASSERT_NE(density, nullptr);
             ASSERT_NE(viscosity, nullptr);
             ASSERT_NE(use, nullptr);
             EXPECT_EQ(density->text(), QStringLiteral("0.998230"));
             use->setChecked(true);
             density->setText("1.1");
             viscosity->setText("0.012024");
             EXPECT_TRUE(saveScreenshot(w->grab().toImage(), "inhomogeneous_solvent.png"));
             qobject_cast<QDialog*>(w)->accept();
         },
         [](QWidget* w) { qobject_cast<QDialog*>(w)->accept(); }});
    app_.MainWindow()->DispatchCommand(kInhomogeneousSolventCommand);
    EXPECT_EQ(bInhomogeneousSolvent, 1);
    // From the entered solvent to water at 20 degrees: the buoyancy ratio is (1 - 0.73 * 0.99823)
    // / (1 - 0.73 * 1.1) = 0.27129 / 0.197 = 1.3771, the viscosity ratio 0.012024 / 0.01002 = 1.2,
    // and 4.0 * 1.3771 * 1.2 = 6.61.
    EXPECT_NEAR(DiscreteSpecies.pS[1], 6.61, 0.005);
}

}  // namespace
