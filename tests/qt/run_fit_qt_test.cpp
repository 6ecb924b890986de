// Run and Fit under the Qt back end, reached from the menu as a user reaches
// them, on generated scans (50000 rpm, noise 0.005). The discrete-species
// fit: one species (4.4 S, 6e-7 cm^2/s), Model > discrete species,
// Parameters (species 1 on, s and D floated from 4.0 S and 5e-7 cm^2/s), Run
// and Fit; the window after the fit is saved as discrete_fit.png (see
// saveScreenshot): the scans with their fits above (the cell bottom's pile-up
// sets the scale), the residuals of the noise's size below, and the fit
// information at the top left, which the first repaint after the fit draws. The same fit
// stopped by a key pressed on the window. The c(s) distribution of two
// species: saved as cs_distribution.png; fitted with f/f0 and the meniscus
// floated (cs_fit_best_parameters.png, cs_fit_ff0_meniscus.png). A time course of light-scattering
// sizes (time_course_window.png, time_course_last.png). A user's round through the window's file
// dialogs: scans loaded, fitted, c(s) run, light-scattering data loaded, then both folders loaded
// again with every file selected, the program's own files among them (round_*.png).
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/window/plot_mouse_state.h"
#include "app/window/window_buttons.h"
#include "app/window/window_paint.h"
#include "data/common_grid.h"
#include "data/file_list.h"
#include "data/synthetic_data.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "fitting/fit_driver.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "platform/qt/template_dialog.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/qt/run_window_fixture.h"
#include "tests/qt/screen_fit.h"
#include "tests/support/dls_course_data.h"
#include "tests/support/dls_text.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/number_rows.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using namespace velmor_qt_test;

constexpr float kTrueS = 4.4f;  // S
constexpr float kTrueD = 6.0f;  // 1e-7 cm^2/s
constexpr float kNoise = 0.005f;

// A message box accepted, its text added to what said holds; any other
// window is left as it is.
ModalScript::Action AcceptBox(QString* said) {
    return [said](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            *said += box->text();
            box->accept();
        }
    };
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

// Acts once, when the light-scattering course first waits for a key: the
// course names the keys it waits for in the window's status text while it
// waits, and runs the window's events meanwhile, so a poll of that text
// sees the wait however long the course took to reach it.
class AtTheFirstWait {
  public:
    explicit AtTheFirstWait(std::function<void()> act) : act_(std::move(act)) {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (!szRunWaitsKeys.empty()) {
                poll_.stop();
                act_();
            }
        });
        poll_.start(5);
    }

  private:
    std::function<void()> act_;
    QTimer poll_;
};

class RunFitQtTest : public RunWindowFixture {
  protected:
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
        // A guard against a command that never ends (commandWaitLimitMs),
        // generous enough for a whole fit in a sanitized build.
        return runUntil(
            handled, [&] { return handled.done == id; }, commandWaitLimitMs());
    }

    // Parameters from the menu: the entries given (control id, text) and
    // boxes, no noise fitted.
    void Parameters(std::vector<std::pair<int, std::string>> entries,
                    std::vector<std::pair<int, bool>> boxes) {
        ModalScript parameters({[=](QWidget* dialog) {
            for (const auto& [id, text] : entries) {
                Control<QLineEdit>(dialog, id)->setText(QString::fromStdString(text));
            }
            for (const auto& [id, on] : boxes) {
                Control<QCheckBox>(dialog, id)->setChecked(on);
            }
            Control<QCheckBox>(dialog, 431)->setChecked(false);
            Control<QCheckBox>(dialog, 455)->setChecked(false);
            qobject_cast<QDialog*>(dialog)->accept();
        }});
        ASSERT_TRUE(Choose(212));
        EXPECT_TRUE(parameters.finished());
        EXPECT_EQ(parameters.unexpected(), 0);
        EXPECT_EQ(bParamsDialogAccepted, 1);
    }

    // One field of the Lamm equation's options typed in their dialog from the
    // menu, the offer to keep it as the default declined.
    void SetLammOption(int field, int value) {
        ModalScript options({[=](QWidget* dialog) {
                                 Control<QLineEdit>(dialog, field)->setText(QString::number(value));
                                 qobject_cast<QDialog*>(dialog)->accept();
                             },
                             [](QWidget* box) {
                                 qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click();
                             }});
        ASSERT_TRUE(Choose(611));
        EXPECT_TRUE(options.finished());
        EXPECT_EQ(options.unexpected(), 0);
    }

    // The scans made, the solver's grid for each species limited to 500
    // points in the Lamm equation's options: the runs and fits after it find
    // what the scans were made with as well as on the start's 2000.
    void CoarseLammGrid() {
        SetLammOption(619, 500);
        ASSERT_EQ(nGridUpperLimit, 500);
    }

    // Species 1 on at the given values, s and D floated or not.
    void SetSpeciesOne(const char* conc, const char* d, const char* s, bool floated) {
        Parameters({{405, conc}, {406, d}, {407, s}},
                   {{401, true}, {402, false}, {403, floated}, {404, floated}});
    }

    // The model as it stands simulated for scans 600 s apart, points dr
    // apart, with seeded noise; no window opens meanwhile.
    void GenerateScans(float dr, int scans) {
        ModalScript none({});
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(&main(), dr, 50000, -1, kNoise, 600, 0, scans,
                              programFolder_ + "/00000.ra0");
        bInteractiveRun = 0;
        EXPECT_EQ(none.unexpected(), 0);
        ASSERT_EQ(nScans, scans);
    }

    // The cell from 6.0 to 7.2 cm, the solute (0.73 ml/g) in water at 20 C.
    void CellInWater() {
        SetCell(6.0f, 7.2f);
        SolutionParams.fVbar = SolutionParams.fVbar20 = 0.73f;
        SolutionParams.fBufferDensity = 0.99823f;
        SolutionParams.fRelViscosity = 1.0f;
    }

    // One species (4.4 S, 6e-7 cm^2/s) in 10 scans of the cell from 6.0 to
    // 7.2 cm, then set to start values off the truth (4.0 S, 5e-7 cm^2/s)
    // with s and D floated.
    void OneSpeciesFromStartValuesOff() {
        SetCell(6.0f, 7.2f);
        ASSERT_TRUE(Choose(198));
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        SetSpeciesOne("0.5", "6.0", "4.4", false);
        ASSERT_NO_FATAL_FAILURE(GenerateScans(0.005f, 10));
        ASSERT_NO_FATAL_FAILURE(CoarseLammGrid());
        SetSpeciesOne("0.5", "5.0", "4.0", true);
    }

    // Two species (3 and 7 S at f/f0 1.25, loadings 0.4 and 0.6, species 1
    // holding the total) in water, 20 scans, with the fit ending short of the
    // bottom's pile-up.
    void TwoSpeciesScans() {
        CellInWater();
        ASSERT_TRUE(Choose(198));
        const auto d = [](double s) {
            return QString::number(velocity_data::DiffusionOf(s) * 1e7, 'f', 6).toStdString();
        };
        Parameters(
            {{405, "1.0"}, {406, d(3.0)}, {407, "3.0"}, {412, "0.6"}, {413, d(7.0)}, {414, "7.0"}},
            {{401, true}, {408, true}});
        ASSERT_NO_FATAL_FAILURE(GenerateScans(0.004f, 20));
        ASSERT_NO_FATAL_FAILURE(CoarseLammGrid());
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
    }
};

