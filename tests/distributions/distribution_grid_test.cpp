// The distribution grid: the whole part of the resolution, the even, log and
// molar-mass spacings, the companion molar mass of sinking and floating
// solutes, the grid file written and read back with the parameter slots, the
// refusals of settings that make no grid, the blocks, the two-dimensional
// and light-scattering grids and the fitting-window warnings of ls-g*(s).
#include "distributions/distribution_grid.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "distributions/contin_nonid.h"
#include "distributions/grid_species.h"
#include "fitting/model_params_transfer.h"
#include "grid_fixture.h"
#include "numerics/hydrodynamics.h"

namespace {

using distribution_test::GridTest;
using platform::headless::Event;

using DistributionGrid = GridTest;

std::vector<double> Grid(const float* values, int n) {
    return std::vector<double>(values + 1, values + n + 1);
}

// The s grids of the plain c(s) model (table): points, ends, spacing, and
// whether the log spacing stays selected.
TEST_F(DistributionGrid, SedimentationGrids) {
    const struct {
        float low, high, resolution;
        std::uint8_t log;
        int points;
        double first, last;
        bool logKept;
    } cases[] = {
        {0, 15, 50.7f, 0, 50, 0, 15, false},
        {0.5f, 20, 30, 1, 30, 0.5, 20, true},
        {0, 10, 25, 1, 25, 0.01, 10, true},
        {-2, 10, 13, 1, 13, -2, 10, false},
    };
    for (const auto& c : cases) {
        bModelContinuousInS = 1;
        Range(c.low, c.high, c.resolution);
        bLogGrid = c.log;
        ASSERT_TRUE(SetupContiGrid());
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " log " << int(c.log));
        ASSERT_EQ(nKernelComponents, c.points);
        const std::vector<double> s = Grid(ContiArrays[0], c.points);
        EXPECT_NEAR(s.front(), c.first, 1e-6 * std::fabs(c.last));
        EXPECT_NEAR(s.back(), c.last, 1e-5 * std::fabs(c.last));
        EXPECT_EQ(bLogGrid != 0, c.logKept);
        for (int j = 1; j + 1 < c.points; ++j) {
            if (c.logKept) {
                EXPECT_NEAR(s[j] / s[j - 1], s[j + 1] / s[j], 1e-5);
            } else {
                EXPECT_NEAR(s[j] - s[j - 1], s[j + 1] - s[j], 1e-5);
            }
            EXPECT_TRUE(std::isfinite(s[j]));
        }
        EXPECT_TRUE(BlocksExist());
    }
}

// Three molar-mass points: the ends exactly as set, the middle through the
// 0.66666666 and 1.5 powers; the s arrays are zero.
TEST_F(DistributionGrid, MolarMassGridOfThreePoints) {
    bModelContinuous = 1;
    Range(1000, 1e6f, 3);
    ASSERT_TRUE(SetupContiGrid());
    EXPECT_EQ(pContiGridAux[1], 1000.0f);
    EXPECT_EQ(pContiGridAux[3], 1e6f);
    const double middle =
        std::pow((std::pow(1000.0, 0.66666666) + std::pow(1e6, 0.66666666)) / 2, 1.5);
    EXPECT_NEAR(pContiGridAux[2], middle, 1e-6 * middle);
    EXPECT_NE(pContiGridAux[2], float(std::pow((100.0 + 10000.0) / 2, 1.5)));
    for (int k = 0; k < 3; ++k) {
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(ContiArrays[k][j], 0) << k << "," << j;
        }
    }
}

// The companion molar mass: CalculateM of |s| for sinking solutes on a
// negative grid, of s itself for floating ones; s itself without a vbar.
TEST_F(DistributionGrid, CompanionMassOfTheSGrid) {
    bModelContinuousInS = 1;
    Range(-5, -1, 5);
    ASSERT_TRUE(SetupContiGrid());
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(pContiGridAux[j], CalculateM(std::fabs(ContiArrays[0][j])));
        EXPECT_GT(pContiGridAux[j], 0);
    }
    SolutionParams.fVbar = 1.2f;
    SolutionParams.fVRho = 1.2f;
    ASSERT_TRUE(SetupContiGrid());
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(pContiGridAux[j], CalculateM(ContiArrays[0][j]));
    }
    SolutionParams.fVbar = 0;
    ASSERT_TRUE(SetupContiGrid());
    for (int j = 1; j <= 5; ++j) {
        EXPECT_EQ(pContiGridAux[j], ContiArrays[0][j]);
    }
}

