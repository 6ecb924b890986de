// The Parameters dialog of every model and the Inhomogeneous Solvent dialog,
// opened by their commands, fit the width of the screen the tests run on
// (1024 x 700 included): the dialog's frame lies inside the screen, and its
// content shows whole, without scrolling sideways. The c(s), the discrete
// species and the inhomogeneous solvent dialogs are saved with the screen's
// size in their names (width_parameters_cs.png, width_parameters_discrete.png,
// width_inhomogeneous_solvent.png).
#include <QDialog>
#include <QMessageBox>
#include <QScrollArea>
#include <QScrollBar>
#include <string>
#include <vector>

#include "app/commands/inhomogeneous_solvent_command.h"
#include "app/dialogs/params_dialog.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "state/buffer_sed_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/qt/screen_fit.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

// The frame inside the screen and narrower than it by the borders a window
// system draws at its sides (the offscreen screen draws none), and no
// sideways scrolling; the picture saved when a name is given.
void ExpectFitsTheWidth(QWidget* dialog, const std::string& what, const char* picture) {
    // The allowance covers both sides together: on a screen 1024 wide the frame may be at most
    // 1016.
    constexpr int kBorders = 8;
    const QRect frame = dialog->frameGeometry();
    EXPECT_TRUE(freeScreen().contains(frame))
        << what << ": frame at " << frame.x() << "," << frame.y() << " " << frame.width() << "x"
        << frame.height() << " off the screen of " << freeScreen().width() << "x"
        << freeScreen().height();
    EXPECT_LE(frame.width() + kBorders, freeScreen().width()) << what << " with its borders";
    // The search goes through all nested children, so a scroll area inside a tab or group counts
    // too. A dialog without scroll areas passes this step.
    for (const QScrollArea* area : dialog->findChildren<QScrollArea*>()) {
        EXPECT_FALSE(area->horizontalScrollBar()->isVisible()) << what << " scrolls sideways";
    }
    if (picture) {
        EXPECT_TRUE(saveAtScreenSize(dialog->grab().toImage(), picture));
    }
}

// Takes a note the command shows first; looks at the dialog and cancels it.
ModalScript::Action LookAt(const std::string& what, const char* picture, bool* shown) {
    // The name is copied into the action, but the flag is reached through its pointer, so the
    // caller's variable must outlive the script. The same action can answer several windows in a
    // row, as it decides by the kind of window it gets.
    return [=](QWidget* modal) {
        // This test comes first because a message box is also a QDialog and would otherwise be
        // measured as if it were the dialog. Returning here leaves the flag unset, so a note alone
        // does not count as the dialog.
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            box->accept();
            return;
        }
        *shown = true;
        // Measured and pictured while the dialog is still open; the rejection afterwards closes it
        // without accepting its values.
        ExpectFitsTheWidth(modal, what, picture);
        qobject_cast<QDialog*>(modal)->reject();
    };
}

// Every model flag a Parameters dialog is chosen by.
std::uint8_t* const kModelFlags[] = {
    &bModelDiscreteSpecies,
    &bModelZone,
    &bModelElectrophoresis,
    &bModelDlsStokesRadii,
    &bModelDlsCumulants,
    &bModelMonomerDimer,
    &bModelSelfAssoc148,
    &bModelSelfAssoc124,
    &bModelNonidealSingle,
    &bModelNonidealMultiple,
    &bModelMonomerTrimer,
    &bModelHeteroAB,
    &bModelContinuous,
    &bModelContiV,
    &bModelCsFf0Discrete,
    &bModelCsFf0,
    &bModelBimodal,
    &bModelBimodalPlusDiscrete,
    &bModelHybrid,
    &bModelFixFf0FloatVbar,
    &bModelFMScaling,
    &bModelScalingLaw,
    &bModelWormlike,
    &bModelConformational,
    &bModelContiSPlusDiscrete,
    &bDiscreteComponentByMass,
    &bModelContiSMsTable,
    &bModelContiSDiscreteFromEst,
    &bModelContiSInvariantD,
    &bModelLinearRods,
    &bLsgAreaExtrapolation,
    &bModelLsgStarPlusDiscrete,
    &bModelLsGStar,
    &bModelElectroLsgV,
    &bModelZoneLsgStar,
    &bModelContinuousInS,
    &bModelZoneContiS,
    &bModelCMInvariantD,
    &bModelDlsD,
    &bModelDlsRh,
    &bModelDlsRhTime,
    &bModelVanHoldeWeischet,
    &bModelSedEq[0],
    &bModelSedEq[1],
};