TEST_F(RunFitQtTest, FitFromTheMenuFindsSAndD) {
    ASSERT_NO_FATAL_FAILURE(OneSpeciesFromStartValuesOff());
    ASSERT_TRUE(Choose(213));
    EXPECT_GT(CalculateRmsd(), 5 * kNoise) << "the start values are far from the data";
    ASSERT_TRUE(Choose(215));
    EXPECT_NEAR(CalculateRmsd(), kNoise, 0.05 * kNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kTrueD, 0.03 * kTrueD);

    // The window repaints after the fit, and that first repaint shows the
    // fit information (files, rmsd, parameters) at the top left; a later one
    // leaves it out. (Each message loop of the test repaints as it starts, so
    // a loop is entered only while that paint is still to come.)
    if (bFitInfoPending) {
        CommandsHandled idle(main());
        ASSERT_TRUE(runUntil(idle, [] { return bFitInfoPending == 0; }));
    }
    const QImage withText = window().frame().grab().toImage();
    const QImage clientWithText = shownClient();
    EXPECT_TRUE(saveScreenshot(withText, "discrete_fit.png"));
    ASSERT_TRUE(repaint());
    const QImage without = window().frame().grab().toImage();
    const QImage clientWithout = shownClient();
    // The text lies right of the data plot's left frame line: left of it,
    // where the y axis has its numbers and text, and on the line itself, the
    // window with the text is the window without it; right of it the text shows.
    const int frameLine = static_cast<int>(
        std::ceil(CurrentPlots.pDataPlot->nLeft * clientWithText.width() / 1400.0));
    const int textRows = std::min(320, clientWithText.height());
    const QRect axisSide(0, 0, frameLine + 1, textRows);
    EXPECT_EQ(clientWithText.copy(axisSide), clientWithout.copy(axisSide))
        << "the fit text covers the y axis";
    const QRect plotSide(frameLine + 1, 0, clientWithText.width() - frameLine - 1, textRows);
    EXPECT_NE(clientWithText.copy(plotSide), clientWithout.copy(plotSide));
    // The first two lines ("fitting files ...", the step) lie above the data
    // plot's frame, where the window is white without them.
    const QRect aboveThePlot(140, 25, 160, 25);
    auto dark = [&aboveThePlot](const QImage& picture) {
        int n = 0;
        for (int y = aboveThePlot.top(); y <= aboveThePlot.bottom(); ++y) {
            for (int x = aboveThePlot.left(); x <= aboveThePlot.right(); ++x) {
                n += qGray(picture.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return n;
    };
    EXPECT_GT(dark(withText), 100);
    EXPECT_EQ(dark(without), 0);
}

// The fit information after a fit, in the window as it opens on the screen
// the test runs on (1024 x 700 included): its last line stays above the
// data plot's frame and the x tick labels below it, which are the same with
// the text and without it. Saved as fit_text.png with the screen's size.
TEST_F(RunFitQtTest, ScreenSizeFitTextStaysOffTheTickLabels) {
    window().frame().hide();
    window().frame().resize(1024, 768);
    window().show();
    ASSERT_NO_FATAL_FAILURE(OneSpeciesFromStartValuesOff());
    ASSERT_TRUE(Choose(215));
    if (bFitInfoPending) {
        CommandsHandled idle(main());
        ASSERT_TRUE(runUntil(idle, [] { return bFitInfoPending == 0; }));
    }
    const QImage clientWithText = shownClient();
    EXPECT_TRUE(saveAtScreenSize(window().frame().grab().toImage(), "fit_text.png"));
    ASSERT_TRUE(repaint());
    const QImage clientWithout = shownClient();
    const double rowsPerUnit = clientWithText.height() / 1000.0;
    const int frameBottom =
        static_cast<int>(std::floor(CurrentPlots.pDataPlot->nBottom * rowsPerUnit));
    const QRect ticks(0, frameBottom - 1, clientWithText.width(),
                      std::min(40, clientWithText.height() - frameBottom));
    EXPECT_TRUE(clientWithText.copy(ticks) == clientWithout.copy(ticks))
        << "the fit text reaches the x tick labels at the frame's row " << frameBottom;
}

// A change of model repaints the window at once: after c(s) was run, the
// discrete-species model leaves no distribution below the data, and a
// forced repaint shows the same picture. Saved as model_change.png with the
// screen's size.
TEST_F(RunFitQtTest, ScreenSizeWindowAfterAModelChange) {
    window().frame().hide();
    window().frame().resize(1024, 768);
    window().show();
    ASSERT_NO_FATAL_FAILURE(TwoSpeciesScans());
    ASSERT_TRUE(Choose(275));
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    ASSERT_TRUE(Choose(213));
    ASSERT_TRUE(repaint());
    const QImage withDistribution = shownClient();
    ASSERT_TRUE(Choose(198));
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    // The window's first paint after the change.
    const int drawn = counted_->drawn;
    ASSERT_TRUE(runUntil(*counted_, [&] { return counted_->drawn > drawn; }));
    const QImage afterChange = shownClient();
    EXPECT_TRUE(saveAtScreenSize(window().frame().grab().toImage(), "model_change.png"));
    EXPECT_FALSE(afterChange == withDistribution) << "the c(s) picture stayed";
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(shownClient() == afterChange) << "a forced repaint shows another picture";
}

// Zone centrifugation from the menu: its Parameters dialog by M (316) with
// the lamella in species 4's place and the inverted band, saved as
// parameters_zone.png; scans of a 0.02 cm band generated and Run, the window
// saved as zone_run.png, and the zone's c(s) with its dialog (326) and Run.
// Then the electrophoresis dialog (322) with the drift
// velocity and the column length, saved as parameters_electrophoresis.png.
TEST_F(RunFitQtTest, ZoneRunAndTheZoneAndElectrophoresisDialogs) {
    SetCell(6.0f, 7.2f);
    FitControl.bParamsAsM = 1;
    ASSERT_TRUE(Choose(246));
    ASSERT_EQ(bModelZone, 1);
    QString zoneTitle, lamellaLabel, invertLabel;
    bool invertShown = false;
    ModalScript zone({[&](QWidget* dialog) {
        zoneTitle = dialog->windowTitle();
        invertShown = Control<QCheckBox>(dialog, 446)->isVisible();
        invertLabel = Control<QCheckBox>(dialog, 446)->text();
        for (const auto& [id, text] : std::vector<std::pair<int, const char*>>{
                 {405, "1.0"}, {406, "66000"}, {407, "4.4"}, {428, "0.02"}}) {
            Control<QLineEdit>(dialog, id)->setText(text);
        }
        Control<QCheckBox>(dialog, 401)->setChecked(true);
        Control<QCheckBox>(dialog, 425)->setChecked(false);
        Control<QCheckBox>(dialog, 431)->setChecked(false);
        Control<QCheckBox>(dialog, 455)->setChecked(false);
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_zone.png"));
        qobject_cast<QDialog*>(dialog)->accept();
    }});
    ASSERT_TRUE(Choose(212));
    EXPECT_TRUE(zone.finished());
    EXPECT_EQ(zoneTitle.toStdString(),
              "analytical zone centrifugation for non-interacting species");
    EXPECT_TRUE(invertShown);
    EXPECT_EQ(invertLabel.toStdString(), "invert band (buffer lamella over sample)");
    EXPECT_FLOAT_EQ(LamellaWidth.fValue, 0.02f);

    ModalScript notInverted(
        {[](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); }});
    SeedGaussianDeviate(2031);
    GenerateSyntheticData(&main(), 0.005f, 50000, -1, kNoise, 600, 0, 8,
                          programFolder_ + "/00000.ra0");
    bInteractiveRun = 0;
    EXPECT_TRUE(notInverted.finished());
    ASSERT_EQ(nScans, 8);
    ASSERT_TRUE(Choose(213));
    EXPECT_NEAR(CalculateRmsd(), kNoise, 0.1 * kNoise);
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "zone_run.png"));

    // The zone's c(s) on the same scans: after its note on the second-
    // derivative regularization, its dialog (326) with the lamella below the
    // distribution's fields, saved as parameters_zone_cs.png; Run shows the
    // distribution, saved as zone_cs_run.png.
    bRegTikhonov = 0;
    bRegMaxEnt = 1;
    ModalScript note(
        {[](QWidget* box) { qobject_cast<QMessageBox*>(box)->button(QMessageBox::Ok)->click(); }});
    ASSERT_TRUE(Choose(511));
    EXPECT_TRUE(note.finished());
    ASSERT_EQ(bModelZoneContiS, 1);
    QString zoneCsTitle, lamella;
    ModalScript zoneCs({[&](QWidget* dialog) {
        zoneCsTitle = dialog->windowTitle();
        lamella = Control<QLineEdit>(dialog, 428)->text();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_zone_cs.png"));
        qobject_cast<QDialog*>(dialog)->accept();
    }});
    ASSERT_TRUE(Choose(212));
    EXPECT_TRUE(zoneCs.finished());
    EXPECT_EQ(zoneCsTitle.toStdString(),
              "Analytical Zone Centrifugation Sedimentation Coefficient Distribution c(s)");
    EXPECT_EQ(lamella.toStdString(), "0.02000");
    ASSERT_TRUE(Choose(213));
    EXPECT_LT(CalculateRmsd(), 2 * kNoise);
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "zone_cs_run.png"));

    FitControl.bParamsAsM = 0;
    ASSERT_TRUE(Choose(291));
    ASSERT_EQ(bModelElectrophoresis, 1);
    QString electroTitle, vLabel, lengthLabel, length;
    ModalScript electrophoresis({[&](QWidget* dialog) {
        electroTitle = dialog->windowTitle();
        vLabel = Control<QCheckBox>(dialog, 404)->text();
        lengthLabel = Control<QCheckBox>(dialog, 436)->text();
        length = Control<QLineEdit>(dialog, 437)->text();
        EXPECT_TRUE(saveScreenshot(dialog->grab().toImage(), "parameters_electrophoresis.png"));
        qobject_cast<QDialog*>(dialog)->reject();
    }});
    ASSERT_TRUE(Choose(212));
    EXPECT_TRUE(electrophoresis.finished());
    EXPECT_EQ(electroTitle.toStdString(),
              "constant force in linear geometry (electrophoresis model) with v (um/sec)");
    EXPECT_EQ(vLabel.toStdString(), "v");
    EXPECT_EQ(lengthLabel.toStdString(), "column length (cm)");
    EXPECT_EQ(length.toStdString(), "0.4000");
}

