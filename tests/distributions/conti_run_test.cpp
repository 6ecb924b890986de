// The distribution run around its numbers: the guards (no scans, no meniscus,
// unset fit limits, species beyond the observable range), the solver flags
// after a run, both regularizations shown, the progress texts and lines, a
// key press in each phase, and a two-dimensional run repeated unchanged or
// after a change of what shapes its kernels. A
// small data set of two simulated species keeps every run short.
#include "distributions/conti_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/scan_format.h"
#include "distributions/distribution_abscissa.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_grid.h"
#include "distributions/distribution_hooks.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "distributions/loaded_distribution.h"
#include "distributions/neq_progress.h"
#include "distributions/prior_settings.h"
#include "distributions/work_blocks.h"
#include "fitting/simulation_hooks.h"
#include "models/buffer_signal.h"
#include "platform/headless/headless.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "plot/progress_line.h"
#include "state/buffer_sed_params.h"
#include "state/lamm_solver_state.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "tests/plot/plot_test_support.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using platform::headless::Event;

platform::Message RunKey(platform::Msg kind) {
    platform::Message key;
    key.kind = kind;
    key.code = platform::KeyEscape;
    return key;
}

class ContiRun : public ::testing::Test {
  protected:
    ContiRun() {
        SimulationHooks = SimulationHooksRecord{};
        DistributionHooks = DistributionHooksRecord{};
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 0;
        nLammThreads = 2;
        nNEQThreads = 2;
        bWizardMessages = 0;
        bDiagnosticsOutput = 0;
        bRealtimeStop = 0;
        FitControl.bFitRunning = 0;
        bContiInnerRun = bContiForwardSimulation = 0;
        bModelLsGStar = bModelCsFf0 = 0;
        szSdistPath = session.tempFolder() + "/sdist.dat";
        MakeData(600);
        CurrentPlots.bFitCurvesValid = 0;
    }
    ~ContiRun() override {
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        CurrentPlots.bFitCurvesValid = 0;
        bContiInnerRun = bModelLsGStar = bModelCsFf0 = bModelCsFf0Discrete = 0;
        BufferSedParams = BufferSedParamsRecord{};
    }

    // Eight scans `interval` s apart (the first at `interval`), 150 radii;
    // c(s) over 0..sMax S with the grid points asked for.
    static void MakeData(double interval, int grid = 20, float sMax = 15) {
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = interval;
        shape.points = 150;
        shape.spacing = 0.008;
        velocity_data::Make(shape);
        velocity_data::SelectCs(grid, sMax);
    }

    // The texts drawn straight into the window, with their places.
    struct Text {
        int x, y;
        std::string text;
        bool operator==(const Text&) const = default;
    };
    std::vector<Text> Texts() {
        std::vector<Text> texts;
        for (const auto& picture : session.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                if (const auto* t = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back({t->p.x, t->p.y, t->text});
                }
            }
        }
        return texts;
    }
    bool Drawn(const Text& wanted) {
        for (const Text& t : Texts()) {
            if (t == wanted) {
                return true;
            }
        }
        return false;
    }

    // A key press is fed in when the run writes the log line that contains
    // the fragment (the diagnostics log is on), so that it lands in the phase
    // that follows that line.
    void KeyAtLogLine(const std::string& fragment) {
        bDiagnosticsOutput = 1;
        LoadHooks.writeDebugLog = [this, fragment](TXLAWindow*, const std::string& text) {
            log += text;
            if (text.find(fragment) != std::string::npos) {
                session.post(RunKey(platform::Msg::KeyDown));
                session.post(RunKey(platform::Msg::KeyUp));
            }
        };
    }

    std::vector<float> GridData() const {
        std::vector<float> values;
        for (int s = 1; s <= nScans; ++s) {
            values.insert(values.end(), ppGridData[s] + 1, ppGridData[s] + nGridPoints + 1);
        }
        return values;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    std::string log;
    HookTablesKept hooks;
};

