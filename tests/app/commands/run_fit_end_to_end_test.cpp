// Run and Fit end to end, as a user reaches them by command, on scans the
// generator makes with the hooks the program installs at start-up (50000
// rpm, noise 0.005). The discrete-species model: one species (4.4 S, 6e-7
// cm^2/s), the model chosen (198), species 1 set on with s and D floated in
// the Parameters dialog (212), Run (213) and Fit (215). The c(s) model: two
// species (3 and 7 S at f/f0 1.25), c(s) chosen (275), its grid and solvent
// set in the Parameters dialog, Run and Fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/commands/integration_ranges.h"
#include "app/dialogs/buffer_sed_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/window/peak_labels.h"
#include "app/window/program_paths.h"
#include "app/window/window_buttons.h"
#include "data/common_grid.h"
#include "data/synthetic_data.h"
#include "distributions/conti_fit.h"
#include "distributions/distribution_state.h"
#include "fitting/fit_window_hooks.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "fitting/simulation_hooks.h"
#include "numerics/random_numbers.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/buffer_sed_params.h"
#include "state/continuous_model_settings.h"
#include "state/lamm_option_settings.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/nonlinear_detection.h"
#include "state/preference_settings.h"
#include "state/realtime_update.h"
#include "state/run_state.h"
#include "state/serial_fit.h"
#include "state/solution_params.h"
#include "tests/app/commands/fit_window_fixture.h"
#include "tests/support/dls_text.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using platform::Transfer;

constexpr float kTrueS = 4.4f;  // S
constexpr float kTrueD = 6.0f;  // 1e-7 cm^2/s
constexpr float kEndToEndRpm = 50000;
constexpr float kEndToEndNoise = 0.005f;
constexpr int kEndToEndScans = 10;
// Polls of the message queue before the key press arrives: the simulations
// poll once per scan they produce, so about twenty simulations into a fit
// that converges after some seventy.
constexpr int kKeyAfterPolls = 200;

// A main window with the start-up hooks of the program, which are given back
// at the end, and the species given by diffusion coefficient.
class RunFitEndToEnd : public FitWindowFixture {
  protected:
    void SetUp() override {
        FitWindowFixture::SetUp();
        bModelDiscreteSpecies = 0;
        ShowSAndD();
    }

    // Scans 600 s apart, points dr apart, seeded noise, of the model as it
    // stands.
    void Generate(float dr, int scans) {
        SeedGaussianDeviate(2031);
        GenerateSyntheticData(window.get(), dr, kEndToEndRpm, -1, kEndToEndNoise, 600, 0, scans,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, scans);
    }

    // One-species scans 600 s apart, points every 0.005 cm, seeded noise;
    // then the start values of the fit, s and D floated. The boundary is
    // generated and fitted on a Lamm grid of at most 200 points, which
    // resolves it as the start's 2000 do.
    void MakeDataAndStartValues() {
        ASSERT_NO_FATAL_FAILURE(LammGridUpperLimit(200));
        Command(198);
        ASSERT_EQ(bModelDiscreteSpecies, 1);
        SetSpeciesOne(0.5f, kTrueD, kTrueS, false);
        Generate(0.005f, kEndToEndScans);
        SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
        session.clearTranscript();
    }

    void RunCofSOfTwoSpecies();

    // The shown distribution's two peaks, and little outside them.
    static void ExpectTwoPeaks() {
        const runfittest::TwoPeaks p = runfittest::ExpectPeaksOfTheTwoSpecies();
        EXPECT_LT(p.total - p.area[0] - p.area[1], 0.02 * p.total);
    }
};

TEST_F(RunFitEndToEnd, FitFindsSAndDWithAnRmsdOfTheNoise) {
    ASSERT_NO_FATAL_FAILURE(MakeDataAndStartValues());
    Command(213);
    const float startRmsd = CalculateRmsd();
    EXPECT_GT(startRmsd, 5 * kEndToEndNoise) << "the start values are far from the data";
    Command(215);
    EXPECT_NEAR(FitControl.fRmsd, kEndToEndNoise, 0.05 * kEndToEndNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kTrueD, 0.03 * kTrueD);
    EXPECT_EQ(bFitStoppedByUser, 0);
}

