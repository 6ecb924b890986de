// c(s) on sedimentation-equilibrium data, as a user reaches it: scans loaded
// as equilibrium data (515), one ideal species of 50 kDa simulated on them by
// the discrete-species model's own equilibrium simulation (198, Run), c(s)
// chosen (275) and run. Every grid point's kernel is the equilibrium profile
// of its mass at the run's f/f0, vbar and density, so the distribution's peak
// converted to a mass with those gives the species' mass. The ls-g*(s) kinds
// run too, after one warning.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "numerics/random_numbers.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/solution_params.h"
#include "tests/app/commands/fit_window_fixture.h"
#include "tests/support/absorbance_scan_header.h"

namespace {

using platform::headless::Event;

constexpr double kMass = 50000;  // g/mol
constexpr double kVbar = 0.73;
constexpr double kDensity = 0.99823;
constexpr double kFf0 = 1.25;
constexpr double kViscosity = 0.01002;  // poise, water at 20 C
constexpr double kMeniscus = 6.90, kBottom = 7.20;
constexpr float kNoise = 0.002f;                   // signal units, as an absorbance scan
constexpr double kTwoRT = 2 * 8.31451e7 * 293.15;  // erg/mol
constexpr double kAvogadro = 6.02214e23;

// M of a sphere-like particle of frictional ratio f/f0 sedimenting at s (S):
// s = M (1 - vbar rho) / (N_A f/f0 6 pi eta R0), R0 = (3 M vbar / 4 pi N_A)^(1/3).
double MassOfS(double s) {
    const double r0PerM = std::cbrt(3 * kVbar / (4 * std::numbers::pi * kAvogadro));
    const double m23 = s * 1e-13 * kAvogadro * kFf0 * 6 * std::numbers::pi * kViscosity * r0PerM /
                       (1 - kVbar * kDensity);
    return std::pow(m23, 1.5);
}

class CofSOfEquilibriumData : public FitWindowFixture {
  protected:
    // Two scans of flat signal at 12000 and 18000 rpm, 20 C, 6.905 to
    // 7.195 cm every 0.002 cm, loaded as equilibrium data; the cell and the
    // fitting limits set.
    void LoadEquilibriumScans() {
        std::vector<std::string> paths;
        const double speeds[] = {12000, 18000};
        for (int k = 0; k < 2; ++k) {
            std::vector<float> radius{0}, signal{0}, third{0};
            for (int j = 0; j <= 145; ++j) {
                radius.push_back(static_cast<float>(6.905 + 0.002 * j));
                signal.push_back(0.5f);
                third.push_back(0.0f);
            }
            ScanHeader header = AbsorbanceScanHeader(30000.0 * (k + 1), 0);
            header.fRpm = static_cast<float>(speeds[k]);
            const std::string path = folder + "eq" + std::to_string(k + 1) + ".ra1";
            ASSERT_TRUE(WriteScanFile(path.c_str(), static_cast<int>(radius.size()) - 1,
                                      radius.data(), signal.data(), third.data(), "eq", 1,
                                      &header));
            paths.push_back(path);
        }
        session.choose(paths);
        Command(515);
        ASSERT_EQ(nScans, 2) << session.transcriptText();
        ASSERT_EQ(bEquilibriumData, 1);
        ASSERT_EQ(FitControl.bParamsAsM, 1) << "equilibrium data are fitted by M and s";
        SolutionParams.fVbar = SolutionParams.fVbar20 = static_cast<float>(kVbar);
        SolutionParams.fBufferDensity = static_cast<float>(kDensity);
        SolutionParams.fVRho = static_cast<float>(kVbar * kDensity);
        SolutionParams.fRelViscosity = 1.0f;
        Meniscus.fValue = static_cast<float>(kMeniscus);
        Bottom.fValue = static_cast<float>(kBottom);
        FitLeftLim = 6.905f;
        FitRightLim = 7.195f;
        ApplyLeftFitLimit();
        ApplyRightFitLimit();
    }

    // The discrete-species model with the one species of loading 0.5 and
    // 50 kDa, nothing floated, run on the scans: its equilibrium profiles
    // with seeded noise become the data.
    void SimulateTheSpecies() {
        Command(198);
        Parameters({{405, "0.5"}, {406, "50000"}, {407, "4"}},
                   {{401, true}, {402, false}, {403, false}, {404, false}});
        Command(213);
        SeedGaussianDeviate(5);
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                ppData[i][j] = ppFit[i][j] + GaussianDeviate(kNoise);
            }
        }
        BuildCommonRadialGrid();
    }

    // The slope of ln(signal) over r^2 of scan i, from its ends.
    static double LogSlope(int i) {
        const int last = pnPoints[i];
        const double r1 = ppRadius[i][1], r2 = ppRadius[i][last];
        return std::log(ppData[i][last] / ppData[i][1]) / (r2 * r2 - r1 * r1);
    }
};

TEST_F(CofSOfEquilibriumData, ThePeakGivesTheMassOfTheSpecies) {
    ASSERT_NO_FATAL_FAILURE(LoadEquilibriumScans());
    ASSERT_NO_FATAL_FAILURE(SimulateTheSpecies());
    // The data hold the species' exponential: ln c rises with r^2 at
    // M (1 - vbar rho) w^2 / 2RT (to the noise at the ends).
    for (int i = 1; i <= nScans; ++i) {
        const double omega = pScanHeaders[i].fRpm * 2 * std::numbers::pi / 60;
        const double expected = kMass * (1 - kVbar * kDensity) * omega * omega / kTwoRT;
        EXPECT_NEAR(LogSlope(i), expected, 0.02 * expected) << i;
    }

    Command(275);
    ASSERT_EQ(bModelContinuousInS, 1);
    Parameters({{406, "1"},
                {407, "8"},
                {405, "300"},
                {419, "1.25"},
                {420, "0.73"},
                {421, "0.99823"},
                {426, "0.01002"}},
               {{416, false}});
    session.clearTranscript();
    Command(213);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    ASSERT_EQ(nKernelComponents, 300);
    float area = 0, meanS = 0, total = 0;
    IntegrateDistribution(1, 8, &area, &meanS, &total);
    const double mass = MassOfS(meanS);
    std::printf("c(s) of equilibrium data: peak %.4f S, M %.0f g/mol (species %.0f), area %.4f\n",
                meanS, mass, kMass, area);
    EXPECT_NEAR(mass, kMass, 0.02 * kMass);
    EXPECT_NEAR(area, 0.5, 0.05);
}

// ls-g*(s) on the same data: the warning once, and the run goes on to a
// distribution.
TEST_F(CofSOfEquilibriumData, LsgStarWarnsOnceAndRuns) {
    ASSERT_NO_FATAL_FAILURE(LoadEquilibriumScans());
    ASSERT_NO_FATAL_FAILURE(SimulateTheSpecies());
    Command(288);
    ASSERT_EQ(bModelLsGStar, 1);
    session.clearTranscript();
    CurrentPlots.bFitCurvesValid = 0;
    Command(213);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "not implemented for sed eq data");
    EXPECT_EQ(boxes[0].caption, "");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Exclamation);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
}

}  // namespace