// No scans: nothing happens and nothing is shown. Meniscus or bottom 0: the
// box, no grid; the run has chosen the moving-hat solver first.
TEST_F(ContiRun, GuardsBeforeTheGrid) {
    const int scans = nScans;
    nScans = 0;
    bMovingHat = 0;
    bClaverie = 1;
    RunContiSed(nullptr);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(nGridArrayPoints, 0);
    nScans = scans;

    for (FitParam* unset : {&Meniscus, &Bottom}) {
        session.clearTranscript();
        const float value = unset->fValue;
        unset->fValue = 0;
        bMovingHat = 0;
        bClaverie = 1;
        RunContiSed(nullptr);
        unset->fValue = value;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "set Meniscus and Bottom first");
        EXPECT_EQ(boxes[0].caption, "MENISCUS AND BOTTOM");
        EXPECT_EQ(nGridArrayPoints, 0);
        EXPECT_EQ(bMovingHat, 1);
        EXPECT_EQ(bClaverie, 0);
    }
}

// Data and models whose kernels this program cannot compute are refused with
// a box before any grid: no zero distribution is shown as a result.
TEST_F(ContiRun, ModelsWithoutKernelsAreRefused) {
    const struct {
        std::uint8_t* flag;
        const char* box;
    } cases[] = {
        {&bAltScanFormat, "not implemented for electrophoresis data"},
        {&bModelContiSDiscreteFromEst,
         "no kernels can be computed for this model: no distribution"},
        {&bDlsData, "not implemented for light-scattering data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        session.clearTranscript();
        *c.flag = 1;
        RunContiSed(nullptr);
        *c.flag = 0;
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.box);
        EXPECT_EQ(nGridArrayPoints, 0);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    }
}

// Equilibrium data are run with the equilibrium kernels of the points'
// masses: plain c(s) without a word, the kinds whose points sediment without
// diffusion after one warning (exclamation icon, empty caption) that does
// not stop them. Inner runs give no warning.
TEST_F(ContiRun, EquilibriumDataRunWithAWarningForTheLsgKinds) {
    const struct {
        const char* name;
        std::uint8_t* flag;
        bool warned;
    } cases[] = {
        {"c(s)", nullptr, false},
        {"ls-g*(s)", &bModelLsGStar, true},
        {"hybrid", &bModelHybrid, true},
        {"ls-g*(s) plus discrete", &bModelLsgStarPlusDiscrete, true},
    };
    bEquilibriumData = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.flag) {
            *c.flag = 1;
            bModelContinuousInS = 0;
        }
        session.clearTranscript();
        CurrentPlots.bFitCurvesValid = 0;
        RunContiSed(nullptr);
        const auto boxes = session.events(Event::Kind::Box);
        if (c.warned) {
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(boxes[0].text, "not implemented for sed eq data");
            EXPECT_EQ(boxes[0].caption, "EQUILIBRIUM DATA");
            EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
        } else {
            EXPECT_TRUE(boxes.empty()) << session.transcriptText();
        }
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << "the run went on to its distribution";
        EXPECT_GT(nGridArrayPoints, 0);
        if (c.flag) {
            *c.flag = 0;
            bModelContinuousInS = 1;
        }
    }
    bEquilibriumData = 0;
}

// Fit limits of 0 become the meniscus and the bottom before the grid is laid
// out; a completed run shows its distribution untransformed in the plot and
// leaves the fixed-grid scheme chosen per species.
// A buffer component (0.21 S, 8.6e-6 cm^2/s, signal 3) in the data: grid
// point 1 of c(s) is the buffer, whose kernel is the simulated buffer signal
// of unit amplitude. Solved for, its amplitude comes back as the signal;
// held (at the relative concentration) with TI and RI noise, it comes back
// exactly as held.
TEST_F(ContiRun, BufferMismatchIsKernelOne) {
    SimulationHooks.simulateBufferSignal = SimulateBufferSignal;
    BufferSedParamsRecord& b = BufferSedParams;
    b.bBufferMismatchOn = 1;
    b.dBufferSignal = 3;
    b.dBufferSedSample = 0.21;
    b.dBufferDiffSample = 86;
    FitControl.bParamsAsM = 0;
    bModelContinuous = 0;
    for (int i = 1; i <= nScans; ++i) {
        std::fill(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1, 0.0f);
    }
    SimulateBufferSignal(nullptr);
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            ppData[i][j] += ppFit[i][j];
        }
    }
    BuildCommonRadialGrid();
    velocity_data::SelectCs(20, 15);
    struct Case {
        bool floated;
        double tolerance;
    };
    for (const Case& c : {Case{true, 0.03}, Case{false, 0}}) {
        b.bFloatRelativeConc = c.floated;
        b.dRelativeConc = 3;
        b.dBufferSignal = 3;
        FitControl.bFitTINoise = bFitRINoise = c.floated ? 0 : 1;
        session.clearTranscript();
        RunContiSed(nullptr);
        EXPECT_TRUE(session.events(Event::Kind::Box).empty());
        EXPECT_NEAR(ContiArrays[1][1], 3.0, 3.0 * c.tolerance) << c.floated;
        EXPECT_EQ(b.dBufferSignal, 3.0);
    }
    FitControl.bFitTINoise = bFitRINoise = 0;
}