// A key pressed on the window while the fit runs stops it: the key reaches
// the program through the polling of the running fit, and the model keeps the
// best parameters found, whose rmsd is the least of every simulation of the
// fit and is given again by a Run.
// A fit whose simplex runs never agree (a restart tolerance below 0, which
// the Lamm-equation options would refuse) ends at the limit of runs, and the
// fit information says so on its second line. The window after the fit is
// saved as fit_restart_limit.png.
TEST_F(RunFitQtTest, AFitEndedAtTheLimitOfRunsSaysSo) {
    ASSERT_NO_FATAL_FAILURE(OneSpeciesFromStartValuesOff());
    FitControl.fRestartTolerance = -1;
    ASSERT_TRUE(Choose(215));
    EXPECT_EQ(FitControl.nFitRounds, kMaxSimplexRuns);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    if (bFitInfoPending) {
        CommandsHandled idle(main());
        ASSERT_TRUE(runUntil(idle, [] { return bFitInfoPending == 0; }));
    }
    const QImage withText = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(withText, "fit_restart_limit.png"));
    ASSERT_TRUE(repaint());
    const QImage without = window().frame().grab().toImage();
    // The note follows the step on the second line, right of where the step
    // alone ends and left of the data plot's frame line.
    const QRect note(300, 47, 260, 20);
    EXPECT_NE(withText.copy(note), without.copy(note));
}

