/*
 * Exercises the loading, checking and deriving of rotor speed steps against scans computed from a
 * model run. A run is a list of speed pieces: W2tOfRun integrates it in closed form, loadRun turns
 * it into scan headers, and the functions under test then read or write speedsteps.txt in a
 * temporary folder. Their results show in globals such as pSpeedProfile and bUseSpeedSteps and in
 * the message boxes the session recorded. Scans are loaded before the call under test, and
 * keepEarlierProfile puts an old profile in place first where a test asks whether it survives.
 */
#include "data/speed_steps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "data/data_set.h"
#include "data/load_data.h"
#include "platform/headless/headless.h"
#include "state/lamm_option_settings.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

// (2 pi / 60)^2: (rad/s)^2 per rpm^2.
constexpr double kOmega2PerRpm2 = 0.010966227112321508;

// One piece of a run: from start (s) the speed ramps linearly at rate
// (rpm/s) from the previous speed to rpm and then holds it.
struct Piece {
    // The rate is given as a positive number for slowing down too; W2tOfRun takes the sign from
    // the two speeds.
    double start, rpm, rate;
};

// w^2t of the run at time t, each ramp and plateau integrated in closed form:
// a ramp from r0 to r1 at rate a contributes (r1^3 - r0^3) / (3 a) rpm^2 s.
double W2tOfRun(const std::vector<Piece>& run, double t) {
    // Pieces must be in order of start, and a ramp must end before the next piece begins, because
    // the ramp is cut at t but not at the next start. The speed carries over from piece to piece,
    // starting at rest.
    double rpm2Seconds = 0;
    double speed = 0;
    for (std::size_t k = 0; k < run.size(); ++k) {
        const double begin = run[k].start;
        if (t <= begin) {
            break;
        }
        // With the sign following the direction, rampEnd lies after begin either way: 50000 down
        // to 20000 at 100 rpm/s gives -30000 / -100 = 300 s. A rate of 0 would divide by zero here
        // and in the cubic term.
        const double rate = run[k].rpm > speed ? run[k].rate : -run[k].rate;
        const double rampEnd = begin + (run[k].rpm - speed) / rate;
        const double rampTo = std::min(t, rampEnd);
        const double reached = speed + rate * (rampTo - begin);
        // Numerator and rate change sign together when slowing down, so the contribution stays
        // positive: 50000 to 20000 at 100 gives (8e12 - 1.25e14) / -300 = 3.9e11 rpm^2 s.
        rpm2Seconds += (reached * reached * reached - speed * speed * speed) / (3 * rate);
        // The plateau lasts until t or the next piece, whichever comes first. If t falls within
        // the ramp, holdTo is not past rampEnd and no plateau is added.
        const double holdTo = k + 1 < run.size() ? std::min(t, run[k + 1].start) : t;
        if (holdTo > rampEnd) {
            rpm2Seconds += run[k].rpm * run[k].rpm * (holdTo - rampEnd);
        }
        speed = reached;
    }
    return kOmega2PerRpm2 * rpm2Seconds;
}

struct StepScanSpec {
    float rpm;
    double time;
    double w2t = 0;
    int cell = 1;
};

