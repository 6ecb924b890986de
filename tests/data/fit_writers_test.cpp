// Saving fits, residuals and noise: names and folders, the fit range, the
// description behind the time-check mark, the overwrite question, and tables
// and noise scans that read back.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/common_grid.h"
#include "data/fit_writers.h"
#include "data_tools_fixture.h"

namespace {

class FitWritersTest : public DataToolsTest {
  protected:
    void LoadTwo() {
        LoadScans({"00001.RA1", "00002.RA1"},
                  {Scan('R', 100, Constant(1)), Scan('R', 200, Constant(2))});
        for (int i = 1; i <= nScans; ++i) {
            piFitFirst[i] = 11;
            piFitLast[i] = 20;
            for (int k = 1; k <= pnPoints[i]; ++k) {
                ppFit[i][k] = 0.5f * static_cast<float>(i);
                ppResiduals[i][k] = 0.01f * static_cast<float>(k);
            }
        }
        pScanHeaders[1].bTimeChecked = 1;
        std::filesystem::create_directories(Path("fits"));
    }
};

}  // namespace

TEST_F(FitWritersTest, FitsGoIntoTheChosenFolderOverTheFitRange) {
    LoadTwo();
    SaveFittedCurves(Path("fits/fit.rxx").c_str(), false);
    const auto first = ReadBack(Path("fits/f0001.RA1"));
    ASSERT_TRUE(first.read);
    EXPECT_STREQ(first.header.szDescription, "[T OK]fitted to 00001.RA1");
    ASSERT_EQ(first.radius.size(), 10u);
    EXPECT_NEAR(first.radius.front(), ppRadius[1][11], 5e-5);
    EXPECT_NEAR(first.radius.back(), ppRadius[1][20], 5e-5);
    EXPECT_FLOAT_EQ(first.signal[3], 0.5f);
    EXPECT_EQ(first.header.dRecordedTime, 100);
    const auto second = ReadBack(Path("fits/f0002.RA1"));
    EXPECT_STREQ(second.header.szDescription, "fitted to 00002.RA1");
    SaveResiduals(Path("fits/res.rxx").c_str());
    const auto residuals = ReadBack(Path("fits/r0002.RA1"));
    ASSERT_TRUE(residuals.read);
    EXPECT_NEAR(residuals.signal[0], 0.11f, 1e-6);
    EXPECT_STREQ(residuals.header.szDescription, "residuals to 00002.RA1");
}

TEST_F(FitWritersTest, OneYesOverwritesTheRest) {
    LoadTwo();
    std::ofstream(Path("fits/f0001.RA1")) << "old\n";
    std::ofstream(Path("fits/f0002.RA1")) << "old\n";
    session_.answer(platform::IdYes, "Overwrite all?");
    SaveFittedCurves(Path("fits/fit.rxx").c_str(), false);
    EXPECT_TRUE(ReadBack(Path("fits/f0001.RA1")).read);
    EXPECT_TRUE(ReadBack(Path("fits/f0002.RA1")).read);
    EXPECT_EQ(BoxTexts().size(), 1u);
}

TEST_F(FitWritersTest, NoKeepsTheFileAndSaysTheFitWasNotSaved) {
    LoadTwo();
    std::ofstream(Path("fits/f0001.RA1")) << "old\n";
    session_.answer(platform::IdNo, "already exists");
    SaveFittedCurves(Path("fits/fit.rxx").c_str(), false);
    EXPECT_FALSE(ReadBack(Path("fits/f0001.RA1")).read);
    EXPECT_FALSE(std::filesystem::exists(Path("fits/f0002.RA1")));
    EXPECT_EQ(CaptionOf("fit not saved"), "ERROR");
}

TEST_F(FitWritersTest, ConvertedIntensityFitsWriteTenWithoutALogarithm) {
    LoadScans({"00001.RI1"}, {Scan('I', 100, Constant(4))});
    piFitFirst[1] = 1;
    piFitLast[1] = pnPoints[1];
    for (int k = 1; k <= pnPoints[1]; ++k) {
        ppFit[1][k] = k == 1 ? 0.0f : 0.4f;
    }
    std::filesystem::create_directories(Path("fits"));
    SaveFittedCurves(Path("fits/fit.rxx").c_str(), true);
    const auto c = ReadBack(Path("fits/f0001.RI1"));
    ASSERT_TRUE(c.read);
    EXPECT_FLOAT_EQ(c.signal[0], 10.0f);
    // The third column (the file's signal 4) over the fit 0.4.
    EXPECT_NEAR(c.signal[1], 1.0f, 1e-5);
}

TEST_F(FitWritersTest, TheNoiseTableAndTheNoiseScanReadBack) {
    LoadTwo();
    bFitRINoise = 1;
    FitControl.bFitTINoise = 1;
    pRINoise[1] = 0.25f;
    pRINoise[2] = -0.5f;
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] = 0.01f;
        pTINoiseRemoved[k] = 0.02f;
    }
    SaveNoiseTable(Path("fits/rin.rxx").c_str());
    std::ifstream table(Path("fits/rin.RA1"));
    float t1 = 0, n1 = 0, t2 = 0, n2 = 0;
    table >> t1 >> n1 >> t2 >> n2;
    EXPECT_EQ(t1, 100);
    EXPECT_EQ(n1, 0.25f);
    EXPECT_EQ(t2, 200);
    EXPECT_EQ(n2, -0.5f);
    SaveTINoiseScan(Path("fits/tin.rxx").c_str());
    const auto c = ReadBack(Path("fits/tin.RA1"));
    ASSERT_TRUE(c.read);
    EXPECT_EQ(static_cast<int>(c.radius.size()), iGridFitLast - iGridFitFirst + 1);
    EXPECT_NEAR(c.signal[2], 0.03f, 1e-6);
    EXPECT_EQ(std::string(c.header.szDescription).rfind("[T OK]time-independent noise", 0), 0u);
    // Without the noise fitted nothing is written.
    bFitRINoise = 0;
    SaveNoiseTable(Path("fits/none.rxx").c_str());
    EXPECT_FALSE(std::filesystem::exists(Path("fits/none.RA1")));
}
