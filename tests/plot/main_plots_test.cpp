// The main window's data, residual and histogram plots over a synthetic data
// set: layout, styles by data kind, residuals, the rms file, the histogram
// and the residual bitmap, against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "plot/main_plots.h"
#include "plot/residual_bitmap.h"
#include "plot/residual_histogram.h"

namespace {

// A data set of nScans scans of n points each, radius 6.0 + 0.01 k, data k,
// fit k - residual(s, k) and the residuals residual(s, k), the fits marked
// as those of a model computed for the set.
class SyntheticScans : public ::testing::Test {
  protected:
    // Plots go first, then the histogram curves, then the data set, the reverse of the order in
    // which the tests build them. The flags and fit limits are globals and would otherwise reach
    // the next test; szDataFolder is not reset here, so tests that set it clear it themselves.
    void TearDown() override {
        DeleteDataPlots();
        FreeHistogramCurves();
        FreeDataSet();
        bAbsorbanceData = bInterferenceData = bIntensityData = bFluorescenceData = bDlsData = 0;
        bShowResidualsBitmap = bShowResidualsHistogram = 0;
        FitLeftLim = FitRightLim = 0;
    }

    template <class Residual>
    void Load(int scans, int n, Residual residual) {
        // Frees the earlier set, so that one test can load several in turn.
        FreeDataSet();
        AllocateScanArrays(scans);
        nScans = scans;
        for (int s = 1; s <= scans; ++s) {
            pnPoints[s] = n;
            piScanOrder[s] = s;
            ppFileNames[s] = "scan" + std::to_string(s) + ".ra1";
            ppFilePaths[s] = "/run/" + ppFileNames[s];
            // The vector called here is the numerics allocator, whose valid indices are 1 to n,
            // not std::vector.
            for (auto* arrays :
                 {&ppRadius, &ppData, &ppThirdColumn, &ppFit, &ppComponentSignal, &ppResiduals}) {
                (*arrays)[s] = vector(1, n);
            }
            for (int k = 1; k <= n; ++k) {
                ppRadius[s][k] = 6.0f + 0.01f * k;
                ppData[s][k] = static_cast<float>(k);
                // The fit is the data less the residual, so recomputing data minus fit gives back
                // the residual that the test asked for.
                ppFit[s][k] = k - residual(s, k);
                ppResiduals[s][k] = residual(s, k);
            }
            View(ppRadiusVectors, ppRadius, s);
            View(ppDataVectors, ppData, s);
            View(ppFitVectors, ppFit, s);
            View(ppResidualVectors, ppResiduals, s);
            // The curves are given the plain pointers of the views, and the views are attached to
            // the arrays, so arrays, views and curves must be made in this order.
            ppDataCurves[s] =
                std::make_unique<CCurve>(ppRadiusVectors[s].get(), ppDataVectors[s].get());
            ppFitCurves[s] =
                std::make_unique<CCurve>(ppRadiusVectors[s].get(), ppFitVectors[s].get());
            ppResidualCurves[s] =
                std::make_unique<CCurve>(ppRadiusVectors[s].get(), ppResidualVectors[s].get());
        }
        // Without this mark the residuals count as taken against no fit, and no worst scan is
        // named.
        CurrentPlots.bFitCurvesValid = 1;
    }

    // A perfect fit: every residual is 0.
    void Load(int scans, int n = 20) {
        Load(scans, n, [](int, int) { return 0.0f; });
    }