// A loaded data set of bare headers in a temporary data folder.
class SpeedStepsTest : public ::testing::Test {
  protected:
    // The process id and the counter keep folder names apart between tests of one process and
    // between processes running at once. szDataFolder ends in a slash because file paths are
    // formed from it by plain concatenation.
    void SetUp() override {
        static std::atomic<int> serial{0};
        folder_ =
            std::filesystem::temp_directory_path() /
            ("velmor_speed_steps_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(folder_);
        szDataFolder = folder_.string() + "/";
        szTmpParamsPath = szDataFolder + "~tmppars.ra1";
    }
    // The profile, switches and paths are globals that outlive the fixture, so a value left here
    // would reach the next test. The error_code overload keeps a failed removal from throwing.
    void TearDown() override {
        FreeDataSet();
        delete pSpeedProfile;
        pSpeedProfile = nullptr;
        bUseSpeedSteps = 0;
        bTimesFromW2t = 0;
        bLoadingMultiSpeed = 0;
        szDataFolder.clear();
        szTmpParamsPath.clear();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // Scans in load order; piScanOrder sorts them by time. dTime is set apart
    // from the recorded time, as a w^2t time base would.
    void loadScans(const std::vector<StepScanSpec>& scans) {
        const int n = static_cast<int>(scans.size());
        AllocateScanArrays(n);
        nScans = n;
        // Scan arrays are filled from index 1, so scan i comes from scans[i - 1].
        for (int i = 1; i <= n; ++i) {
            ScanHeader& header = pScanHeaders[i];
            header.fRpm = scans[i - 1].rpm;
            header.dRecordedTime = scans[i - 1].time;
            // The offset of 0.5 s makes expectRecordedTimes fail unless the call under test has
            // put the recorded times back.
            header.dTime = scans[i - 1].time + 0.5;
            header.dW2t = scans[i - 1].w2t;
            header.iCell = scans[i - 1].cell;
            header.fWavelength = 280;
        }
        std::iota(piScanOrder.begin() + 1, piScanOrder.end(), 1);
        // The sort is stable, so scans with equal recorded times keep their load order.
        std::stable_sort(piScanOrder.begin() + 1, piScanOrder.end(), [](int a, int b) {
            return pScanHeaders[a].dRecordedTime < pScanHeaders[b].dRecordedTime;
        });
    }
    // Scans of a run at the given recorded times, with the run's speed and w^2t.
    void loadRun(const std::vector<Piece>& run, const std::vector<double>& times) {
        std::vector<StepScanSpec> scans;
        for (const double t : times) {
            // The last piece begun before t gives the speed, and it is the target speed even if t
            // lies in the ramp. The times should therefore fall on plateaus; a time equal to a
            // start still belongs to the piece before it.
            double rpm = 0;
            for (const Piece& piece : run) {
                if (t > piece.start) {
                    rpm = piece.rpm;
                }
            }
            scans.push_back({static_cast<float>(rpm), t, W2tOfRun(run, t)});
        }
        loadScans(scans);
    }
    std::string speedStepsPath() const { return szDataFolder + "speedsteps.txt"; }
    void writeSpeedSteps(const std::string& content) const {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a test loads it.
        std::ofstream(speedStepsPath(), std::ios::binary) << content;
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const Event& box : session_.events(Event::Kind::Box)) {
            texts.push_back(box.text);
        }
        return texts;
    }
    // A profile left over from an earlier data set, in place of any profile.
    static void keepEarlierProfile() {
        delete pSpeedProfile;
        pSpeedProfile = new CRotorSpeedProfile;
        // Slot 0 is filler because steps count from 1. The second step, 40000 rpm from 600 s,
        // matches none of the scan sets loaded here, so a surviving old profile cannot pass for a
        // newly loaded one.
        const float start[] = {0, 0, 600}, rpm[] = {0, 3000, 40000}, accel[] = {0, 300, 300};
        pSpeedProfile->SetSteps(2, start, rpm, accel);
        bUseSpeedSteps = 1;
    }
    void expectRecordedTimes() const {
        EXPECT_EQ(bTimesFromW2t, 0);
        for (int i = 1; i <= nScans; ++i) {
            EXPECT_EQ(pScanHeaders[i].dTime, pScanHeaders[i].dRecordedTime) << i;
        }
    }

    Session session_;
    std::filesystem::path folder_;
};

// Four scans lie on the 3000 rpm plateau and three on the one at 50000 rpm. The second ramp ends
// at 700 + 167.86 = 867.86 s, before the scan at 1000 s, so none is taken while the speed changes.
const std::vector<Piece> kLowSpeedPhase{{0, 3000, 280}, {700, 50000, 280}};
const std::vector<double> kLowSpeedScanTimes{60, 120, 300, 600, 1000, 1300, 1600};
// 3000 rpm reached at 10.714 s; the ramp to 50000 rpm lasts 47000 / 280 s.
constexpr double kRampTo50k = 47000.0 / 280.0;

TEST(W2tOfRun, LinearRampFromRestGivesAThirdOfTheFinalRate) {
    // (2 pi/60)^2 rpm^2 T / 3 for 0 -> 50000 rpm over 200 s.
    EXPECT_NEAR(W2tOfRun({{0, 50000, 250}}, 200), 1.8277045e9, 1e3);
    // The extra 100 s lie wholly on the plateau, so the ramp cancels in the difference and about
    // 2.7416e9 remains.
    EXPECT_NEAR(W2tOfRun({{0, 50000, 250}}, 300) - W2tOfRun({{0, 50000, 250}}, 200),
                kOmega2PerRpm2 * 2.5e9 * 100, 1e-3);
}

TEST_F(SpeedStepsTest, OneSpeedWithoutFileLeavesNoProfile) {
    keepEarlierProfile();
    // The third speed is 5 rpm off and the set must still count as one speed, which needs no file
    // and so brings up no box about a missing one.
    loadScans({{50000, 300}, {50000, 600}, {50005, 900}});
    EXPECT_TRUE(LoadSpeedstepsForDataSet(szDataFolder));
    EXPECT_EQ(pSpeedProfile, nullptr);
    EXPECT_EQ(bUseSpeedSteps, 0);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SpeedStepsTest, OneStepFileIsReadButNotUsed) {
    loadScans({{50000, 300}, {50000, 600}});
    writeSpeedSteps("0 50000 280\n");
    // Switched on beforehand so that expectRecordedTimes can see the load turn it off.
    bTimesFromW2t = 1;
    EXPECT_TRUE(LoadSpeedstepsForDataSet(szDataFolder));
    ASSERT_NE(pSpeedProfile, nullptr);
    EXPECT_EQ(pSpeedProfile->nSteps, 1);
    EXPECT_EQ(bUseSpeedSteps, 0);
    EXPECT_TRUE(boxTexts().empty());
    expectRecordedTimes();
}

TEST_F(SpeedStepsTest, MatchingFileIsUsedWithRecordedTimes) {
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    writeSpeedSteps("0 3000 280\n700 50000 280\n");
    bTimesFromW2t = 1;
    // The folder is passed without its trailing slash here, unlike szDataFolder, and must still
    // lead to the same file path.
    EXPECT_TRUE(LoadSpeedstepsForDataSet(folder_.string()));
    ASSERT_NE(pSpeedProfile, nullptr);
    EXPECT_STREQ(pSpeedProfile->szFileName, speedStepsPath().c_str());
    EXPECT_EQ(bUseSpeedSteps, 1);
    EXPECT_EQ(bRampingSpeedData, 1);
    EXPECT_EQ(bEquilibriumSpeedPattern, 0);
    EXPECT_TRUE(boxTexts().empty());
    expectRecordedTimes();
}

TEST_F(SpeedStepsTest, InconsistentFileIsReportedAndKept) {
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    // With the switch put at 900 s the ramp would last until 1067.86 s. At 1000 s the rotor would
    // only have reached 3000 + 280 * 100 = 31000 rpm, while scan 5 says 50000, so step 2 is the
    // one reported.
    writeSpeedSteps("0 3000 280\n900 50000 280\n");
    EXPECT_TRUE(LoadSpeedstepsForDataSet(szDataFolder));
    const std::vector<Event> boxes = session_.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text,
              "inconsistent file 5 (t = 1000.000000, om = 50000.000000) with speed step 2");
    EXPECT_EQ(boxes[1].text, "oops - speedsteps.txt rotor speed profile inconsistent with data");
    EXPECT_EQ(boxes[1].caption, "LOAD ERROR");
    ASSERT_NE(pSpeedProfile, nullptr);
    EXPECT_EQ(pSpeedProfile->nSteps, 2);
    EXPECT_EQ(bUseSpeedSteps, 1);
}

