/*
 * Writes small light-scattering files, loads them and checks the global data set that results: the
 * order of the sets, solution constants, fit limits, grid rows, the averaged file and the switch
 * between g(1) and g(2)-1. At builds a file in memory, Load writes the files to disk and runs
 * LoadDlsData, and the tests then read globals whose arrays count from 1. Globals outlive a test,
 * so SetUp and TearDown reset those that would steer the next load. The flag bFieldAcf in a set's
 * header tells which of the two forms its values have, and both the mean and the toggle depend on
 * it.
 */
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "data/dls_data_set.h"
#include "data/dls_file.h"
#include "data_set_fixture.h"
#include "numerics/arrays.h"
#include "state/solution_params.h"
#include "tests/support/dls_text.h"

namespace {

using platform::headless::Event;

class DlsDataSetTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // With 0 the loader turns g(2)-1 into g(1). A 1 left over from another test would change
        // the expected values, so the flag is cleared both before and after a test.
        bAlwaysLoadG2 = 0;
        SolutionParams = SolutionParamsRecord{};
        fRT = 0;
    }
    void TearDown() override {
        bAlwaysLoadG2 = 0;
        DataSetTest::TearDown();
    }

    // Writes the files under the names and loads them as one selection.
    void Load(const std::vector<std::string>& names, const std::vector<DlsTestFile>& files) {
        // Both vectors are indexed by k, so files must be at least as long as names. The order of
        // names is the selection order, which several tests tell apart from the time order.
        for (std::size_t k = 0; k < names.size(); ++k) {
            files[k].Write(Path(names[k]));
        }
        LoadDlsData(nullptr, FileSelection{folder_, names, {}});
    }

    // Lag times step by a tenth of a decade from 1e-6 s while the values fall from 0.8. Files with
    // equal row counts thus share their lag times, and 30 rows end at 10^(-6 + 2.9) = 10^-3.1 s.
    static DlsTestFile At(double time, double temperature, int rows, double viscosity = 0.01) {
        DlsTestFile file;
        file.time = time;
        file.temperature = temperature;
        file.viscosity = viscosity;
        // A new DlsTestFile already has rows of its own, which would otherwise stand before the
        // generated ones.
        file.rows.clear();
        for (int k = 0; k < rows; ++k) {
            file.rows.push_back({1e-6 * std::pow(10.0, 0.1 * k), 0.8 * std::exp(-0.2 * k)});
        }
        return file;
    }
};

// Times 300, 100 and 200 for a, b and c must give the order b, c, a. The different row counts show
// that the arrays moved together with their names and headers.
TEST_F(DlsDataSetTest, SetsStandInTimeOrderWithTheirOwnArrays) {
    Load({"a.dlsdat", "b.dlsdat", "c.dlsdat"}, {At(300, 20, 30), At(100, 22, 20), At(200, 24, 25)});
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(bDlsData, 1);
    EXPECT_EQ(ppFileNames[1], "b.dlsdat");
    EXPECT_EQ(ppFileNames[2], "c.dlsdat");
    EXPECT_EQ(ppFileNames[3], "a.dlsdat");
    EXPECT_EQ(pDlsHeaders[1].dTime, 100.0);
    EXPECT_EQ(pDlsHeaders[2].dTime, 200.0);
    EXPECT_EQ(pDlsHeaders[3].dTime, 300.0);
    EXPECT_EQ(pnPoints[1], 20);
    EXPECT_EQ(pnPoints[2], 25);
    EXPECT_EQ(pnPoints[3], 30);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(piScanOrder[i], i);
        EXPECT_EQ(pDlsHeaders[i].nPoints, pnPoints[i]);
        // The plot views follow the moved arrays.
        EXPECT_EQ(ppDataVectors[i]->Data(), ppData[i] + 1);
        EXPECT_EQ(ppDataCurves[i]->Count(), static_cast<std::uint32_t>(pnPoints[i]));
        EXPECT_EQ(ppThirdColumn[i], nullptr);
        EXPECT_EQ(ppFit[i][pnPoints[i]], 0.0f);
        // The fit is still 0 after a load, so the residuals start out equal to the data.
        EXPECT_EQ(ppResiduals[i][5], ppData[i][5]);
    }
    // The 0.8 in the file is g(2)-1; in memory it is g(1) = sqrt(0.8), about 0.894.
    EXPECT_NEAR(ppData[1][1], std::sqrt(0.8f), 1e-5);
    EXPECT_TRUE(pScanHeaders.size() <= 4);
}