TEST_F(ContiRun, UnsetFitLimitsBecomeMeniscusAndBottom) {
    FitLeftLim = Meniscus.fValue;
    FitRightLim = Bottom.fValue;
    ApplyLeftFitLimit();
    ApplyRightFitLimit();
    const float left = FitLeftLim, right = FitRightLim;
    FitLeftLim = FitRightLim = 0;
    bMovingHat = 1;
    bClaverie = 0;
    bDistributionTransformed = bDistributionInStokesRadii = 1;
    RunContiSed(nullptr);
    EXPECT_EQ(bDistributionTransformed, 0);
    EXPECT_EQ(bDistributionInStokesRadii, 0);
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(FitLeftLim, left);
    EXPECT_EQ(FitRightLim, right);
    EXPECT_EQ(bClaverie, 1);
    EXPECT_EQ(bAutoFEAlgorithm, 1);
    EXPECT_EQ(bMovingHat, 0);
    EXPECT_EQ(bFixedTimeStep, 0);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

// A first scan at 3000 s shows boundaries of up to about 20 S in the fit
// range: a grid to 30 S ends the run at its first point beyond, with the box;
// ls-g*(s) and an inner run are not checked.
TEST_F(ContiRun, SpeciesBeyondTheObservableRangeEndTheRun) {
    MakeData(3000, 20, 30);
    CurrentPlots.bFitCurvesValid = 0;
    RunContiSed(nullptr);
    ASSERT_GT(fMaxObservableS, 19);
    ASSERT_LT(fMaxObservableS, 22);
    int first = 0;
    for (int i = 1; i <= nKernelComponents && first == 0; ++i) {
        first = ContiArrays[0][i] > fMaxObservableS ? i : 0;
    }
    char text[400];
    std::snprintf(text, sizeof text,
                  "sedimentation coefficient #%d (%.3fS) is exceeding maximum observable s-values "
                  "(%.3fS)\nfor given rotor speed, time of first scan, and outer data limit\nload "
                  "earlier scans or reduce maximal size of species",
                  first, double(ContiArrays[0][first]), double(fMaxObservableS));
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, "MAXIMUM OBSERVABLE S");
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);

    session.clearTranscript();
    bModelContinuousInS = 0;
    bModelLsGStar = 1;
    RunContiSed(nullptr);
    EXPECT_FALSE(session.shownBox("exceeding")) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);

    bModelLsGStar = 0;
    bModelContinuousInS = 1;
    ASSERT_TRUE(SetupContiGrid());
    bContiInnerRun = 1;
    RunContiSed(nullptr);
    EXPECT_FALSE(session.shownBox("exceeding"));
    EXPECT_EQ(bContiKernelsStale, 1);
    bContiInnerRun = 0;

    // Nor is a forward simulation of a loaded distribution reaching 30 S.
    const std::string path = session.tempFolder() + "/beyond.dat";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("5.0 0.5\n30.0 0.5\n", file);
    std::fclose(file);
    bNormalizeLoadedDistribution = 0;
    ASSERT_TRUE(LoadDistributionAsGrid(path));
    CurrentPlots.bFitCurvesValid = 0;
    bContiForwardSimulation = 1;
    RunContiSed(nullptr);
    bContiForwardSimulation = 0;
    EXPECT_FALSE(session.shownBox("exceeding")) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

