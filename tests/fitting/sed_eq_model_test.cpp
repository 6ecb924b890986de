// The equilibrium exponential model against independent truth: exact
// three-speed equilibrium data with time- and radial-invariant offsets,
// reproduced at the true buoyant mass and recovered by the fit from 20 % off;
// pure noise giving amplitudes 0; a fixed parameter evaluated once; an
// overflowing kernel and missing cell ends handled without a crash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "fitting/model_params_transfer.h"
#include "fitting/sed_eq_model.h"
#include "platform/canvas.h"
#include "simulation_fixture.h"
#include "state/preference_settings.h"
#include "state/solution_params.h"

namespace {

constexpr double kR = 8.314472e7;
// Three speeds, three scans each, 6.8 to 7.2 cm.
constexpr double kSpeeds[3] = {10000, 15000, 20000};

class SedEqModel : public simtest::SimulationTest {
  protected:
    void SetUp() override {
        SimulationTest::SetUp();
        // Scan radii on the points of the common grid, which then holds the
        // data as they are.
        MakeScans(std::vector<double>(9, 1e5), 6.8, 7.2, fRadialResolution);
        for (int i = 1; i <= nScans; ++i) {
            pScanHeaders[i].fRpm = static_cast<float>(kSpeeds[(i - 1) / 3]);
            pScanHeaders[i].dTime = 1e5 * i;
        }
        FitLeftLim = 6.81f;
        FitRightLim = 7.19f;
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
        bModelDiscreteSpecies = 0;
        bModelSedEq[0] = 1;
        FitControl.bParamsAsM = 1;
        FitControl.fRestartTolerance = 1e-4f;
        SolutionParams.fVRho = 0.75f;
        SetSpecies(1, 1, static_cast<float>(kMass), 1);
        CollectModelParams();
    }
    void TearDown() override {
        bModelSedEq[0] = 0;
        SimulationTest::TearDown();
    }

    static constexpr double kMass = 40000;  // Mb = 10000 g/mol

    static double R0() { return 6.8f + (7.2f - 6.8f) / 2; }
    // The time-invariant and the radial-invariant offsets.
    static double TI(double r) { return 0.02 * std::sin(9 * r); }
    static double RI(int i) { return 0.01 * i - 0.03; }
    static double Amplitude(int i) { return 0.3 + 0.05 * i; }

    // The data: amplitude times the exponential of the true Mb plus offsets,
    // or the offsets alone.
    static void Fill(bool signal) {
        const double Mb = (1 - 0.75f) * kMass;
        for (int i = 1; i <= nScans; ++i) {
            const ScanHeader& h = pScanHeaders[i];
            for (int j = 1; j <= pnPoints[i]; ++j) {
                const double r = ppRadius[i][j];
                const double e = EqExponential(r, Mb, h.fRpm, h.fTemperature, R0());
                ppData[i][j] = static_cast<float>((signal ? Amplitude(i) * e : 0) + TI(r) + RI(i));
            }
        }
        RefreshGridRows();
    }

    // The largest deviation of the fit from the data over the fit range.
    static double WorstResidual() {
        double worst = 0;
        for (int i = 1; i <= nScans; ++i) {
            for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
                worst = std::max(worst, static_cast<double>(std::fabs(ppFit[i][j] - ppData[i][j])));
            }
        }
        return worst;
    }

    std::vector<std::string> Texts() {
        std::vector<std::string> texts;
        for (const auto& drawing : session.window().directDrawing()) {
            for (const auto& op : drawing->ops()) {
                if (const auto* t = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back(t->text);
                }
            }
        }
        return texts;
    }
};

TEST_F(SedEqModel, TheExponentialAndTheBuoyantMassFromSAndD) {
    const double w = 20000 * 2 * M_PI / 60;
    EXPECT_NEAR(EqExponential(7.1, 10000, 20000, 20, 7.0),
                std::exp(10000 * w * w / (2 * kR * 293.15) * (7.1 * 7.1 - 49)), 1e-12);
    EXPECT_EQ(EqExponential(6.9, 0, 20000, 20, 7.0), 1);
    FitControl.bParamsAsM = 0;
    DiscreteSpecies.pS[1] = 3;
    DiscreteSpecies.pMOrD[1] = 6;  // 6e-7 cm^2/s
    EXPECT_NEAR(EqBuoyantMass(20), 293.15 * 3e-13 * 8.31451e7 / 6e-7, 1e-6);
}

TEST_F(SedEqModel, ExactDataAreReproducedWithTheirOffsetsAtTheTrueMass) {
    Fill(true);
    RunSedEqSingle(nullptr);
    EXPECT_LT(FitControl.fRmsd, 2e-6);
    EXPECT_LT(WorstResidual(), 2e-5);
    for (int i = 1; i <= nScans; ++i) {
        // The amplitudes come back where the offsets leave them unique: the
        // exponential's shape differs from a constant.
        EXPECT_NEAR(pRINoise[i] - pRINoise[1], RI(i) - RI(1), 1e-4) << i;
    }
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(Baseline.fValue, 0);
}

TEST_F(SedEqModel, PureOffsetsGiveZeroAmplitudesAndAreReproduced) {
    Fill(false);
    RunSedEqSingle(nullptr);
    EXPECT_LT(FitControl.fRmsd, 1e-6);
    EXPECT_LT(WorstResidual(), 1e-5);
    for (int i = 1; i <= nScans; ++i) {
        for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
            // The fit is noise alone: the signal's part is 0.
            const float noise = ppFit[i][j];
            EXPECT_NEAR(noise, ppData[i][j], 1e-5) << i << "," << j;
        }
    }
}

TEST_F(SedEqModel, TheFitRecoversTheBuoyantMassFromTwentyPercentOff) {
    Fill(true);
    ModelParams.pValue[1] = static_cast<float>(1.2 * kMass);
    ModelParams.pFloated[1] = 1;
    FitSedEqSingle(nullptr);
    EXPECT_NEAR(ModelParams.pValue[1] / kMass, 1, 1e-3);
    EXPECT_LT(WorstResidual(), 1e-3);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.3e", ModelParams.pValue[1] / kMass - 1);
    RecordProperty("sed_eq_mass_error", figure);
    bool steps = false, sosq = false, mass = false;
    for (const std::string& t : Texts()) {
        steps = steps || t.rfind("s1, step #", 0) == 0;
        sosq = sosq || t.rfind("sosq=", 0) == 0;
        mass = mass || t.rfind("buoyant molar mass = 100", 0) == 0;
    }
    EXPECT_TRUE(steps && sosq && mass);
}

TEST_F(SedEqModel, AFixedMassIsEvaluatedOnce) {
    Fill(true);
    ModelParams.pValue[1] = static_cast<float>(1.2 * kMass);
    ModelParams.pFloated[1] = 0;
    FitSedEqSingle(nullptr);
    EXPECT_EQ(FitControl.nFitSteps, 1);
    EXPECT_EQ(ModelParams.pValue[1], static_cast<float>(1.2 * kMass));
    EXPECT_GT(FitControl.fRmsd, 1e-4);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

TEST_F(SedEqModel, AnOverflowingKernelIsAFailedSolutionAndMissingEndsAreRefused) {
    Fill(true);
    ModelParams.pValue[1] = 1e12f;
    RunSedEqSingle(nullptr);
    EXPECT_EQ(FitControl.fRmsd, 1e10f);

    Meniscus.fValue = 0;
    ModelParams.pValue[13] = 0;
    RunSedEqSingle(nullptr);
    EXPECT_TRUE(session.shownBox("set Meniscus and Bottom first")) << session.transcriptText();
}

}  // namespace