// The sort by time has to be stable: 50, 10, 50, 10 gives b and d (both 10), then a and c (both
// 50).
TEST_F(DlsDataSetTest, EqualTimesKeepTheSelectionOrder) {
    Load({"a.dlsdat", "b.dlsdat", "c.dlsdat", "d.dlsdat"},
         {At(50, 20, 10), At(10, 20, 11), At(50, 20, 12), At(10, 20, 13)});
    ASSERT_EQ(nScans, 4);
    EXPECT_EQ(ppFileNames[1], "b.dlsdat");
    EXPECT_EQ(ppFileNames[2], "d.dlsdat");
    EXPECT_EQ(ppFileNames[3], "a.dlsdat");
    EXPECT_EQ(ppFileNames[4], "c.dlsdat");
}

TEST_F(DlsDataSetTest, SolutionConstantsRangeAndModelState) {
    // These settings are all ones the load has to overwrite, so the checks below cannot pass on
    // leftover defaults.
    FitControl.bFitTINoise = 1;
    bFitRINoise = 1;
    Meniscus.bFloated = Bottom.bFloated = 1;
    FitLeftLim = 6.5f;
    FitRightLim = 7.0f;
    bAbsorbanceData = bFluorescenceData = 1;
    // The first file read, a, is the later one in time. Its 30 rows end at -3.1 in log10 seconds
    // and the 20 rows of b at -4.1, so the limits below show which file they come from.
    Load({"a.dlsdat", "b.dlsdat"}, {At(300, 20.7, 30, 0.01), At(100, 25, 20, 0.02)});
    ASSERT_EQ(nScans, 2);
    // (20 + 25) / 2 + 273.15: temperatures are whole degrees.
    EXPECT_NEAR(SolutionParams.fTemperature, 295.65f, 1e-3);
    // The mean of 0.01 and 0.02 is 0.015, which the factor turns into about 1.497.
    EXPECT_NEAR(SolutionParams.fRelViscosity, 0.015f * 99.80039920159682f, 1e-5);
    // Near 2.458e10 neighbouring floats lie 2048 apart, hence the wide tolerance.
    EXPECT_NEAR(fRT, 295.65f * 8.31451e7f, 1e4);
    // Meniscus and bottom: the first file read, 1e-6 s to 10^-3.1 s.
    EXPECT_NEAR(Meniscus.fValue, -6.0f, 1e-5);
    EXPECT_NEAR(Bottom.fValue, -3.1f, 1e-5);
    // Slots 13, 14 and 15 of the model parameters repeat meniscus, bottom and baseline and have to
    // agree with them.
    EXPECT_EQ(ModelParams.pValue[13], Meniscus.fValue);
    EXPECT_EQ(ModelParams.pValue[14], Bottom.fValue);
    EXPECT_EQ(FitLeftLim, Meniscus.fValue);
    EXPECT_EQ(FitRightLim, Bottom.fValue);
    EXPECT_EQ(Meniscus.bFloated, 0);
    EXPECT_EQ(Bottom.bFloated, 0);
    EXPECT_EQ(ModelParams.pFloated[13], 0);
    // The baseline floated as the first Run fits it: solved linearly.
    EXPECT_EQ(bLinearBaseline, 1);
    EXPECT_EQ(Baseline.bFloated, 0);
    EXPECT_EQ(ModelParams.pFloated[15], 0);
    EXPECT_EQ(FitControl.bFitTINoise, 0);
    EXPECT_EQ(bFitRINoise, 0);
    EXPECT_EQ(bAbsorbanceData, 0);
    EXPECT_EQ(bFluorescenceData, 0);
    EXPECT_EQ(bConstantInitialDist, 1);
    EXPECT_EQ(bExpInitialDist, 0);
    EXPECT_EQ(szTmpParamsPath, folder_ + "~tmppars.dlsdat");
    EXPECT_EQ(szNotesPath, folder_ + "notes.dlsdat");
    // The files differ in their lag times: the grid is one of its own.
    EXPECT_EQ(bNeedsCommonGrid, 1);
}

