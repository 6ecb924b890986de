// Saving fits, residuals and noise: names and folders, the fit range, the
// description behind the time-check mark, the overwrite question, and tables
// and noise scans that read back.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "data/common_grid.h"
#include "data/dls_data_set.h"
#include "data/dls_file.h"
#include "data/fit_writers.h"
#include "data_tools_fixture.h"
#include "tests/support/dls_text.h"
#include "tests/support/write_faults.h"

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

// Light-scattering measurements loaded with fitted values, saved as DLSDAT
// files and read back as they were written.
class DlsFitWritersTest : public FitWritersTest {
  protected:
    void SetUp() override {
        FitWritersTest::SetUp();
        bAlwaysLoadG2 = 0;
    }
    void TearDown() override {
        bAlwaysLoadG2 = 0;
        FitWritersTest::TearDown();
    }

    // Loads m0001.dlsdat (and m0002.dlsdat) of rows lag times 1e-6 * 1.1^k
    // and fits every point with fit(k), k = 1..rows.
    void LoadWithFit(int files, int rows, const std::function<float(int)>& fit) {
        std::vector<std::string> names;
        for (int f = 1; f <= files; ++f) {
            DlsTestFile file;
            file.time = 100.0 * f;
            file.temperature = 21 + f;
            file.angle = 90 + f;
            file.rows.clear();
            for (int k = 0; k < rows; ++k) {
                file.rows.push_back({1e-6 * std::pow(1.1, k), 0.5 * std::exp(-0.05 * k)});
            }
            names.push_back("m000" + std::to_string(f) + ".dlsdat");
            file.Write(Path(names.back()));
        }
        LoadDlsData(nullptr, FileSelection{folder_, names, {}});
        ASSERT_EQ(nScans, files);
        for (int i = 1; i <= nScans; ++i) {
            piFitFirst[i] = 1;
            piFitLast[i] = pnPoints[i];
            for (int k = 1; k <= pnPoints[i]; ++k) {
                ppFit[i][k] = fit(k);
            }
        }
        std::filesystem::create_directories(Path("fits"));
    }

    struct DlsContents {
        bool read = false;
        DlsHeader header;
        std::vector<float> lag, value;  // 0-based, lag as log10 s
    };
    static DlsContents ReadDls(const std::string& path) {
        DlsContents c;
        int n = 0;
        float *lags = nullptr, *values = nullptr;
        c.read = ReadDlsFile(path.c_str(), &c.header, &n, &lags, &values, 1) == 1;
        if (c.read) {
            c.lag.assign(lags + 1, lags + n + 1);
            c.value.assign(values + 1, values + n + 1);
            free_vector(lags, 1, n);
            free_vector(values, 1, n);
        }
        return c;
    }

    static double SquareRoot(double v) { return std::sqrt(v); }
    static double Same(double v) { return v; }