TEST_F(RunFitQtTest, AKeyPressedDuringTheFitKeepsTheBestParameters) {
    const modeltest::Keep<FitWindowHookTable, std::uint8_t> kept{FitWindowHooks, bFitStoppedByUser};
    bFitStoppedByUser = 0;
    ASSERT_NO_FATAL_FAILURE(OneSpeciesFromStartValuesOff());
    ASSERT_TRUE(Choose(213));
    const float startRmsd = CalculateRmsd();

    // The key goes to the window after the tenth simulation of the fit, of
    // some seventy it needs to converge.
    std::vector<float> simulated;
    const auto log = FitWindowHooks.writeDebugLog;
    FitWindowHooks.writeDebugLog = [&](TXLAWindow* w, const std::string& text) {
        if (log) {
            log(w, text);
        }
        if (text != " --> SimplexSim DONE") {
            return;
        }
        simulated.push_back(FitControl.fRmsd);
        if (simulated.size() == 10) {
            QCoreApplication::postEvent(
                &window().frame(),
                new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " "));
            QCoreApplication::postEvent(
                &window().frame(),
                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " "));
        }
    };
    // The stopped fit says so in one box, accepted here.
    QString said;
    {
        ModalScript stoppedBox({AcceptBox(&said)});
        ASSERT_TRUE(Choose(215));
        EXPECT_EQ(stoppedBox.unexpected(), 0);
    }
    FitWindowHooks.writeDebugLog = log;
    EXPECT_TRUE(said.startsWith("The fit was stopped after ")) << said.toStdString();
    EXPECT_TRUE(said.endsWith("the values shown are the best it found, not a converged result."))
        << said.toStdString();
    // The fit information after the box, its second line ending in the
    // note, saved as fit_stopped_by_key.png.
    if (bFitInfoPending) {
        CommandsHandled idle(main());
        ASSERT_TRUE(runUntil(idle, [] { return bFitInfoPending == 0; }));
    }
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "fit_stopped_by_key.png"));

    EXPECT_EQ(bFitStoppedByUser, 1);
    ASSERT_GT(simulated.size(), 10u);
    const float fitted = FitControl.fRmsd;
    EXPECT_EQ(fitted, simulated.back()) << "the best vertex is simulated last";
    EXPECT_EQ(fitted, *std::min_element(simulated.begin(), simulated.end() - 1));
    EXPECT_LT(fitted, startRmsd);
    const float s = DiscreteSpecies.pS[1], d = DiscreteSpecies.pMOrD[1];
    ASSERT_TRUE(Choose(213));
    EXPECT_FLOAT_EQ(CalculateRmsd(), fitted);
    EXPECT_EQ(DiscreteSpecies.pS[1], s);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], d);
}