TEST_F(DlsDataSetTest, EqualLagTimesUseTheDataAsGridRows) {
    Load({"a.dlsdat", "b.dlsdat"}, {At(1, 20, 30), At(2, 20, 30)});
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(bNeedsCommonGrid, 0);
    EXPECT_EQ(nGridPoints, 30);
    // Pointers are compared, not values: the grid shares the arrays of the data. Code that changes
    // or frees both has to handle this case, or it does the work twice.
    EXPECT_EQ(pGridRadius, ppRadius[1]);
    EXPECT_EQ(ppGridData[2], ppData[2]);
}

TEST_F(DlsDataSetTest, AnUnreadableFileKeepsTheLoadedSet) {
    Load({"a.dlsdat", "b.dlsdat"}, {At(1, 20, 30), At(2, 20, 30)});
    ASSERT_EQ(nScans, 2);
    session_.clearTranscript();
    // This file is readable and comes first in the selection, so the load fails only at the second
    // one. The old set must survive whole, with 30 grid points and not the 10 of this file.
    At(1, 20, 10).Write(Path("c.dlsdat"));
    std::ofstream(Path("bad.dlsdat")) << "not a measurement\nX 1 2 3\n";
    LoadDlsData(nullptr, FileSelection{folder_, {"c.dlsdat", "bad.dlsdat"}, {}});
    EXPECT_EQ(nScans, 2);
    // Two sets plus the unused slot 0.
    EXPECT_EQ(pDlsHeaders.size(), 3u);
    EXPECT_EQ(nGridPoints, 30);
    EXPECT_EQ(bDlsData, 1);
    const auto boxes = session_.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              folder_ +
                  "bad.dlsdat\ncould not be read as a light-scattering (DLSDAT) file\n"
                  "line 2: X is not the letter of its kind (A or C)");
    EXPECT_EQ(boxes[0].caption, "LOAD ERROR");
}

TEST_F(DlsDataSetTest, MeanOfTwoIdenticalG1SetsIsTheirG2Minus1) {
    DlsTestFile a = At(100, 20, 30);
    DlsTestFile b = At(200, 24, 30);
    // With equal rows the mean must equal either set, while the temperatures 20 and 24 still have
    // to average to 22.
    b.rows = a.rows;
    Load({"a.dlsdat", "b.dlsdat"}, {a, b});
    ASSERT_EQ(pDlsHeaders[1].bFieldAcf, 1);
    const std::string path = Path("mean.dlsdat");
    // The sets are held as g(1) but the file holds g(2)-1, so the values have to be squared on the
    // way out.
    ASSERT_TRUE(SaveMeanDlsData(path));
    EXPECT_EQ(pDlsHeaders[1].fTemperature, 20.0f);  // given back
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    EXPECT_EQ(line, "averaged");
    std::getline(file, line);
    EXPECT_EQ(line.substr(0, 12), "A 22.000000 ");
    DlsHeader header;
    int n = 0;
    float *lags = nullptr, *values = nullptr;
    // The last argument keeps g(2)-1 as written, so the values compare directly with the rows,
    // which count from 0 while the arrays count from 1.
    ASSERT_EQ(ReadDlsFile(path.c_str(), &header, &n, &lags, &values, 1), 1);
    ASSERT_EQ(n, 30);
    for (int k = 1; k <= n; ++k) {
        EXPECT_NEAR(values[k], a.rows[k - 1].second, 1e-5) << k;
        EXPECT_NEAR(lags[k], std::log10(a.rows[k - 1].first), 1e-5) << k;
    }
    free_vector(lags, 1, n);
    free_vector(values, 1, n);
}