TEST_F(SpeedStepsTest, EquilibriumSeriesWithoutFileDropsTheEarlierProfile) {
    keepEarlierProfile();
    // Three well separated speeds held over long times are taken for an equilibrium series. The
    // load warns but still returns true.
    loadScans({{10000, 5000}, {20000, 20000}, {15000, 40000}});
    EXPECT_TRUE(LoadSpeedstepsForDataSet(szDataFolder));
    const std::vector<Event> boxes = session_.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "detecting approach to equilibrium data without speedsteps file - please only sort, "
              "don't fit");
    EXPECT_EQ(boxes[0].caption, "LOAD ERROR");
    EXPECT_EQ(bEquilibriumSpeedPattern, 1);
    EXPECT_EQ(bRampingSpeedData, 0);
    EXPECT_EQ(pSpeedProfile, nullptr);
    EXPECT_EQ(bUseSpeedSteps, 0);
}

TEST_F(SpeedStepsTest, VaryingSpeedsWithoutFileReportTheMissingFileOnly) {
    keepEarlierProfile();
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    bTimesFromW2t = 1;
    EXPECT_TRUE(LoadSpeedstepsForDataSet(szDataFolder));
    EXPECT_EQ(boxTexts(),
              std::vector<std::string>{"\n\aAttention: could not open " + speedStepsPath()});
    // A file that cannot be opened leaves a new, empty profile rather than a null pointer, so
    // users must look at bUseSpeedSteps or nSteps and not at the pointer alone. No second box
    // about inconsistency may follow.
    ASSERT_NE(pSpeedProfile, nullptr);
    EXPECT_EQ(pSpeedProfile->nSteps, 0);
    EXPECT_EQ(bUseSpeedSteps, 0);
    expectRecordedTimes();
}