    // The standard deviation of the differences.
    static double Spread(const std::vector<double>& d) {
        double sum = 0, sumSq = 0;
        for (const double x : d) {
            sum += x;
            sumSq += x * x;
        }
        const double mean = sum / static_cast<double>(d.size());
        return std::sqrt(sumSq / static_cast<double>(d.size()) - mean * mean);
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

// The fit, residual and noise writers against the three ways a write fails:
// each says the file and the system's reason in a box, and leaves the folder
// as it was (an earlier file byte for byte, no temporary file).
TEST_F(FitWritersTest, AFailedWriteIsSaidAndLeavesTheFolderAsItWas) {
    LoadTwo();
    bFitRINoise = 1;
    FitControl.bFitTINoise = 1;
    const struct {
        const char* what;
        const char* file;  // the first file the writer writes
        std::function<void(const std::string& path)> write;
    } writers[] = {
        {"fits", "f0001.RA1", [](const std::string& p) { SaveFittedCurves(p.c_str(), false); }},
        {"residuals", "r0001.RA1", [](const std::string& p) { SaveResiduals(p.c_str()); }},
        {"noise table", "rin.RA1", [](const std::string& p) { SaveNoiseTable(p.c_str()); }},
        {"noise scan", "rin.RA1", [](const std::string& p) { SaveTINoiseScan(p.c_str()); }},
    };
    const std::string fits = Path("fits");
    for (const auto& writer : writers) {
        for (const write_faults::Fault fault :
             {write_faults::Fault::UnwritableFolder, write_faults::Fault::FullAfterBytes,
              write_faults::Fault::ParentIsAFile}) {
            SCOPED_TRACE(std::string(writer.what) + " / " + write_faults::nameOf(fault));
            session_.clearTranscript();
            const bool blocked = fault == write_faults::Fault::ParentIsAFile;
            const std::string into = blocked ? write_faults::blockedPath(fits, "sub") : fits;
            if (!blocked) {
                std::ofstream(into + "/" + writer.file) << "the user's earlier file\n";
                session_.answer(platform::IdYes, "already exists");
            }
            const auto before = write_faults::snapshot(fits);
            {
                write_faults::ActiveFault active(fault, fits, 10);
                writer.write(into + "/rin.rxx");
            }
            EXPECT_EQ(session_.pendingAnswers(), 0u);
            EXPECT_EQ(write_faults::snapshot(fits), before);
            const std::vector<std::string> boxes = BoxTexts();
            // After the overwrite question, if any, the box of the failure.
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().find(into + "/" + writer.file), std::string::npos)
                << boxes.back();
            EXPECT_NE(boxes.back().find(write_faults::reasonOf(fault)), std::string::npos)
                << boxes.back();
        }
    }
}

// Fits and residuals are one set of files: a write that fails at the second
// file (a folder in its place, a disk that fills) leaves the first file of
// an earlier save as it was, so that no folder holds fits of two runs.
TEST_F(FitWritersTest, AFailureAtTheSecondFileLeavesTheWholeEarlierSet) {
    LoadTwo();
    const std::string fits = Path("fits");
    const struct {
        const char* what;
        const char* first;
        const char* second;
        std::function<void(const std::string& path)> write;
    } writers[] = {
        {"fits", "f0001.RA1", "f0002.RA1",
         [](const std::string& p) { SaveFittedCurves(p.c_str(), false); }},
        {"residuals", "r0001.RA1", "r0002.RA1",
         [](const std::string& p) { SaveResiduals(p.c_str()); }},
    };
    for (const auto& writer : writers) {
        for (const bool folderInPlace : {true, false}) {
            SCOPED_TRACE(std::string(writer.what) + (folderInPlace ? " / folder" : " / full disk"));
            session_.clearTranscript();
            const std::string first = fits + "/" + writer.first,
                              second = fits + "/" + writer.second;
            std::filesystem::remove_all(second);
            std::ofstream(first) << "an earlier run's file\n";
            if (folderInPlace) {
                std::filesystem::create_directory(second);
            } else {
                std::ofstream(second) << "an earlier run's second file\n";
            }
            session_.answer(platform::IdYes, "already exists");
            const auto before = write_faults::snapshot(fits);
            {
                // Room for the first file and a part of the second.
                const platform::FailingWritesForTests full(
                    folderInPlace ? std::size_t(1) << 30 : 600, ENOSPC,
                    platform::FailingWritesForTests::Count::AcrossFiles);
                writer.write(fits + "/x.rxx");
            }
            EXPECT_EQ(session_.pendingAnswers(), 0u);
            EXPECT_EQ(write_faults::snapshot(fits), before);
            const std::vector<std::string> boxes = BoxTexts();
            ASSERT_FALSE(boxes.empty());
            EXPECT_NE(boxes.back().find(second), std::string::npos) << boxes.back();
            EXPECT_NE(boxes.back().find(folderInPlace ? "Is a directory" : "No space left"),
                      std::string::npos)
                << boxes.back();
        }
    }
}

TEST_F(DlsFitWritersTest, FitsAreWrittenAsIntensityCorrelationsWithTheirConstants) {
    // The file holds g(2)-1: a g(1) fit is squared keeping its sign, a fit of
    // g(2)-1 (loaded as it is) is written unchanged.
    const struct {
        const char* name;
        std::uint8_t keepG2;
        float fit[4];
        float written[4];
    } cases[] = {
        {"g(1)", 0, {-0.1f, 0.5f, 0.3f, 0.0f}, {-0.01f, 0.25f, 0.09f, 0.0f}},
        {"g(2)-1", 1, {-0.1f, 0.5f, 0.3f, 0.0f}, {-0.1f, 0.5f, 0.3f, 0.0f}},
    };
    for (const auto& c : cases) {
        bAlwaysLoadG2 = c.keepG2;
        LoadWithFit(2, 6, [&c](int k) { return k <= 4 ? c.fit[k - 1] : 0.0f; });
        piFitLast[1] = 4;  // the fit range only
        const std::vector<float> lags(ppRadius[1] + 1, ppRadius[1] + 5);
        session_.answer(platform::IdNo, "add noise?");
        session_.answer(platform::IdNo, "add noise?");
        SaveFittedCurves(Path("fits/fit.rxx").c_str(), true);
        const DlsContents first = ReadDls(Path("fits/f0001.dlsdat"));
        ASSERT_TRUE(first.read) << c.name;
        ASSERT_EQ(first.value.size(), 4u) << c.name;
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(first.value[k], c.written[k], 1e-6) << c.name << " row " << k;
            EXPECT_NEAR(first.lag[k], lags[k], 1e-5) << c.name << " row " << k;
        }
        EXPECT_STREQ(first.header.szDescription, "fitted to m0001.dlsdat") << c.name;
        EXPECT_EQ(first.header.fTemperature, 22.0f) << c.name;
        EXPECT_EQ(first.header.fAngle, 91.0f) << c.name;
        EXPECT_EQ(first.header.dTime, 100.0) << c.name;
        const DlsContents second = ReadDls(Path("fits/f0002.dlsdat"));
        ASSERT_TRUE(second.read) << c.name;
        EXPECT_EQ(second.value.size(), 6u) << c.name;
        EXPECT_EQ(second.header.fAngle, 92.0f) << c.name;
        EXPECT_EQ(CaptionOf("add noise?"), "SAVE DLS DATA");
        EXPECT_FALSE(session_.shownBox("not implemented")) << c.name;
        std::filesystem::remove_all(Path("fits"));
        session_.clearTranscript();
    }
}