// A species beside a mismatched buffer (0.21 S, 8.6e-6 cm^2/s, signal 30,
// meniscus mismatch 0.01 cm) as a user works it: the buffer model switched
// on (552), the scans generated, and Fit from s 10 % and the buffer signal
// 30 % off: s within 0.5 %, the buffer signal within 1 %.
TEST_F(RunFitEndToEnd, SpeciesBesideABufferFitFindsBoth) {
    constexpr double kSignal = 30.0;
    ASSERT_NO_FATAL_FAILURE(LammGridUpperLimit(200));
    Command(198);
    SetSpeciesOne(0.5f, kTrueD, kTrueS, false);
    session.dialog([](Transfer& r) {
        BufferSedEntries e = BufferSedEntriesFromTransfer(r);
        e.on = true;
        e.sampleDOrMb = 86;
        e.sampleS = 0.21;
        e.signal = kSignal;
        e.floatSignal = true;
        e.meniscusMismatch = true;
        e.meniscusDifference = 0.01;
        e.relativeConc = 1;
        r = BufferSedTransfer(e);
    });
    Command(552);
    ASSERT_EQ(BufferSedParams.bBufferMismatchOn, 1);
    ASSERT_EQ(DiscreteSpecies.pPresent[4], 1);
    Generate(0.005f, kEndToEndScans);
    SetSpeciesOne(0.5f, kTrueD, 0.9f * kTrueS, false);
    DiscreteSpecies.pSFloated[1] = 1;
    DiscreteSpecies.pSpeciesConc[4] = static_cast<float>(0.7 * kSignal);
    CollectModelParams();
    session.clearTranscript();
    Command(215);
    EXPECT_NEAR(FitControl.fRmsd, kEndToEndNoise, 0.05 * kEndToEndNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pSpeciesConc[4], kSignal, 0.01 * kSignal);
}

// The linear cell (280) as a user reaches it: chosen, species set in the
// Parameters dialog, scans generated, Run and Fit. Scans made without noise
// keep the plateau of a cell of constant width, c0 exp(-s w^2 t), not the
// sector's radially diluted c0 exp(-2 s w^2 t); with noise, Fit from start
// values 10 and 17 % off finds s and D again.
TEST_F(RunFitEndToEnd, LinearCellScansKeepTheUndilutedPlateauAndFit) {
    Command(280);
    ASSERT_EQ(bModelLinearGeometry, 1);
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    SetSpeciesOne(1.0f, kTrueD, kTrueS, false);
    GenerateSyntheticData(window.get(), 0.005f, kEndToEndRpm, -1, 0, 600, 0, kEndToEndScans,
                          folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, kEndToEndScans);
    const double w = kEndToEndRpm * M_PI / 30;
    double worst = 0;
    for (int k = 1; k <= nScans; ++k) {
        const int j = static_cast<int>(
            std::lower_bound(ppRadius[k] + 1, ppRadius[k] + pnPoints[k] + 1, 7.0f) - ppRadius[k]);
        const double plateau = std::exp(-kTrueS * 1e-13 * w * w * pScanHeaders[k].dTime);
        worst = std::max(worst, std::fabs(ppData[k][j] - plateau));
    }
    EXPECT_LT(worst, 2e-5) << "plateau of the linear cell";
    std::printf("linear cell, generated plateau within %.3g of c0 exp(-s w^2 t)\n", worst);
    // Even with the automatic choice of the solver on, the cell stays on the
    // fixed grid: the moving hat would solve a sector.
    bAutoFEAlgorithm = 1;
    fAutoAlgorithmS = 0.1f;
    Command(213);
    // A sector's plateau would stand some 0.05 off by the last scan.
    EXPECT_LT(CalculateRmsd(), 0.005f) << session.transcriptText();
    EXPECT_EQ(bMovingHat, 0);

    SeedGaussianDeviate(2031);
    session.answer(platform::IdYes, "existing scan file");
    GenerateSyntheticData(window.get(), 0.005f, kEndToEndRpm, -1, kEndToEndNoise, 600, 0,
                          kEndToEndScans, folder + "00000.ra0");
    bInteractiveRun = 0;
    SetSpeciesOne(1.0f, 5.0f, 4.0f, true);
    Command(215);
    EXPECT_NEAR(FitControl.fRmsd, kEndToEndNoise, 0.05 * kEndToEndNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kTrueD, 0.03 * kTrueD);
    EXPECT_EQ(bModelLinearGeometry, 1);
    EXPECT_FALSE(session.shownBox("sector-shaped cells only")) << session.transcriptText();
}