// Two species (3 and 7 S at f/f0 1.25, loadings 0.4 and 0.6, species 1
// holding the total), c(s) over 0-15 S from the menu with the fit ending
// short of the bottom's pile-up: the distribution below the data shows both
// peaks at their s, also after Fit. The window is saved as
// cs_distribution.png.
TEST_F(RunFitQtTest, CofSFromTheMenuShowsBothPeaks) {
    ASSERT_NO_FATAL_FAILURE(TwoSpeciesScans());

    ASSERT_TRUE(Choose(275));
    ASSERT_EQ(bModelContinuousInS, 1);
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    ASSERT_TRUE(Choose(213));
    // Fit with the frictional ratio fixed computes the distribution at the
    // same parameters, with no box; its best-parameter lines are drawn into
    // the window (saved as cs_fit_lines.png before the repaint).
    QString said;
    ModalScript noFit({AcceptBox(&said)});
    ASSERT_TRUE(Choose(215));
    EXPECT_EQ(said.toStdString(), "");
    EXPECT_FLOAT_EQ(fContiFf0, 1.25f);
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "cs_fit_lines.png"));
    ASSERT_EQ(nKernelComponents, 100);
    runfittest::ExpectPeaksOfTheTwoSpecies();

    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "cs_distribution.png"));
}

// The name label of a scan that the pointer shows over the residuals of a
// discrete-species Run, then c(s) Run from the menu: the distribution takes
// the lower part of the window, where the residuals were. The Run's repaint
// shows no label, and the pointer moved off the scans afterwards paints
// nothing of the old residual curves: the window is what a fresh paint draws.
// Saved as scan_label_before_run.png (the label over the residuals) and
// scan_label_after_run.png (after the Run and the pointer's move).
TEST_F(RunFitQtTest, AScanLabelGoesWithThePlotsARunMoves) {
    ASSERT_NO_FATAL_FAILURE(TwoSpeciesScans());
    ASSERT_TRUE(Choose(213));
    ASSERT_TRUE(repaint());
    ASSERT_TRUE(bMouseReadout);
    // A residual point in the middle of the residual plot, which c(s) gives
    // to the distribution.
    const QSize size = client().size();
    QPoint over;
    for (int y = int(0.72 * size.height()); over.isNull() && y < int(0.85 * size.height()); ++y) {
        for (int x = size.width() / 10; over.isNull() && x < size.width() * 6 / 10; x += 2) {
            if (FindScanPointAt(x, y, main().fPlotScale, main().fPlotScaleY) > 0) {
                over = QPoint(x, y);
            }
        }
    }
    ASSERT_FALSE(over.isNull()) << "no residual point in the middle of the residual plot";
    // Every message loop of the test repaints as it starts: the pointer is
    // moved after that paint, and the loop ends when the move was handled.
    const auto moveTo = [this](QPoint to, const std::function<bool()>& handled) {
        const int drawn = counted_->drawn;
        bool moved = false;
        return runUntil(*counted_, [&] {
            if (!moved && counted_->drawn > drawn) {
                QTest::mouseMove(&client(), to);
                moved = true;
            }
            return moved && handled();
        });
    };
    ASSERT_TRUE(moveTo(over, [] { return pScanNameLabel != nullptr; }));
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "scan_label_before_run.png"));

    ASSERT_TRUE(Choose(275));
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    ASSERT_TRUE(Choose(213));
    ASSERT_TRUE(pContiDistPlot);
    // The first repaint after a Run may show the fit information: the second
    // is the window as every later paint shows it.
    ASSERT_TRUE(repaint());
    ASSERT_TRUE(repaint());
    const QImage afterRun = shownClient();
    int rounds = 0;
    ASSERT_TRUE(moveTo(QPoint(2, 2), [&] { return ++rounds > 5; }));
    const QImage moved = shownClient();
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "scan_label_after_run.png"));
    ASSERT_TRUE(repaint());
    const QImage fresh = shownClient();
    EXPECT_TRUE(afterRun == fresh) << "the label stayed over the distribution";
    EXPECT_TRUE(moved == fresh) << "the pointer's move painted pixels of the plots before the Run";
}