// A measurement whose fit holds a value that is not finite has no file; the
// box names it, so that the files written do not pass for all of them.
TEST_F(DlsFitWritersTest, AMeasurementLeftOutIsNamed) {
    LoadWithFit(2, 4, [](int) { return 0.5f; });
    ppFit[2][3] = INFINITY;
    session_.answer(platform::IdNo, "add noise?");
    session_.answer(platform::IdNo, "add noise?");
    SaveFittedCurves(Path("fits/fit.rxx").c_str(), false);
    EXPECT_TRUE(std::filesystem::exists(Path("fits/f0001.dlsdat")));
    EXPECT_FALSE(std::filesystem::exists(Path("fits/f0002.dlsdat")));
    // The two questions, then the one box.
    const std::vector<std::string> boxes = BoxTexts();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[2].find("not written"), std::string::npos) << boxes[2];
    EXPECT_NE(boxes[2].find("f0002.dlsdat"), std::string::npos) << boxes[2];
    EXPECT_EQ(boxes[2].find("f0001"), std::string::npos) << boxes[2];
    EXPECT_EQ(CaptionOf("not written"), "ERROR");
}

TEST_F(DlsFitWritersTest, NoiseGoesIntoTheFieldOrTheIntensityCorrelation) {
    // A g(1) fit of 0.5 everywhere: noise in g(1) is added before squaring,
    // so the square roots spread by the level; noise in g(2)-1 after it, so
    // the written values spread by the level around 0.25.
    const struct {
        const char* name;
        platform::Answer field;
        const char* prompt;
        double (*unsquared)(double);
        double centre;
    } cases[] = {
        {"field", platform::IdYes, "level of noise in field autocorrelation:", SquareRoot, 0.5},
        {"intensity", platform::IdNo, "level of noise in intensity autocorrelation:", Same, 0.25},
    };
    for (const auto& c : cases) {
        LoadWithFit(1, 400, [](int) { return 0.5f; });
        session_.answer(platform::IdYes, "add noise?");
        session_.answer(c.field, "add noise to field autocorrelation?");
        session_.enter("0.01");
        SaveFittedCurves(Path("fits/fit.rxx").c_str(), false);
        const DlsContents written = ReadDls(Path("fits/f0001.dlsdat"));
        ASSERT_TRUE(written.read) << c.name;
        ASSERT_EQ(written.value.size(), 400u) << c.name;
        std::vector<double> deviations;
        for (const float v : written.value) {
            deviations.push_back(c.unsquared(v) - c.centre);
        }
        EXPECT_NEAR(Spread(deviations), 0.01, 0.0015) << c.name;
        bool prompted = false;
        for (const auto& event : session_.events(platform::headless::Event::Kind::Prompt)) {
            prompted = prompted || event.text.find(c.prompt) != std::string::npos;
        }
        EXPECT_TRUE(prompted) << c.name;
        std::filesystem::remove_all(Path("fits"));
        session_.clearTranscript();
    }
}
