// The fluorescence signal options and the nonlinear detection in the
// simulations and the discrete-species fit: every option on at its neutral
// value simulates what the option off does (discrete species, c(s)
// distribution and equilibrium exponentials), and fits float each option back to a
// distortion this test applies to the option-free simulated signal itself
// (one species, 4.4 S, 6e-7 cm^2/s, 50000 rpm, 20 scans from 600 s to
// 12000 s, noise 0.005): the power law above a baseline, a linear drift with time, an
// exponential bleaching to a limiting level and a radial magnification
// gradient.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "data/load_hooks.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/work_blocks.h"
#include "fitting/fit_driver.h"
#include "fitting/nonlinear_detection.h"
#include "fitting/rmsd.h"
#include "state/fluorescence_options.h"
#include "state/nonlinear_detection.h"
#include "tests/fitting/detection_hooks.h"
#include "tests/fitting/fit_driver_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

using fittest::kTrueD;
using fittest::kTrueS;
constexpr float kFluorescenceNoise = 0.005f;
constexpr int kFluorescenceScans = 20;

class FluorescenceAccuracyTest : public fittest::FitDriverFixture {
  protected:
    void SetUp() override {
        FitDriverFixture::SetUp();
        detectiontest::InstallDetectionHooks();
        NonlinearDetectionState = NonlinearDetectionStateRecord{};
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
        FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
    }
    void TearDown() override {
        NonlinearDetectionState.bNonlinearDetection = 0;
        FitDriverFixture::TearDown();
        NonlinearDetectionCopies = NonlinearDetectionCopiesRecord{};
    }

    // The option-free truth with noise; then each point of the data becomes
    // distort(scan time in h, radius, truth) plus its noise.
    void MakeDistortedData(const std::function<double(double, double, double)>& distort) {
        Run run;
        for (int i = 1; i <= kFluorescenceScans; ++i) {
            run.times.push_back(600.0 * i);
        }
        run.dr = 0.005;
        run.noise = kFluorescenceNoise;
        run.fitRight = 7.15f;
        MakeTruth(run);
        for (int i = 1; i <= nScans; ++i) {
            const double hours = pScanHeaders[i].dRecordedTime / 3600.0;
            for (int j = 1; j <= pnPoints[i]; ++j) {
                const double noise = ppData[i][j] - ppFit[i][j];
                ppData[i][j] =
                    static_cast<float>(distort(hours, ppRadius[i][j], ppFit[i][j]) + noise);
            }
        }
        BuildCommonRadialGrid();
        FitControl.fBottomMin = 7.16f;
    }

    // s and D floated from 4.0 and 5.0; the loading solved linearly.
    static void FloatSpecies() {
        DiscreteSpecies.pS[1] = 4.0f;
        DiscreteSpecies.pMOrD[1] = 5.0f;
        DiscreteSpecies.pSpeciesConc[1] = 1.0f;
        DiscreteSpecies.pSFloated[1] = 1;
        DiscreteSpecies.pMOrDFloated[1] = 1;
        DiscreteSpecies.pConcFloated[1] = 1;
        CheckFloatingParams();
        CollectModelParams();
    }
};

// --- neutral settings ---------------------------------------------------------

struct NeutralCase {
    const char* name;
    std::function<void()> on;
};

// A simulation the options reach: the data and model it runs on, and the run.
struct NeutralPath {
    const char* name;
    std::function<void()> prepare;
    std::function<void()> run;
};

TEST_F(FluorescenceAccuracyTest, EachOptionAtItsNeutralValueSimulatesTheOptionOff) {
    using F = FluorescenceSignalOptionsRecord;
    const NeutralCase cases[] = {
        {"gradient 1.0",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bMagnificationGradient = 1;
             f.fMagnificationFactor = 1.0f;
         }},
        {"linear drift 0 %/h",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bSignalDrift = f.bLinearDrift = 1;
             f.fLinearDriftPerHour = 0;
         }},
        {"photophysics rate 0",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bSignalDrift = f.bExpDrift = 1;
             f.fExpRatePerHour = 0;
             f.fExpLevel = 0.7f;
         }},
        {"photophysics level 100 %",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bSignalDrift = f.bExpDrift = 1;
             f.fExpRatePerHour = 0.5f;
             f.fExpLevel = 1.0f;
         }},
        {"cone radius 0",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bExcitationShadow = 1;
             f.fShadowConeRadius = 0;
         }},
        {"convolution width 0",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bRadialConvolution = 1;
             f.fConvolutionWidth = 0;
         }},
        {"depletion, which has no term",
         [] {
             F& f = FluorescenceSignalOptions;
             f.bJODepletion = 1;
             f.fJOAmplitude = 0.9f;
         }},
        {"power 1, baseline 0",
         [] {
             NonlinearDetectionState.bNonlinearDetection = 1;
             NonlinearDetectionState.fNLDPower = 1.0f;
             NonlinearDetectionState.fNLDBaseline = 0;
             NonlinearDetectionState.bShowTransformed = 1;
         }},
    };
    // Each path runs on the eight noise-free scans. The sedimentation paths
    // fit the time-invariant noise, so that the linear part runs on the shown
    // data too; the equilibrium profile, the same in every scan, would be
    // taken up by that noise, and is compared as it is simulated.
    const NeutralPath paths[] = {
        {"discrete species", [] { CollectModelParams(); }, [] { RunDiscreteSed(nullptr); }},
        {"c(s) distribution", [] { velocity_data::SelectCs(20); }, [] { RunContiSed(nullptr); }},
        {"equilibrium exponentials",
         [] {
             bEquilibriumData = 1;
             FitControl.bFitTINoise = 0;
             FitControl.bParamsAsM = 1;
             SolutionParams.fVRho = 0.75f;
             SetSpecies(1, 1.0f, 2000, 1);
             CollectModelParams();
         },
         [] { RunDiscreteSed(nullptr); }},
    };
    for (const NeutralPath& path : paths) {
        SCOPED_TRACE(path.name);
        MakeTruth();
        FitControl.bFitTINoise = 1;
        path.prepare();
        for (const NeutralCase& c : cases) {
            SCOPED_TRACE(c.name);
            FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
            NonlinearDetectionState = NonlinearDetectionStateRecord{};
            path.run();
            const auto off = Fits();
            const float rmsdOff = CalculateRmsd();
            c.on();
            path.run();
            const auto on = Fits();
            double worst = 0;  // relative to the point's value
            for (int i = 1; i <= nScans; ++i) {
                for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
                    worst = std::max(
                        worst, std::fabs(on[i][j] - off[i][j]) / (std::fabs(off[i][j]) + 1e-12));
                }
            }
            EXPECT_LE(worst, 1e-7);
            EXPECT_NEAR(CalculateRmsd(), rmsdOff, 1e-7 * rmsdOff);
            if (NonlinearDetectionState.bNonlinearDetection) {
                EXPECT_EQ(NonlinearDetectionCopies.fRmsdTransformed,
                          NonlinearDetectionCopies.fRmsdUntransformed);
                EXPECT_NEAR(GetNonlinearDetectionRmsd(), rmsdOff, 1e-6 * rmsdOff);
            }
            NonlinearDetectionState.bNonlinearDetection = 0;
        }
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        bModelContinuous = bModelContinuousInS = bEquilibriumData = 0;
        bModelDiscreteSpecies = 1;
        FitControl.bParamsAsM = 0;
        // The next path lays its own scans; these would be lost.
        FreeDataSet();
    }
}

