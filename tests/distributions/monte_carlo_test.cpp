// The Monte-Carlo statistics of a distribution: the spread of the series
// against the covariance of the linear problem, the right-hand sides on any
// number of workers against the full normal-equation build, the band and its
// files, the sw report, and the state the series leaves behind.
#include "distributions/monte_carlo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/conti_run.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/mc_right_hand_side.h"
#include "distributions/neq_single_thread.h"
#include "distributions/normal_equations.h"
#include "distributions/work_blocks.h"
#include "numerics/random_numbers.h"
#include "platform/headless/headless.h"
#include "plot/distribution_plot.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"
#include "tests/support/hook_tables_kept.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_velocity_data.h"

namespace {

namespace fs = std::filesystem;

class MonteCarlo : public ::testing::Test {
  protected:
    MonteCarlo() {
        bRegMaxEnt = bRegShowBoth = 0;
        bUseMultipleThreads = 0;
        nLammThreads = 2;
        nNEQThreads = 1;
        bWizardMessages = 0;
        bDiagnosticsOutput = 0;
        bBatchMode = 0;
        bContiInnerRun = bContiForwardSimulation = 0;
        bModelLsGStar = bModelCsFf0 = 0;
        folder = fs::path(session.tempFolder()) / "mc";
        fs::create_directories(folder);
    }
    ~MonteCarlo() override {
        EndMonteCarlo(nullptr);
        FreeKernelArrays(0);
        FreeNormalEquations(0);
        ClearDistribution(false);
        FreeDataSet();
        bContiInnerRun = bModelLsGStar = bModelCsFf0 = 0;
    }

    // Eight scans of the two species of the velocity data, c(s) over 0..15 S.
    static void TwoSpecies(int grid = 16) {
        velocity_data::Shape shape;
        shape.scans = 8;
        shape.interval = 600;
        shape.points = 150;
        shape.spacing = 0.008;
        velocity_data::Make(shape);
        velocity_data::SelectCs(grid, 15);
    }

    std::string Path() const { return (folder / "mc.dat").string(); }

    std::vector<float> GridData() const {
        std::vector<float> values;
        for (int s = 1; s <= nScans; ++s) {
            values.insert(values.end(), ppGridData[s] + 1, ppGridData[s] + nGridPoints + 1);
        }
        return values;
    }

    static std::vector<std::pair<double, double>> ReadCurve(const fs::path& path) {
        std::vector<std::pair<double, double>> rows;
        std::ifstream in(path);
        double x = 0, y = 0;
        while (in >> x >> y) {
            rows.emplace_back(x, y);
        }
        return rows;
    }

    platform::headless::Session session;
    modeltest::ModelGlobalsGuard guard;
    // The best fit of a series marks its curves current; the next test's
    // data have none.
    modeltest::Keep<std::uint8_t> fitCurves{CurrentPlots.bFitCurvesValid};
    HookTablesKept hooks;
    fs::path folder;
};

// Inverse of the n x n matrix rows 1..n of a (1-based), by Gauss-Jordan
// elimination with partial pivoting, independent of the program's solvers.
std::vector<std::vector<double>> Inverse(double** a, int n) {
    std::vector<std::vector<double>> m(n, std::vector<double>(2 * n, 0.0));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            m[i][j] = a[i + 1][j + 1];
        }
        m[i][n + i] = 1;
    }
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r) {
            if (std::fabs(m[r][c]) > std::fabs(m[p][c])) {
                p = r;
            }
        }
        std::swap(m[c], m[p]);
        const double d = m[c][c];
        for (double& v : m[c]) {
            v /= d;
        }
        for (int r = 0; r < n; ++r) {
            if (r != c) {
                const double f = m[r][c];
                for (int j = 0; j < 2 * n; ++j) {
                    m[r][j] -= f * m[c][j];
                }
            }
        }
    }
    for (auto& row : m) {
        row.erase(row.begin(), row.begin() + n);
    }
    return m;
}

TEST(MonteCarloRanks, RanksAreFormedInDoubleAndClampedToTheValues) {
    struct Case {
        long m;
        float P;
        long low, high;
    } cases[] = {
        {100, 0.68f, 15, 84},  // in single precision the lower rank would round up to 16
        {100, 0.95f, 2, 97},
        {5, 0.68f, 1, 4},  // floor(0.8) = 0: the smallest value
        {10, 0.999f, 1, 9},
        {3, 0.9999f, 1, 2},
        // Two values: floor(0.32) and floor(1.68) both give the smaller one,
        // an interval of zero width beside their mean; the range of both.
        {2, 0.68f, 1, 2},
        {3, 0.1f, 1, 2},  // floor(1.35) = floor(1.65) = 1
    };
    for (const Case& c : cases) {
        const MCPercentileRanks r = PercentileRanks(c.m, c.P);
        EXPECT_EQ(r.low, c.low) << c.m << " " << c.P;
        EXPECT_EQ(r.high, c.high) << c.m << " " << c.P;
    }
}

