// The numbers of a c(s) Run under each regularization and of an annealing fit
// of its f/f0 and meniscus, bit for bit as the code gave them before the
// target ratio of a confidence level and the annealing schedule became one
// routine each (12 scans of 150 radii, 30 grid points, noise 0.005). Their
// accuracy is tested against the species the data were made with elsewhere;
// here any change of the arithmetic of the target, of the alpha searches or
// of the schedule shows, however small.
#include <gtest/gtest.h>

#include "data/common_grid.h"
#include "distributions/conti_fit.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_state.h"
#include "distributions/maxent_regularization.h"
#include "distributions/work_blocks.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "tests/distributions/conti_fit_fixture.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

// The sum of the distribution shown and its first moment over the grid
// index, in double precision: one changed value changes them.
double DistributionSum() {
    double sum = 0;
    for (int i = 1; i <= nKernelComponents; ++i) {
        sum += double(ContiArrays[1][i]);
    }
    return sum;
}
double DistributionMoment() {
    double sum = 0;
    for (int i = 1; i <= nKernelComponents; ++i) {
        sum += i * double(ContiArrays[1][i]);
    }
    return sum;
}

velocity_data::Shape SmallShape() {
    velocity_data::Shape shape;
    shape.scans = 12;
    shape.interval = 900;
    shape.points = 150;
    shape.spacing = 0.008;
    return shape;
}

class KeptRunNumbers : public ContiFitFixture {
  protected:
    KeptRunNumbers() { bUseMultipleThreads = 0; }
};

// What a regularized Run leaves: the target ratio, ln alpha of the search,
// the chi-square of the distribution and its sum and moment.
struct Kept {
    double target, logAlpha, chiSquare, sum, moment;
};

void ExpectKept(const Kept& kept) {
    EXPECT_EQ(dTargetChiSquareRatio, kept.target);
    EXPECT_EQ(double(fRegLogAlpha), kept.logAlpha);
    EXPECT_EQ(dContiChiSquare, kept.chiSquare);
    EXPECT_EQ(DistributionSum(), kept.sum);
    EXPECT_EQ(DistributionMoment(), kept.moment);
}

// The c(s) Run at the confidence level 0.95 under Tikhonov-Phillips and under
// maximum entropy.
TEST_F(KeptRunNumbers, ACsRunUnderEachRegularization) {
    const struct {
        const char* name;
        bool maxEnt;
        Kept kept;
    } cases[] = {
        {"Tikhonov-Phillips",
         false,
         {0x1.079f85166187ep+0, -0x1.10d59cp+3, 0x1.3edfb03298p-2, 0x1.ef11bdc8p+0,
          0x1.6262d8f4p+4}},
        {"maximum entropy",
         true,
         {0x1.079f85166187ep+0, -0x1.041ef2p+3, 0x1.3ef6d01335acfp-2, 0x1.ef24eb7029dcbp+0,
          0x1.628b2b8ff7516p+4}},
    };
    velocity_data::Make(SmallShape());
    velocity_data::SelectCs(30);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bRegMaxEnt = c.maxEnt;
        fConfidenceLevel = 0.95f;
        RunContiSed(nullptr);
        ASSERT_EQ(nKernelComponents, 30);
        ExpectKept(c.kept);
    }
}

// An annealing fit of f/f0 and the meniscus (2 temperatures of 16
// evaluations from T 2, no final fit), its closing Run regularized by
// Tikhonov-Phillips.
TEST_F(KeptRunNumbers, AnAnnealingFitOfTheContinuousModel) {
    Prepare(SmallShape(), 30, false, true);
    FitControl.nAnnealTemperatures = 2;
    FitControl.nAnnealItersPerT = 16;
    FitControl.bAnnealFinalML = 0;
    ASSERT_TRUE(FitContiModel(nullptr)) << session.transcriptText();
    EXPECT_EQ(fContiFf0, 0x1.535p+0f);
    EXPECT_EQ(Meniscus.fValue, 0x1.7ff85ep+2f);
    EXPECT_EQ(FitControl.nFitSims, 40);
    ExpectKept({0x1.079f85166187ep+0, -0x1.2697fap+3, 0x1.e85eeddc088ap-3, 0x1.eedb756ccp+0,
                0x1.6286abede8p+4});
}

}  // namespace