// The grid is written to the sdist file and read back in place of the
// settings: range, resolution and slots 1, 5, 9 follow the file, the upper
// limit is no longer floated and the log spacing is off.
TEST_F(DistributionGrid, GridFileWrittenAndReadBack) {
    bModelContinuousInS = 1;
    Range(1, 9, 5);
    bLogGrid = 1;
    ASSERT_TRUE(SetupContiGrid());
    const std::vector<double> written = Grid(ContiArrays[0], 5);
    Range(0, 100, 200);
    ModelParams.pFloated[5] = 1;
    DiscreteSpecies.pSFloated[1] = 1;
    bGridFromFile = 1;
    ASSERT_TRUE(SetupContiGrid());
    EXPECT_EQ(nKernelComponents, 5);
    EXPECT_EQ(fContiResolution, 5);
    EXPECT_EQ(ModelParams.pValue[9], 5);
    EXPECT_NEAR(Grid(ContiArrays[0], 5)[2], written[2], 1e-6 * written[2]);
    EXPECT_FLOAT_EQ(fContiMin, 1);
    EXPECT_FLOAT_EQ(fContiMax, 9);
    EXPECT_EQ(ModelParams.pValue[1], fContiMin);
    EXPECT_EQ(ModelParams.pValue[5], fContiMax);
    EXPECT_EQ(ModelParams.pFloated[5], 0);
    EXPECT_EQ(DiscreteSpecies.pSFloated[1], 0);
    EXPECT_EQ(bLogGrid, 0);
    EXPECT_TRUE(BlocksExist());
    // What brings the parameter vector up to date later keeps the file's grid.
    CollectModelParams();
    EXPECT_EQ(ModelParams.pValue[1], 1);
    EXPECT_EQ(ModelParams.pValue[5], 9);
    EXPECT_EQ(ModelParams.pValue[9], 5);

    std::filesystem::remove(szSdistPath);
    EXPECT_FALSE(SetupContiGrid());
    EXPECT_FALSE(BlocksExist());
}

// Settings that make no grid are refused with a box, and no block is left
// (not even one from an earlier set-up).
TEST_F(DistributionGrid, SettingsWithoutAGridAreRefused) {
    const struct {
        float low, high, resolution;
        std::uint8_t* model;  // beside plain c(s)
        const char* text;
    } cases[] = {
        {0, 10, 1.9f, nullptr, "at least 2 grid points"},
        {0, 10, 0, nullptr, "at least 2 grid points"},
        {0, 10, -4, nullptr, "must not be negative"},
        {3, 3, 20, nullptr, "range is empty"},
        {0, 10, 2, &bModelContiSPlusDiscrete, "at least 3 grid points"},
        {0, 10, 2.5f, &bModelLsgStarPlusDiscrete, "at least 3 grid points"},
        {0, 10, 3e9f, nullptr, "is not a usable number of grid points"},
        {0, 10, std::nanf(""), nullptr, "is not a usable number of grid points"},
        {0, std::numeric_limits<float>::infinity(), 20, nullptr, "is not a number range"},
        {std::nanf(""), 10, 20, nullptr, "is not a number range"},
        {-1000, 1e5f, 20, &bModelContinuous, "molar mass range -1000 to 100000"},
        {1e5f, -1000, 20, &bModelContinuous, "molar mass range 100000 to -1000"},
    };
    for (const auto& c : cases) {
        bModelContinuousInS = 1;
        Range(0, 10, 20);
        ASSERT_TRUE(SetupContiGrid());
        Range(c.low, c.high, c.resolution);
        if (c.model) {
            *c.model = 1;
            bModelContinuousInS = c.model == &bModelContinuous ? 0 : 1;
        }
        session.clearTranscript();
        EXPECT_FALSE(SetupContiGrid()) << c.text;
        EXPECT_FALSE(BlocksExist()) << c.text;
        EXPECT_TRUE(session.shownBox(c.text)) << session.transcriptText();
        if (c.model) {
            *c.model = 0;
        }
    }
    bModelContiSPlusDiscrete = 1;
    Range(0, 10, 3);
    EXPECT_TRUE(SetupContiGrid());
}