// Zone centrifugation (246) as a user reaches it: chosen, species 1 and a
// 0.02 cm lamella set in the Parameters dialog, 40 scans to 2 h generated
// without noise on points 0.001 cm apart, the band not inverted. Once the
// band has left the meniscus its mean square radius
// <r^2> = ∫ r^3 c dr / ∫ r c dr follows d<r^2>/dt = 2 s w^2 <r^2> + 4 D, and
// the amount ∫ r c dr stays.
TEST_F(RunFitEndToEnd, ZoneBandFollowsTheMomentLawOfTheSector) {
    Command(246);
    ASSERT_EQ(bModelZone, 1);
    Parameters(
        {{405, "1.0"}, {406, std::to_string(kTrueD)}, {407, std::to_string(kTrueS)}, {428, "0.02"}},
        {{401, true}, {402, false}, {403, false}, {404, false}, {425, false}});
    EXPECT_FLOAT_EQ(LamellaWidth.fValue, 0.02f);
    session.answer(platform::IdNo, "invert band initial distribution?");
    GenerateSyntheticData(window.get(), 0.001f, kEndToEndRpm, -1, 0, 180, 0, 40,
                          folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, 40);
    // Simpson's rule over the scan's points (an even number of intervals).
    const auto moment = [](int k, int power) {
        const int n = pnPoints[k] % 2 == 1 ? pnPoints[k] : pnPoints[k] - 1;
        const double h = ppRadius[k][2] - ppRadius[k][1];
        double sum = 0;
        for (int j = 1; j <= n; ++j) {
            const double weight = j == 1 || j == n ? 1 : (j % 2 == 0 ? 4 : 2);
            sum += weight * std::pow(ppRadius[k][j], power) * ppData[k][j];
        }
        return sum * h / 3;
    };
    const double w = kEndToEndRpm * M_PI / 30;
    const double a = kTrueS * 1e-13 * w * w;
    const double shift = 2 * kTrueD * 1e-7 / a;
    int first = 0, checked = 0;
    double worstLaw = 0, worstAmount = 0;
    for (int k = 1; k <= nScans; ++k) {
        if (ppData[k][1] > 1e-6f) {
            continue;
        }
        if (first == 0) {
            first = k;
            continue;
        }
        worstAmount = std::max(worstAmount, std::fabs(moment(k, 1) / moment(first, 1) - 1));
        const double law =
            (moment(first, 3) / moment(first, 1) + shift) *
                std::exp(2 * a * (pScanHeaders[k].dTime - pScanHeaders[first].dTime)) -
            shift;
        worstLaw = std::max(worstLaw, std::fabs(moment(k, 3) / moment(k, 1) / law - 1));
        ++checked;
    }
    EXPECT_GE(checked, 15);
    EXPECT_LT(worstLaw, 1e-4);
    EXPECT_LT(worstAmount, 1e-5);
    std::printf("zone run: <r^2> law within %.3g over %d scans, amount within %.3g\n", worstLaw,
                checked, worstAmount);
    EXPECT_FALSE(session.shownBox("ERROR")) << session.transcriptText();
}