// Without regularization (P 0.4) every iteration is the least-squares
// solution of the best fit plus noise: the spread of each amplitude is the
// noise times the square root of the diagonal of the inverse normal matrix.
// Interference scans on equal radii are their own grid, so that every grid
// value carries noise of its own.
TEST_F(MonteCarlo, SpreadOfTheSeriesFollowsTheCovarianceOfTheProblem) {
    bInterferenceData = 1;
    velocity_data::Shape shape;
    shape.scans = 8;
    shape.interval = 600;
    shape.points = 150;
    shape.spacing = 0.008;
    shape.noise = 0.005;
    std::vector<velocity_data::Species> species;
    for (int j = 0; j < 8; ++j) {
        const double s = 2 + 1.5 * j;
        species.push_back({s, velocity_data::DiffusionOf(s), 0.3});
    }
    velocity_data::Make(shape, species);
    ASSERT_FALSE(bNeedsCommonGrid);
    velocity_data::SelectCs(8, 12.5);
    ModelParams.pValue[1] = 2;
    ModelParams.pValue[2] = 0.4f;
    ApplyModelParams();
    SeedGaussianDeviate(7);
    ASSERT_TRUE(MonteCarloForDistributions(nullptr, 200, 0.68f, Path(), false));
    ASSERT_EQ(nMCIterations, 200);
    EXPECT_NEAR(fMCNoiseRmsd, 0.005, 0.03 * 0.005);

    const int n = nKernelComponents;
    ASSERT_EQ(n, 8);
    const auto inverse = Inverse(ppNormalMatrix, n);
    for (int j = 1; j <= n; ++j) {
        SCOPED_TRACE(j);
        const double amplitude = pContiSolution[j];
        const double sigma = fMCNoiseRmsd * std::sqrt(inverse[j - 1][j - 1]);
        ASSERT_GT(amplitude, 4 * sigma) << "the amplitude must stay away from 0";
        double sum = 0, squares = 0;
        for (int k = 1; k <= 200; ++k) {
            sum += MCDistributionRow(k)[j];
        }
        const double mean = sum / 200;
        for (int k = 1; k <= 200; ++k) {
            squares += (MCDistributionRow(k)[j] - mean) * (MCDistributionRow(k)[j] - mean);
        }
        // The distribution values are the amplitudes over the point's width:
        // relative spreads compare directly.
        const double relative = std::sqrt(squares / 199) / mean;
        EXPECT_NEAR(relative / (sigma / amplitude), 1.0, 0.15);
    }
}

// The right-hand side of every noise treatment equals that of the full
// build on the measured data, and is the same to the last bit on 1, 3 and 8
// workers; the data on the grid are never written.
TEST_F(MonteCarlo, RightHandSidesMatchTheFullBuildOnAnyNumberOfWorkers) {
    TwoSpecies(12);
    const int n = 12;
    nKernelComponents = nRegComponents = n;
    ASSERT_TRUE(AllocKernelArrays(n, nScans, nGridPoints));
    ASSERT_TRUE(AllocNormalEquations(n, nScans, nGridPoints));
    for (int c = 1; c <= n; ++c) {
        for (int s = 1; s <= nScans; ++s) {
            for (int k = 1; k <= nGridPoints; ++k) {
                ContiKernel[c][s][k] = float(std::exp(-0.3 * c * (k % 17) / 17.0) + 0.01 * s);
            }
        }
    }
    const std::vector<float> before = GridData();
    struct Case {
        const char* name;
        std::uint8_t ti, ri, baseline;
        void (*build)();
    } cases[] = {{"plain", 0, 0, 0, CalcNormalEquations},
                 {"baseline", 0, 0, 1, CalcNormalEquationsBaseline},
                 {"time-invariant", 1, 0, 0, CalcNormalEquationsTI},
                 {"radial-invariant", 0, 1, 0, CalcNormalEquationsRI},
                 {"both", 1, 1, 0, CalcNormalEquationsTIRI}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitControl.bFitTINoise = c.ti;
        bFitRINoise = c.ri;
        bLinearBaseline = c.baseline;
        Baseline.fValue = 0.002f;
        c.build();
        const std::vector<double> full(pNormalRhs + 1, pNormalRhs + n + 1);
        const double fullSquares = dDataSumOfSquares;
        std::vector<std::vector<double>> byWorkers;
        for (int workers : {1, 3, 8}) {
            MCRightHandSide rhs(workers);
            std::fill(pNormalRhs + 1, pNormalRhs + n + 1, 0.0);
            rhs.build(ppGridData);
            byWorkers.emplace_back(pNormalRhs + 1, pNormalRhs + n + 1);
            byWorkers.back().push_back(dDataSumOfSquares);
        }
        EXPECT_EQ(byWorkers[0], byWorkers[1]);
        EXPECT_EQ(byWorkers[0], byWorkers[2]);
        for (int i = 0; i < n; ++i) {
            EXPECT_NEAR(byWorkers[0][i], full[i], 1e-9 * (std::fabs(full[i]) + 1e-3));
        }
        EXPECT_NEAR(byWorkers[0][n], fullSquares, 1e-9 * (fullSquares + 1e-3));
    }
    EXPECT_EQ(GridData(), before);
    Baseline.fValue = 0;
}