// One row of the table below. Members left out at the end of a row keep their defaults, so
// {"1-4-8", {&bModelSelfAssoc148}} means no mass parameters, no buffer mismatch, no light
// scattering and no picture.
struct ModelCase {
    const char* name;
    // The flags switched on together for this model. Each must also stand in kModelFlags, or it
    // would stay set for the rows that follow and would not be restored after the test.
    std::vector<std::uint8_t*> flags;
    // Copied to FitControl.bParamsAsM.
    bool byMass = false;
    // Copied to BufferSedParams.bBufferMismatchOn.
    bool buffer = false;
    // Copied to bDlsData.
    bool lightScattering = false;
    // File name for the saved picture; null means that the dialog is measured but not saved.
    const char* picture = nullptr;
};

// Many rows pair a general flag with a special one: zone c(s) sets bModelContinuous,
// bModelContinuousInS and bModelZoneContiS, while c(M) sets bModelContinuous alone. A new row has
// to name the general flag as well, because the test clears all flags before each row.
const ModelCase kModels[] = {
    {"discrete species",
     {&bModelDiscreteSpecies},
     false,
     false,
     false,
     "width_parameters_discrete.png"},
    {"discrete species by M", {&bModelDiscreteSpecies}, true},
    {"buffer mismatch", {&bModelDiscreteSpecies}, false, true},
    {"buffer mismatch by M", {&bModelDiscreteSpecies}, true, true},
    {"zone", {&bModelDiscreteSpecies, &bModelZone}},
    {"zone by M", {&bModelDiscreteSpecies, &bModelZone}, true},
    {"electrophoresis", {&bModelDiscreteSpecies, &bModelElectrophoresis}},
    {"Stokes radii", {&bModelDiscreteSpecies, &bModelDlsStokesRadii}, false, false, true},
    {"cumulants", {&bModelDiscreteSpecies, &bModelDlsCumulants}, false, false, true},
    {"monomer-dimer", {&bModelMonomerDimer}},
    {"monomer-dimer by M", {&bModelMonomerDimer}, true},
    {"1-4-8", {&bModelSelfAssoc148}},
    {"1-2-4", {&bModelSelfAssoc124}},
    {"nonideal single", {&bModelNonidealSingle}},
    {"nonideal multiple", {&bModelNonidealMultiple}},
    {"monomer-trimer", {&bModelMonomerTrimer}},
    {"monomer-trimer by M", {&bModelMonomerTrimer}, true},
    {"A + B <--> AB", {&bModelHeteroAB}},
    {"c(v)", {&bModelContinuous, &bModelContiV}},
    {"c(s,ff0) with a discrete species", {&bModelContinuous, &bModelCsFf0Discrete}},
    {"c(s,ff0)", {&bModelContinuous, &bModelCsFf0}},
    {"bimodal", {&bModelContinuous, &bModelBimodal}},
    {"bimodal and discrete", {&bModelContinuous, &bModelBimodalPlusDiscrete}},
    {"hybrid", {&bModelContinuous, &bModelHybrid}},
    {"fix f/f0, floating vbar", {&bModelContinuous, &bModelFixFf0FloatVbar}},
    {"f(M) scaling law", {&bModelContinuous, &bModelFMScaling}},
    {"c(s) scaling law", {&bModelContinuous, &bModelScalingLaw}},
    {"worm-like chains", {&bModelContinuous, &bModelWormlike}},
    {"conformational change", {&bModelContinuous, &bModelConformational}},
    {"c(s) and a discrete component", {&bModelContinuous, &bModelContiSPlusDiscrete}},
    {"discrete component by mass", {&bModelContinuous, &bDiscreteComponentByMass}},
    {"M(s) table", {&bModelContinuous, &bModelContiSMsTable}},
    {"discrete component from estimates", {&bModelContinuous, &bModelContiSDiscreteFromEst}},
    {"c(s) with prior D", {&bModelContinuous, &bModelContiSInvariantD}},
    {"linear rods", {&bModelContinuous, &bModelLinearRods}},
    {"ls-g*(s) area extrapolation", {&bModelContinuous, &bLsgAreaExtrapolation}},
    {"ls-g*(s) and a discrete component", {&bModelContinuous, &bModelLsgStarPlusDiscrete}},
    {"ls-g*(v)", {&bModelContinuous, &bModelLsGStar, &bModelElectroLsgV}},
    {"zone ls-g*(s)", {&bModelContinuous, &bModelLsGStar, &bModelZoneLsgStar}},
    {"ls-g*(s)", {&bModelContinuous, &bModelLsGStar}},
    {"zone c(s)", {&bModelContinuous, &bModelContinuousInS, &bModelZoneContiS}},
    {"c(s)",
     {&bModelContinuous, &bModelContinuousInS},
     false,
     false,
     false,
     "width_parameters_cs.png"},
    {"c(Mb) with prior D", {&bModelContinuous, &bModelCMInvariantD}},
    {"I(D)", {&bModelContinuous, &bModelDlsD}, false, false, true},
    {"I(Rh)", {&bModelContinuous, &bModelDlsRh}, false, false, true},
    {"I(Rh,t)", {&bModelContinuous, &bModelDlsRhTime}, false, false, true},
    {"c(M)", {&bModelContinuous}},
};