TEST_F(DlsDataSetTest, MeanOfG2Minus1SetsIsNotSquared) {
    bAlwaysLoadG2 = 1;
    DlsTestFile a = At(100, 20, 10);
    DlsTestFile b = At(200, 20, 10);
    for (auto& row : b.rows) {
        row.second *= 0.5;
    }
    Load({"a.dlsdat", "b.dlsdat"}, {a, b});
    ASSERT_EQ(pDlsHeaders[1].bFieldAcf, 0);
    const std::string path = Path("mean.dlsdat");
    ASSERT_TRUE(SaveMeanDlsData(path));
    DlsHeader header;
    int n = 0;
    float *lags = nullptr, *values = nullptr;
    ASSERT_EQ(ReadDlsFile(path.c_str(), &header, &n, &lags, &values, 1), 1);
    // The mean of 0.8 and 0.4 is 0.6. Squaring data that are already g(2)-1 would give 0.36.
    EXPECT_NEAR(values[1], 0.75 * a.rows[0].second, 1e-5);
    free_vector(lags, 1, n);
    free_vector(values, 1, n);
}

TEST_F(DlsDataSetTest, MeanWithoutLightScatteringDataDoesNothing) {
    EXPECT_FALSE(SaveMeanDlsData(Path("mean.dlsdat")));
    EXPECT_FALSE(std::ifstream(Path("mean.dlsdat")).good());
}

TEST_F(DlsDataSetTest, ToggleTwiceGivesTheDataBackAndKeepsGridRowsInStep) {
    // Different lag times: the grid rows are copies interpolated from the data.
    Load({"a.dlsdat", "b.dlsdat"}, {At(100, 20, 30), At(200, 20, 25)});
    ASSERT_EQ(bNeedsCommonGrid, 1);
    // A copy of elements 1 to 30, because the toggle changes the array in place.
    const std::vector<float> loaded(ppData[1] + 1, ppData[1] + 31);
    const int k = nGridPoints / 4;
    const float gridG1 = ppGridData[1][k];
    ASSERT_TRUE(ToggleDlsCorrelationForm());
    EXPECT_FALSE(DlsDataAreFieldAcf());
    EXPECT_NEAR(ppData[1][1], loaded[0] * loaded[0], 1e-6);
    // The mean and the analyses read the grid rows: they changed too.
    EXPECT_NEAR(ppGridData[1][k], gridG1 * gridG1, 2e-3);
    // Near 0 or 1 a value hardly differs from its square, and the check above would pass on an
    // unchanged row. A gap over 0.1 needs a g(1) between about 0.11 and 0.89.
    EXPECT_GT(std::fabs(ppGridData[1][k] - gridG1), 0.1f);
    ASSERT_TRUE(ToggleDlsCorrelationForm());
    EXPECT_TRUE(DlsDataAreFieldAcf());
    for (int p = 1; p <= 30; ++p) {
        EXPECT_NEAR(ppData[1][p], loaded[p - 1], 1e-6) << p;
    }
    EXPECT_NEAR(ppGridData[1][k], gridG1, 1e-6);
}

TEST_F(DlsDataSetTest, ToggleWithoutLightScatteringDataDoesNothing) {
    EXPECT_FALSE(ToggleDlsCorrelationForm());
    TestScan scan;
    // Scans are loaded now, so there are values the toggle could damage; it must refuse and leave
    // them as they are.
    LoadScans({"a.ra1", "b.ra1"}, {scan, scan});
    const float before = ppData[1][1];
    EXPECT_FALSE(ToggleDlsCorrelationForm());
    EXPECT_EQ(ppData[1][1], before);
}

// Both loads have two sets, so the count alone would not show the change; the flag and the headers
// do.
TEST_F(DlsDataSetTest, ScanLoadAfterLightScatteringClearsIt) {
    Load({"a.dlsdat", "b.dlsdat"}, {At(1, 20, 30), At(2, 20, 30)});
    TestScan scan;
    LoadScans({"a.ra1", "b.ra1"}, {scan, scan});
    EXPECT_EQ(bDlsData, 0);
    EXPECT_TRUE(pDlsHeaders.empty());
    EXPECT_EQ(nScans, 2);
}

}  // namespace