// Both regularizations shown: [2] holds the Tikhonov-Phillips distribution
// and [1] the maximum-entropy one, each as its own run gives it.
TEST_F(ContiRun, BothRegularizationsShown) {
    const auto distribution = [](int k) {
        return std::vector<float>(ContiArrays[k] + 1, ContiArrays[k] + nKernelComponents + 1);
    };
    RunContiSed(nullptr);
    const std::vector<float> tikhonov = distribution(1);
    bRegMaxEnt = 1;
    RunContiSed(nullptr);
    const std::vector<float> maxEnt = distribution(1);
    EXPECT_NE(tikhonov, maxEnt);
    bRegShowBoth = 1;
    RunContiSed(nullptr);
    EXPECT_EQ(distribution(2), tikhonov);
    EXPECT_EQ(distribution(1), maxEnt);
}

// After a run the distribution plot lies below the squeezed data plots with
// the texts of c(s), and its recorded curve passes through every grid point
// of the distribution; with both regularizations shown the second one is the
// blue curve over the same grid.
TEST_F(ContiRun, DistributionPlotAfterARun) {
    RunContiSed(nullptr);
    ASSERT_NE(pContiDistPlot, nullptr);
    EXPECT_EQ(pContiDistPlot->nTop, 630);
    EXPECT_EQ(pContiDistPlot->nBottom, 950);
    EXPECT_EQ(CurrentPlots.iDataPlotBottom, 350);
    EXPECT_EQ(CurrentPlots.iResidualPlotTop, 405);
    EXPECT_EQ(CurrentPlots.iPlotBottom, 575);
    EXPECT_EQ(pContiDistPlot->szXLabel, "sed coefficient [S]");
    EXPECT_EQ(pContiDistPlot->szYLabel, "c(s)");
    const auto curveThrough = [](const platform::Metafile& picture, const float* values) {
        const std::vector<PathStep> path = PathOf(picture);
        for (int i = 1; i <= nKernelComponents; ++i) {
            const platform::Point p{pContiDistPlot->PixelX(ContiArrays[0][i]),
                                    pContiDistPlot->PixelY(values[i])};
            if (std::none_of(path.begin(), path.end(),
                             [&](const PathStep& step) { return step.p == p; })) {
                return testing::AssertionFailure() << "grid point " << i << " not on the curve";
            }
        }
        return testing::AssertionSuccess();
    };
    PlotMetafile picture = RedrawDistributionPlot();
    ASSERT_NE(picture, nullptr);
    const auto texts = OpsOf<platform::op::TextOut>(*picture);
    for (const char* label : {"sed coefficient [S]", "c(s)"}) {
        EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& t) {
            return t.text == label;
        })) << label;
    }
    EXPECT_EQ(pContiDistPlot->fYMin, 0.0f);
    EXPECT_EQ(pContiDistPlot->nCurves, 1);
    EXPECT_TRUE(curveThrough(*picture, ContiArrays[1]));

    bRegShowBoth = 1;
    RunContiSed(nullptr);
    picture = RedrawDistributionPlot();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(pContiDistPlot->nCurves, 2);
    EXPECT_EQ(pContiDistPlot->GetCurveColor(0), platform::rgb(0, 0, 0));
    EXPECT_EQ(pContiDistPlot->GetCurveColor(1), platform::rgb(0, 0, 255));
    EXPECT_TRUE(curveThrough(*picture, ContiArrays[1]));
    EXPECT_TRUE(curveThrough(*picture, ContiArrays[2]));
}

// The texts of each phase at their places; none while a fit runs.
TEST_F(ContiRun, ProgressTexts) {
    RunContiSed(nullptr);
    EXPECT_TRUE(Drawn({10, 30, "allocating memory space...    "}));
    EXPECT_TRUE(Drawn({10, 50, "calculating normal equations (hit any key to interrupt)..."}));
    EXPECT_TRUE(Drawn({10, 50, "calculating normal equations"}));
    EXPECT_TRUE(Drawn({10, 70, "calculating distribution, adjusting variance ratio  "}));
    bool scaling = false;
    for (const Text& t : Texts()) {
        scaling =
            scaling || (t.x == 10 && t.y == 70 && t.text.rfind("Scaling regularization", 0) == 0);
    }
    EXPECT_TRUE(scaling);

    // Maximum entropy draws its search at the same place.
    bRegMaxEnt = 1;
    RunContiSed(nullptr);
    bRegMaxEnt = 0;
    bool entropy = false;
    for (const Text& t : Texts()) {
        entropy = entropy ||
                  (t.x == 10 && t.y == 70 && t.text.rfind("Regularization:  entropy = ", 0) == 0);
    }
    EXPECT_TRUE(entropy);

    const std::size_t drawn = Texts().size();
    FitControl.bFitRunning = 1;
    RunContiSed(nullptr);
    FitControl.bFitRunning = 0;
    // The regularization draws its own steps (the fits regularize only
    // their final run).
    const auto texts = Texts();
    for (std::size_t k = drawn; k < texts.size(); ++k) {
        EXPECT_EQ(texts[k].text.rfind("Scaling regularization", 0), 0u) << texts[k].text;
    }
}