TEST_F(SpeedStepsTest, MultiSpeedLoadLeavesTheProfileAlone) {
    keepEarlierProfile();
    CRotorSpeedProfile* earlier = pSpeedProfile;
    loadScans({{50000, 300}, {50000, 600}});
    // While several speeds are being loaded both functions must keep their hands off the profile,
    // yet they answer differently: the data set load returns true, the option returns false.
    bLoadingMultiSpeed = 1;
    EXPECT_TRUE(LoadSpeedstepsForDataSet(szDataFolder));
    EXPECT_EQ(pSpeedProfile, earlier);
    EXPECT_EQ(bUseSpeedSteps, 1);
    EXPECT_FALSE(LoadSpeedstepsForLammOptions());
    EXPECT_EQ(pSpeedProfile, earlier);
}

TEST_F(SpeedStepsTest, LammOptionUsesAMatchingFile) {
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    writeSpeedSteps("0 3000 280\n700 50000 280\n");
    EXPECT_TRUE(LoadSpeedstepsForLammOptions());
    EXPECT_EQ(bUseSpeedSteps, 1);
    ASSERT_NE(pSpeedProfile, nullptr);
    EXPECT_EQ(pSpeedProfile->nSteps, 2);
    expectRecordedTimes();
}

TEST_F(SpeedStepsTest, LammOptionDropsAProfileThatDoesNotFit) {
    keepEarlierProfile();
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    // The second step ends at 40000 rpm where the scans say 50000. Unlike the data set load, which
    // keeps a profile that does not fit, the option deletes it, returns false and shows a single
    // box without the detail for a scan.
    writeSpeedSteps("0 3000 280\n700 40000 280\n");
    EXPECT_FALSE(LoadSpeedstepsForLammOptions());
    const std::vector<Event> boxes = session_.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "oops - speedsteps.txt rotor speed profile inconsistent with data");
    EXPECT_EQ(boxes[0].caption, "LOAD ERROR");
    EXPECT_EQ(boxes[0].owner, platform::Owner::None);
    EXPECT_EQ(pSpeedProfile, nullptr);
    EXPECT_EQ(bUseSpeedSteps, 0);
}

TEST_F(SpeedStepsTest, LammOptionWithoutDataDoesNothing) {
    keepEarlierProfile();
    CRotorSpeedProfile* earlier = pSpeedProfile;
    EXPECT_FALSE(LoadSpeedstepsForLammOptions());
    EXPECT_EQ(pSpeedProfile, earlier);
}