// --- fits recover the distortion --------------------------------------------

TEST_F(FluorescenceAccuracyTest, AFitFloatingThePowerFindsItAndS) {
    constexpr double p = 1.6, b = 0.05;
    MakeDistortedData([](double, double, double y) { return DetectionInverse(y, p, b); });
    NonlinearDetectionStateRecord& n = NonlinearDetectionState;
    n.bNonlinearDetection = 1;
    n.fNLDPower = 1.3f;
    n.fNLDBaseline = static_cast<float>(b);
    n.bFitNLDPower = 1;
    n.bShowTransformed = 0;
    FloatSpecies();
    ASSERT_TRUE(FitDiscreteModel(nullptr));
    EXPECT_NEAR(n.fNLDPower, p, 0.01 * p);
    EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
    EXPECT_NEAR(GetNonlinearDetectionRmsd(), kFluorescenceNoise, 0.05 * kFluorescenceNoise);
}

struct RecoveryCase {
    const char* name;
    std::function<double(double hours, double r, double y)> distort;
    std::function<void()> floatOption;
    std::function<void()> expect;
};

TEST_F(FluorescenceAccuracyTest, FitsFloatingTheSignalModelsFindTheirValues) {
    using F = FluorescenceSignalOptionsRecord;
    const RecoveryCase cases[] = {
        {"linear drift -5 %/h", [](double t, double, double y) { return y * (1 - 0.05 * t); },
         [] {
             F& f = FluorescenceSignalOptions;
             f.bSignalDrift = f.bLinearDrift = f.bFitLinearDrift = 1;
             f.fLinearDriftPerHour = -0.01f;
         },
         [] { EXPECT_NEAR(FluorescenceSignalOptions.fLinearDriftPerHour, -0.05, 0.002); }},
        {"bleaching 0.5/h to 70 %",
         [](double t, double, double y) { return y * (0.7 + 0.3 * std::exp(-0.5 * t)); },
         [] {
             F& f = FluorescenceSignalOptions;
             f.bSignalDrift = f.bExpDrift = f.bFitExpRate = f.bFitExpLevel = 1;
             f.fExpRatePerHour = 0.4f;
             f.fExpLevel = 0.75f;
             // Rate and level pull against each other and the loading: the
             // Marquardt-Levenberg fit follows the narrow valley to its end.
             FitControl.bAlgML = 1;
         },
         [] {
             EXPECT_NEAR(FluorescenceSignalOptions.fExpRatePerHour, 0.5, 0.05 * 0.5);
             EXPECT_NEAR(FluorescenceSignalOptions.fExpLevel, 0.7, 0.01 * 0.7);
         }},
        {"radial gradient 1.05",
         [](double, double r, double y) { return y * (1 + 0.05 * (r - 6.0)); },
         [] {
             F& f = FluorescenceSignalOptions;
             f.bMagnificationGradient = f.bFitMagnification = 1;
             f.fMagnificationFactor = 1.0f;
         },
         [] { EXPECT_NEAR(FluorescenceSignalOptions.fMagnificationFactor, 1.05, 0.005); }},
    };
    for (const RecoveryCase& c : cases) {
        SCOPED_TRACE(c.name);
        FluorescenceSignalOptions = FluorescenceSignalOptionsRecord{};
        FitControl.bAlgML = 0;
        MakeDistortedData(c.distort);
        c.floatOption();
        FloatSpecies();
        ASSERT_TRUE(FitDiscreteModel(nullptr));
        c.expect();
        EXPECT_NEAR(DiscreteSpecies.pS[1], kTrueS, 0.005 * kTrueS);
        FreeDataSet();
        CurrentPlots.pDataPlot.reset();
    }
}

}  // namespace
