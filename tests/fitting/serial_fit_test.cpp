// The per-set pieces of the series of fits: the texts of recorded failures,
// the saturated-detector test, the names of a set's result files and the
// integrals and Monte-Carlo files' layout.
#include "fitting/serial_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "state/continuous_model_settings.h"
#include "state/fluorescence_options.h"
#include "state/solution_params.h"

namespace {

// Codes 5 and 8 share one text, so a text does not lead back to a single code. 11, 0 and -3 probe
// both sides of the valid range.
TEST(SerialFitErrorText, CodesOneToTenHaveTheirTextsAndOthersTheInvalidOne) {
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "max #iteration exceeded in NNLS"},
        {2, "matrix not positive definite in NNLS"},
        {3, "problem in regularization, cannot reach chi-square increase"},
        {4, "Maximum number of iterations exceeded in zbrent"},
        {5, "too many iterations finding root"},
        {6, "problem with regularization, caught at P = ?"},
        {7, "could not create MC directory"},
        {8, "too many iterations finding root"},
        {9, "zero differential in mlcof"},
        {10, "Nelder-Mead not converged"},
        {11, "error occured (invalid error code)"},
        {0, "error occured (invalid error code)"},
        {-3, "error occured (invalid error code)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SerialFitErrorText(c.code), c.text) << c.code;
    }
}

// Scans whose radii run 6.80, 6.86, ... 7.16 cm: point 3 (6.92 cm) is the
// first strictly between 6.9 and 7.0 cm, point 4 (6.98 cm) the second.
class MaxedOut : public ::testing::Test {
  protected:
    // Seven points in steps of 0.06 cm end at 6.80 + 6 x 0.06 = 7.16 cm, which leaves points on
    // both sides of the band.
    static constexpr int kPoints = 7;
    // The scan arrays are global, so they are released before each test as well as after it; scans
    // left by an earlier test would otherwise be seen here.
    void SetUp() override { FreeDataSet(); }
    void TearDown() override { FreeDataSet(); }
    // Scans with the given signal at every point, and `at` at the point given.
    void Scans(const std::vector<float>& level, int point, const std::vector<float>& at) {
        AllocateScanArrays(int(level.size()));
        nScans = int(level.size());
        for (int i = 1; i <= nScans; ++i) {
            pnPoints[i] = kPoints;
            ppRadius[i] = vector(1, kPoints);
            ppData[i] = vector(1, kPoints);
            for (int j = 1; j <= kPoints; ++j) {
                ppRadius[i][j] = 6.80f + 0.06f * float(j - 1);
                ppData[i][j] = level[i - 1];
            }
            // Comes after the loop so that it overrides the level already written at this point.
            ppData[i][point] = at[i - 1];
        }
    }
};

// The limit is strict: 1.81 is over 1.8, while 1.8 itself is not. A signal of 5 at point 2 lies
// before the band and at point 4 behind the deciding point, so neither counts. One scan over the
// limit is enough, as scan 2 shows.
TEST_F(MaxedOut, TheFirstPointInsideTheBandOfAnyScanDecides) {
    const struct {
        const char* what;
        // The fluorescence rows set the absorbance flag too, and the limit of 3900 applies to
        // them, so fluorescence takes precedence over the absorbance limit of 1.8. With no flag
        // set the limit is also 3900.
        bool absorbance, interference, fluorescence;
        std::vector<float> level;
        int point;
        std::vector<float> at;
        bool maxed;
    } cases[] = {
        {"absorbance above 1.8 in scan 2", true, false, false, {1, 1}, 3, {1, 1.81f}, true},
        {"absorbance at 1.8 exactly", true, false, false, {1}, 3, {1.8f}, false},
        {"absorbance high only before the band", true, false, false, {1}, 2, {5}, false},
        {"absorbance high after the first point inside", true, false, false, {1}, 4, {5}, false},
        {"fluorescence counts to 3900", true, false, true, {2000}, 3, {3900.5f}, true},
        {"fluorescence at 1.9 is not maxed", true, false, true, {1}, 3, {1.9f}, false},
        {"intensity data to 3900", false, false, false, {100}, 3, {3901}, true},
        {"interference never", false, true, false, {1e6f}, 3, {1e6f}, false},
    };
    for (const auto& c : cases) {
        bAbsorbanceData = c.absorbance;
        bInterferenceData = c.interference;
        bFluorescenceData = c.fluorescence;
        Scans(c.level, c.point, c.at);
        EXPECT_EQ(IsSignalMaxedOut(), c.maxed) << c.what;
        // Scans allocates afresh for each row, so the arrays of this row are released first. After
        // the last row this also leaves no scans for the check below the loop.
        FreeDataSet();
    }
    EXPECT_FALSE(IsSignalMaxedOut()) << "without scans";
}