// The same two species fitted by c(s) with the frictional ratio (from 1.5)
// and the meniscus (from 6.015 cm, within 5.95-6.04 cm) floated: the fit
// finds the values the scans were made with. While it runs the window shows
// the best parameters at the top left over the data and the distribution
// below (cs_fit_best_parameters.png); after it, the fit information with the
// frictional ratio and meniscus found, and the distribution of both peaks
// (cs_fit_ff0_meniscus.png).
TEST_F(RunFitQtTest, CofSFitOfFrictionalRatioAndMeniscusShowsItsLines) {
    ASSERT_NO_FATAL_FAILURE(TwoSpeciesScans());

    ASSERT_TRUE(Choose(275));
    // On 50 points: every step of the fit is a c(s) of the grid, and the
    // fit finds the same values on half the grid (under the sanitizers
    // 13 s of processor time against 19 s on the 100 points).
    std::vector<std::pair<int, std::string>> entries = runfittest::kCofSEntries;
    entries.emplace_back(419, "1.5");
    entries.emplace_back(405, "50");
    Parameters(entries, {{416, true}});
    ASSERT_EQ(bContiFf0Floated, 1);
    ASSERT_EQ(fContiResolution, 50.0f);
    Meniscus = {1, 6.015f};
    FitControl.fMeniscusMin = 5.95f;
    FitControl.fMeniscusMax = 6.04f;
    FitControl.bAlgSimplex = 1;
    FitControl.bAlgML = FitControl.bAlgAnnealing = 0;
    ASSERT_TRUE(Choose(213));
    QString said;
    ModalScript boxes({AcceptBox(&said)});
    // The window as the fit shows its best parameters, at their sixth display.
    const modeltest::Keep<FitWindowHookTable> kept{FitWindowHooks};
    QImage during;
    int displays = 0;
    FitWindowHooks.writeDebugLog = [&](TXLAWindow*, const std::string& text) {
        if (text == "\nStarting DisplayBestContiParams") {
            ++displays;
        } else if (text == " --> DONE" && displays >= 6 && during.isNull()) {
            during = window().frame().grab().toImage();
        }
    };
    ASSERT_TRUE(Choose(215));
    FitWindowHooks.writeDebugLog = nullptr;
    EXPECT_EQ(said.toStdString(), "");
    ASSERT_FALSE(during.isNull());
    EXPECT_TRUE(saveScreenshot(during, "cs_fit_best_parameters.png"));
    EXPECT_NEAR(fContiFf0, 1.25, 0.02 * 1.25);
    EXPECT_NEAR(Meniscus.fValue, 6.0, 0.002);
    const QImage shot = window().frame().grab().toImage();
    EXPECT_TRUE(saveScreenshot(shot, "cs_fit_ff0_meniscus.png"));
    ASSERT_EQ(nKernelComponents, 50);
    runfittest::ExpectPeaksOfTheTwoSpecies();
    // The first paint after the fit has written the fit information, one
    // line every 20 pixels from y 10 down, each drawn down from its y: text
    // at the top left on every line, the model lines at 70 and 90 included,
    // far more ink than where no line is (y 210; the plot's marker lines
    // cross every band).
    const QImage image = shownClient();
    const auto ink = [&image](int y) {
        int dark = 0;
        for (int row = y; row <= y + 14; ++row) {
            for (int x = 10; x < 400; ++x) {
                dark += qGray(image.pixel(x, row)) < 100 ? 1 : 0;
            }
        }
        return dark;
    };
    const int none = ink(210);
    for (const int y : {10, 30, 50, 70, 90, 130, 150, 170, 190, 230, 250}) {
        EXPECT_GT(ink(y), none + 40) << "the line at y " << y;
    }
    // That paint once more, recorded as the fit left it: below the rmsd the
    // regularization and the frictional ratio found, then the meniscus found.
    bFitInfoPending = 1;
    char ff0Line[64], meniscusLine[64];
    std::snprintf(ff0Line, sizeof ff0Line, "frict ratio = %f        ", double(fContiFf0));
    std::snprintf(meniscusLine, sizeof meniscusLine, "Meniscus = %f  ", double(Meniscus.fValue));
    std::map<int, std::string> written;
    platform::MetafileRecorder paint({0, 0, 1400, 1000});
    ASSERT_TRUE(main().Paint(paint, true, {0, 0, 1400, 1000}));
    const auto picture = paint.close();
    for (const platform::DrawOp& op : picture->ops()) {
        if (const auto* text = std::get_if<platform::op::TextOut>(&op); text && text->p.x == 10) {
            written[text->p.y] = text->text;
        }
    }
    EXPECT_NE(written[70].find(" regularization P = 0.95"), std::string::npos) << written[70];
    EXPECT_EQ(written[90], ff0Line);
    EXPECT_EQ(written[130], meniscusLine);
}

// A time course of light-scattering sizes, as a user runs it: 40 records of
// g(1) 15 s apart, spheres of 5 nm for 5 min and of 10 nm after, the I(Rh,t)
// model from the menu with windows of 2 min, Run. The course pauses after
// its first window, which the window shows (saved as time_course_window.png:
// the window's average with its fit, the residuals of that fit alone, the
// window's distribution and the fit information);
// "r" lets it run through the rest, and the window then shows the last
// window's sizes (time_course_last.png). The files of the course are written.
TEST_F(RunFitQtTest, TimeCourseOfSizesShowsEachWindow) {
    const std::string folder = programFolder_ + "/course";
    // The records' folder, as the file dialog that chose them leaves it.
    szLastDialogFolder = folder;
    std::filesystem::create_directories(folder);
    dls_course::Load(
        folder, 40, 15, 0, [](int k) { return k * 15 < 300 ? 5.0 : 10.0; }, 0.001);
    ASSERT_EQ(nScans, 40);
    BuildDataPlots();
    ASSERT_TRUE(Choose(522));
    ASSERT_EQ(bModelDlsRhTime, 1);
    dls_course::Select(60, 2);

    QImage paused;
    const AtTheFirstWait atTheFirstPause([&] {
        paused = window().frame().grab().toImage();
        QCoreApplication::postEvent(
            &window().frame(), new QKeyEvent(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, "r"));
        QCoreApplication::postEvent(
            &window().frame(), new QKeyEvent(QEvent::KeyRelease, Qt::Key_R, Qt::NoModifier, "r"));
    });
    QString said;
    ModalScript boxes({AcceptBox(&said)});
    ASSERT_TRUE(Choose(213));
    EXPECT_EQ(said.toStdString(), "");
    ASSERT_FALSE(paused.isNull()) << "the course did not pause after its first window";
    EXPECT_TRUE(saveScreenshot(paused, "time_course_window.png"));
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "time_course_last.png"));
    EXPECT_EQ(bFitStoppedByUser, 0);
    for (const char* name : {"radii.dat", "times.dat", "sizes.dat"}) {
        EXPECT_TRUE(std::filesystem::exists(CurrentFolder() + name)) << name;
    }
}

