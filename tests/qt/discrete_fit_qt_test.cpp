// The discrete-species fit under the Qt back end, reached from the menu as a
// user reaches it: one-species scans generated (4.4 S, 6e-7 cm^2/s, 50000
// rpm, noise 0.005), then Model > discrete species, Parameters (species 1 on,
// s and D floated from 4.0 S and 5e-7 cm^2/s), Run and Fit. The window after
// the fit is saved as discrete_fit.png (see saveScreenshot): the scans with
// their fits above (the cell bottom's pile-up sets the scale), the residuals
// of the noise's size below.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "app/params_dialog.h"
#include "data/initial_profile.h"
#include "data/synthetic_data.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/random_numbers.h"
#include "platform/qt/template_dialog.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "tests/qt/app_window_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using namespace velmor_qt_test;

constexpr float kTrueS = 4.4f;  // S
constexpr float kTrueD = 6.0f;  // 1e-7 cm^2/s
constexpr float kNoise = 0.005f;

template <class Widget>
Widget* Control(QWidget* dialog, int id) {
    return dialog->findChild<Widget*>(platform::qt::controlObjectName(id));
}

// Passes everything on to the main window and keeps the id of the last
// command it has finished handling.
class CommandsHandled : public platform::WindowHandler {
  public:
    explicit CommandsHandled(TXLAWindow& window) : window_(window) {}
    void onMessage(const platform::Message& message) override {
        window_.onMessage(message);
        if (message.kind == platform::Msg::Command) {
            done = message.code;
        }
    }
    bool onPaint(platform::Canvas& canvas, bool erase, platform::Rect update) override {
        return window_.onPaint(canvas, erase, update);
    }
    int done = 0;

  private:
    TXLAWindow& window_;
};

class DiscreteFitQtTest : public AppWindowFixture {
  protected:
    void SetUp() override {
        AppWindowFixture::SetUp();
        showWindow();
        window().frame().resize(1100, 800);
        bWizardMessages = 0;
        FitControl.bParamsAsM = 0;
    }
    void TearDown() override {
        FreeInitialProfile();
        bWizardMessages = wizard_;
        AppWindowFixture::TearDown();
    }

    // Chooses the menu item and runs the message loop until the window has
    // handled its command (a condition on the command's own flags could hold
    // while a dialog of the command is still open).
    bool Choose(int id) {
        const std::vector<QAction*> items = window().menu().actions(id);
        if (items.empty() || !items.front()->isEnabled()) {
            return false;
        }
        CommandsHandled handled(main());
        QTimer::singleShot(0, items.front(), [action = items.front()] { action->trigger(); });
        return runUntil(
            handled, [&] { return handled.done == id; }, 30000);
    }

    // Parameters from the menu: species 1 on at the given values, s and D
    // floated or not, no noise fitted.
    void SetSpeciesOne(const char* conc, const char* d, const char* s, bool floated) {
        ModalScript parameters({[=](QWidget* dialog) {
            Control<QCheckBox>(dialog, 401)->setChecked(true);
            Control<QCheckBox>(dialog, 402)->setChecked(false);
            Control<QCheckBox>(dialog, 403)->setChecked(floated);
            Control<QCheckBox>(dialog, 404)->setChecked(floated);
            Control<QCheckBox>(dialog, 431)->setChecked(false);
            Control<QCheckBox>(dialog, 455)->setChecked(false);
            Control<QLineEdit>(dialog, 405)->setText(conc);
            Control<QLineEdit>(dialog, 406)->setText(d);
            Control<QLineEdit>(dialog, 407)->setText(s);
            qobject_cast<QDialog*>(dialog)->accept();
        }});
        ASSERT_TRUE(Choose(212));
        EXPECT_TRUE(parameters.finished());
        EXPECT_EQ(parameters.unexpected(), 0);
        EXPECT_EQ(bParamsDialogAccepted, 1);
    }

    // The model as it stands simulated for ten scans 600 s apart, points
    // every 0.005 cm, with seeded noise; no window opens meanwhile.
    void GenerateScans() {
        ModalScript none({});
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(&main(), 0.005f, 50000, -1, kNoise, 600, 0, 10,
                              programFolder_ + "/00000.ra0");
        bInteractiveRun = 0;
        EXPECT_EQ(none.unexpected(), 0);
    }

    modeltest::ModelGlobalsGuard guard_;
    std::uint8_t wizard_ = bWizardMessages;
};

TEST_F(DiscreteFitQtTest, FitFromTheMenuFindsSAndD) {
    Meniscus.fValue = 6.0f;
    Bottom.fValue = 7.2f;
    ASSERT_TRUE(Choose(198));
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    SetSpeciesOne("0.5", "6.0", "4.4", false);
    GenerateScans();
    ASSERT_EQ(nScans, 10);

    SetSpeciesOne("0.5", "5.0", "4.0", true);
    ASSERT_TRUE(Choose(213));
    EXPECT_GT(CalculateRmsd(), 5 * kNoise) << "the start values are far from the data";
    ASSERT_TRUE(Choose(215));
    EXPECT_NEAR(CalculateRmsd(), kNoise, 0.05 * kNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kTrueD, 0.03 * kTrueD);

    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "discrete_fit.png"));
}

}  // namespace
