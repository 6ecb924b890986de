// The numbers of a c(s) Run under each regularization and of an annealing fit
// of its f/f0 and meniscus, as the code gave them before the target ratio of
// a confidence level and the annealing schedule became one routine each (12
// scans of 150 radii, 30 grid points, noise 0.005). Their accuracy is tested
// against the species the data were made with elsewhere; here a change of the
// arithmetic of the target, of the alpha searches or of the schedule shows.
//
// What the program's own arithmetic decides is compared bit for bit: the
// target ratio, and the f/f0, meniscus and count of simulations the annealing
// schedule and its random sequence reach. What rests on the sums of the normal
// equations (chi-square, ln alpha, the distribution's sum and moment) is
// compared within a relative tolerance: the dense library kernel forms those
// sums in the order of the kernel it picks for the processor at run time, so
// their last bits differ from processor to processor.
#include <gtest/gtest.h>

#include <cmath>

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

// The relative tolerances of the numbers resting on the normal equations'
// sums. Over the kernels Haswell, Zen, Sandybridge, Nehalem, Prescott,
// SkylakeX and Cooperlake these numbers differ by at most 5e-11 after
// Tikhonov-Phillips, whose non-negative least squares solve directly, and by
// at most 4e-7 after maximum entropy, whose solver stops when its objective
// changes by less than 1e-6 of itself, so that the kernel's rounding can move
// the step it stops at. Halving the tolerance of the alpha searches, a
// change of the algorithm as small as any, moves the annealing fit's numbers
// by 2.4e-8 (the sum) to 8e-7 (ln alpha). The tolerance after a direct solve
// lies 20 times above the kernels' spread and 20 times below that change;
// the one after maximum entropy 10 times above its spread.
constexpr double kDirectSolveTolerance = 1e-9;
constexpr double kIterativeSolveTolerance = 4e-6;

// What a regularized Run leaves: the target ratio, ln alpha of the search,
// the chi-square of the distribution and its sum and moment.
struct Kept {
    double target, logAlpha, chiSquare, sum, moment;
};

void ExpectKept(const Kept& kept, double tolerance) {
    EXPECT_EQ(dTargetChiSquareRatio, kept.target);
    const struct {
        const char* name;
        double value, kept;
    } sums[] = {
        {"ln alpha", double(fRegLogAlpha), kept.logAlpha},
        {"chi-square", dContiChiSquare, kept.chiSquare},
        {"sum", DistributionSum(), kept.sum},
        {"moment", DistributionMoment(), kept.moment},
    };
    for (const auto& s : sums) {
        EXPECT_NEAR(s.value, s.kept, tolerance * std::fabs(s.kept)) << s.name;
    }
}

// The c(s) Run at the confidence level 0.95 under Tikhonov-Phillips and under
// maximum entropy.
TEST_F(KeptRunNumbers, ACsRunUnderEachRegularization) {
    const struct {
        const char* name;
        bool maxEnt;
        double tolerance;
        Kept kept;
    } cases[] = {
        {"Tikhonov-Phillips",
         false,
         kDirectSolveTolerance,
         {0x1.079f85166187ep+0, -0x1.10d59cp+3, 0x1.3edfb03298p-2, 0x1.ef11bdc8p+0,
          0x1.6262d8f4p+4}},
        {"maximum entropy",
         true,
         kIterativeSolveTolerance,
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
        ExpectKept(c.kept, c.tolerance);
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
                0x1.6286abede8p+4},
               kDirectSolveTolerance);
}

}  // namespace