// The generator's question inverts the band for the solvers: a solvent
// lamella over the sample leaves the sample everywhere beyond the lamella,
// where the plain band has none.
TEST_F(RunFitEndToEnd, TheGeneratorsInvertedBandIsTheOneTheSolversLoad) {
    Command(246);
    Parameters(
        {{405, "1.0"}, {406, std::to_string(kTrueD)}, {407, std::to_string(kTrueS)}, {428, "0.02"}},
        {{401, true}, {402, false}, {403, false}, {404, false}, {425, false}});
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted" : "plain band");
        if (inverted) {
            // The second set goes where the first one was loaded from.
            session.answer(platform::IdYes, "existing scan file");
        }
        session.answer(inverted ? platform::IdYes : platform::IdNo,
                       "invert band initial distribution?");
        GenerateSyntheticData(window.get(), 0.01f, kEndToEndRpm, -1, 0, 600, 0, 2,
                              folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, 2);
        EXPECT_EQ(bInvertedZoneLoading, inverted ? 1 : 0);
        const int j = static_cast<int>(
            std::lower_bound(ppRadius[1] + 1, ppRadius[1] + pnPoints[1] + 1, 6.8f) - ppRadius[1]);
        if (inverted) {
            EXPECT_GT(ppData[1][j], 0.9f);
        } else {
            EXPECT_LT(std::fabs(ppData[1][j]), 1e-4f);
        }
    }
    bInvertedZoneLoading = 0;
}

// Electrophoresis (291) as a user reaches it: chosen, species 1 by D and its
// drift velocity and the 0.4 cm column set in the Parameters dialog, 40 scans
// to 1200 s generated with noise 0.005, and Fit from start values 20 % off
// finds v within 0.5 % and D within 3 %.
TEST_F(RunFitEndToEnd, ElectrophoresisFitFindsTheDriftAndDiffusion) {
    constexpr float kV = 2.0f;      // um/s
    constexpr float kDrift = 5.0f;  // 1e-7 cm^2/s
    Command(291);
    ASSERT_EQ(bModelElectrophoresis, 1);
    const auto species = [this](float d, float v, bool floated) {
        Parameters({{405, "1.0"}, {406, std::to_string(d)}, {407, std::to_string(v)}, {437, "0.4"}},
                   {{401, true}, {402, false}, {403, floated}, {404, floated}});
    };
    species(kDrift, kV, false);
    EXPECT_FLOAT_EQ(Bottom.fValue, 6.4f);
    SeedGaussianDeviate(2031);
    GenerateSyntheticData(window.get(), 0.002f, kEndToEndRpm, -1, kEndToEndNoise, 30, 0, 40,
                          folder + "00000.ra0");
    bInteractiveRun = 0;
    ASSERT_EQ(nScans, 40);
    FitRightLim = 6.35f;
    ApplyRightFitLimit();
    species(1.2f * kDrift, 1.2f * kV, true);
    session.clearTranscript();
    Command(215);
    EXPECT_NEAR(FitControl.fRmsd, kEndToEndNoise, 0.05 * kEndToEndNoise);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kV, 0.005 * kV);
    EXPECT_NEAR(DiscreteSpecies.pMOrD[1], kDrift, 0.03 * kDrift);
    std::printf("electrophoresis fit: v %.4f um/s, D %.4f e-7 cm^2/s, rmsd %.5f\n",
                DiscreteSpecies.pS[1], DiscreteSpecies.pMOrD[1], FitControl.fRmsd);
    EXPECT_FALSE(session.shownBox("sector-shaped cells only")) << session.transcriptText();
}

// A key pressed while the fit runs stops it; the model keeps the best
// parameters found: the rmsd it ends with is the least of every simulation of
// the fit, and a Run of the model gives it again.
TEST_F(RunFitEndToEnd, AKeyPressedDuringTheFitKeepsTheBestParameters) {
    MakeDataAndStartValues();
    Command(213);
    const float startRmsd = CalculateRmsd();
    std::vector<float> simulated;
    FitWindowHooks.writeDebugLog = [&](TXLAWindow*, const std::string& text) {
        if (text == " --> SimplexSim DONE") {
            simulated.push_back(FitControl.fRmsd);
        }
    };
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = ' ';
    session.postAfterPolls(kKeyAfterPolls, key);
    key.kind = platform::Msg::KeyUp;
    session.postAfterPolls(kKeyAfterPolls, key);
    Command(215);

    EXPECT_EQ(bFitStoppedByUser, 1);
    ASSERT_GT(simulated.size(), 2u);
    const float fitted = FitControl.fRmsd;
    EXPECT_EQ(fitted, simulated.back()) << "the best vertex is simulated last";
    EXPECT_EQ(fitted, *std::min_element(simulated.begin(), simulated.end() - 1));
    EXPECT_LT(fitted, startRmsd);
    EXPECT_GT(fitted, 1.05f * kEndToEndNoise) << "the fit was stopped before it converged";
    const float s = DiscreteSpecies.pS[1], d = DiscreteSpecies.pMOrD[1];
    Command(213);
    EXPECT_FLOAT_EQ(CalculateRmsd(), fitted);
    EXPECT_EQ(DiscreteSpecies.pS[1], s);
    EXPECT_EQ(DiscreteSpecies.pMOrD[1], d);
}