    // Takes the length from pnPoints[s], which must be set before the call.
    static void View(std::vector<std::unique_ptr<CVector>>& views, std::vector<float*>& arrays,
                     int s) {
        views[s] = std::make_unique<CVector>();
        views[s]->Attach(arrays[s], pnPoints[s], 1);
    }
};

TEST_F(SyntheticScans, LayoutWithAndWithoutHistogramAndBitmap) {
    bAbsorbanceData = 1;
    Load(30);
    BuildHistogramCurves();
    BuildDataPlots();
    // These references are kept through the later layout calls, so the test relies on
    // LayoutDataPlots moving the existing plots and not replacing them.
    const CWINPlot& data = *CurrentPlots.pDataPlot;
    const CWINPlot& residuals = *CurrentPlots.pResidualPlot;
    EXPECT_EQ(data.nTop, 50);
    EXPECT_EQ(data.nBottom, 475);
    EXPECT_EQ(data.nLeft, 104);
    EXPECT_EQ(data.nRight, 1364);
    EXPECT_EQ(residuals.nTop, 550);
    EXPECT_EQ(residuals.nBottom, 950);
    EXPECT_EQ(residuals.nRight, 1364);

    bShowResidualsHistogram = 1;
    bShowResidualsBitmap = 1;
    LayoutDataPlots();
    // The bitmap pushes the top of the residual plot from 550 to 580, while the histogram takes
    // its right part; the histogram itself still starts at 550.
    EXPECT_EQ(residuals.nTop, 580);
    EXPECT_EQ(residuals.nRight, 1084);  // 775 x 1.4f = 1084.99998
    const CWINPlot& histogram = *CurrentPlots.pHistogramPlot;
    EXPECT_EQ(histogram.nTop, 550);
    EXPECT_EQ(histogram.nLeft, 1098);  // 785 x 1.4f
    EXPECT_EQ(histogram.nRight, 1364);
    EXPECT_TRUE(histogram.bNoYTicks);

    // The two switches act separately: without the histogram the full width returns, but the room
    // for the bitmap stays.
    bShowResidualsHistogram = 0;
    LayoutDataPlots();
    EXPECT_EQ(residuals.nTop, 580);
    EXPECT_EQ(residuals.nRight, 1364);

    PlaceDataPlotFullHeight();
    // The data plot now reaches down to where the residual plot ended.
    EXPECT_EQ(data.nBottom, 950);
    EXPECT_NE(DataPlotMetafile(), nullptr);
}

TEST_F(SyntheticScans, StylesColoursAndTextsByDataKind) {
    bAbsorbanceData = 1;
    Load(3);
    BuildHistogramCurves();
    BuildDataPlots();
    const CWINPlot& data = *CurrentPlots.pDataPlot;
    // One curve per scan; the fits are not among them.
    ASSERT_EQ(data.nCurves, 3);
    EXPECT_EQ(data.GetCurveStyle(0), 6);
    EXPECT_EQ(data.nSymbolSize, 2);
    EXPECT_TRUE(data.bRightTickLabels);
    EXPECT_EQ(data.szYLabel, "absorbance [OD]");
    EXPECT_EQ(CurrentPlots.pResidualPlot->szYLabel, "residuals [OD]");
    EXPECT_EQ(CurrentPlots.pResidualPlot->GetCurveStyle(2), -1);
    // The first curve carries the bars, with their left edges attached; the second is drawn in
    // red.
    ASSERT_EQ(CurrentPlots.pHistogramPlot->nCurves, 2);
    EXPECT_EQ(CurrentPlots.pHistogramPlot->GetCurveStyle(0), 21);
    EXPECT_EQ(CurrentPlots.pHistogramPlot->GetCurveColor(1), platform::rgb(255, 0, 0));
    EXPECT_NE(CurrentPlots.pHistogramPlot->ppBarLeft.at(0), nullptr);
}

TEST_F(SyntheticScans, InterferenceScansBeyondFiftyAreDrawnAsLines) {
    bInterferenceData = 1;
    Load(50);
    BuildHistogramCurves();
    BuildDataPlots();
    // Fifty scans are the last count drawn with symbols. With 51 the whole set changes to lines,
    // the first scan included, not just the scans past the fiftieth.
    EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveStyle(49), 6);
    EXPECT_EQ(CurrentPlots.pDataPlot->nSymbolSize, 0);
    EXPECT_EQ(CurrentPlots.pDataPlot->szYLabel, "fringes");
    Load(51);
    BuildHistogramCurves();
    BuildDataPlots();
    EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveStyle(0), -1);
    EXPECT_EQ(CurrentPlots.pDataPlot->GetCurveStyle(50), -1);
}

