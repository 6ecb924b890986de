// The Parameters dialog under the Qt back end, opened by the command as the
// menu opens it: the discrete-species dialog and the c(s) dialog, each saved
// as a picture for a person to look at (parameters_discrete.png,
// parameters_cs.png).
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <string>

#include "app/window/txla_window.h"
#include "fitting/model_params_transfer.h"
#include "platform/qt/template_dialog.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

class ParametersDialogQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindow();
    }
    void TearDown() override {
        bModelContinuousInS = continuousInS_;
        AppWindowFixture::TearDown();
    }
    modeltest::ModelGlobalsGuard guard_;
    std::uint8_t continuousInS_ = bModelContinuousInS;
};

template <class Widget>
Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(platform::qt::controlObjectName(id));
}

constexpr const char* kNoBox = "(no box)";

// The title of the group box that frames the control, or kNoBox. Read while
// the dialog is open: the command destroys the dialog when it closes.
std::string BoxTitle(QWidget* widget) {
    for (QWidget* p = widget->parentWidget(); p; p = p->parentWidget()) {
        if (auto* box = qobject_cast<QGroupBox*>(p)) {
            return box->title().toStdString();
        }
    }
    return kNoBox;
}

TEST_F(ParametersDialogQtTest, DiscreteSpeciesDialog) {
    main().DispatchCommand(198);
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pSpeciesConc[1] = 0.8f;
    DiscreteSpecies.pMOrD[1] = 66000;
    DiscreteSpecies.pS[1] = 4.4f;
    DiscreteSpecies.pSFloated[1] = 1;
    Meniscus.fValue = 6.05f;
    Bottom.fValue = 7.2f;
    CollectModelParams();
    QString title, s1;
    std::string speciesBox, noiseBox, meniscusBox;
    bool initialShown = true;
    ModalScript script({[&](QWidget* dialog) {
        title = dialog->windowTitle();
        s1 = Control<QLineEdit>(dialog, 407)->text();
        speciesBox = BoxTitle(Control<QWidget>(dialog, 405));
        noiseBox = BoxTitle(Control<QWidget>(dialog, 431));
        meniscusBox = BoxTitle(Control<QWidget>(dialog, 435));
        initialShown = Control<QWidget>(dialog, 429)->isVisible();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_discrete.png"));
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title.toStdString(), "noninteracting species model");
    EXPECT_EQ(s1.toStdString(), "4.40000");
    EXPECT_EQ(speciesBox, "Species");
    EXPECT_EQ(noiseBox, kNoBox) << "the noise choices stand after the species box";
    EXPECT_EQ(meniscusBox, "Boundaries");
    EXPECT_FALSE(initialShown);
}

TEST_F(ParametersDialogQtTest, ContinuousSDistributionDialog) {
    main().DispatchCommand(275);
    QString title, sMax, sMaxLabel;
    bool speciesTwoShown = true;
    ModalScript script({[&](QWidget* dialog) {
        title = dialog->windowTitle();
        sMax = Control<QLineEdit>(dialog, 407)->text();
        speciesTwoShown = Control<QWidget>(dialog, 408)->isVisible();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_cs.png"));
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title.toStdString(), "Continuous Sedimentation Coefficient Distribution c(s)");
    EXPECT_EQ(sMax.toStdString(), "15.0");
    EXPECT_FALSE(speciesTwoShown);
}

}  // namespace
