/*
 * Checks the generation of synthetic scans: their radii, times, w^2t, noise, files and the global
 * state left behind. The fixture installs a simulation hook that writes a known signal into ppFit,
 * so that ppData can be compared with it point by point. Generate passes the test's values on and
 * lets the scan files land in the fixture's folder. A second Generate in one test meets the files
 * of the first, so its answer to the question about existing files is queued beforehand.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "data/synthetic_data.h"
#include "data_set_fixture.h"
#include "platform/canvas.h"
#include "state/continuous_model_settings.h"
#include "state/run_state.h"
#include "state/solution_params.h"

namespace {

// Divided by 3600 this turns rpm^2 into (rad/s)^2, as (2 pi / 60)^2 does.
constexpr double kFourPiSquared = 39.47841760435743;

class SyntheticDataTest : public DataSetTest {
  protected:
    void SetUp() override {
        DataSetTest::SetUp();
        // The hook table is global, so it is emptied first; a hook set by an earlier test would
        // otherwise still be in place.
        SyntheticDataHooks = SyntheticDataHookTable{};
        bRampRotorSpeed = 1;
        bModelContinuous = bModelZone = bInvertedZoneLoading = 0;
        bGeneratingSeries = 0;
        bInteractiveRun = 0;
        Meniscus.fValue = 6.0f;
        Bottom.fValue = 7.2f;
        // The stand-in simulation: the model signal of scan i at radius r is
        // i + r, and it records the switches it ran under.
        SyntheticDataHooks.runDiscreteSed = [this](TXLAWindow*) {
            ++runs;
            rampDuringRun = bRampRotorSpeed;
            interactiveDuringRun = bInteractiveRun;
            w2tDuringRun = bTimesFromW2t;
            // One switch left on is enough to make this true, so the check for false covers all
            // four.
            linearPartDuringRun =
                bLinearAmplitudes || bLinearBaseline || FitControl.bFitTINoise || bFitRINoise;
            for (int i = 1; i <= nScans; ++i) {
                for (int k = 1; k <= pnPoints[i]; ++k) {
                    ppFit[i][k] = static_cast<float>(i) + ppRadius[i][k];
                }
            }
        };
    }
    void TearDown() override {
        bRampRotorSpeed = 1;
        bInteractiveRun = 0;
        DataSetTest::TearDown();
    }

    void Generate(float dr, float rpm, float acceleration, float noise, float interval, int n,
                  float start = 0) {
        // The order differs from Generate's own: start comes before n here. An acceleration of -1
        // means no acceleration phase. The x in the name gives way to the scan number, and the
        // files come out as 00001.ra0 and so on.
        GenerateSyntheticData(nullptr, dr, rpm, acceleration, noise, interval, start, n,
                              Path("0000x.RA0"));
    }

    // The texts drawn straight into the window.
    std::vector<std::string> DrawnTexts() {
        std::vector<std::string> texts;
        for (const auto& picture : session_.window().directDrawing()) {
            for (const auto& op : picture->ops()) {
                // Other drawing operations are skipped; get_if returns null for them.
                if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                    texts.push_back(text->text);
                }
            }
        }
        return texts;
    }

    static std::string ReadText(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    int runs = 0;
    // The starting values are ones the checks do not accept, 9 for switches that are 0 or 1 and
    // true for the linear part, so a hook that was not run cannot pass as a good result.
    std::uint8_t rampDuringRun = 9;
    std::uint8_t interactiveDuringRun = 9;
    std::uint8_t w2tDuringRun = 9;
    bool linearPartDuringRun = true;
};

TEST_F(SyntheticDataTest, RadiiFromMeniscusToBottom) {
    Meniscus.fValue = 6.0f;
    // The bottom lies 4.5 steps out, so five points fit, from 6.000 to 6.004. The half step to
    // spare keeps rounding of the float radii from changing the count.
    Bottom.fValue = 6.0045f;
    Generate(0.001f, 50000, -1, 0, 300, 2);
    ASSERT_EQ(nScans, 2);
    ASSERT_EQ(pnPoints[1], 5);
    for (int k = 1; k <= 5; ++k) {
        EXPECT_NEAR(ppRadius[1][k], 6.0f + 0.001f * (k - 1), 1e-6) << k;
    }
    EXPECT_EQ(nInitialPoints, 5);
    EXPECT_EQ(pScanHeaders[1].nPoints, 5);
}

TEST_F(SyntheticDataTest, TimesAndW2tWithoutAcceleration) {
    const float rpm = 40000;
    Generate(0.01f, rpm, -1, 0, 300, 3);
    ASSERT_EQ(nScans, 3);
    for (int i = 1; i <= 3; ++i) {
        const double t = 300.0 * i;
        EXPECT_EQ(pScanHeaders[i].dTime, t);
        EXPECT_EQ(pScanHeaders[i].dRecordedTime, t);
        EXPECT_EQ(pScanHeaders[i].dReferenceTime, t);
        // The w^2t is compared as a ratio because it is large: 300 s at 40000 rpm is already about
        // 5.26e9, where an absolute tolerance would say little.
        EXPECT_NEAR(pScanHeaders[i].dW2t / (t * rpm * rpm * kFourPiSquared / 3600.0), 1.0, 1e-12);
        EXPECT_EQ(pScanHeaders[i].dEstAcceleration, 0.0);
        EXPECT_EQ(pScanHeaders[i].dEstAccelDuration, 0.0);
    }
    // Without an acceleration phase the simulation runs without the ramp.
    EXPECT_EQ(rampDuringRun, 0);
    EXPECT_EQ(bRampRotorSpeed, 1);
    // A start time numbers the scans from it (over the scans just made).
    session_.answer(platform::IdYes, "existing scan file");
    // With a start time, scan i lies at start + (i - 1) * interval, hence 1000 and 1300 s; without
    // one the first scan already lies one interval after zero.
    Generate(0.01f, rpm, -1, 0, 300, 2, 1000);
    EXPECT_EQ(pScanHeaders[1].dTime, 1000.0);
    EXPECT_EQ(pScanHeaders[2].dTime, 1300.0);
}

TEST_F(SyntheticDataTest, AnAccelerationPhaseAddsItsDurationAndItsW2t) {
    const double rpm = 50000;
    bTimesFromW2t = 1;
    bRampRotorSpeed = 0;
    // Reaching 50000 rpm at 200 rpm/s takes 250 s, so the scans are recorded at 550 and 850 s. The
    // ramp adds a third of the w^2t that 250 s at full speed would.
    Generate(0.01f, 50000, 200, 0, 300, 2);
    ASSERT_EQ(nScans, 2);
    for (int i = 1; i <= 2; ++i) {
        const double t = 300.0 * i;
        EXPECT_EQ(pScanHeaders[i].dRecordedTime, t + 250.0);
        const double w2t = t * rpm * rpm * kFourPiSquared / 3600.0 +
                           rpm * rpm * 250.0 / 3.0 * kFourPiSquared / 3600.0;
        EXPECT_NEAR(pScanHeaders[i].dW2t / w2t, 1.0, 1e-12);
        EXPECT_EQ(pScanHeaders[i].dEstAcceleration, 200.0);
        EXPECT_EQ(pScanHeaders[i].dEstAccelDuration, 250.0);
        // The time base from w^2t is back on: the time in use is w^2t / omega^2.
        const double omega = rpm * 0.10471975511965977;
        // The ramp counts as 250 / 3 = 83.33 s at full speed, so the times in use are about 383.33
        // and 683.33 s, not the recorded 550 and 850.
        EXPECT_NEAR(pScanHeaders[i].dTime, w2t / (omega * omega), 1e-3 * t);
    }
    // The run saw the ramp and recorded times; both switches are given back.
    EXPECT_EQ(rampDuringRun, 1);
    EXPECT_EQ(w2tDuringRun, 0);
    EXPECT_EQ(bRampRotorSpeed, 0);
    EXPECT_EQ(bTimesFromW2t, 1);
}

TEST_F(SyntheticDataTest, AtRestTheRecordedTimesStay) {
    bTimesFromW2t = 1;
    // At 0 rpm both w^2t and omega^2 are 0, so the time base from w^2t would be 0 / 0. The
    // recorded times have to be kept although the switch is on.
    Generate(0.01f, 0, -1, 0, 300, 2);
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(pScanHeaders[1].dTime, 300.0);
    EXPECT_EQ(pScanHeaders[2].dTime, 600.0);
}

TEST_F(SyntheticDataTest, NoiseZeroWritesTheModelExactly) {
    // The hook is set although there is no noise: if the mean deviation were shown here, its text
    // would turn up in DrawnTexts.
    SyntheticDataHooks.calculateRmsd = [] { return 0.25f; };
    Generate(0.01f, 50000, -1, 0, 300, 3);
    ASSERT_EQ(runs, 1);
    for (int i = 1; i <= 3; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            ASSERT_EQ(ppData[i][k], static_cast<float>(i) + ppRadius[i][k]);
        }
    }
    EXPECT_TRUE(DrawnTexts().empty());
    // The simulation is shown as it goes; the mode is given back after it.
    EXPECT_EQ(interactiveDuringRun, 1);
    EXPECT_EQ(bInteractiveRun, 0);
    EXPECT_EQ(bAbsorbanceData, 1);
}

TEST_F(SyntheticDataTest, NoiseHasItsStandardDeviationAndTheMeanDeviationIsShown) {
    SyntheticDataHooks.calculateRmsd = [] { return 0.25f; };
    // About 1200 radii in 10 scans give some 12000 samples. The mean then scatters by about 1e-4
    // and the standard deviation by less, so the tolerances below leave ample room for random
    // noise.
    Generate(0.001f, 50000, -1, 0.01f, 300, 10);
    double sum = 0, sumSq = 0;
    int count = 0;
    for (int i = 1; i <= nScans; ++i) {
        for (int k = 1; k <= pnPoints[i]; ++k) {
            const double e = ppData[i][k] - ppFit[i][k];
            sum += e;
            sumSq += e * e;
            ++count;
        }
    }
    EXPECT_NEAR(sum / count, 0.0, 1e-3);
    EXPECT_NEAR(std::sqrt(sumSq / count), 0.01, 5e-4);
    // The figure shown is the one calculateRmsd returned, 0.25, and not the 0.01 of the noise
    // itself.
    EXPECT_EQ(DrawnTexts(), (std::vector<std::string>{"mean dev = 0.250000  "}));
}

TEST_F(SyntheticDataTest, FilesAreWrittenMarkedAndReloadToTheSameSet) {
    Generate(0.01f, 50000, 200, 0, 300, 3);
    ASSERT_EQ(nScans, 3);
    // Points count from 1, hence the offsets of 1 at both ends. The values are copied because
    // FreeDataSet below gives up the arrays before the files are loaded again.
    const std::vector<float> data(ppData[2] + 1, ppData[2] + pnPoints[2] + 1);
    const double w2t = pScanHeaders[2].dW2t;
    std::ifstream file(Path("00001.ra0"));
    std::string line;
    std::getline(file, line);
    // A search backwards from position 0 can match only at the start, so the mark has to open the
    // line.
    EXPECT_EQ(line.rfind("[T OK]", 0), 0u) << line;
    EXPECT_NE(line.find("synthetic"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(Path("00003.ra0")));

    FreeDataSet();
    fRadialResolution = 0;
    LoadAllData(nullptr, FileSelection{folder_, {"00001.ra0", "00002.ra0", "00003.ra0"}, {}});
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(pnPoints[2], static_cast<int>(data.size()));
    for (std::size_t k = 0; k < data.size(); ++k) {
        EXPECT_NEAR(ppData[2][k + 1], data[k], 1e-5) << k;
    }
    // Scan 2 lies at 2 * 300 s plus the 250 s of acceleration. Values that went through the text
    // of the file are compared more loosely than those in memory.
    EXPECT_EQ(pScanHeaders[2].dRecordedTime, 850.0);
    EXPECT_NEAR(pScanHeaders[2].dW2t / w2t, 1.0, 1e-4);
    EXPECT_EQ(pScanHeaders[2].bTimeChecked, 1);
}

TEST_F(SyntheticDataTest, LimitsTemperatureAndState) {
    FitControl.bFitTINoise = bFitRINoise = 1;
    bLinearAmplitudes = bLinearBaseline = 1;
    bExpInitialDist = 1;
    bDlsData = 1;
    DiscreteSpecies.pPresent[2] = 1;
    // The concentration of the present species should come back as a flat initial profile, read
    // below at an arbitrary point, 3.
    DiscreteSpecies.pSpeciesConc[2] = 0.7f;
    Generate(0.01f, 50000, -1, 0, 300, 2);
    // The fit limits lie one radial step of 0.01 inside the meniscus at 6.0 and the bottom at 7.2.
    EXPECT_FLOAT_EQ(FitLeftLim, 6.01f);
    EXPECT_FLOAT_EQ(FitRightLim, 7.19f);
    EXPECT_FLOAT_EQ(SolutionParams.fTemperature, 293.15f);
    // The linear part of the fits is off while the set is simulated (it
    // would fit the signal to scans without data) and as set after it.
    EXPECT_FALSE(linearPartDuringRun);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bFitRINoise, 1);
    EXPECT_EQ(bLinearAmplitudes, 1);
    EXPECT_EQ(bLinearBaseline, 1);
    EXPECT_EQ(bExpInitialDist, 0);
    EXPECT_EQ(bDlsData, 0);
    EXPECT_EQ(pInitialData[3], 0.7f);
    EXPECT_EQ(pInitialMeasured[3], 0.7f);
    EXPECT_EQ(szDataFolder, folder_);
    // No species present: a profile of 0.
    DiscreteSpecies.pPresent[2] = 0;
    session_.answer(platform::IdYes, "existing scan file");
    Generate(0.01f, 50000, -1, 0, 300, 2);
    EXPECT_EQ(pInitialData[3], 0.0f);
    bLinearAmplitudes = bLinearBaseline = 0;
}

TEST_F(SyntheticDataTest, BadStepsAndCountsEndBeforeAnythingIsFreed) {
    Generate(0.01f, 50000, -1, 0, 300, 2);
    ASSERT_EQ(nScans, 2);
    const float* kept = ppData[1];
    // The radius near 6 has a float spacing of about 4.8e-7, so adding 1e-9 leaves it unchanged
    // and a loop over radii would not advance. NaN compares false with any number and slips past a
    // plain test for dr <= 0.
    const struct {
        const char* name;
        float dr;
        int n;
    } cases[] = {{"no scans", 0.01f, 0},
                 {"zero step", 0.0f, 2},
                 {"negative step", -0.01f, 2},
                 {"step below a float", 1e-9f, 2},
                 {"undefined step", NAN, 2}};
    // Each says why nothing was generated.
    for (const auto& c : cases) {
        runs = 0;
        session_.clearTranscript();
        Generate(c.dr, 50000, -1, 0, 300, c.n);
        // The set generated above must survive the refusal. The unchanged row pointer shows that
        // its arrays were neither freed nor allocated anew.
        EXPECT_EQ(nScans, 2) << c.name;
        EXPECT_EQ(ppData[1], kept) << c.name;
        EXPECT_EQ(runs, 0) << c.name;
        EXPECT_TRUE(session_.shownBox(c.n < 1 ? "no data generated: the number of scans"
                                              : "no data generated: the radial step dr"))
            << c.name;
    }
    session_.clearTranscript();
    // The step and count are good this time, so only the order of meniscus and bottom can be the
    // reason for the refusal.
    Meniscus.fValue = 7.3f;
    Generate(0.01f, 50000, -1, 0, 300, 2);
    EXPECT_EQ(ppData[1], kept);
    EXPECT_TRUE(session_.shownBox(
        "no data generated: the meniscus at 7.3 cm lies beyond the bottom at 7.2 cm"));
}

TEST_F(SyntheticDataTest, ContinuousModelsSimulateTheLoadedDistribution) {
    bModelContinuous = 1;
    std::string loaded;
    bool forward = false;
    SyntheticDataHooks.distributionFilePath = [] { return std::string("/tmp/temp/distrib.dat"); };
    // Captured by reference, so the loop further down can change the answer without installing a
    // new hook.
    bool readable = true;
    SyntheticDataHooks.distributionReadable = [&readable](const std::string&) { return readable; };
    SyntheticDataHooks.loadDistributionAsGrid = [&loaded](const std::string& path) {
        loaded = path;
        return true;
    };
    SyntheticDataHooks.runContiSed = [&forward](TXLAWindow*) {
        // During the run the grid must be the radii of the earliest scan themselves, shared by
        // pointer, with forward simulation on and absorbance off. The state is caught here because
        // forward simulation is off again once Generate returns.
        forward = bContiForwardSimulation && nGridPoints == pnPoints[1] &&
                  pGridRadius == ppRadius[piScanOrder[1]] && !bAbsorbanceData;
        for (int i = 1; i <= nScans; ++i) {
            // Only the first point of each scan gets a known value, so the checks on ppData look
            // at point 1 alone.
            ppFit[i][1] = 2.0f;
        }
    };
    session_.answer(platform::IdYes, "normalized");
    Generate(0.01f, 50000, -1, 0, 300, 2);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(forward);
    EXPECT_EQ(loaded, "/tmp/temp/distrib.dat");
    EXPECT_EQ(bNormalizeLoadedDistribution, 1);
    EXPECT_EQ(bContiForwardSimulation, 0);
    EXPECT_EQ(ppData[2][1], 2.0f);
    EXPECT_TRUE(session_.shownBox("put synthetic distribution in /tmp/temp/distrib.dat"));

    // A distribution that cannot be read generates nothing: scans of noise
    // alone would pass for the model's. It is known before the set generated
    // above gives way, and that set stays with its files. A distribution
    // read but not taken as the grid (a refused block) ends the same.
    const std::string kept = ReadText(Path("00002.ra0"));
    for (const bool canRead : {false, true}) {
        SCOPED_TRACE(canRead ? "not taken" : "not read");
        session_.clearTranscript();
        readable = canRead;
        loaded.clear();
        SyntheticDataHooks.loadDistributionAsGrid = [&loaded](const std::string& path) {
            loaded = path;
            return false;
        };
        session_.answer(platform::IdYes, "existing scan file").answer(platform::IdNo, "normalized");
        // Three scans are asked for where two exist, so a third file or a changed second one would
        // betray a set that was written after all.
        Generate(0.01f, 50000, -1, 0, 300, 3);
        // No answer may be left over: both questions are asked before the distribution is refused.
        EXPECT_EQ(session_.pendingAnswers(), 0u) << session_.transcriptText();
        // An unreadable distribution is refused before the load hook is called, so no path is
        // recorded; a readable one reaches the hook, which then returns false.
        EXPECT_EQ(loaded.empty(), !canRead);
        EXPECT_EQ(nScans, 2);
        EXPECT_EQ(ppData[2][1], 2.0f);
        EXPECT_FALSE(std::filesystem::exists(Path("00003.ra0")));
        EXPECT_EQ(ReadText(Path("00002.ra0")), kept);
        EXPECT_TRUE(
            session_.shownBox("no data generated: the synthetic distribution "
                              "/tmp/temp/distrib.dat could not be " +
                              std::string(canRead ? "taken as the grid" : "read")));
    }
}

}  // namespace
