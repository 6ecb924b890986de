// The Parameters dialog under the Qt back end, opened by the command as the
// menu opens it: the discrete-species dialog, the c(s) dialog, the discrete
// Stokes radii of light-scattering data and the dialog that loaded
// light-scattering records open with (its lag-time window labelled, without
// boxes to fit it), each saved as a picture for a person
// to look at (parameters_discrete.png, parameters_cs.png,
// parameters_stokes_radii.png, parameters_light_scattering.png), and a vbar
// no sample has refused at OK with the dialog left open
// (parameters_vbar_refused.png, parameters_vbar_kept.png);
// a value held behind an unticked box comes back unchanged from an untouched
// OK.
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <filesystem>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/window/txla_window.h"
#include "data/data_set.h"
#include "fitting/model_params_transfer.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/solution_params.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/dls_sphere_data.h"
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

// With light-scattering data, the Stokes-radii model asks the solvent's
// viscosity (the one shown taken) and its dialog shows each species'
// intensity and radius, without s.
TEST_F(ParametersDialogQtTest, StokesRadiiDialog) {
    const std::string folder = programFolder_ + "/dls";
    std::filesystem::create_directories(folder);
    dls_data::Load(folder, {{5.0, 1.0}}, 0.0);
    ASSERT_EQ(bDlsData, 1);
    QString title, radius, radiusLabel;
    bool sShown = true;
    ModalScript script(
        {[](QWidget* prompt) { qobject_cast<QDialog*>(prompt)->accept(); },
         [&](QWidget* dialog) {
             title = dialog->windowTitle();
             radius = Control<QLineEdit>(dialog, 406)->text();
             radiusLabel = Control<QCheckBox>(dialog, 403)->text();
             sShown = Control<QWidget>(dialog, 407)->isVisible();
             EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_stokes_radii.png"));
             qobject_cast<QDialog*>(dialog)->reject();
         }});
    main().DispatchCommand(536);
    ASSERT_EQ(bModelDlsStokesRadii, 1);
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(title.toStdString(), "Discrete Stokes Radii");
    EXPECT_EQ(radiusLabel.toStdString(), "Rh (nm)");
    EXPECT_GT(radius.toDouble(), 1.0);
    EXPECT_FALSE(sShown);
    FreeDataSet();
}

// The shown label with the text, beside the field: on its left, level with
// it. Read while the dialog is open.
bool LabelBesideField(QWidget* dialog, const char* text, int field) {
    const QWidget* edit = Control<QWidget>(dialog, field);
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->text() != text || !label->isVisible()) {
            continue;
        }
        const QRect l(label->mapTo(dialog, QPoint(0, 0)), label->size());
        const QRect e(edit->mapTo(dialog, QPoint(0, 0)), edit->size());
        return l.right() < e.left() && l.center().y() >= e.top() && l.center().y() <= e.bottom();
    }
    return false;
}

// Light-scattering records loaded as the program loads them: the dialog
// Parameters shows the fields of the lag-time range labelled as what they
// hold, without a box to fit them, leaves species 1's s unticked, and takes
// an untouched OK (saved as parameters_light_scattering.png).
TEST_F(ParametersDialogQtTest, LightScatteringRecordsDialog) {
    const std::string folder = programFolder_ + "/dls";
    std::filesystem::create_directories(folder);
    dls_data::Load(folder, {{5.0, 1.0}}, 0.0);
    ASSERT_EQ(bDlsData, 1);
    bool firstLabelled = false, lastLabelled = false;
    bool firstBoxShown = true, lastBoxShown = true;
    bool sTicked = true;
    ModalScript script({[&](QWidget* dialog) {
        firstLabelled = LabelBesideField(dialog, "first log10 lag time (s)", 435);
        lastLabelled = LabelBesideField(dialog, "last log10 lag time (s)", 437);
        firstBoxShown = Control<QCheckBox>(dialog, 434)->isVisible();
        lastBoxShown = Control<QCheckBox>(dialog, 436)->isVisible();
        sTicked = Control<QCheckBox>(dialog, 404)->isChecked();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_light_scattering.png"));
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }});
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_TRUE(firstLabelled);
    EXPECT_TRUE(lastLabelled);
    EXPECT_FALSE(firstBoxShown);
    EXPECT_FALSE(lastBoxShown);
    EXPECT_FALSE(sTicked);
    EXPECT_EQ(bParamsDialogAccepted, 1);
    FreeDataSet();
}

// A vbar of 0 typed into the c(s) dialog is refused at OK in a box that names
// the field and its range; the dialog stays open with the text as typed, and
// Cancel then leaves the model's vbar as it was.
TEST_F(ParametersDialogQtTest, AVbarOfZeroIsRefusedAtOkAndTheDialogStaysOpen) {
    main().DispatchCommand(275);
    const float vbarBefore = SolutionParams.fVbar;
    QPointer<QWidget> params;
    QString refusal, keptText;
    bool shownAfterRefusal = false;
    ModalScript script(
        {[&](QWidget* dialog) {
             params = dialog;
             Control<QLineEdit>(dialog, 420)->setText("0");
             QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
         },
         [&](QWidget* box) {
             refusal = qobject_cast<QMessageBox*>(box)->text();
             EXPECT_TRUE(saveScreenshot(box->grab().toImage(), "parameters_vbar_refused.png"));
             qobject_cast<QDialog*>(box)->accept();
         },
         [&](QWidget* dialog) {
             shownAfterRefusal = dialog == params && dialog->isVisible();
             keptText = Control<QLineEdit>(dialog, 420)->text();
             EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_vbar_kept.png"));
             qobject_cast<QDialog*>(dialog)->reject();
         }});
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_NE(refusal.toStdString().find("vbar (ml/g) must be finite, at least 0.04 and at most 3"),
              std::string::npos)
        << refusal.toStdString();
    EXPECT_TRUE(shownAfterRefusal);
    EXPECT_EQ(keptText.toStdString(), "0");
    EXPECT_EQ(SolutionParams.fVbar, vbarBefore);
}

// An s of 1e30 held for an absent species is shown in a text the field holds
// whole, so that OK on the dialog as it opened keeps the value instead of
// the first 15 characters of a 37-character text.
TEST_F(ParametersDialogQtTest, AValueHeldBehindAnUntickedBoxSurvivesAnUntouchedOk) {
    main().DispatchCommand(198);
    DiscreteSpecies.pPresent[1] = 1;
    DiscreteSpecies.pSpeciesConc[1] = 0.8f;
    DiscreteSpecies.pMOrD[1] = 66000;
    DiscreteSpecies.pS[1] = 4.4f;
    DiscreteSpecies.pPresent[3] = 0;
    DiscreteSpecies.pS[3] = 1e30f;
    Meniscus.fValue = 6.05f;
    Bottom.fValue = 7.2f;
    CollectModelParams();
    QString shown;
    ModalScript script({[&](QWidget* dialog) {
        shown = Control<QLineEdit>(dialog, 421)->text();
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }});
    main().DispatchCommand(212);
    EXPECT_TRUE(script.finished());
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(shown.toFloat(), 1e30f) << shown.toStdString();
    EXPECT_EQ(DiscreteSpecies.pPresent[3], 0);
    EXPECT_EQ(DiscreteSpecies.pS[3], 1e30f);
}

}  // namespace