// Without a progress line the workers' texts are offset by worker mod 8;
// with one only worker 1 moves it; the single-thread progress moves it too.
TEST_F(ContiRun, NormalEquationProgressOfTheWorkers) {
    const int offsets[8][2] = {{2, 0},   {0, 2},  {-2, 0}, {0, -2},
                               {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int t = 1; t <= 9; ++t) {
        session.clearTranscript();
        const std::size_t before = Texts().size();
        DrawNEQProgress(t, 0.25f);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), before + 1);
        EXPECT_EQ(texts.back(),
                  (Text{10 + offsets[t % 8][0], 50 + offsets[t % 8][1],
                        "calculating normal equations (25 percent done - hit any key to "
                        "interrupt...)"}));
    }
    const std::size_t shown = Texts().size();
    FitControl.bFitRunning = 1;
    DrawNEQProgress(3, 0.5f);
    ShowNEQProgress(0.5f);
    FitControl.bFitRunning = 0;
    EXPECT_EQ(Texts().size(), shown);

    CProgressLine line;
    line.Place(platform::mainWindow(), 10, 65);
    auto canvas = platform::mainWindow().clientCanvas();
    pNEQProgressLine = &line;
    pNEQProgressCanvas = canvas.get();
    DrawNEQProgress(2, 0.5f);
    EXPECT_EQ(line.fValue, 0);
    DrawNEQProgress(1, 0.5f);
    EXPECT_EQ(line.fValue, 0.5f);
    ShowNEQProgress(0.75f);
    EXPECT_EQ(line.fValue, 0.75f);
    pNEQProgressLine = nullptr;
    pNEQProgressCanvas = nullptr;
    EXPECT_EQ(Texts().size(), shown);
}

// A key during the kernels: "user interrupt" said once, as in the later
// phases, the stop recorded, the kernel block freed and the stop flag
// cleared; nothing regularized.
TEST_F(ContiRun, KeyDuringTheKernels) {
    KeyAtLogLine("Enter RunSVContiSedList");
    RunContiSed(nullptr);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "user interrupt");
    EXPECT_EQ(bRealtimeStop, 1);
    EXPECT_EQ(ContiKernel, nullptr);
    EXPECT_EQ(bAbortComputation, 0);
    EXPECT_EQ(log.find("normal equations"), std::string::npos);
}

// A key during the normal equations, on the window's thread and on workers:
// "user interrupt", nothing regularized, the data unchanged.
TEST_F(ContiRun, KeyDuringTheNormalEquations) {
    for (bool threads : {false, true}) {
        SCOPED_TRACE(threads ? "workers" : "window thread");
        session.clearTranscript();
        log.clear();
        bRealtimeStop = 0;
        bUseMultipleThreads = threads;
        const std::vector<float> data = GridData();
        KeyAtLogLine("RunContiSed starting normal equations");
        RunContiSed(nullptr);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text, "user interrupt");
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_EQ(boxes[0].owner, platform::Owner::None);
        EXPECT_EQ(bRealtimeStop, 1);
        EXPECT_EQ(log.find("Starting Regularization"), std::string::npos);
        for (const Text& t : Texts()) {
            EXPECT_EQ(t.text.rfind("Scaling regularization", 0), std::string::npos);
        }
        EXPECT_EQ(GridData(), data);
        bAbortComputation = 0;
    }
}