// P 0.68 over 100 iterations: the band holds the 15th and 84th values at
// every point and the mean, written as lim840, lim160 and mean (and no
// iteration's file unless asked for); the plot
// shows them red and blue above the mean; afterwards the grid holds the
// measured data bit for bit and the distribution is a plain Run's.
TEST_F(MonteCarlo, BandFilesPlotAndWhatTheSeriesLeaves) {
    TwoSpecies(10);
    fConfidenceLevel = 0.68f;
    ModelParams.pValue[2] = 0.68f;
    ApplyModelParams();
    RunContiSed(nullptr);
    const std::vector<float> plain(ContiArrays[1] + 1, ContiArrays[1] + nKernelComponents + 1);
    const std::vector<float> before = GridData();
    ASSERT_TRUE(pContiDistPlot);
    const int curves = pContiDistPlot->nCurves;

    SeedGaussianDeviate(11);
    ASSERT_TRUE(MonteCarloForDistributions(nullptr, 100, 0.68f, Path(), false));
    const int n = nKernelComponents;
    for (int i = 1; i <= n; ++i) {
        std::vector<float> column;
        for (int k = 1; k <= 100; ++k) {
            column.push_back(MCDistributionRow(k)[i]);
        }
        std::sort(column.begin(), column.end());
        EXPECT_EQ(MCLow()[i], column[14]);
        EXPECT_EQ(MCHigh()[i], column[83]);
        double sum = 0;
        for (float v : column) {
            sum += v;
        }
        EXPECT_NEAR(MCMean()[i], sum / 100, 1e-6 * (std::fabs(sum) + 1));
        EXPECT_EQ(ContiArrays[1][i], MCMean()[i]);
    }
    for (const char* name : {"lim840.dat", "lim160.dat", "mean.dat"}) {
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    }
    EXPECT_FALSE(fs::exists(folder / "0.dat"));
    const auto upper = ReadCurve(folder / "lim840.dat");
    ASSERT_EQ(int(upper.size()), n);
    EXPECT_NEAR(upper[3].second, MCHigh()[4], 1e-5 * (std::fabs(MCHigh()[4]) + 1e-6));

    ASSERT_EQ(pContiDistPlot->nCurves, curves + 2);
    EXPECT_EQ(pContiDistPlot->ppCurves[curves], MCHighCurve());
    EXPECT_EQ(pContiDistPlot->GetCurveColor(curves), platform::rgb(255, 0, 0));
    EXPECT_EQ(pContiDistPlot->GetCurveColor(curves + 1), platform::rgb(0, 0, 255));

    // Another level while the series is held: the 2nd and 97th values.
    ComputeMCPercentiles(0.95f);
    EXPECT_TRUE(fs::exists(folder / "lim 25.dat"));
    EXPECT_TRUE(fs::exists(folder / "lim975.dat"));

    EXPECT_EQ(GridData(), before);
    EndMonteCarlo(nullptr);
    EXPECT_EQ(pContiDistPlot->nCurves, curves);
    EXPECT_FALSE(MCHighCurve());
    EXPECT_FALSE(bContiInnerRun);
    EXPECT_FALSE(bMonteCarloRunning);
    for (int i = 1; i <= n; ++i) {
        EXPECT_NEAR(ContiArrays[1][i], plain[i - 1], 1e-3 * (std::fabs(plain[i - 1]) + 1e-3));
    }
}