TEST_F(SyntheticScans, LightScatteringDataGetNoHistogram) {
    bDlsData = 1;
    Load(2);
    BuildDataPlots();
    EXPECT_EQ(CurrentPlots.pHistogramPlot, nullptr);
    bShowResidualsHistogram = 1;
    // Asking for a histogram changes nothing here: no plot exists for it, so the residual plot
    // keeps its full width up to 1364.
    LayoutDataPlots();
    EXPECT_EQ(CurrentPlots.pResidualPlot->nRight, 1364);
    EXPECT_EQ(HistogramPlotMetafile(), nullptr);
    EXPECT_EQ(ResidualHistogram(1.0f).Count(), 0);
}

TEST_F(SyntheticScans, ResidualsInsideTheFitWindowOnly) {
    Load(2, 10, [](int s, int k) { return 0.1f * s + 0.01f * k; });
    BuildDataPlots();
    // The radii are 6.01 to 6.10, so points 3 to 7 (6.03 to 6.07) lie between these limits, in
    // line with the indices set for scan 1.
    FitLeftLim = 6.025f;
    FitRightLim = 6.075f;
    piFitFirst[1] = 3;
    piFitLast[1] = 7;
    piFitFirst[2] = 0;  // unset: from the first point
    piFitLast[2] = 5;
    bWriteScanRms = 0;
    UpdateResiduals(true);
    EXPECT_EQ(ppResiduals[1][2], 0.0f);
    // 0.1 x 1 + 0.01 x 3 = 0.13; the points next to the window, 2 and 8, are set to 0.
    EXPECT_NEAR(ppResiduals[1][3], 0.13f, 1e-5);
    EXPECT_EQ(ppResiduals[1][8], 0.0f);
    // Point 1 of scan 2 lies at 6.01, left of the limit 6.025, yet keeps its residual: the scan's
    // own first and last indices decide, not the radii.
    EXPECT_NEAR(ppResiduals[2][1], 0.21f, 1e-5);
    EXPECT_TRUE(CurrentPlots.pResidualPlot->bXRangeFixed);
    EXPECT_EQ(CurrentPlots.pResidualPlot->fXMin, 6.025f);

    // With a left limit of 0 there is no window, and point 10 gets its residual 0.1 + 0.1 back.
    FitLeftLim = 0;
    UpdateResiduals(true);
    EXPECT_NEAR(ppResiduals[1][10], 0.2f, 1e-5);
}