// The two-dimensional grid: s fastest, the f/f0 axis evenly from its minimum
// to its maximum, M, D and the Stokes radius of every point.
TEST_F(DistributionGrid, TwoDimensionalGrid) {
    bModelCsFf0 = 1;
    Range(1, 5, 5);
    fFf0Min = 1.2f;
    fFf0Max = 2.0f;
    fFf0Count = 3;
    n2DComponents = 15;
    ASSERT_TRUE(SetupContiGrid());
    EXPECT_TRUE(BlocksExist());
    for (int m = 1; m <= 3; ++m) {
        EXPECT_FLOAT_EQ(p2DFf0Axis[m], 1.2f + 0.4f * (m - 1));
        for (int j = 1; j <= 5; ++j) {
            const int k = (m - 1) * 5 + j;
            EXPECT_EQ(p2DS[k], ContiArrays[0][j]);
            EXPECT_FLOAT_EQ(p2DFf0[k], p2DFf0Axis[m]);
            EXPECT_EQ(p2DMass[k], CalculateMff02(p2DS[k], p2DFf0[k]));
            EXPECT_GT(p2DD[k], 0);
            // Stokes-Einstein against the Svedberg relation: R = kT / (6 pi eta D).
            const double radius = 1.380649e-23 * 293.15 / (6 * M_PI * 0.001002 * p2DD[k] * 1e-4);
            EXPECT_NEAR(p2DRh[k], radius * 1e9, 2e-3 * radius * 1e9);
        }
    }
}

// Every s value of the grid at every f/f0 value, however the settings counted
// the points: a resolution with a fraction, or a grid file of another size;
// every point then has its species.
TEST_F(DistributionGrid, TwoDimensionalGridCoversEverySValue) {
    bModelCsFf0 = 1;
    fFf0Min = 1.2f;
    fFf0Max = 2.0f;
    fFf0Count = 3;
    Range(1, 9, 5);
    bLogGrid = 0;
    n2DComponents = 15;
    ASSERT_TRUE(SetupContiGrid());
    const struct {
        const char* name;
        float resolution;
        int counted;
        std::uint8_t fromFile;
        int points;
    } cases[] = {
        {"resolution 5.7", 5.7f, 17, 0, 5},
        {"grid file of 5 points, resolution 3", 3, 9, 1, 5},
        {"grid file of 5 points, resolution 8", 8, 24, 1, 5},
    };
    for (const auto& c : cases) {
        Range(1, 9, c.resolution);
        n2DComponents = c.counted;
        bGridFromFile = c.fromFile;
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetupContiGrid());
        ASSERT_EQ(nKernelComponents, c.points);
        ASSERT_EQ(n2DComponents, 3 * c.points);
        EXPECT_EQ(KernelArrayCount(), 3 * c.points);
        for (int m = 1; m <= 3; ++m) {
            for (int j = 1; j <= c.points; ++j) {
                EXPECT_FLOAT_EQ(p2DS[(m - 1) * c.points + j], 1 + 2.0f * (j - 1));
            }
        }
        std::vector<GridPointSpecies> species;
        EXPECT_TRUE(AssignGridSpecies(n2DComponents, species));
        EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    }
}

// Light-scattering ranges that reach zero or below have no logarithm: refused.
TEST_F(DistributionGrid, LightScatteringRangeMustBePositive) {
    const auto keep = modeltest::Keep<std::vector<DlsHeader>>(pDlsHeaders);
    bDlsData = 1;
    bModelDlsRh = 1;
    pDlsHeaders.assign(2, DlsHeader{});
    for (const float low : {0.0f, -5.0f}) {
        Range(low, 1000, 4);
        session.clearTranscript();
        EXPECT_FALSE(SetupContiGrid()) << low;
        EXPECT_TRUE(session.shownBox("must be positive")) << session.transcriptText();
    }
    Range(1, 1000, 4);
    EXPECT_TRUE(SetupContiGrid());
}

