// The direct boundary model from g(s*) against scans whose boundaries the
// test computes itself: one slice of a non-diffusing 5 S species gives the
// species' own step and dilution, a Gaussian g(s*) the superposition of its
// slices, and the noise options fit the offsets laid onto the data. Then
// the ls-g*(s) plot, the limits, the flags it gives back and the input it
// refuses.
#include "distributions/boundary_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/distribution_transforms.h"
#include "distributions/grid_arrays.h"
#include "fitting/model_params_transfer.h"
#include "platform/headless/headless.h"
#include "plot/distribution_plot.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/gs_boundary_data.h"
#include "tests/support/model_globals_guard.h"

namespace {

using gs_boundary::GsTable;
using platform::headless::Event;

// Runs MakeBoundaryModelFromGs on generated scans and g(s*) tables and compares what it leaves in
// global state with values computed here. MakeScans fills the scans from a function of scan and
// point, a GsTable supplies 1-based columns, and the call writes ppFit, the rmsd and the noise
// arrays, which FitError and the direct checks then read. The scans have to exist before the model
// is made, and marks such as SetFits(-1) go in between the two. The constructor sets flags, noise
// options and baseline to a known state; the destructor drops distribution and data set.
class BoundaryModel : public ::testing::Test {
  protected:
    // The members session and guard are constructed before this body runs, so both exist before
    // the first global is written.
    BoundaryModel() {
        bModelContinuous = 1;
        bModelDiscreteSpecies = 0;
        bModelLsGStar = 0;
        DiscreteSpecies = DiscreteSpeciesRecord{};
        FitControl.bFitTINoise = 0;
        bFitRINoise = bLinearBaseline = 0;
        Baseline = FitParam{};
        // Comes after the assignments above, so that it collects the cleared baseline and species.
        // Tests that change either of them call it again.
        CollectModelParams();
    }
    // This body runs before guard and session are destroyed, so the clearing still happens inside
    // the headless session.
    ~BoundaryModel() override {
        ClearDistribution(false);
        nKernelComponents = 0;
        FreeDataSet();
    }

    // The largest |fit - expected| over every scan's fit range.
    static double FitError(const std::function<double(int, int)>& expected) {
        double worst = 0;
        for (int j = 1; j <= nScans; ++j) {
            // Scans and points count from 1 and both range ends are included, so the outermost
            // fitted points are compared as well.
            for (int p = piFitFirst[j]; p <= piFitLast[j]; ++p) {
                worst = std::max(worst, std::fabs(ppFit[j][p] - expected(j, p)));
            }
        }
        return worst;
    }
    // Takes the radius from the scan itself, so expected and fitted values belong to exactly the
    // same position.
    static double StepAt5S(int j, int p) { return gs_boundary::Step(5.0, j, ppRadius[j][p]); }
    static void SetFits(float value) {
        for (int j = 1; j <= nScans; ++j) {
            // The fill's end is exclusive: for a scan of 3 points it writes elements 1, 2 and 3
            // and leaves element 0 alone.
            std::fill(ppFit[j] + 1, ppFit[j] + pnPoints[j] + 1, value);
        }
    }