TEST_F(SpeedStepsTest, StepsDerivedFromALowSpeedPhaseRecoverTheSwitchTime) {
    // Loaded out of time order: the derivation follows piScanOrder.
    std::vector<double> times = kLowSpeedScanTimes;
    // Scan 1 is now the one at 1600 s, so a derivation that walked the headers in load order would
    // see the speeds fall instead of rise.
    std::reverse(times.begin(), times.end());
    loadRun(kLowSpeedPhase, times);
    EXPECT_TRUE(CreateSpeedstepsFromScans(280, 100));
    ASSERT_NE(pSpeedProfile, nullptr);
    ASSERT_EQ(pSpeedProfile->nSteps, 2);
    EXPECT_EQ(pSpeedProfile->pStepStart[1], 0);
    EXPECT_EQ(pSpeedProfile->pStepRpm[1], 3000);
    EXPECT_EQ(pSpeedProfile->pStepAccel[1], 280);
    // The w^2t gained between the scans at 600 and 1000 s fixes the switch: each second of delay
    // trades one at 50000 rpm for one at 3000 rpm, 2.5e9 - 9e6 = 2.491e9 rpm^2 s less.
    EXPECT_NEAR(pSpeedProfile->pStepStart[2], 700, 0.01);
    // The switch must lie at least 1 s after the last slow scan and leave the ramp 1 s to spare
    // before the first fast one, so between 601 and 831.14 s.
    EXPECT_GE(pSpeedProfile->pStepStart[2], 600 + 1);
    EXPECT_LE(pSpeedProfile->pStepStart[2], 1000 - kRampTo50k - 1);
    EXPECT_EQ(pSpeedProfile->pStepRpm[2], 50000);
    EXPECT_EQ(pSpeedProfile->pStepAccel[2], 280);
    EXPECT_EQ(bUseSpeedSteps, 1);

    // The derived steps must also have reached the file: reading it back gives the same switch
    // within the tolerance and still fits the scans.
    CRotorSpeedProfile written;
    EXPECT_TRUE(written.Load(speedStepsPath().c_str()));
    EXPECT_NEAR(written.pStepStart[2], 700, 0.01);
    EXPECT_TRUE(written.CheckAgainstScans(nScans, pScanHeaders.data()));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(SpeedStepsTest, SlowingDownUsesTheDecelerationRateStoredPositive) {
    // The second ramp falls by 30000 rpm at 100 rpm/s and ends at 1300 s, before the scan at 1500
    // s. At 280 rpm/s it would take only 107 s, so using the acceleration here would shift the
    // derived switch.
    const std::vector<Piece> run{{0, 50000, 280}, {1000, 20000, 100}};
    loadRun(run, {300, 600, 900, 1500, 1800});
    EXPECT_TRUE(CreateSpeedstepsFromScans(280, 100));
    ASSERT_NE(pSpeedProfile, nullptr);
    ASSERT_EQ(pSpeedProfile->nSteps, 2);
    EXPECT_NEAR(pSpeedProfile->pStepStart[2], 1000, 0.01);
    EXPECT_EQ(pSpeedProfile->pStepRpm[2], 20000);
    EXPECT_EQ(pSpeedProfile->pStepAccel[2], 100);
}

TEST_F(SpeedStepsTest, DerivedSwitchStaysBeforeTheRampThatLeadsToTheNextScan) {
    // All w^2t between the scans at the low speed asks for a switch after
    // the second scan's ramp could have begun; scans 100 s apart also make
    // the lower bound (G + 1) pass the upper one (tj - E - 1), which wins.
    const double g = 600, tj = 700;
    const double w2tAt600 = W2tOfRun({{0, 3000, 280}}, g);
    loadScans({{3000, g, w2tAt600}, {50000, tj, w2tAt600 + kOmega2PerRpm2 * 9e6 * (tj - g)}});
    EXPECT_TRUE(CreateSpeedstepsFromScans(280, 100));
    ASSERT_NE(pSpeedProfile, nullptr);
    // The bounds cross here: the lower is 601 s, the upper 700 - 167.86 - 1 = 531.14 s. Taking the
    // upper one puts the switch before the slow scan at 600 s but lets the ramp finish before the
    // scan at 700 s.
    EXPECT_NEAR(pSpeedProfile->pStepStart[2], tj - kRampTo50k - 1, 1e-3);
}

// A rate of 0 never ends its ramp and a negative one would run it
// backwards: both are refused, for the deceleration as for the acceleration.
TEST_F(SpeedStepsTest, RatesNotPositiveAreRefusedAsAnInvalidSchedule) {
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    // NaN compares false with any number, so a test for rate <= 0 would let it through; the check
    // has to demand rate > 0.
    const std::vector<std::pair<float, float>> badRates{
        {0.0f, 100.0f}, {280.0f, 0.0f}, {-280.0f, 100.0f}, {280.0f, -100.0f}, {NAN, 100.0f}};
    for (const auto& [acceleration, deceleration] : badRates) {
        SCOPED_TRACE(testing::Message() << acceleration << " " << deceleration);
        // Cleared on each pass so that the single expected box belongs to the present pair of
        // rates.
        session_.clearTranscript();
        keepEarlierProfile();
        CRotorSpeedProfile* earlier = pSpeedProfile;
        EXPECT_FALSE(CreateSpeedstepsFromScans(acceleration, deceleration));
        EXPECT_EQ(pSpeedProfile, earlier);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"invalid speed schedule: acceleration and "
                                                       "deceleration rates must be positive"});
        EXPECT_FALSE(std::filesystem::exists(speedStepsPath()));
    }
}