// The sw report over 2..10 S: in batch mode its eight figures, the interval
// around the mean and the mean near the signal-weighted s of the truth; in a
// box otherwise. Without a series it does nothing.
TEST_F(MonteCarlo, SwReportInBatchModeAndInABox) {
    TwoSpecies();
    ReportMCSwConfidence(nullptr, 2, 10, 0.68f);
    EXPECT_TRUE(session.events(platform::headless::Event::Kind::Box).empty());

    SeedGaussianDeviate(5);
    fConfidenceLevel = 0.68f;
    ModelParams.pValue[2] = 0.68f;
    ApplyModelParams();
    ASSERT_TRUE(MonteCarloForSw(nullptr, 20, 0.68f, 1, 10, Path(), false));
    bBatchMode = 1;
    ReportMCSwConfidence(nullptr, 1, 10, 0.68f);
    const double truth = (3.0 * 0.4 + 7.0 * 0.6) / 1.0;
    EXPECT_NEAR(MCIntegralStats[0], truth, 0.05 * truth);
    EXPECT_GT(MCIntegralStats[1], 0);
    EXPECT_LE(MCIntegralStats[2], MCIntegralStats[0]);
    EXPECT_GE(MCIntegralStats[3], MCIntegralStats[0]);
    EXPECT_NEAR(MCIntegralStats[4], 1.0, 0.05);
    // A range beyond the grid: no sw values, only zero signals.
    ReportMCSwConfidence(nullptr, 20, 30, 0.68f);
    EXPECT_EQ(MCIntegralStats[0], 0);
    EXPECT_EQ(MCIntegralStats[3], 0);
    bBatchMode = 0;
    EXPECT_TRUE(session.shownBox("average sw = "));
}

// With both regularizations shown the series says it uses maximum entropy
// only (not in batch mode) and gives both back afterwards.
TEST_F(MonteCarlo, BothRegularizationsShownAreSaidToRunAsMaximumEntropy) {
    szSdistPath = (folder / "sdist.dat").string();
    TwoSpecies();
    for (const std::uint8_t batch : {0, 1}) {
        SCOPED_TRACE(int(batch));
        session.clearTranscript();
        bBatchMode = batch;
        bRegShowBoth = 1;
        bRegMaxEnt = 0;
        SeedGaussianDeviate(3);
        ASSERT_TRUE(MonteCarloForDistributions(nullptr, 3, 0.68f, Path(), false));
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        if (batch) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(boxes[0].text, "only calculating for maximum entropy regularization");
            EXPECT_EQ(boxes[0].caption, "Monte Carlo for Distributions");
        }
        EXPECT_EQ(bRegShowBoth, 1);
        EXPECT_EQ(bRegMaxEnt, 0);
        EndMonteCarlo(nullptr);
    }
    bBatchMode = 0;
}

// A two-dimensional distribution: "_sum.dat" holds, at every grid point, the
// sum of the values the iterations' own files hold.
TEST_F(MonteCarlo, TwoDimensionalSeriesWritesTheSumOfItsIterations) {
    TwoSpecies(10);
    velocity_data::SelectCsFf0();
    ApplyModelParams();
    ASSERT_EQ(n2DComponents, 30);
    const auto values = [](const fs::path& path) {
        std::vector<double> column;
        std::ifstream in(path);
        double s = 0, m = 0, f = 0, d = 0, rh = 0, c = 0;
        while (in >> s >> m >> f >> d >> rh >> c) {
            column.push_back(c);
        }
        return column;
    };
    SeedGaussianDeviate(13);
    ASSERT_TRUE(MonteCarloForDistributions(nullptr, 4, 0.68f, Path(), true));
    ASSERT_EQ(nMCIterations, 4);
    std::vector<double> sum(30, 0.0);
    for (int k = 1; k <= 4; ++k) {
        const std::vector<double> iteration = values(folder / (std::to_string(k) + ".dat"));
        ASSERT_EQ(iteration.size(), 30u) << k;
        for (std::size_t i = 0; i < 30; ++i) {
            sum[i] += iteration[i];
        }
    }
    const std::vector<double> written = values(folder / "_sum.dat");
    ASSERT_EQ(written.size(), 30u);
    double largest = 0;
    for (std::size_t i = 0; i < 30; ++i) {
        EXPECT_NEAR(written[i], sum[i], 1e-5 * (std::fabs(sum[i]) + 1e-6)) << i;
        largest = std::max(largest, std::fabs(sum[i]));
    }
    EXPECT_GT(largest, 0.0) << "an empty distribution shows nothing";
}

TEST_F(MonteCarlo, FewerThanTwoIterationsOrNoScansRunNothing) {
    TwoSpecies();
    EXPECT_FALSE(MonteCarloForDistributions(nullptr, 1, 0.68f, Path(), true));
    EXPECT_FALSE(fs::exists(folder / "0.dat"));
    EXPECT_FALSE(bMonteCarloRunning);
    FreeDataSet();
    EXPECT_FALSE(MonteCarloForDistributions(nullptr, 10, 0.68f, Path(), true));
    EXPECT_FALSE(MCMean());
}

}  // namespace