TEST_F(SyntheticScans, ScanRmsRowsAndTheWorstScan) {
    // Residuals alternate in sign with equal size, so a scan's rms is that size: 3 for scan 2 and
    // 1 for the others.
    Load(3, 4, [](int s, int k) { return (k % 2 ? 1.0f : -1.0f) * (s == 2 ? 3.0f : 1.0f); });
    // The second scan was added from another run's folder: its row names
    // its own file.
    ppFilePaths[2] = "/other run/scan2.ra1";
    BuildDataPlots();
    const auto folder = std::filesystem::temp_directory_path() / "velmor_scanrms_test";
    std::filesystem::create_directories(folder);
    // The folder text carries its own closing slash.
    szDataFolder = folder.string() + "/";
    FitLeftLim = 6.0f;
    FitRightLim = 6.1f;
    bWriteScanRms = 1;
    WriteScanRms();
    std::ifstream file(folder / "ScanRms.dat");
    // The extra parentheses keep this from being parsed as a function declaration. The text is
    // read before the folder is removed.
    std::string rows((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    EXPECT_EQ(rows,
              "/run/scan1.ra1 \t1.000000e+00\n/other run/scan2.ra1 \t3.000000e+00\n"
              "/run/scan3.ra1 \t1.000000e+00\n");
    EXPECT_EQ(iWorstRmsScan, 2);
    szDataFolder.clear();
}

// A rms file that cannot be written is said naming the file and the reason,
// once: later recomputations write no more.
TEST_F(SyntheticScans, AScanRmsFileThatCannotBeWrittenIsNamed) {
    platform::headless::Session session;
    Load(2, 4, [](int, int k) { return k % 2 ? 1.0f : -1.0f; });
    BuildDataPlots();
    // A path below a plain file cannot be opened, whatever rights the user has, which makes the
    // failure and its reason text repeatable.
    const std::string plain = session.programFolder() + "/plain-file";
    // The unnamed stream closes at the end of the statement, so the file exists before it is used
    // as a folder.
    std::ofstream(plain) << "not a folder";
    szDataFolder = plain + "/";
    FitLeftLim = 6.0f;
    FitRightLim = 6.1f;
    bWriteScanRms = 1;
    WriteScanRms();
    EXPECT_EQ(iWorstRmsScan, 1) << "the first of equal rms";
    // The fit moves on: its worst scan is found although no file is written.
    for (int k = 1; k <= pnPoints[2]; ++k) {
        // A constant residual of 4 gives scan 2 an rms of 4 against 1 for scan 1.
        ppFit[2][k] = ppData[2][k] - 4.0f;
    }
    WriteScanRms();
    EXPECT_EQ(iWorstRmsScan, 2);
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    // Two calls, one box: the failed write set bWriteScanRms to 0, so the second call only looked
    // for the worst scan.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "could not open ScanRms file " + plain +
                  "/ScanRms.dat\nNot a directory\nthe program's files beside the data are not "
                  "written in " +
                  plain + ": this is said once");
    EXPECT_EQ(bWriteScanRms, 0);
    bWriteScanRms = 1;
    szDataFolder.clear();
}

// Scans that came from no folder still name their worst scan, and no file is
// written into whatever folder the program was started from.
TEST_F(SyntheticScans, ScanRmsOfDataFromNoFolderWritesNoFile) {
    Load(3, 4, [](int s, int k) { return (k % 2 ? 1.0f : -1.0f) * (s == 3 ? 3.0f : 1.0f); });
    BuildDataPlots();
    szDataFolder.clear();
    FitLeftLim = 6.0f;
    FitRightLim = 6.1f;
    const auto folder = std::filesystem::temp_directory_path() / "velmor_scanrms_nofolder";
    std::filesystem::create_directories(folder);
    const auto previous = std::filesystem::current_path();
    // An empty folder becomes the current one, so a file written under a bare name would show up
    // there.
    std::filesystem::current_path(folder);
    bWriteScanRms = 1;
    WriteScanRms();
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder is removed.
    std::filesystem::current_path(previous);
    EXPECT_FALSE(std::filesystem::exists(folder / "ScanRms.dat"));
    std::filesystem::remove_all(folder);
    EXPECT_EQ(iWorstRmsScan, 3);
    // Having no folder is not a failed write, so the switch stays on.
    EXPECT_EQ(bWriteScanRms, 1);
}

// The worst scan follows every recomputation of the residuals, with or
// without a rescale, so "Exclude Worst Scan" never acts on a scan that was
// the worst before the fit moved on; a redraw writes no file, the rms file
// is written with the fits it describes.
TEST_F(SyntheticScans, ScanRmsFollowsResidualsRecomputedWithoutRescale) {
    Load(3, 4, [](int s, int k) { return (k % 2 ? 1.0f : -1.0f) * (s == 2 ? 3.0f : 1.0f); });
    BuildDataPlots();
    FitLeftLim = 6.0f;
    FitRightLim = 6.1f;
    const auto folder = std::filesystem::temp_directory_path() / "velmor_scanrms_test_norescale";
    std::filesystem::create_directories(folder);
    szDataFolder = folder.string() + "/";
    bWriteScanRms = 1;
    UpdateResiduals(true);
    EXPECT_EQ(iWorstRmsScan, 2);
    for (int k = 1; k <= pnPoints[3]; ++k) {
        // Scan 3 now has an rms of 5 and overtakes scan 2 with its 3.
        ppFit[3][k] = ppData[3][k] - 5.0f;
    }
    UpdateResiduals(false);
    EXPECT_EQ(iWorstRmsScan, 3);
    // Checked after both kinds of UpdateResiduals call, so neither the rescaling one nor the other
    // has written the file.
    EXPECT_FALSE(std::filesystem::exists(folder / "ScanRms.dat")) << "a redraw wrote the file";
    WriteScanRms();
    std::ifstream file(folder / "ScanRms.dat");
    std::string rows((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(folder);
    szDataFolder.clear();
    EXPECT_EQ(iWorstRmsScan, 3);
    EXPECT_NE(rows.find("scan3.ra1 \t5.000000e+00"), std::string::npos) << rows;
}

// Residuals against no fit (a set loaded, no model computed for it yet) are
// the data themselves: they name no worst scan, and no file is written.
TEST_F(SyntheticScans, ResidualsAgainstNoFitNameNoWorstScan) {
    Load(3, 4, [](int s, int k) { return (k % 2 ? 1.0f : -1.0f) * (s == 2 ? 3.0f : 1.0f); });
    BuildDataPlots();
    // Takes back the mark that Load sets.
    CurrentPlots.bFitCurvesValid = 0;
    const auto folder = std::filesystem::temp_directory_path() / "velmor_scanrms_no_fit";
    std::filesystem::create_directories(folder);
    szDataFolder = folder.string() + "/";
    FitLeftLim = 6.0f;
    FitRightLim = 6.1f;
    // The number is global and may still hold the worst scan of an earlier test; starting from 0
    // shows that neither call below sets it.
    iWorstRmsScan = 0;
    bWriteScanRms = 1;
    UpdateResiduals(true);
    WriteScanRms();
    EXPECT_EQ(iWorstRmsScan, 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "ScanRms.dat"));
    std::filesystem::remove_all(folder);
    szDataFolder.clear();
}

struct BinCase {
    const char* name;
    bool absorbance;
    int residuals;
    int bins;
};

// The counts follow 2 floor(N / 2d) + 1: with d = 100, 5000 residuals give 2 x 25 + 1 = 51 bins;
// with d = 125, 1500 give 2 x 6 + 1 = 13.
TEST_F(SyntheticScans, HistogramBinCounts) {
    const BinCase cases[] = {
        {"5000 absorbance residuals", true, 5000, 51},
        {"1500 interference residuals: d halved to 125", false, 1500, 13},
        {"15 absorbance residuals: degenerate", true, 15, 1},
    };
    for (const BinCase& c : cases) {
        bAbsorbanceData = c.absorbance;
        // The values run from -0.003 to 0.003 in seven equal steps of k, whose rms is 0.002, the
        // width passed below. The spread must not be 0, as that gives a single bin for any count.
        Load(1, c.residuals, [](int, int k) { return 0.001f * (k % 7 - 3); });
        EXPECT_EQ(ResidualHistogram(0.002f).Count(), c.bins) << c.name;
    }
}

TEST_F(SyntheticScans, HistogramCountsAndLeastSquaresGaussian) {
    bAbsorbanceData = 1;
    // 1100 residuals: n = 2 floor(1100 / 200) + 1 = 11 bins of width rms;
    // 1000 at 0, 50 at +rms, 50 far beyond the right edge.
    Load(1, 1100, [](int, int k) { return k <= 1000 ? 0.0f : k <= 1050 ? 1.0f : 100.0f; });
    // The width is given as 1, not computed: the 50 outliers at 100 would raise the real rms to
    // about 21.
    const ResidualHistogramBins bins = ResidualHistogram(1.0f);
    ASSERT_EQ(bins.Count(), 11);
    EXPECT_FLOAT_EQ(bins.centres[0], -5);
    EXPECT_FLOAT_EQ(bins.centres[10], 5);
    EXPECT_FLOAT_EQ(bins.left[0], -5.5f);
    EXPECT_FLOAT_EQ(bins.right[0], -4.5f);
    // Bin 5 is centred on 0 and bin 6 on 1. The residuals of 100 lie beyond the right edge 5.5 and
    // are counted in the last bin, not dropped.
    EXPECT_EQ(bins.counts[5], 1000);
    EXPECT_EQ(bins.counts[6], 50);
    EXPECT_EQ(bins.counts[10], 50);
    // The Gaussian has a fixed centre and width, so only its height is fitted: the sum of count
    // times g over the sum of g squared. That is about 1030.3 / 1.7726 = 581, well below the 1000
    // in the middle bin.
    double cg = 0, gg = 0;
    for (int j = 0; j < 11; ++j) {
        const double g = std::exp(-(j - 5.0) * (j - 5.0) / 2);
        cg += bins.counts[j] * g;
        gg += g * g;
    }
    const double a = cg / gg;
    EXPECT_NEAR(bins.gauss[5], a, 1e-3);
    EXPECT_NEAR(bins.gauss[6], a * std::exp(-0.5), 1e-3);
    // The deviation is a percentage: squared differences between Gaussian and counts, relative to
    // the squares of the Gaussian, not of the counts.
    double squares = 0, scaled = 0;
    for (int j = 0; j < 11; ++j) {
        const double g = a * std::exp(-(j - 5.0) * (j - 5.0) / 2);
        squares += (g - bins.counts[j]) * (g - bins.counts[j]);
        scaled += g * g;
    }
    EXPECT_NEAR(bins.deviation, 100 * squares / scaled, 1e-2);
}

TEST_F(SyntheticScans, HistogramOfZeroSpreadIsDegenerate) {
    bAbsorbanceData = 1;
    Load(1, 5000);
    // By number alone, 5000 residuals would get 51 bins. An rms of 0 gives no usable bin width, so
    // one bin with count 0 comes back; an rms that is not a number is treated the same way.
    const ResidualHistogramBins bins = ResidualHistogram(ResidualRms());
    ASSERT_EQ(bins.Count(), 1);
    EXPECT_EQ(bins.counts[0], 0);
    EXPECT_EQ(bins.deviation, 0);
    EXPECT_EQ(ResidualHistogram(std::nanf("")).Count(), 1);
}

struct LevelCase {
    float r, S;
    int level;
};

// The level is 128 r / S, rounded and held within -128 to 127: -0.01 at 0.05 gives -25.6, so -26,
// and r = S gives 128, cut to 127. A scale of 0 or below gives level 0 instead of a division.
TEST(ResidualBitmapLevels, LevelsAndGuards) {
    const LevelCase cases[] = {
        {0.05f, 0.05f, 127},  {-0.1f, 0.05f, -128}, {0.025f, 0.05f, 64},
        {-0.01f, 0.05f, -26}, {0, 0.05f, 0},        {1, 0, 0},
        {1, -1, 0},
    };
    for (const LevelCase& c : cases) {
        EXPECT_EQ(ResidualLevel(c.r, c.S), c.level) << c.r << " at " << c.S;
    }
}

TEST(ResidualBitmapColors, ModesAndHighlights) {
    bBitmapBlackWhite = 1;
    bBitmapContinuousShading = 1;
    bBitmapHighlightExtremes = 1;
    const float S = 0.05f;
    // A residual of exactly S: E+ = 0, white on screen.
    EXPECT_EQ(ResidualPixelColor(127, S, S, {}, false), platform::rgb(255, 255, 255));
    // -2 S: E- = 255, pure red.
    EXPECT_EQ(ResidualPixelColor(-128, -2 * S, S, {}, false), platform::rgb(255, 0, 0));
    // 2 S on the clipboard: E+ = 255, blue.
    EXPECT_EQ(ResidualPixelColor(127, 2 * S, S, {}, true), platform::rgb(0, 0, 255));
    // In grey shading the level is added to the middle grey: 128 + 64 = 192.
    EXPECT_EQ(ResidualPixelColor(64, 0.025f, S, {}, false), platform::rgb(192, 192, 192));
    // The three offsets are subtracted from red, green and blue: 128 + 50 = 178 and 128 - 25 =
    // 103.
    EXPECT_EQ(ResidualPixelColor(0, 0, S, {-50, 25, 25}, false), platform::rgb(178, 103, 103));
    // Without shading only the sign counts: white above 0, black below, middle grey at 0.
    bBitmapContinuousShading = 0;
    EXPECT_EQ(ResidualPixelColor(3, 0.001f, S, {}, false), platform::rgb(255, 255, 255));
    EXPECT_EQ(ResidualPixelColor(-3, -0.001f, S, {}, false), platform::rgb(0, 0, 0));
    EXPECT_EQ(ResidualPixelColor(0, 0, S, {}, false), platform::rgb(128, 128, 128));
    // In colour, positive residuals are red and negative ones blue.
    bBitmapBlackWhite = 0;
    EXPECT_EQ(ResidualPixelColor(3, 0.001f, S, {}, false), platform::rgb(255, 0, 0));
    EXPECT_EQ(ResidualPixelColor(-3, -0.001f, S, {}, false), platform::rgb(0, 0, 255));
    bBitmapContinuousShading = 1;
    // Shaded colour moves away from grey by the level: red 128 + 100 = 228, the other two 128 -
    // 100 = 28.
    EXPECT_EQ(ResidualPixelColor(100, 0.04f, S, {}, false), platform::rgb(228, 28, 28));
    EXPECT_EQ(ResidualPixelColor(-100, -0.04f, S, {}, false), platform::rgb(28, 28, 228));
    EXPECT_EQ(ResidualPixelColor(0, 0, S, {}, false), platform::rgb(128, 128, 128));
    // These switches are globals; they are left at 1 for the tests that follow.
    bBitmapBlackWhite = 1;
}

TEST_F(SyntheticScans, BitmapRowsFollowTheTimeOrderAndAZeroScaleIsGrey) {
    bAbsorbanceData = 1;
    // Both values are powers of two, so subtracting them from the whole-number data is exact, and
    // scan 1 can equal the full scale precisely.
    Load(2, 20, [](int s, int) { return s == 1 ? 0.0625f : -0.03125f; });
    BuildDataPlots();
    BuildCommonRadialGrid();
    ASSERT_GT(nGridPoints, 0);
    // The fit range covers the whole grid, which makes the bitmap as wide as the grid.
    iGridFitFirst = 1;
    iGridFitLast = nGridPoints;
    // Scan 2 is put first in time, so it must appear in row 0 although it was loaded second.
    piScanOrder[1] = 2;
    piScanOrder[2] = 1;
    BitmapFullScale = 0.0625f;
    platform::Bitmap bitmap = ResidualsBitmap(false);
    ASSERT_EQ(bitmap.height, 2);
    ASSERT_EQ(bitmap.width, nGridPoints);
    // -0.03125 / 0.0625 x 128 = -64, and 128 - 64 = 64.
    EXPECT_EQ(bitmap.at(3, 0), platform::rgb(64, 64, 64));     // scan 2: level -64
    EXPECT_EQ(bitmap.at(3, 1), platform::rgb(255, 255, 255));  // scan 1: exactly S
    BitmapFullScale = 0;
    // The y range of the residual plot is collapsed as well, so it offers no scale either; the
    // pixel that was 64 becomes the neutral 128.
    CurrentPlots.pResidualPlot->fYMin = CurrentPlots.pResidualPlot->fYMax = 0;
    bitmap = ResidualsBitmap(false);
    EXPECT_EQ(bitmap.at(3, 0), platform::rgb(128, 128, 128));
    BitmapFullScale = 0.05f;
}

}  // namespace