// A key during the regularization, by either method, stops the run as one in
// the normal equations does: "user interrupt" and nothing else (no "problem
// with regularization"), the stop recorded and its flag cleared, the blocks
// released, and no distribution or fit of this run shown: the fits stay as
// they were.
TEST_F(ContiRun, KeyDuringTheRegularization) {
    for (const bool maxEnt : {false, true}) {
        SCOPED_TRACE(maxEnt ? "maximum entropy" : "Tikhonov-Phillips");
        session.clearTranscript();
        log.clear();
        bRegMaxEnt = maxEnt;
        bAbortComputation = 0;
        bRealtimeStop = 0;
        for (int i = 1; i <= nScans; ++i) {
            std::fill(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1, -5.0f);
        }
        KeyAtLogLine("normal equations done");
        RunContiSed(nullptr);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].text, "user interrupt");
        EXPECT_EQ(boxes[0].caption, "ERROR");
        EXPECT_EQ(bRealtimeStop, 1);
        EXPECT_EQ(bAbortComputation, 0);
        EXPECT_EQ(ContiKernel, nullptr);
        EXPECT_EQ(pNormalEquationsBlock, nullptr);
        for (int i = 1; i <= nScans; ++i) {
            ASSERT_TRUE(std::all_of(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1,
                                    [](float f) { return f == -5.0f; }))
                << "scan " << i;
        }
    }
}

// An inner run after the outer run's finish released the blocks refuses in a
// box instead of reading them; within a run (blocks present) it runs.
TEST_F(ContiRun, InnerRunWithoutBlocksRefuses) {
    RunContiSed(nullptr);
    ASSERT_EQ(ContiKernel, nullptr);
    session.clearTranscript();
    bContiInnerRun = 1;
    RunContiSed(nullptr);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "the distribution's work arrays are gone: run the continuous model again first");
    EXPECT_EQ(ContiKernel, nullptr);

    session.clearTranscript();
    bContiInnerRun = 0;
    ASSERT_TRUE(SetupContiGrid());
    bContiInnerRun = 1;
    RunContiSed(nullptr);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_NE(ContiKernel, nullptr);
    bContiInnerRun = 0;
}

// A forward simulation from a loaded distribution of three points writes
// the fits as the amplitudes times the kernels: the sum of the three species
// simulated on their own with those loadings.
TEST_F(ContiRun, ForwardSimulationOfALoadedDistribution) {
    const std::string path = session.tempFolder() + "/three.dat";
    std::FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("2.0 0.2\n3.0 0.5\n5.0 0.3\n", file);
    std::fclose(file);
    bNormalizeLoadedDistribution = 0;
    ASSERT_TRUE(LoadDistributionAsGrid(path));
    bContiForwardSimulation = 1;
    RunContiSed(nullptr);
    bContiForwardSimulation = 0;
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    std::vector<std::vector<float>> fits(nScans + 1);
    for (int i = 1; i <= nScans; ++i) {
        fits[i].assign(ppFit[i] + 1, ppFit[i] + pnPoints[i] + 1);
    }
    const auto expected = velocity_data::Simulated({{2.0, 0.2}, {3.0, 0.5}, {5.0, 0.3}});
    for (int i = 1; i <= nScans; ++i) {
        for (int j = 1; j <= pnPoints[i]; ++j) {
            ASSERT_NEAR(fits[i][j - 1], expected[i][j], 2e-3) << "scan " << i << " point " << j;
        }
    }
}