// The same course waiting after its first window, in the window as it
// opens on the screen the test runs on: the window's status text names, in
// red, the keys the course waits for (saved as
// <screen>_time_course_waiting.png); Escape then stops the course as "s"
// does, its files hold the window computed, and one box says so.
TEST_F(RunFitQtTest, ScreenSizeTimeCourseWaitsWithItsKeysShown) {
    window().frame().hide();
    window().frame().resize(1024, 768);
    window().show();
    const std::string folder = programFolder_ + "/course";
    szLastDialogFolder = folder;
    std::filesystem::create_directories(folder);
    dls_course::Load(
        folder, 40, 15, 0, [](int k) { return k * 15 < 300 ? 5.0 : 10.0; }, 0.001);
    ASSERT_EQ(nScans, 40);
    BuildDataPlots();
    ASSERT_TRUE(Choose(522));
    dls_course::Select(60, 2);
    bFitStoppedByUser = 0;

    QImage paused;
    const AtTheFirstWait atTheFirstPause([&] {
        paused = window().frame().grab().toImage();
        const QString escape(QChar(0x1b));
        QCoreApplication::postEvent(
            &window().frame(),
            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, escape));
        QCoreApplication::postEvent(
            &window().frame(),
            new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier, escape));
    });
    QString said;
    ModalScript boxes({AcceptBox(&said)});
    ASSERT_TRUE(Choose(213));
    EXPECT_EQ(said.toStdString(),
              "time course stopped after time window 1 of 5: times.dat and sizes.dat hold the 1 "
              "window computed");
    ASSERT_FALSE(paused.isNull()) << "the course did not pause after its first window";
    expectOnScreen(window().frame(), "main window");
    EXPECT_TRUE(saveAtScreenSize(paused, "time_course_waiting.png"));
    // The status text's row (client y 290 on): red glyphs, drawn smoothed.
    const QPoint at = client().mapTo(&window().frame(), QPoint(10, 290));
    int red = 0;
    for (int y = at.y(); y < at.y() + 16; ++y) {
        for (int x = at.x(); x < at.x() + 600; ++x) {
            const QRgb c = paused.pixel(x, y);
            red += qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 100) << "the keys are named in red";
    EXPECT_EQ(bFitStoppedByUser, 1) << "Escape stopped the course";
    EXPECT_TRUE(std::filesystem::exists(CurrentFolder() + "radii.dat"));
    for (const char* name : {"times.dat", "sizes.dat"}) {
        EXPECT_EQ(ReadNumberRows(CurrentFolder() + name).size(), 1u) << name;
    }
}

// The window as it opens on the screen the test runs on, with c(s) run and
// fitted on two species, then the c(s) and the discrete-species Parameters
// dialogs: each lies inside the screen with its OK and Cancel in view. The
// pictures are saved with the screen's size in their names.
TEST_F(RunFitQtTest, ScreenSizeWindowAndParametersDialogsFitTheScreen) {
    window().frame().hide();
    window().frame().resize(1024, 768);
    window().show();
    EXPECT_EQ(window().frame().isMaximized(), smallScreen());
    SetCell(6.0f, 7.2f);
    ASSERT_TRUE(Choose(198));
    Parameters({{405, "1.0"}, {406, "5.5"}, {407, "3.0"}, {412, "0.6"}, {413, "3.8"}, {414, "7.0"}},
               {{401, true}, {408, true}});
    GenerateScans(0.01f, 8);
    ASSERT_TRUE(Choose(275));
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    ASSERT_TRUE(Choose(213));
    ASSERT_TRUE(repaint());
    expectOnScreen(window().frame(), "main window");
    EXPECT_TRUE(saveAtScreenSize(window().frame().grab().toImage(), "main_window.png"));

    const auto lookedAt = [](const char* name) {
        return [name](QWidget* dialog) {
            for (int id : {platform::IdOk, platform::IdCancel}) {
                QWidget* button = dialog->findChild<QWidget*>(platform::qt::controlObjectName(id));
                ASSERT_NE(button, nullptr) << name << " " << id;
                expectOnScreen(*button, name);
            }
            expectOnScreen(*dialog, name);
            EXPECT_TRUE(saveAtScreenSize(dialog->grab().toImage(), name));
            qobject_cast<QDialog*>(dialog)->reject();
        };
    };
    {
        ModalScript continuous({lookedAt("cs_parameters.png")});
        ASSERT_TRUE(Choose(212));
        EXPECT_TRUE(continuous.finished());
    }
    ASSERT_TRUE(Choose(198));
    ModalScript discrete({lookedAt("discrete_parameters.png")});
    ASSERT_TRUE(Choose(212));
    EXPECT_TRUE(discrete.finished());
}

// The files of a folder, by name.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

// In an open dialog: goes to the folder, selects every file its list shows,
// as Ctrl+A does, and opens them. The names the list showed are kept.
ModalScript::Action SelectEveryFile(const std::string& folder, QStringList* shown) {
    return [folder, shown](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr) << modal->metaObject()->className();
        dialog->setDirectory(QString::fromStdString(folder));
        auto* view = dialog->findChild<QTreeView*>("treeView");
        ASSERT_NE(view, nullptr);
        const auto files = static_cast<int>(FilesIn(folder).size());
        // The dialog lists a folder's files as its reader thread finds them,
        // which takes a while on a busy machine.
        if (!processEventsUntil(
                [&] { return view->model()->rowCount(view->rootIndex()) >= files; })) {
            ADD_FAILURE() << "the dialog did not list the files of " << folder;
            dialog->reject();
            return;
        }
        view->selectAll();
        QCoreApplication::processEvents();
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            *shown << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    };
}

// The number prompt of a load ("load every n'th file") taken as it shows.
void AcceptAsShown(QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->accept();
}