    // Declared before guard, hence constructed first and destroyed last: the guard's destructor
    // still runs within the session.
    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
};

TEST_F(BoundaryModel, OneSliceIsTheNonDiffusingSpeciesStepAndDilution) {
    gs_boundary::MakeScans(StepAt5S);
    const GsTable table(gs_boundary::SingleSliceAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_LT(FitError(StepAt5S), 1e-5);
    // The data are the same step as the expected model, so the rmsd the call reports has to vanish
    // along with the error measured here.
    EXPECT_LT(FitControl.fRmsd, 1e-5f);
    // Outside the fitting limits the model is 0.
    EXPECT_EQ(ppFit[1][1], 0.0f);
    // The first point of the first scan and the last point of the last one stand for the two sides
    // beyond the limits.
    EXPECT_EQ(ppFit[nScans][pnPoints[nScans]], 0.0f);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

TEST_F(BoundaryModel, GaussianGsIsTheSuperpositionOfItsSlices) {
    const GsTable table(gs_boundary::GaussianAt5S);
    const auto superposition = [&](int j, int p) {
        return table.Superposition(gs_boundary::W2t(j), 6.0, ppRadius[j][p]);
    };
    // The data are 0 everywhere and no baseline or noise is fitted, so agreement with the
    // superposition can come from the table alone and not from the scans.
    gs_boundary::MakeScans([](int, int) { return 0.0; });
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_LT(FitError(superposition), 1e-5);
    // The plateau of the last scan: the area 1 diluted at about 5 S.
    const int j = nScans;
    // Radial dilution is exp(-2 w2t s) with 5 S = 5e-13 s. If w2t were 1e11 1/s, the factor would
    // be exp(-0.1), about 0.905. The tolerance is wide because slices beside 5 S dilute by
    // slightly different factors.
    EXPECT_NEAR(ppFit[j][piFitLast[j]], std::exp(-2 * gs_boundary::W2t(j) * 5e-13), 0.01);
}

// Data = the 5 S step + a baseline, time-invariant or radial-invariant
// offsets; the noise options choose the fit that takes them up. The noise
// fits work on the common grid: interference scans sharing their radii are
// that grid themselves, so that the model's sharp boundaries are not
// smeared by an interpolation onto a grid of its own.
struct NoiseCase {
    const char* name;
    bool ti, ri, floatedBaseline;
    double baseline;     // added to the data (and held as the fixed baseline)
    double tiAmplitude;  // of 0.02 sin(p / 7) per grid point
    double riAmplitude;  // of 0.01 (j mod 3) per scan
};

// The fixture supplies the test base class and WithParamInterface the GetParam() that TEST_P
// needs.
class NoiseOptions : public BoundaryModel, public ::testing::WithParamInterface<NoiseCase> {};

TEST_P(NoiseOptions, PickTheFitOfTheOffsets) {
    const NoiseCase& c = GetParam();
    // Dividing by 7.0 keeps the argument fractional: at p = 11 it is 1.571, and the sine is
    // practically 1. An amplitude of 0 switches the term off.
    const auto ti = [&](int p) { return c.tiAmplitude * std::sin(p / 7.0); };
    // With an amplitude of 0.01, scans 1, 2 and 3 get 0.01, 0.02 and 0, and the pattern repeats.
    const auto ri = [&](int j) { return c.riAmplitude * (j % 3); };
    const auto data = [&](int j, int p) { return StepAt5S(j, p) + c.baseline + ti(p) + ri(j); };
    // Set before MakeScans, so that the scans are already made as interference data.
    bInterferenceData = 1;
    gs_boundary::MakeScans(data);
    // Compares addresses, not radii: the grid must be the first scan's own array, which lets ti(p)
    // be indexed by grid point further down.
    ASSERT_EQ(pGridRadius, ppRadius[1]);
    FitControl.bFitTINoise = c.ti;
    bFitRINoise = c.ri;
    // A floated baseline starts at 0 and has to be found by the fit, while a fixed one is given
    // its true value and merely held.
    Baseline.fValue = c.floatedBaseline ? 0.0f : float(c.baseline);
    Baseline.bFloated = c.floatedBaseline;
    // The constructor collected a cleared baseline, so the parameters are collected again before
    // the floating ones are checked.
    CollectModelParams();
    CheckFloatingParams();
    const GsTable table(gs_boundary::SingleSliceAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));

    // The expected values are the data with their offsets, since ppFit has to contain the fitted
    // baseline and noise too.
    EXPECT_LT(FitError(data), 1e-5);
    EXPECT_LT(FitControl.fRmsd, 1e-5f);
    // Covers both baseline cases: the fixed one must still be 0.05, the floated one must have
    // moved from 0 to 0.1.
    if (!c.ti && !c.ri) {
        EXPECT_NEAR(Baseline.fValue, c.baseline, 1e-5);
    }
    // Offsets are compared singly only if one kind is fitted. With both, a constant can pass from
    // the one to the other without changing their sum, so just the total is determined.
    if (c.ti && !c.ri) {
        for (int p = iGridFitFirst; p <= iGridFitLast; ++p) {
            ASSERT_NEAR(pTINoise[p], ti(p), 1e-5) << p;
        }
    }
    if (c.ri && !c.ti) {
        for (int j = 1; j <= nScans; ++j) {
            // A constant baseline is the same at all radii of a scan and ends up in its
            // radial-invariant offset: for j = 2 that is 0.02 + 0.1 = 0.12, although Baseline is
            // held at 0.1.
            EXPECT_NEAR(pRINoise[j], ri(j) + c.baseline, 1e-5) << j;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    BoundaryModel, NoiseOptions,
    ::testing::Values(NoiseCase{"FixedBaseline", false, false, false, 0.05, 0, 0},
                      NoiseCase{"FloatedBaseline", false, false, true, 0.1, 0, 0},
                      NoiseCase{"TimeInvariant", true, false, false, 0, 0.02, 0},
                      NoiseCase{"RadialInvariant", false, true, false, 0.1, 0, 0.01},
                      NoiseCase{"Both", true, true, false, 0, 0.02, 0.01}),
    [](const auto& info) { return std::string(info.param.name); });

// A table of negative and zero values is accepted, not refused: the call returns true and writes a
// model of zeros.
TEST_F(BoundaryModel, GsWithoutPositiveValuesLeavesAZeroModel) {
    gs_boundary::MakeScans(StepAt5S);
    // The mark of -1 tells a model written as 0 from fits that were left untouched.
    SetFits(-1);
    const GsTable table([](double s) { return s < 5 ? -1.0 : 0.0; });
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_EQ(FitError([](int, int) { return 0.0; }), 0.0);
    for (int j = 1; j <= nScans; ++j) {
        ASSERT_EQ(ppFit[j][1], 0.0f) << "outside the limits too";
    }
}

// The species grid signal is made before the time-invariant fit reads it,
// also when no species was present before.
TEST_F(BoundaryModel, NoiseFitWithoutAnEarlierSpeciesFindsItsGridSignal) {
    bInterferenceData = 1;
    gs_boundary::MakeScans(StepAt5S);
    // Frees the arrays after MakeScans, so that the call below starts without a species signal;
    // the assertion confirms that precondition.
    FreeComponentGridArrays();
    ASSERT_EQ(ppSpeciesGridSignal[1], nullptr);
    FitControl.bFitTINoise = 1;
    const GsTable table(gs_boundary::SingleSliceAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_LT(FitError(StepAt5S), 1e-5);
}

TEST_F(BoundaryModel, ModelFlagsAndSpeciesAreGivenBack) {
    gs_boundary::MakeScans(StepAt5S);
    // Two species with values of their own are in place, so a call that borrows the species record
    // and fails to restore it is noticed.
    DiscreteSpecies.pPresent[1] = DiscreteSpecies.pPresent[2] = 1;
    DiscreteSpecies.pS[2] = 7.5f;
    DiscreteSpecies.pSpeciesConc[1] = 0.3f;
    fSpeciesLoading[1] = 0.3f;
    CollectModelParams();
    // Copied after CollectModelParams, so the comparison is with the record as the call found it.
    const DiscreteSpeciesRecord species = DiscreteSpecies;
    const GsTable table(gs_boundary::SingleSliceAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_EQ(bModelContinuous, 1);
    EXPECT_EQ(bModelDiscreteSpecies, 0);
    EXPECT_EQ(DiscreteSpecies.pPresent[2], 1);
    EXPECT_EQ(DiscreteSpecies.pS[2], species.pS[2]);
    EXPECT_EQ(DiscreteSpecies.pSpeciesConc[1], 0.3f);
    EXPECT_EQ(fSpeciesLoading[1], 0.3f);
}

TEST_F(BoundaryModel, ZeroFittingLimitsBecomeMeniscusAndBottom) {
    gs_boundary::MakeScans(StepAt5S);
    // A limit of 0 counts as not set.
    FitLeftLim = FitRightLim = 0;
    const GsTable table(gs_boundary::SingleSliceAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    // Placed there, then held just inside them as every fitting limit is.
    EXPECT_NEAR(FitLeftLim, Meniscus.fValue, 0.0101);
    EXPECT_NEAR(FitRightLim, Bottom.fValue, 0.0101);
    EXPECT_GE(ppRadius[1][piFitFirst[1]], Meniscus.fValue);
    EXPECT_LT(FitError(StepAt5S), 1e-5);
}

TEST_F(BoundaryModel, UnderLsGStarThePlotShowsTheGs) {
    gs_boundary::MakeScans(StepAt5S);
    bModelLsGStar = 1;
    // A distribution of 30 components is on show before the call, and the g(s*) has to replace it.
    AllocGridArrays(30);
    nKernelComponents = 30;
    ShowDistributionPlot();
    ASSERT_TRUE(pContiDistPlot);
    // The c(s) shown before had been transformed; the g(s*) is not.
    bDistributionTransformed = bDistributionInStokesRadii = 1;
    const GsTable table(gs_boundary::GaussianAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    ASSERT_TRUE(pContiDistPlot);
    EXPECT_EQ(bDistributionTransformed, 0);
    EXPECT_EQ(bDistributionInStokesRadii, 0);
    // Stops the test if the sizes differ, before the loop indexes the distribution arrays by table
    // row.
    ASSERT_EQ(nKernelComponents, table.rows());
    for (int i = 1; i <= table.rows(); ++i) {
        // Exact equality holds because the table's floats are taken over unchanged: column 1 as
        // the s axis, column 2 as the distribution.
        ASSERT_EQ(ContiArrays[0][i], table.columns()[1][i]) << i;
        ASSERT_EQ(ContiArrays[1][i], table.columns()[2][i]) << i;
        ASSERT_EQ(pContiGridAux[i], 1.0f) << i;
    }
}

TEST_F(BoundaryModel, WithoutLsGStarTheDistributionStays) {
    gs_boundary::MakeScans(StepAt5S);
    AllocGridArrays(30);
    nKernelComponents = 30;
    // A recognisable value that would be lost if the g(s*) were copied into the distribution
    // although bModelLsGStar is 0.
    ContiArrays[1][4] = 0.25f;
    ShowDistributionPlot();
    const GsTable table(gs_boundary::GaussianAt5S);
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_EQ(nKernelComponents, 30);
    EXPECT_EQ(ContiArrays[1][4], 0.25f);
}

TEST_F(BoundaryModel, RowsThatAreNotFiniteAreSkipped) {
    gs_boundary::MakeScans(StepAt5S);
    const GsTable table(gs_boundary::SingleSliceAt5S);
    table.columns()[2][30] = std::numeric_limits<float>::quiet_NaN();
    table.columns()[1][70] = std::numeric_limits<float>::infinity();
    // The row at infinite s gets a large value, so that it would show in the model if it were not
    // skipped.
    table.columns()[2][70] = 10;
    ASSERT_TRUE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_LT(FitError(StepAt5S), 1e-5);
}

// Refused input: the message, and the fits as they were.
struct Refusal {
    const char* name;
    const char* message;
    // A plain function pointer, so the cases can use only lambdas without captures. Besides the
    // columns and the row count they may change globals such as Meniscus.
    void (*spoil)(float** columns, int& rows);
};

class RefusedInput : public BoundaryModel, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusedInput, SaysWhyAndKeepsTheFits) {
    gs_boundary::MakeScans(StepAt5S);
    SetFits(-1);
    const GsTable table(gs_boundary::SingleSliceAt5S);
    // A local copy, which lets a case shorten the count passed on without touching the table.
    int rows = table.rows();
    // Runs after MakeScans, so a meniscus or bottom set to 0 is still 0 at the call.
    GetParam().spoil(table.columns(), rows);
    EXPECT_FALSE(MakeBoundaryModelFromGs(table.columns(), 6, rows, "gs.txt"));
    EXPECT_TRUE(session.shownBox(GetParam().message)) << session.transcriptText();
    // Checks the scans from end to end, not just the fit range, since a refusal may not write
    // anywhere.
    for (int j = 1; j <= nScans; ++j) {
        for (int p = 1; p <= pnPoints[j]; ++p) {
            ASSERT_EQ(ppFit[j][p], -1.0f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BoundaryModel, RefusedInput,
                         ::testing::Values(Refusal{"NoMeniscus", "set Meniscus and Bottom first",
                                                   [](float**, int&) { Meniscus.fValue = 0; }},
                                           Refusal{"NoBottom", "set Meniscus and Bottom first",
                                                   [](float**, int&) { Bottom.fValue = 0; }},
                                           Refusal{"OneRow", "fewer than two rows",
                                                   [](float**, int& rows) { rows = 1; }},
                                           Refusal{
                                               "OneFiniteRow", "fewer than two rows",
                                               [](float** c, int& rows) {
                                                   // Row 1 stays finite, which leaves exactly one
                                                   // usable row although the count passed is still the
                                                   // full one.
                                                   for (int i = 2; i <= rows; ++i) {
                                                       c[1][i] =
                                                           std::numeric_limits<float>::quiet_NaN();
                                                   }
                                               }},
                                           Refusal{"HugeValues", "too large",
                                                   [](float** c, int& rows) {
                                                       // 3e38 is itself a finite float, so the rows are not
                                                       // skipped as non-finite, but two of them already add
                                                       // up to 6e38, beyond the float maximum of about
                                                       // 3.4e38.
                                                       for (int i = 1; i <= rows; ++i) {
                                                           c[2][i] = 3e38f;
                                                       }
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without scans the call returns false silently, unlike the refusals above, which show a box; null
// columns with no rows end the same way.
TEST_F(BoundaryModel, NothingWithoutScans) {
    const GsTable table(gs_boundary::SingleSliceAt5S);
    EXPECT_FALSE(MakeBoundaryModelFromGs(table.columns(), 6, table.rows(), "gs.txt"));
    EXPECT_FALSE(MakeBoundaryModelFromGs(nullptr, 6, 0, "gs.txt"));
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

}  // namespace