// The light-scattering grid in log10 Rh from the range in nm, with log10 D of
// each radius beside it.
TEST_F(DistributionGrid, LightScatteringGridInLogRh) {
    const auto keep = modeltest::Keep<std::vector<DlsHeader>>(pDlsHeaders);
    bDlsData = 1;
    bModelDlsRh = 1;
    pDlsHeaders.assign(2, DlsHeader{});
    pDlsHeaders[1].fTemperature = 25;
    Range(1, 1000, 4);
    ASSERT_TRUE(SetupContiGrid());
    for (int j = 1; j <= 4; ++j) {
        EXPECT_NEAR(ContiArrays[0][j], -9 + (j - 1), 1e-5);
        const double d =
            1.380649e-23 * 298.15 / (6 * M_PI * 0.001002 * std::pow(10.0, -9 + (j - 1)));
        EXPECT_NEAR(pContiGridAux[j], std::log10(d * 1e4), 2e-3);
    }
}

// ls-g*(s) with a grid whose largest s never reaches the left fit limit: No
// ends the set-up; Yes goes on and silences both warnings until new data.
TEST_F(DistributionGrid, FittingWindowWarningOfLsgStar) {
    bModelLsGStar = 1;
    Range(0.1f, 0.2f, 20);
    session.answer(platform::IdNo, "smax 0.20 too low - boundary does not reach left fit limit");
    EXPECT_FALSE(SetupContiGrid());
    EXPECT_FALSE(BlocksExist());
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    EXPECT_EQ(boxes[0].owner, platform::Owner::None);
    EXPECT_NE(boxes[0].text.find("\nnote: fit limits correspond to s-values of "),
              std::string::npos);
    EXPECT_NE(boxes[0].text.find("\ncontinue anyway? (maybe looking at flotation?)"),
              std::string::npos);
    EXPECT_EQ(bGridLimitWarningAccepted, 0);

    session.answer(platform::IdYes, "smax 0.20 too low");
    EXPECT_TRUE(SetupContiGrid());
    EXPECT_EQ(bGridLimitWarningAccepted, 1);
    session.clearTranscript();
    Range(0.05f, 0.1f, 20);
    EXPECT_TRUE(SetupContiGrid());
    // A grid beyond the right fit limit in the first scan is not asked about
    // either.
    Range(150, 300, 20);
    EXPECT_TRUE(SetupContiGrid());
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());

    ReleaseContinuousAnalysis();
    EXPECT_EQ(bGridLimitWarningAccepted, 0);
    Range(0.05f, 0.1f, 20);
    session.answer(platform::IdNo, "smax 0.10 too low");
    EXPECT_FALSE(SetupContiGrid());
}

// A hybrid grid starting beyond what the right fit limit shows in the first
// scan (about 102 S here): No ends the set-up, Yes goes on and is remembered.
TEST_F(DistributionGrid, LowerEndWarningOfTheHybridModel) {
    bModelHybrid = 1;
    Range(150, 300, 20);
    session.answer(platform::IdNo,
                   "smin 150.00 too low - boundary would be beyond right fit limit");
    EXPECT_FALSE(SetupContiGrid());
    EXPECT_FALSE(BlocksExist());
    EXPECT_EQ(bGridLimitWarningAccepted, 0);
    session.answer(platform::IdYes, "smin 150.00 too low");
    EXPECT_TRUE(SetupContiGrid());
    EXPECT_TRUE(BlocksExist());
    EXPECT_EQ(bGridLimitWarningAccepted, 1);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[1].text.find("\ncontinue anyway (may cause crash)?"), std::string::npos);
}

// A grid that reaches the fitting window asks nothing; neither does the plain
// c(s) model.
TEST_F(DistributionGrid, NoWarningWhenTheGridReachesTheWindow) {
    bModelLsGStar = 1;
    Range(1, 30, 20);
    EXPECT_TRUE(SetupContiGrid());
    bModelLsGStar = 0;
    bModelContinuousInS = 1;
    Range(0.1f, 0.2f, 20);
    EXPECT_TRUE(SetupContiGrid());
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

}  // namespace