// c(s,ff0) run twice unchanged: the second run solves no kernels and forms no
// equations, only regularizes again, to the same distribution; a changed
// resolution computes everything again. A run stopped in its equations keeps
// none of them.
TEST_F(ContiRun, TwoDimensionalRunRepeatedUnchanged) {
    velocity_data::SelectCsFf0();
    ApplyModelParams();
    ASSERT_EQ(n2DComponents, 30);
    bDiagnosticsOutput = 1;
    LoadHooks.writeDebugLog = [this](TXLAWindow*, const std::string& text) { log += text; };
    RunContiSed(nullptr);
    ASSERT_NE(log.find("Enter RunSVContiSedList"), std::string::npos) << session.transcriptText();
    bDataChanged = 0;
    const std::vector<float> first(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1);
    EXPECT_EQ(bContiKernelsStale, 0);
    log.clear();
    RunContiSed(nullptr);
    EXPECT_EQ(log.find("Enter RunSVContiSedList"), std::string::npos) << log;
    EXPECT_EQ(log.find("starting normal equations"), std::string::npos);
    EXPECT_EQ(std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1),
              first);

    // The prior is made again from its settings: a delta peak of area 1 on
    // the grid value of point 5 now stands there (2 / spacing above the
    // 0.001 floor).
    pPriorPeakLocation[1] = ContiArrays[0][5];
    pPriorPeakWidth[1] = 0;
    pPriorPeakAmplitude[1] = 1;
    bPriorEnabled = 1;
    RunContiSed(nullptr);
    bPriorEnabled = 0;
    pPriorPeakLocation[1] = pPriorPeakAmplitude[1] = 0;
    pPriorPeakWidth[1] = -1;
    EXPECT_EQ(log.find("Enter RunSVContiSedList"), std::string::npos) << log;
    EXPECT_NEAR(pMaxEntPrior[5], 0.001 + 2 / (ContiArrays[0][6] - ContiArrays[0][5]), 1e-3);
    EXPECT_EQ(pMaxEntPrior[9], 0.001);

    ModelParams.pValue[9] = 12;
    log.clear();
    RunContiSed(nullptr);
    EXPECT_NE(log.find("Enter RunSVContiSedList"), std::string::npos);
    bDataChanged = 0;

    KeyAtLogLine("RunContiSed starting normal equations");
    ModelParams.pValue[9] = 10;
    RunContiSed(nullptr);
    EXPECT_TRUE(session.shownBox("user interrupt"));
    EXPECT_EQ(bContiKernelsStale, 1);
    bAbortComputation = 0;
}

// c(s,ff0) kept between runs only while nothing that shapes its kernels or
// equations changed: after each change below the next run solves its
// kernels again and gives what a run from scratch gives; run once more
// unchanged, it keeps them.
TEST_F(ContiRun, TwoDimensionalRunRecomputesAfterAChange) {
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"data", [] { bDataChanged = 1; }},
        {"resolution", [] { ModelParams.pValue[9] = 12; }},
        {"f/f0 maximum", [] { ModelParams.pValue[6] = 2.5f; }},
        {"meniscus", [] { ModelParams.pValue[13] = 5.99f; }},
        {"bottom", [] { ModelParams.pValue[14] = 7.25f; }},
        {"vbar", [] { ModelParams.pValue[3] = 0.70f; }},
        {"density", [] { ModelParams.pValue[7] = 1.02f; }},
        {"viscosity", [] { ModelParams.pValue[12] = 0.012f; }},
        {"time-invariant noise", [] { FitControl.bFitTINoise = 1; }},
        {"radial-invariant noise", [] { bFitRINoise = 1; }},
        {"discrete component's s",
         [] {
             bModelCsFf0 = 0;
             bModelCsFf0Discrete = 1;
             ModelParams.pValue[16] = 30000;
             ModelParams.pValue[17] = 3.0f;
         }},
        {"Lamm grid size", [] { LammSolverState.nGridSize /= 2; }},
    };
    bDiagnosticsOutput = 1;
    LoadHooks.writeDebugLog = [this](TXLAWindow*, const std::string& text) { log += text; };
    const auto solution = [] {
        return std::vector<float>(pContiSolution + 1, pContiSolution + n2DComponents + 1);
    };
    const auto solved = [this] { return log.find("Enter RunSVContiSedList") != std::string::npos; };
    const int lammGridSize = LammSolverState.nGridSize;
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        LammSolverState.nGridSize = lammGridSize;
        MakeData(600);
        FitControl.bFitTINoise = 0;
        bFitRINoise = 0;
        velocity_data::SelectCsFf0();
        bModelCsFf0Discrete = 0;
        ModelParams.pFloated[16] = ModelParams.pFloated[17] = 0;
        RunContiSed(nullptr);
        bDataChanged = 0;
        log.clear();
        RunContiSed(nullptr);
        EXPECT_FALSE(solved()) << "nothing changed";
        c.apply();
        log.clear();
        RunContiSed(nullptr);
        EXPECT_TRUE(solved()) << "after the change";
        bDataChanged = 0;
        const std::vector<float> afterChange = solution();
        log.clear();
        RunContiSed(nullptr);
        EXPECT_FALSE(solved()) << "unchanged after the change";
        EXPECT_EQ(solution(), afterChange);
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        RunContiSed(nullptr);
        EXPECT_EQ(solution(), afterChange) << "a run from scratch";
    }
}

}  // namespace