// The folder keeps its trailing slash and the extension its dot, so Path can simply join folder,
// name and extension. The scan's own name, 00012, appears in none of them.
TEST(SerialSetNames, FolderAndExtensionOfTheFirstScan) {
    const SerialSetNames names = SerialSetNamesOf("/runs/exp 2/00012.RA2");
    EXPECT_EQ(names.folder, "/runs/exp 2/");
    EXPECT_EQ(names.ext, ".RA2");
    EXPECT_EQ(names.extUnderscore, "_RA2");
    EXPECT_EQ(names.Path("distribution"), "/runs/exp 2/distribution.RA2");
}

TEST(SerialIntegralsText, OneAndTwoDimensionalLayouts) {
    const std::vector<SerialRange> ranges = {{1, 5, 1.1f, 1.9f}, {5, 11, 1.0f, 2.0f}};
    std::vector<SerialRangeResult> results(2);
    // Values are given in member order, where ctot (1.0) comes before fw (1.25). The
    // two-dimensional text prints fw ahead of ctot, so the columns cannot be read off this list.
    results[0] = {0.4f, 3.0f, 1.0f, 1.25f, 30000, 31000, 500, 2.5f, 0.1f};
    // Only c is set; sw and ctot keep their initial zeros and appear as 0.000000e+00 in the second
    // row.
    results[1].c = 0.6f;
    EXPECT_EQ(CellSeriesIntegralsText(ranges, results, false),
              "smin, smax, c, sw, ctot\n"
              "1.000000e+00 5.000000e+00 4.000000e-01 3.000000e+00 1.000000e+00\n"
              "5.000000e+00 1.100000e+01 6.000000e-01 0.000000e+00 0.000000e+00\n");
    const std::string two = CellSeriesIntegralsText(ranges, results, true);
    EXPECT_EQ(two.substr(0, two.find('\n') + 1),
              "smin, smax, fmin, fmax, c, sw, fw, ctot, Mw, Mz, second central moment of Mz, R, "
              "second central moment R\n");
    // Looks for the first range's row anywhere in the text; fmin and fmax follow the s limits in
    // this layout and are missing from the one-dimensional one.
    EXPECT_NE(two.find("1.000000e+00 5.000000e+00 1.100000e+00 1.900000e+00 4.000000e-01 "
                       "3.000000e+00 1.250000e+00 1.000000e+00 3.000000e+04 3.100000e+04 "
                       "5.000000e+02 2.500000e+00 1.000000e-01\n"),
              std::string::npos);
}

TEST(SerialIntegralsText, MonteCarloRowsAreTabSeparated) {
    const std::vector<SerialRange> ranges = {{1.5f, 5}};
    // One row per range: average, deviation, lower and upper limit for s, then the same four for
    // c. They are printed in this order after smin and smax.
    const std::vector<std::vector<float>> stats = {
        {3, 0.1f, 2.9f, 3.1f, 0.4f, 0.01f, 0.39f, 0.41f}};
    EXPECT_EQ(MonteCarloIntegralsText(ranges, stats),
              "smin\tsmax\tsavg\tsstd\tslow\tsup\tcavg\tcstd\tclow\tcup (P = 0.68)\n"
              "1.500000e+00\t5.000000e+00\t3.000000e+00\t1.000000e-01\t2.900000e+00\t"
              "3.100000e+00\t4.000000e-01\t1.000000e-02\t3.900000e-01\t4.100000e-01\n");
}

// The series by list files: a set at sw 4 S, whose sphere mass at f/f0 1.25,
// vbar 0.73 in water (v*rho 0.73 x 0.99823, 0.001002 Pa s) is
// (s NA 6 pi eta f/f0 (3 vbar / 4 pi NA)^(1/3) / (1 - v rho))^(3/2) =
// 51632 g/mol, and an empty range (sw 0, M 0); rmsd 0.01 of ctot 0.5 is 2 %.
class ListSeriesTexts : public ::testing::Test {
  protected:
    // The mass is computed from these globals, not from arguments, so they must be set before any
    // text is built. fVRho is stored separately and must be kept in step with fVbar.
    void SetUp() override {
        SolutionParams.fVbar = 0.73f;
        SolutionParams.fVRho = 0.73f * 0.99823f;
        SolutionParams.fRelViscosity = 1.0f;
        fContiFf0 = 1.25f;
        results[0].c = 0.4f;
        results[0].sw = 4.0f;
        results[0].ctot = 0.5f;
        results[1].ctot = 0.5f;
    }
    const std::vector<SerialRange> ranges = {{1, 5}, {5, 11}};
    std::vector<SerialRangeResult> results = std::vector<SerialRangeResult>(2);
};