// D (1e-7 cm^2/s) of a compact particle of s (S) with f/f0 1.25 and vbar
// 0.73 in water at 20 C, by the Svedberg and Stokes relations.
float DiffusionAtFf0(double s) {
    return static_cast<float>(velocity_data::DiffusionOf(s) * 1e7);
}

// Scans of two species (3 and 7 S, f/f0 1.25, loadings 0.4 and 0.6) made by
// the generator, c(s) chosen with its grid and solvent, and Run.
void RunFitEndToEnd::RunCofSOfTwoSpecies() {
    SolutionParams.fVbar = SolutionParams.fVbar20 = 0.73f;
    SolutionParams.fBufferDensity = 0.99823f;
    SolutionParams.fRelViscosity = 1.0f;
    Command(198);
    // Species 1 holds the total loading, every later species its fraction.
    Parameters({{405, "1.0"},
                {406, std::to_string(DiffusionAtFf0(3.0))},
                {407, "3.0"},
                {412, "0.6"},
                {413, std::to_string(DiffusionAtFf0(7.0))},
                {414, "7.0"}},
               {{401, true}, {408, true}});
    Generate(0.004f, 20);
    // The fit ends short of the pile-up at the bottom, as a user sets it: on
    // the 500-point grid of c(s) its steep rise is not resolved as finely as
    // in the data.
    FitRightLim = 7.1f;
    ApplyRightFitLimit();
    Command(275);
    ASSERT_EQ(bModelContinuousInS, 1);
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    session.clearTranscript();
    Command(213);
    ASSERT_EQ(nKernelComponents, 100);
}

// Two species (3 and 7 S, f/f0 1.25, loadings 0.4 and 0.6) give a c(s) with
// two peaks at their s and of their loadings; Fit with f/f0 fixed computes
// the distribution at the same parameters again, with the same peaks.
TEST_F(RunFitEndToEnd, CofSOfTwoSpeciesHasTwoPeaksAtTheirS) {
    const std::string previous = folder + "previous/";
    std::filesystem::create_directories(previous);
    szSdistPath = previous + "sdist.ra1";
    ASSERT_NO_FATAL_FAILURE(RunCofSOfTwoSpecies());
    ExpectTwoPeaks();
    EXPECT_NEAR(CalculateRmsd(), kEndToEndNoise, 0.1 * kEndToEndNoise);

    Command(215);
    ExpectTwoPeaks();
    EXPECT_FALSE(session.shownBox("cannot be fitted")) << session.transcriptText();
    EXPECT_FLOAT_EQ(fContiFf0, 1.25f);
    EXPECT_NEAR(CalculateRmsd(), kEndToEndNoise, 0.1 * kEndToEndNoise);
    // The run's files went into the folder of the generated scans, none into
    // the folder of the data loaded before them.
    EXPECT_TRUE(std::filesystem::exists(folder + "sdist.ra0"));
    EXPECT_FALSE(std::filesystem::exists(previous + "sdist.ra1"));
}

