// Generate Single (214) in the program as it starts, with the engines its
// start-up installs: a c(s) model simulates the distribution file the
// generator asks for into scans that hold its boundary, and a c(s) Run (213)
// on them gives the file's peak back; a monomer-dimer model loads the total
// signal of its associating component.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/fit_limit_drag.h"
#include "app/generate_at_startup_fixture.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "data/initial_profile.h"
#include "distributions/distribution_integration.h"
#include "distributions/distribution_state.h"
#include "state/association_params.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/support/generate_single_script.h"

namespace {

constexpr double kGenerateAtStartupRpm = 50000;
constexpr double kPeakS = 4.0;             // S
constexpr double kGeneratedLoading = 1.0;  // signal, the amplitude of the file's peak

class GenerateAtStartup : public GenerateAtStartupFixture {
  protected:
    // The plateau of the scan (its model signal at the middle between the
    // boundary of s and the bottom).
    static double Plateau(int scan, double s) {
        return ppFit[scan][PlateauPoint(scan, s, kGenerateAtStartupRpm)];
    }
};

// The file holds one peak of amplitude 1 at 4 S; the c(s) model of f/f0
// 1.25 on 0-15 S (100 points) simulates it, and c(s) of the generated scans
// puts its peak within 1 % of 4 S with the amplitude of the file.
TEST_F(GenerateAtStartup, CofSScansHoldTheBoundaryOfTheDistributionFile) {
    std::ofstream(szDistribScratch) << "3.9 0\n4.0 1\n4.1 0\n";
    ASSERT_NO_FATAL_FAILURE(ChooseCofS());
    ASSERT_NO_FATAL_FAILURE(GenerateFromDistribution("0.004", "600", 12, "0.005"));
    EXPECT_TRUE(session.shownBox("put synthetic distribution in " + szDistribScratch));
    // The first scan's plateau: the loading diluted radially by 4 S over
    // 600 s, e^(-2 s w^2 t).
    const double omega = kGenerateAtStartupRpm * M_PI / 30;
    const double diluted = kGeneratedLoading * std::exp(-2 * kPeakS * 1e-13 * omega * omega * 600);
    EXPECT_NEAR(Plateau(piScanOrder[1], kPeakS), diluted, 0.01 * diluted);

    // The pile-up at the bottom is left out of the c(s) fit, as a user does.
    ASSERT_NO_FATAL_FAILURE(fitlimitdrag::DragRightFitLimit(session, window(), 7.1f));
    session.clearTranscript();
    Command(213);
    ASSERT_EQ(nKernelComponents, 100);
    float area = 0, mean = 0, total = 0;
    IntegrateDistribution(2, 6, &area, &mean, &total);
    EXPECT_NEAR(mean, kPeakS, 0.01 * kPeakS);
    EXPECT_NEAR(area, kGeneratedLoading, 0.02 * kGeneratedLoading);
    EXPECT_NEAR(total, area, 0.02 * kGeneratedLoading);
}

// The monomer-dimer model at 1 uM and an extinction of 100000 /(M cm) loads
// 0.12 (1.2 cm path): the initial profile holds that loading, not the first
// species' concentration, and the generated scans its radially diluted
// plateau.
TEST_F(GenerateAtStartup, MonomerDimerLoadsTheTotalSignal) {
    constexpr double kTotal = 1.2 * 100000 * 1e-6;
    Command(197);
    ASSERT_EQ(bModelMonomerDimer, 1);
    ASSERT_NE(DiscreteSpecies.pSpeciesConc[1], static_cast<float>(kTotal));
    session.answer(platform::IdNo, "Fit with M and s");
    generatescript::AnswerSingleSettings(session, "0.004", "600", "5", "0");
    session.enterShown().enterShown().enterShown().dialog([](platform::Transfer&) {});
    session.choose({folder + "0000x.ra0"});
    Command(214);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    ASSERT_EQ(nScans, 5);
    ASSERT_GT(nInitialPoints, 0);
    for (int k = 1; k <= nInitialPoints; ++k) {
        ASSERT_FLOAT_EQ(pInitialData[k], static_cast<float>(kTotal)) << k;
    }
    // Between the monomer's s and the dimer's, the plateau lies between the
    // loading diluted at each.
    const AssociationParamsRecord& p = AssocParams;
    const int first = piScanOrder[1];
    const double slow = std::min(p.fSed1, p.fSed2), fast = std::max(p.fSed1, p.fSed2);
    const double omega = kGenerateAtStartupRpm * M_PI / 30;
    const double w2t = omega * omega * pScanHeaders[first].dTime * 1e-13;
    const double plateau = Plateau(first, fast);
    EXPECT_LE(plateau, kTotal * std::exp(-2 * slow * w2t) * 1.001);
    EXPECT_GE(plateau, kTotal * std::exp(-2 * fast * w2t) * 0.999);
}

}  // namespace