TEST_F(ListSeriesTexts, IntegralsSummaryAndIdSwOfASet) {
    // Each range gets a line with the set's rmsd repeated. The second range has only ctot, so its
    // mass prints as 0 while its percentage is still 0.01 / 0.5 = 2.00.
    EXPECT_EQ(ListSeriesIntegralsText(ranges, results, 0.01f),
              "smin, smax, c(in range), c(tot), sw(in range), Mwavg(in range), rmsd, "
              "rmsd/ctot(%)\n"
              "1.000 5.000  0.400000 0.500000 4.000 51632 0.010000 2.00\n"
              "5.000 11.000  0.000000 0.500000 0.000 0 0.010000 2.00\n");
    EXPECT_EQ(ListSeriesSummaryEntry(3, "/d/list.ra1", ranges, results, 0.01f),
              "#3 - /d/list.ra1:           1.000 - 5.000: c=0.400000 (ctot = 0.500000) "
              "sw=4.000 , Mapp=51632 , rmsd = 0.010000 (rmsd/ctot = 2.00%)                 \n"
              "          5.000 - 11.000: c=0.000000 (ctot = 0.500000) sw=0.000 , Mapp=0 , "
              "rmsd = 0.010000 (rmsd/ctot = 2.00%)                 \n");
    // A set without ranges still gets its numbered entry, with a remark in place of the values.
    EXPECT_EQ(ListSeriesSummaryEntry(1, "/d/list.ra2", {}, {}, 0.01f),
              "#1 - /d/list.ra2: no integrations\n");
    const std::string idsw = IdSwEntry("/d/list.ra1", results);
    // The mass has six decimals here, too many to compare as text after float arithmetic. The
    // first 33 characters end with its leading digit, and the number is then read from index 32
    // and compared within 1 g/mol.
    EXPECT_EQ(idsw.substr(0, 33), "/d/list.ra1  0.400000  4.000000 5");
    EXPECT_NEAR(std::stod(idsw.substr(32)), 51632.2, 1.0);
    // The first point from index 33 on is the mass's decimal point; adding 7 skips it and six
    // decimals, which leaves the values of the second range.
    EXPECT_EQ(idsw.substr(idsw.find('.', 33) + 7), " 0.000000  0.000000 0.000000\n");
}

TEST(ListSeriesMaxedOut, ZerosForEveryRange) {
    EXPECT_EQ(MaxedOutSummaryEntry("/d/list.ra4"), "/d/list.ra4\nsignal maxed out\n");
    const struct {
        // Three zeros stand for each range, in place of c, sw and the mass, so two ranges give
        // six. Without ranges only the list's path is left.
        std::size_t ranges;
        const char* line;
    } cases[] = {{0, "/d/list.ra4\n"}, {2, "/d/list.ra4 0 0 0 0 0 0\n"}};
    for (const auto& c : cases) {
        EXPECT_EQ(MaxedOutIdSwEntry("/d/list.ra4", c.ranges), c.line);
    }
}

TEST(ListSeriesFluorescenceLine, ThePiecesOfTheOptionsInUse) {
    // Builds a record with every value filled in, then lets the row switch on flags. The first
    // row, with all values present and no flag switched on, expects an empty line: flags decide
    // what is printed, not values.
    const auto with = [](auto edit) {
        FluorescenceSignalOptionsRecord f;
        f.fConvolutionWidth = 0.0123f;
        f.fShadowConeRadius = 0.0456f;
        f.fExpRatePerHour = 0.25f;
        f.fExpLevel = 0.9f;
        f.fLinearDriftPerHour = -0.012f;
        f.fMagnificationFactor = 1.0342f;
        edit(f);
        return f;
    };
    const struct {
        const char* what;
        FluorescenceSignalOptionsRecord options;
        const char* line;
    } cases[] = {
        {"nothing in use", with([](auto&) {}), ""},
        {"convolution and shadow", with([](auto& f) {
             f.bRadialConvolution = 1;
             f.bExcitationShadow = 1;
         }),
         "\t\t\tconvol = 0.012 |shadow = 0.046 |\t\t\t\n"},
        {"photophysics with the level floated", with([](auto& f) {
             // The rate is in use but not floated and is left out of the line; the floated level
             // 0.9 is printed as 90.0000 %.
             f.bSignalDrift = f.bExpDrift = 1;
             f.bFitExpLevel = 1;
         }),
         "\t\t\t - Alim = 90.0000 % (floating)\t\t\t\n"},
        {"photophysics, both floated, and the linear drift floated", with([](auto& f) {
             // The drift is printed in percent as well: -0.012 per hour becomes -1.200 %/h. The
             // row after this one shows that floating it has no effect while the drift itself is
             // off.
             f.bSignalDrift = f.bExpDrift = f.bLinearDrift = 1;
             f.bFitExpRate = f.bFitExpLevel = f.bFitLinearDrift = 1;
         }),
         "\t\t\t - kbleach = 0.2500 1/h (floating) - Alim = 90.0000 % (floating) - drift = "
         "-1.200 %/h (floating)\t\t\t\n"},
        {"drift floated while drift is off", with([](auto& f) { f.bFitLinearDrift = 1; }), ""},
        {"gradient", with([](auto& f) { f.bMagnificationGradient = 1; }),
         "\t\t\tgradient = 1.034\t\t\t\n"},
    };
    for (const auto& c : cases) {
        // The summary function takes no argument and reads this global, so each row replaces the
        // whole record.
        FluorescenceSignalOptions = c.options;
        EXPECT_EQ(FluorescenceOptionsSummaryLine(), c.line) << c.what;
    }
}

}  // namespace