// The two species' c(s) integrated as a user reaches it: the listed ranges
// 1.5-5 and 5-11 S and the same first range drawn give the loadings and the
// species' s; the peak labels name the masses of the true s at f/f0 1.25, and
// the peak information gives the shares of the loadings.
TEST_F(RunFitEndToEnd, CofSOfTwoSpeciesIntegratedLabelledAndDescribed) {
    ASSERT_NO_FATAL_FAILURE(RunCofSOfTwoSpecies());

    // Listed ranges.
    const std::string ranges = folder + "ranges.dat";
    std::ofstream(ranges) << "1.5 5\n5 11\n";
    std::ofstream(szIntegrRangeFile) << ranges;
    bIntegrRangesFromFile = 1;
    ASSERT_TRUE(LoadIntegrationRanges());
    std::string report;
    const auto listed = IntegrateRanges(ppIntegrRanges, szIntegrRangeDataFile, report);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_NEAR(listed[0].c, 0.4f, 0.004f);
    EXPECT_NEAR(listed[1].c, 0.6f, 0.006f);
    EXPECT_NEAR(listed[0].sw, 3.0f, 0.009f);
    EXPECT_NEAR(listed[1].sw, 7.0f, 0.021f);
    bIntegrRangesFromFile = 0;

    // The first range drawn: the same area and sw in the report's clipboard row.
    window->IntegrateDistributionRange(1.5f, 5.0f, 0.0f, 0.0f);
    const auto rows = session.events(platform::headless::Event::Kind::ClipboardText);
    ASSERT_EQ(rows.size(), 1u);
    std::istringstream row(rows[0].text);
    float c = 0, sw = 0;
    ASSERT_TRUE(row >> c >> sw);
    EXPECT_NEAR(c, listed[0].c, 1e-4f);
    EXPECT_NEAR(sw, listed[0].sw, 1e-3f);

    // Labels: the mass of each true s at f/f0 1.25, by the Svedberg relation.
    const auto trueMass = [](double s) {
        constexpr double kR = 8.314462618e7, kT = 293.15;
        const double buoyancy = 1 - velocity_data::kVbar * velocity_data::kDensity;
        return s * 1e-13 * kR * kT / (velocity_data::DiffusionOf(s) * buoyancy);
    };
    // The noise leaves small peaks too; the two of the species carry the signal.
    Command(608);
    int species[2] = {0, 0};
    for (int k = 1; k <= nPeakLabels; ++k) {
        if (ppPeakLabelButtons[k] && pfPeakFraction[k] > 0.2f) {
            species[pfPeakSw[k] > 5 ? 1 : 0] = k;
        }
    }
    ASSERT_TRUE(species[0] > 0 && species[1] > 0);
    const double trueS[2] = {3.0, 7.0};
    const float loading[2] = {40.0f, 60.0f};
    for (int i = 0; i < 2; ++i) {
        const int k = species[i];
        const std::string text = ppPeakLabelButtons[k]->szText;
        ASSERT_EQ(text.rfind("Mf~", 0), 0u) << text;
        const double shown = std::stod(text.substr(3)) * 1000.0;
        EXPECT_NEAR(shown, trueMass(trueS[i]), 0.01 * trueMass(trueS[i])) << text;
        // Peak information: the share of the loading within 2 points.
        session.clearTranscript();
        window->OnPeakLabelButton(k);
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        const std::string& info = boxes[0].text;
        const auto at = info.find("% of total)");
        ASSERT_NE(at, std::string::npos) << info;
        const auto from = info.rfind(", ", at);
        EXPECT_NEAR(std::stof(info.substr(from + 2, at - from - 2)), loading[i], 2.0f) << info;
    }
}

