// The Run with approximate boundaries ("simulate non-interacting species with
// Faxen approximation", 530) as a user reaches it from the menu: the switch
// holds during that Run only, and the fits are the closed-form boundary of
// each species,
//   c(r, t) = c0/2 exp(-2 w2s t) erfc((2 w2s t - 2 ln(r/m)) / (2 sqrt(q 2 w2s t))),
// q = 2 D / (w2s m^2), evaluated here in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/commands/solution_commands.h"
#include "app/model_run_fixture.h"
#include "data/data_set.h"
#include "state/lamm_option_settings.h"
#include "state/lamm_solver_state.h"
#include "state/model_flags.h"

namespace {

constexpr double kFaxenRpm = 50000;
constexpr double kFaxenS = 4.4e-13;  // s
constexpr double kFaxenD = 6e-7;     // cm^2/s
constexpr double kFaxenMeniscus = 6.0;

double Boundary(double r, double t) {
    const double omega = kFaxenRpm * 2 * M_PI / 60;
    const double w2s = omega * omega * kFaxenS;
    const double tau = 2 * w2s * t;
    const double q = 2 * kFaxenD / (w2s * kFaxenMeniscus * kFaxenMeniscus);
    return 0.5 * std::exp(-tau) *
           std::erfc((tau - 2 * std::log(r / kFaxenMeniscus)) / (2 * std::sqrt(q * tau)));
}

class FaxenRun : public ModelRunFixture {
  protected:
    void SetUp() override {
        ModelRunFixture::SetUp();
        bSimulateRadialResolution = 0;
        // Three hours pile the species up at the bottom, steeper than the
        // guard against strong gradients lets a Run pass.
        bFlagStrongGradients = 0;
    }
    void TearDown() override {
        LammSolverState.bFaxenApproximation = 0;
        ModelRunFixture::TearDown();
    }

    // 40 scans over 3 h of one species (4.4 S, 6e-7 cm^2/s, loading 1.0)
    // at 50000 rpm in a cell of 6.0 to 7.2 cm, without noise; then the
    // species is set again as a user sets it, with no baseline.
    void LoadFortyScans() {
        Meniscus = Bottom = Baseline = FitParam{};
        Meniscus.fValue = static_cast<float>(kFaxenMeniscus);
        Bottom.fValue = 7.2f;
        Command(198);
        CollectModelParams();
        SetSpeciesOne("1.0", "6.0", "4.4");
        GenerateSyntheticData(window.get(), 0.002f, static_cast<float>(kFaxenRpm), -1, 0, 270, 0,
                              40, folder + "00000.ra0");
        bInteractiveRun = 0;
        ASSERT_EQ(nScans, 40);
        ASSERT_NEAR(pScanHeaders[40].dTime, 3 * 3600, 1);
        SetSpeciesOne("1.0", "6.0", "4.4");
        Baseline.fValue = 0;
        CollectModelParams();
    }

    // The largest distance of the fits from the closed-form boundary, in
    // units of the loading, at radii up to the one given.
    static double WorstFromBoundary(double upTo = 7.2) {
        double worst = 0;
        for (int k = 1; k <= nScans; ++k) {
            for (int j = 1; j <= pnPoints[k] && ppRadius[k][j] <= upTo; ++j) {
                const double expected = Boundary(ppRadius[k][j], pScanHeaders[k].dTime);
                worst = std::max(worst, std::fabs(ppFit[k][j] - expected));
            }
        }
        return worst;
    }
};

// The switch is on while the Run of 530 computes and off before and after;
// the plain Run never sees it. It is off after a Run that computes nothing
// too.
TEST_F(FaxenRun, TheSwitchHoldsDuringItsRunOnly) {
    struct Case {
        const char* name;
        int command;
        bool engine;
        int seen;  // the switch as the engine saw it; -1: not called
    };
    const Case cases[] = {
        {"530", 530, true, 1},
        {"Run", 213, true, 0},
        {"530 without an engine", 530, false, -1},
    };
    LoadVelocityScans();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int seen = -1;
        RunEngines.runDiscreteSed = nullptr;
        if (c.engine) {
            RunEngines.runDiscreteSed = [&](TXLAWindow*) {
                seen = LammSolverState.bFaxenApproximation;
            };
        }
        session.clearTranscript();
        Command(c.command);
        EXPECT_EQ(session.shownBox("This model cannot be run yet."), !c.engine);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(LammSolverState.bFaxenApproximation, 0);
    }
}

// The fits of 530 are the closed-form boundary to 1e-5 of the loading; the
// plain Run's Lamm solution is not, even clear of the bottom where it piles
// the species up (the check tells the two apart). The cells other than the
// sector run on the species loop the same way.
TEST_F(FaxenRun, FitsAreTheApproximateBoundary) {
    LoadFortyScans();
    Command(530);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    const double faxen = WorstFromBoundary();
    EXPECT_LT(faxen, 1e-5);
    Command(213);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    const double lamm = WorstFromBoundary(7.0);
    EXPECT_GT(lamm, 1e-4);
    std::printf(
        "530 within %.3g of c0 of the closed-form boundary (the Lamm solution %.3g up "
        "to 7.0 cm)\n",
        faxen, lamm);

    Command(280);
    SetSpeciesOne("1.0", "6.0", "4.4");
    Baseline.fValue = 0;
    CollectModelParams();
    Command(530);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    EXPECT_LT(WorstFromBoundary(), 1e-5);
}

}  // namespace