// Saves the model flags before a test and puts them back afterwards, since the tests overwrite
// program-wide variables.
class DialogWidthQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindow();
        // The values are stored in the order of kModelFlags; TearDown pairs them with the flags by
        // index.
        for (std::uint8_t* flag : kModelFlags) {
            savedFlags_.push_back(*flag);
        }
    }
    void TearDown() override {
        // Bounded by the number of saved values, so a flag that was not saved is not written.
        for (std::size_t k = 0; k < savedFlags_.size(); ++k) {
            *kModelFlags[k] = savedFlags_[k];
        }
        AppWindowFixture::TearDown();
    }
    // Constructed before SetUp runs and destroyed after TearDown, so its lifetime encloses all
    // changes the test makes.
    modeltest::ModelGlobalsGuard guard_;
    std::vector<std::uint8_t> savedFlags_;
};

TEST_F(DialogWidthQtTest, ScreenSizeEveryParametersDialogFitsTheWidth) {
    // Switched off before the loop, so it holds for every model.
    bWizardMessages = 0;
    for (const ModelCase& model : kModels) {
        // Adds the model's name to any failure reported in this round, including those from inside
        // the action.
        SCOPED_TRACE(model.name);
        // Everything is cleared before the row's own flags are set. Otherwise bModelZone from the
        // zone rows would still be on when electrophoresis is tried, and the dialog might be
        // chosen by the wrong flag.
        for (std::uint8_t* flag : kModelFlags) {
            *flag = 0;
        }
        for (std::uint8_t* flag : model.flags) {
            *flag = 1;
        }
        // All three settings are written in both directions, so a row that needs one of them on
        // does not pass it on to the next row.
        FitControl.bParamsAsM = model.byMass ? 1 : 0;
        BufferSedParams.bBufferMismatchOn = model.buffer ? 1 : 0;
        bDlsData = model.lightScattering ? 1 : 0;
        // Checks that the flags lead to a dialog at all before the command is sent. Being fatal, a
        // failure here also ends the test for the remaining rows.
        ASSERT_TRUE(ParamsDialogForModel().has_value());
        bool shown = false;
        const ModalScript::Action act = LookAt(model.name, model.picture, &shown);
        // Three copies of the action allow for up to two notes before the dialog. With one note,
        // the first copy accepts it, the second measures the dialog and the third is left over. As
        // the number of windows may differ between models, finished() is not checked.
        ModalScript script({act, act, act});
        main().DispatchCommand(212);
        // The measurements run only inside the action, so without this check a command that opened
        // no dialog would pass unnoticed.
        EXPECT_TRUE(shown) << model.name << ": no dialog";
    }
}

TEST_F(DialogWidthQtTest, ScreenSizeInhomogeneousSolventFitsTheWidth) {
    bool shown = false;
    const ModalScript::Action act =
        LookAt("Inhomogeneous Solvent Parameters", "width_inhomogeneous_solvent.png", &shown);
    // Two copies leave room for one note ahead of the dialog.
    ModalScript script({act, act});
    main().DispatchCommand(kInhomogeneousSolventCommand);
    // Confirms that a window other than a message box came up and was measured.
    EXPECT_TRUE(shown);
}

}  // namespace
