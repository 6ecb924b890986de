// The maximum-entropy regularization of c(s) in the program as it starts, on
// scans that Generate Single makes of one species (4 S, loading 1) at f/f0
// 1.33 with noise 0.005: fitted at f/f0 1.2, a little off the data, c(s) at
// P 0.95 reaches its P and says so (the search once stopped near P = 0.5
// with "caught in local minimum or user interrupt" while the fit text said
// 0.95); a level no regularization reaches is said in the fit text, the
// copied fit parameters and the saved report as the level reached.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "app/window/program_paths.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "distributions/maxent_regularization.h"
#include "fitting/fit_info_text.h"
#include "fitting/rmsd.h"
#include "numerics/statistics.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

constexpr double kMisfitRpm = 50000;
constexpr double kMisfitPeakS = 4.0;  // S
constexpr double kMisfitNoise = 0.005;

class RegularizationMisfitAtStartup : public GenerateAtStartupFixture {
  protected:
    // c(s) over 0-15 S in the Parameters dialog at the frictional ratio,
    // grid points and confidence level given (f/f0 not fitted, no noise).
    void Parameters(const char* ff0, const char* points, const char* level) {
        session.dialog([=](platform::Transfer& record) {
            runfittest::EnterCofS(record);
            ParamsText(record, 405) = points;
            ParamsText(record, 419) = ff0;
            ParamsText(record, 413) = level;
        });
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
    }

    // c(s) chosen at f/f0 1.33, and Generate Single simulating the file's
    // peak at 4 S into 12 scans 300 s apart, 0.006 cm apart, with noise; the
    // pile-up at the bottom left out of the fits, as a user does.
    void GenerateOneSpecies() {
        std::ofstream(szDistribScratch) << "3.9 0\n4.0 1\n4.1 0\n";
        Command(275);
        ASSERT_EQ(bModelContinuousInS, 1);
        ASSERT_NO_FATAL_FAILURE(Parameters("1.33", "100", "0.95"));
        ASSERT_NO_FATAL_FAILURE(GenerateFromDistribution("0.006", "300", 12, "0.005"));
        FitRightLim = 7.1f;
        ApplyRightFitLimit();
    }

    // The radius where the noise-free signal of the scan first reaches half
    // its plateau (taken halfway between the boundary of 4 S and the
    // bottom).
    static double HalfPlateauRadius(int scan) {
        const int k = PlateauPoint(scan, kMisfitPeakS, kMisfitRpm);
        const double half = 0.5 * ppFit[scan][k];
        int j = 1;
        while (j < k && ppFit[scan][j] < half) {
            ++j;
        }
        return ppRadius[scan][j];
    }

    static double NoiseRms() {
        double sum = 0;
        long count = 0;
        for (int i = 1; i <= nScans; ++i) {
            for (int j = 1; j <= pnPoints[i]; ++j) {
                const double r = ppData[i][j] - ppFit[i][j];
                sum += r * r;
                ++count;
            }
        }
        return std::sqrt(sum / double(count));
    }

    static std::string FitTextLine(int y) {
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            if (line.y == y) {
                return line.text;
            }
        }
        return "<none>";
    }

    // The confidence level that the chi-square of the shown distribution
    // reaches against the unregularized fit, with the data points of the fit
    // range less the grid points as degrees of freedom.
    static double LevelReached() {
        const double points = double(iGridFitLast - iGridFitFirst + 1) * nScans;
        const double dof = points - nKernelComponents;
        return 1 - FTailProbability(dContiChiSquare / dChiSquareMin, dof, dof);
    }
};

// The generated scans hold one species at 4 S and its plateau, with the
// noise asked for, and the diffusion of f/f0 1.33: c(s) at 1.33 fits them
// to the noise, at 1.2 it leaves 1.5 times the noise. At 1.2, P 0.95 is
// reached without a box and the fit text says 0.95.
TEST_F(RegularizationMisfitAtStartup, MisfitFrictionalRatioReachesItsLevel) {
    ASSERT_NO_FATAL_FAILURE(GenerateOneSpecies());
    EXPECT_NEAR(NoiseRms(), kMisfitNoise, 0.1 * kMisfitNoise);
    const double omega = kMisfitRpm * M_PI / 30;
    for (const int scan : {piScanOrder[1], piScanOrder[nScans]}) {
        const double w2t = omega * omega * pScanHeaders[scan].dTime;
        const double boundary = Meniscus.fValue * std::exp(kMisfitPeakS * 1e-13 * w2t);
        EXPECT_NEAR(HalfPlateauRadius(scan), boundary, 0.015) << "scan " << scan;
    }

    ASSERT_NO_FATAL_FAILURE(Parameters("1.2", "100", "0.95"));
    session.clearTranscript();
    Command(213);
    ASSERT_EQ(nKernelComponents, 100);
    const double misfit = CalculateRmsd();
    EXPECT_GT(misfit, 1.3 * kMisfitNoise);
    EXPECT_LT(misfit, 2 * kMisfitNoise);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_NEAR(LevelReached(), 0.95, 0.005);
    EXPECT_EQ(FitTextLine(70), "ME regularization P = 0.95");

    ASSERT_NO_FATAL_FAILURE(Parameters("1.33", "100", "0.95"));
    session.clearTranscript();
    Command(213);
    EXPECT_LT(CalculateRmsd(), 1.1 * kMisfitNoise);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_NEAR(LevelReached(), 0.95, 0.005);
    float area = 0, mean = 0, total = 0;
    IntegrateDistribution(2, 6, &area, &mean, &total);
    EXPECT_NEAR(mean, kMisfitPeakS, 0.02 * kMisfitPeakS);
}

// A chi-square ratio of 1e9 (a level above 1) lies beyond every alpha. The
// dialog refuses it; a parameter file written before it did leaves it in the
// model's settings: the search ends with its box, and the fit text, the
// copied fit parameters and the report that Save Fit Data writes give the
// ratio reached.
TEST_F(RegularizationMisfitAtStartup, LevelOutOfReachIsSaidAsReached) {
    ASSERT_NO_FATAL_FAILURE(GenerateOneSpecies());
    ASSERT_NO_FATAL_FAILURE(Parameters("1.33", "20", "0.95"));
    ModelParams.pValue[2] = 1e9f;
    session.clearTranscript();
    Command(213);
    ASSERT_EQ(nKernelComponents, 20);
    EXPECT_TRUE(session.shownBox("problem with regularization, caught at P = "))
        << session.transcriptText();
    const double ratio = dContiChiSquare / dChiSquareMin;
    EXPECT_GT(ratio, 1);
    char expected[100];
    std::snprintf(expected, sizeof expected,
                  "ME regularization P = %.3f (1000000000.00 not reached)", ratio);
    EXPECT_EQ(FitTextLine(70), expected);

    session.clearTranscript();
    Command(204);
    const auto copies = session.events(Event::Kind::ClipboardText);
    ASSERT_FALSE(copies.empty()) << session.transcriptText();
    EXPECT_NE(copies.back().text.find(std::string(expected) + "\n"), std::string::npos)
        << copies.back().text;

    session.cancel().cancel().choose({folder + "report.txt"});
    Command(203);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    std::ifstream file(folder + "report.ra0");
    std::stringstream report;
    report << file.rdbuf();
    EXPECT_NE(report.str().find(std::string(expected) + "\n"), std::string::npos) << report.str();
}

}  // namespace
