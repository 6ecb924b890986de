// The controls four Parameters dialogs carry beyond the standard layout,
// under the Qt back end on the screen the test runs on: the monomer-dimer by
// M with its nonideal dimer (parameters_308.png), the c(s) with a discrete
// component from estimates with its signal per mg/ml and the source of its
// signal levels (parameters_586.png), I(Rh) of light-scattering data with
// its integration scale (parameters_333.png), and the nonideal sedimentation
// of several species with the further parameters of each species beside
// their names (parameters_892.png). Each dialog lies on the screen with OK
// and Cancel in view; the pictures carry the screen's size in their names.
#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <string>
#include <vector>

#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "distributions/contin_nonid.h"
#include "distributions/distribution_abscissa.h"
#include "platform/qt/template_dialog.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/qt/distribution_window_fixture.h"
#include "tests/qt/screen_fit.h"

namespace {

using namespace velmor_qt_test;

class ModelDialogControlsQtTest : public DistributionWindowFixture {
  protected:
    struct Button {
        int id;
        const char* text;
        bool checked;
    };
    struct Edit {
        int id;
        const char* text;
    };
    // The Parameters dialog of the selected model: the buttons and fields
    // shown with their texts and states, on the screen; saved and closed.
    void LookAt(const std::vector<Button>& buttons, const std::vector<Edit>& edits,
                const char* picture) {
        ModalScript script({[&](QWidget* dialog) {
            for (const Button& b : buttons) {
                auto* button = Control<QAbstractButton>(dialog, b.id);
                ASSERT_NE(button, nullptr) << b.id;
                EXPECT_TRUE(button->isVisible()) << b.id;
                EXPECT_TRUE(button->isEnabled()) << b.id;
                EXPECT_EQ(button->text().toStdString(), b.text) << b.id;
                EXPECT_EQ(button->isChecked(), b.checked) << b.id;
            }
            for (const Edit& e : edits) {
                auto* edit = Control<QLineEdit>(dialog, e.id);
                ASSERT_NE(edit, nullptr) << e.id;
                EXPECT_TRUE(edit->isVisible()) << e.id;
                EXPECT_TRUE(edit->isEnabled()) << e.id;
                EXPECT_EQ(edit->text().toStdString(), e.text) << e.id;
            }
            for (int id : {platform::IdOk, platform::IdCancel}) {
                QWidget* button = dialog->findChild<QWidget*>(platform::qt::controlObjectName(id));
                ASSERT_NE(button, nullptr) << picture << " " << id;
                expectOnScreen(*button, picture);
            }
            expectOnScreen(*dialog, picture);
            EXPECT_TRUE(saveAtScreenSize(dialog->grab().toImage(), picture));
            qobject_cast<QDialog*>(dialog)->reject();
        }});
        main().DispatchCommand(212);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(script.unexpected(), 0);
    }
    // A model chosen by its commands; the notes shown on the way are closed.
    void Select(std::initializer_list<int> commands) {
        ModalScript notes({});
        for (int id : commands) {
            main().DispatchCommand(id);
        }
    }
};

TEST_F(ModelDialogControlsQtTest, ScreenSizeDialogsShowTheirModelControls) {
    dSignalPerConc = 3.3;
    Select({197});
    ASSERT_EQ(bModelMonomerDimer, 1);
    FitControl.bParamsAsM = 1;
    AssocParams.bNonidealDimer = 1;
    AssocParams.fLogKs = -3.25f;
    LookAt({{425, "non-ideality log10(ks)", true}}, {{428, "-3.25000"}, {440, "3.3000"}},
           "parameters_308.png");

    FitControl.bParamsAsM = 0;
    bContiNonidUseCommonGrid = 0;
    Select({275, 585});
    ASSERT_EQ(bModelContiSDiscreteFromEst, 1);
    LookAt({{449, "data", false}, {448, "fit", true}}, {{440, "3.3000"}}, "parameters_586.png");

    Select({198});
    bModelDiscreteSpecies = 0;
    bModelContinuous = 1;
    bModelDlsRh = 1;
    bDlsLinearDistribution = 1;
    LookAt({{447, "integrate linear scale", true}, {448, "or integrate log scale", false}}, {},
           "parameters_333.png");

    // Species 2's D floated and the synthetic boundary at 6.1 cm.
    for (int k = 1; k <= 10; ++k) {
        ExtraParams[k] = {0, 0.0f};
    }
    ExtraParams[1] = {0, 6.1f};
    ExtraParams[5] = {1, 0.9f};
    bSyntheticBoundary = 1;
    Select({893});
    ASSERT_EQ(bModelNonidealMultiple, 1);
    LookAt({{401, "at position", false},
            {418, "D2", true},
            {442, "cload 2 (weight)", false},
            {408, "overlay conc3 fraction", false},
            {424, "with synthetic boundary", true}},
           {{439, "6.10000"}, {413, "0.90000"}}, "parameters_892.png");
}

}  // namespace