// The round a new user makes: one species (4.4 S at f/f0 1.25) generated into
// a folder, loaded from it through the open dialog, fitted as a discrete
// species, then c(s) run; light-scattering data loaded from another folder;
// the scan folder loaded again with every file selected, where the fit left
// "~tmppars", the run "sdist" and the load its list, and the
// light-scattering folder likewise with its "list.dlsdat". Each step does
// what it should and no box interrupts; the fit text after the fit, the
// distribution and the window after each reload are saved.
TEST_F(RunFitQtTest, AUsersRoundThroughTheFileDialogs) {
    CellInWater();
    const double trueD = velocity_data::DiffusionOf(kTrueS) * 1e7;
    const std::string d = QString::number(trueD, 'f', 6).toStdString();
    const std::string scans = programFolder_ + "/velocity";
    const std::string dls = programFolder_ + "/dls";
    std::filesystem::create_directories(scans);
    std::filesystem::create_directories(dls);
    ASSERT_TRUE(Choose(198));
    SetSpeciesOne("0.5", d.c_str(), "4.4", false);
    {
        ModalScript none({});
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(&main(), 0.005f, 50000, -1, kNoise, 600, 0, 12, scans + "/00000.ra0");
        bInteractiveRun = 0;
        EXPECT_EQ(none.unexpected(), 0);
    }
    const std::vector<std::string> generated = FilesIn(scans);
    ASSERT_EQ(generated.size(), 12u);

    // 1. The scans loaded through the dialog.
    QStringList shown;
    {
        ModalScript load({SelectEveryFile(scans, &shown), AcceptAsShown});
        ASSERT_TRUE(Choose(200));
        EXPECT_TRUE(load.finished());
        EXPECT_EQ(load.unexpected(), 0);
    }
    EXPECT_EQ(shown.size(), 12);
    ASSERT_EQ(nScans, 12);
    EXPECT_EQ(bDlsData, 0);

    // 2. The discrete species fitted from values off the truth.
    SetSpeciesOne("0.5", "5.0", "4.0", true);
    ASSERT_TRUE(Choose(213));
    ASSERT_TRUE(Choose(215));
    EXPECT_NEAR(CalculateRmsd(), kNoise, 0.05 * kNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], trueD, 0.03 * trueD);
    if (bFitInfoPending) {
        CommandsHandled idle(main());
        ASSERT_TRUE(runUntil(idle, [] { return bFitInfoPending == 0; }));
    }
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "round_discrete_fit.png"));
    EXPECT_TRUE(std::filesystem::exists(scans + "/~tmppars.ra0"));

    // 3. c(s) over the same scans: its weight-average s is the species'.
    FitRightLim = 7.1f;
    ApplyRightFitLimit();
    ASSERT_TRUE(Choose(275));
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    ASSERT_TRUE(Choose(213));
    ASSERT_EQ(nKernelComponents, 100);
    double area = 0, moment = 0;
    for (int i = 1; i <= nKernelComponents; ++i) {
        area += ContiArrays[1][i];
        moment += ContiArrays[1][i] * ContiArrays[0][i];
    }
    ASSERT_GT(area, 0);
    EXPECT_NEAR(moment / area, kTrueS, 0.02 * kTrueS);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "round_cs.png"));
    EXPECT_TRUE(std::filesystem::exists(scans + "/sdist.ra0"));

    // 4. Light-scattering data from their own folder.
    for (int k = 0; k < 2; ++k) {
        DlsTestFile file;
        file.time = 100.0 * (k + 1);
        file.Write(dls + "/sphere" + std::to_string(k) + ".dlsdat");
    }
    shown.clear();
    {
        ModalScript load({SelectEveryFile(dls, &shown)});
        ASSERT_TRUE(Choose(298));
        EXPECT_TRUE(load.finished());
        EXPECT_EQ(load.unexpected(), 0);
    }
    EXPECT_EQ(shown.size(), 2);
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(bDlsData, 1);
    EXPECT_TRUE(std::filesystem::exists(dls + "/list.dlsdat"));

    // 5. The scan folder again, every file selected: the program's own files
    // are left out without a word; the one question is whether the analysis
    // the fit left is wanted (No), and the scans are loaded as before.
    const std::vector<std::string> now = FilesIn(scans);
    ASSERT_GT(now.size(), generated.size()) << "the fit and the run left their files";
    shown.clear();
    {
        QStringList said;
        const auto answerNo = [&said](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            said << box->text();
            QAbstractButton* no = box->button(QMessageBox::No);
            no ? no->click() : box->accept();
        };
        ModalScript load({SelectEveryFile(scans, &shown), AcceptAsShown, answerNo, answerNo});
        ASSERT_TRUE(Choose(200));
        EXPECT_EQ(said, QStringList{"load previous analysis?"});
        EXPECT_EQ(load.unexpected(), 0);
    }
    EXPECT_EQ(shown.size(), static_cast<int>(now.size()));
    EXPECT_TRUE(shown.contains("~tmppars.ra0") && shown.contains("sdist.ra0"));
    EXPECT_EQ(nScans, 12);
    EXPECT_EQ(bDlsData, 0);
    ASSERT_TRUE(repaint());
    EXPECT_TRUE(saveScreenshot(window().frame().grab().toImage(), "round_reloaded_scans.png"));

    // 6. The light-scattering folder again, its list among the files.
    shown.clear();
    {
        QString said;
        ModalScript load({SelectEveryFile(dls, &shown), AcceptBox(&said)});
        ASSERT_TRUE(Choose(298));
        EXPECT_TRUE(said.isEmpty()) << said.toStdString();
        EXPECT_EQ(load.unexpected(), 0);
    }
    EXPECT_TRUE(shown.contains("list.dlsdat"));
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bDlsData, 1);
}

}  // namespace