// A round through the window as a user makes it: scans loaded (made by the
// generator into their folder), a discrete fit, c(s) run on the same scans,
// light-scattering data loaded, then the velocity folder loaded again with
// every file selected. Each step leaves only what belongs to the data it
// holds, keeps the settings of c(s), and the program's own files in the
// folder (the list, "~tmppars", "sdist") do not break the reload.
TEST_F(RunFitEndToEnd, AUsersRoundKeepsEachStepToItsData) {
    SolutionParams.fVbar = SolutionParams.fVbar20 = 0.73f;
    SolutionParams.fBufferDensity = 0.99823f;
    SolutionParams.fRelViscosity = 1.0f;
    szSdistPath = folder + "sdist.ra0";
    Command(198);
    SetSpeciesOne(0.5f, kTrueD, kTrueS, false);
    Generate(0.01f, 6);
    SetSpeciesOne(0.5f, 5.0f, 4.0f, true);
    session.clearTranscript();
    Command(213);
    Command(215);
    EXPECT_FALSE(session.shownBox("cannot be fitted")) << session.transcriptText();
    EXPECT_NEAR(CalculateRmsd(), kEndToEndNoise, 0.2 * kEndToEndNoise);

    Command(275);
    ASSERT_EQ(bModelContinuousInS, 1);
    Parameters(runfittest::kCofSEntries, runfittest::kCofSBoxes);
    Command(213);
    ASSERT_TRUE(pContiDistPlot);
    const float confidence = fContiConfidenceLevel;

    const std::string dls = folder + "dls/";
    std::filesystem::create_directories(dls);
    DlsTestFile().Write(dls + "m1.dlsdat");
    DlsTestFile().Write(dls + "m2.dlsdat");
    session.clearTranscript();
    session.choose({dls + "m1.dlsdat", dls + "m2.dlsdat"});
    Command(298);
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(bDlsData, 1);
    EXPECT_FALSE(pContiDistPlot) << "the c(s) of the velocity scans is gone";
    EXPECT_FALSE(pRemoveNoiseButton || pRestoreNoiseButton);
    EXPECT_EQ(SolutionParams.fVbar, 0.73f);
    EXPECT_EQ(fContiConfidenceLevel, confidence);

    std::vector<std::string> every;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            every.push_back(entry.path().string());
        }
    }
    ASSERT_TRUE(std::filesystem::exists(folder + "~tmppars.ra0"));
    ASSERT_TRUE(std::filesystem::exists(folder + "sdist.ra0"));
    session.clearTranscript();
    // The fit's "~tmppars" offers the analysis back; the user keeps c(s).
    session.choose(every).enter("1").answer(platform::IdNo, "previous");
    Command(200);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(nScans, 6);
    EXPECT_EQ(bDlsData, 0);
    for (const auto& box : session.events(platform::headless::Event::Kind::Box)) {
        EXPECT_NE(box.caption, "LOAD ERROR") << box.text;
    }
    EXPECT_EQ(SolutionParams.fVbar, 0.73f);
    EXPECT_EQ(fContiConfidenceLevel, confidence);
}

// Under nonlinear detection the fit minimizes the rmsd against the data as
// measured, which only the transform of the fits gives: without it installed
// the fit says the model cannot be fitted yet and changes nothing. A variant
// with a quantity of its own (c(s) with invariant D) is fitted.
TEST_F(RunFitEndToEnd, NonlinearDetectionWithoutItsTransformSaysSo) {
    const modeltest::Keep<std::uint8_t, std::uint8_t, std::uint8_t, NonlinearDetectionStateRecord,
                          SimulationHooksRecord>
        kept{bModelContinuous, bModelContinuousInS, bModelContiSInvariantD, NonlinearDetectionState,
             SimulationHooks};
    bModelContinuous = bModelContinuousInS = 1;
    const struct {
        const char* name;
        bool invariantD, detection, transform, fits;
    } cases[] = {
        {"nonlinear detection without its transform", false, true, false, false},
        {"nonlinear detection with its transform", false, true, true, true},
        {"c(s) with invariant D", true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bModelContiSInvariantD = c.invariantD;
        NonlinearDetectionState.bNonlinearDetection = c.detection;
        SimulationHooks.transformFitForNonlinearDetection = nullptr;
        if (c.transform) {
            SimulationHooks.transformFitForNonlinearDetection = [] {};
        }
        EXPECT_EQ(ContiModelFitsYet(), c.fits);
        if (!c.fits) {
            session.clearTranscript();
            RunEngines.fitContiModel(nullptr);
            EXPECT_TRUE(session.shownBox("This model cannot be fitted yet."));
            EXPECT_EQ(FitControl.bFitRunning, 0);
        }
    }
}

}  // namespace