TEST_F(SpeedStepsTest, OneSpeedDerivesNoSteps) {
    // Set beforehand to show that a derivation that finds no change of speed also switches the use
    // of steps off.
    bUseSpeedSteps = 1;
    loadScans({{50000, 300}, {50000, 600}});
    EXPECT_FALSE(CreateSpeedstepsFromScans(280, 100));
    EXPECT_EQ(bUseSpeedSteps, 0);
    EXPECT_FALSE(std::filesystem::exists(speedStepsPath()));
}

TEST_F(SpeedStepsTest, TwoStepSwitchTimeOfAScanTakenOnTheModel) {
    // Rest -> 3000 rpm at 280 rpm/s, switch at 700 s, 280 rpm/s to 50000 rpm.
    for (const double t : {1000.0, 5000.0, 20000.0}) {
        ScanHeader scan;
        scan.fRpm = 50000;
        scan.dRecordedTime = t;
        scan.dW2t = W2tOfRun(kLowSpeedPhase, t);
        // The three scans lie on the same plateau after the ramp ends at 867.86 s, so the switch
        // found must not depend on when the scan was taken.
        EXPECT_NEAR(TwoStepSwitchTime(3000, 280, &scan), 700, 0.05) << t;
    }
}

TEST_F(SpeedStepsTest, TwoStepSwitchTimeWithoutATwoStepRunIsZeroOrFinite) {
    ScanHeader scan;
    scan.dRecordedTime = 1000;
    scan.dW2t = 5e9;
    scan.fRpm = 3000;
    // With both speeds at 3000 rpm, moving the switch changes no w^2t, so there is no time to
    // solve for and 0 is returned.
    EXPECT_EQ(TwoStepSwitchTime(3000, 280, &scan), 0);
    scan.fRpm = 50000;
    EXPECT_EQ(TwoStepSwitchTime(3000, 0, &scan), 0);
    // A scan at rest keeps its recorded time: only the first ramp remains.
    scan.fRpm = 0;
    EXPECT_FLOAT_EQ(TwoStepSwitchTime(3000, 280, &scan), 3000.0f / 280.0f);
}

TEST_F(SpeedStepsTest, TwoStepProfileIsWrittenAndUsed) {
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    bTimesFromW2t = 1;
    // Scan 5, at 1000 s, is the first at 50000 rpm and supplies the speed of the second step; the
    // one rate of 280 goes into both lines of the file.
    WriteTwoStepSpeedsteps(700, 3000, &pScanHeaders[5], 280);
    ASSERT_NE(pSpeedProfile, nullptr);
    EXPECT_EQ(bUseSpeedSteps, 1);
    expectRecordedTimes();
    std::ifstream in(speedStepsPath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "0.000000\t3000.000000\t280.000000\n700.000000\t50000.000000\t280.000000\n");
}

TEST_F(SpeedStepsTest, TwoStepProfileWithZeroAccelerationIsRefused) {
    loadRun(kLowSpeedPhase, kLowSpeedScanTimes);
    keepEarlierProfile();
    CRotorSpeedProfile* earlier = pSpeedProfile;
    // The function returns nothing, so a refusal can only be told from its box, the untouched
    // profile pointer and the absence of a file.
    WriteTwoStepSpeedsteps(700, 3000, &pScanHeaders[5], 0);
    EXPECT_EQ(pSpeedProfile, earlier);
    EXPECT_FALSE(std::filesystem::exists(speedStepsPath()));
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_NE(boxTexts()[0].find("invalid speed schedule"), std::string::npos);
}

}  // namespace
