/*
 * Checks how a rotor speed schedule is read, validated, repaired, saved, turned into a course of
 * speed over time and compared with scans. Most tests write a small step file or fill a profile
 * through the fixture's helpers, call it, and then look at three things: the steps it holds, the
 * file name and message it keeps, and the boxes the session recorded. Step, knot and scan arrays
 * count from 1, so element 0 is filler throughout. The recorded boxes add up within a test, so
 * loops that run several cases clear the transcript before each one. The last test needs no
 * fixture and covers the free functions that classify a series of scans by speed.
 */
#include "data/rotor_speed_profile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

namespace {

using platform::headless::Event;
using platform::headless::Session;

// One line of a step file in file order: start in s, target speed in rpm, acceleration in rpm/s.
// The ramp towards rpm begins at start and lasts the speed change divided by accel.
struct Step {
    float start, rpm, accel;
};

// A temporary folder and a session that records the boxes shown.
class RotorSpeedProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static std::atomic<int> serial{0};
        // The process id separates test programs running at the same time, and the counter
        // separates tests within one process, so two tests do not meet in the same folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmor_rotor_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw, so a folder that cannot be removed does
        // not fail a test that has already finished.
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }
    std::string writeText(const std::string& name, const std::string& content) const {
        // The stream is a temporary that closes at the end of this statement, so the content is on
        // disk before the path is returned. Binary mode keeps CR LF and control bytes exactly as
        // the test wrote them.
        std::ofstream(path(name), std::ios::binary) << content;
        return path(name);
    }
    static std::string fileText(const std::string& filePath) {
        std::ifstream in(filePath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> boxTexts() const {
        std::vector<std::string> texts;
        for (const Event& box : session_.events(Event::Kind::Box)) {
            texts.push_back(box.text);
        }
        return texts;
    }

    static void setSteps(CRotorSpeedProfile& profile, const std::vector<Step>& steps) {
        // Each array starts with a filler zero because SetSteps reads from index 1. The count
        // passed below is steps.size(), which leaves the filler out; passing the array size would
        // read one element past the end.
        std::vector<float> start{0}, rpm{0}, accel{0};
        for (const Step& step : steps) {
            start.push_back(step.start);
            rpm.push_back(step.rpm);
            accel.push_back(step.accel);
        }
        profile.SetSteps(static_cast<int>(steps.size()), start.data(), rpm.data(), accel.data());
    }
    static std::vector<Step> stepsOf(const CRotorSpeedProfile& profile) {
        std::vector<Step> steps;
        // Runs from 1 to nSteps inclusive. With no steps the loop body is skipped, so the null
        // arrays of an empty profile are not touched.
        for (int k = 1; k <= profile.nSteps; ++k) {
            steps.push_back({profile.pStepStart[k], profile.pStepRpm[k], profile.pStepAccel[k]});
        }
        return steps;
    }

    Session session_;
    std::filesystem::path folder_;
};

void ExpectSteps(const std::vector<Step>& actual, const std::vector<Step>& expected) {
    // A failed ASSERT leaves this helper but not the calling test. It has to come first, since the
    // loop indexes actual by the size of expected.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < expected.size(); ++k) {
        EXPECT_FLOAT_EQ(actual[k].start, expected[k].start) << "step " << k + 1;
        EXPECT_FLOAT_EQ(actual[k].rpm, expected[k].rpm) << "step " << k + 1;
        EXPECT_FLOAT_EQ(actual[k].accel, expected[k].accel) << "step " << k + 1;
    }
}

// Ramps that do not overlap: 0 to 3000 rpm takes 10 s, 3000 to 10000 rpm takes 7000/300 = 23.3 s
// and ends at 623.3 s, and 10000 to 40000 rpm takes 100 s and ends at 1900 s. The scan checks
// below depend on these end times.
const std::vector<Step> kThreeSteps{{0, 3000, 300}, {600, 10000, 300}, {1800, 40000, 300}};

TEST_F(RotorSpeedProfileTest, StartsEmptyWithTheDefaultFileNameAndScanSpeedMode2) {
    CRotorSpeedProfile profile;
    EXPECT_STREQ(profile.szFileName, "speedsteps.txt");
    EXPECT_STREQ(profile.szMessage, "");
    EXPECT_EQ(profile.nSteps, 0);
    EXPECT_EQ(profile.bHasSteps, 0);
    EXPECT_EQ(profile.nKnots, 0);
    EXPECT_EQ(profile.iScanSpeedMode, 2);
    EXPECT_EQ(profile.pStepStart, nullptr);
}

TEST_F(RotorSpeedProfileTest, SavedStepsReadBackWithTheSameValues) {
    CRotorSpeedProfile saved;
    // 3000.5 and 1234.25 are exact in binary, so six decimals lose nothing. The ramps also stay
    // apart (about 235 s from 1234.25 s, 300 s from 9000 s), so loading has no reason to move a
    // step. The last step slows down with a positive acceleration, which is accepted too.
    const std::vector<Step> steps{{0, 3000.5f, 280}, {1234.25f, 50000, 200}, {9000, 20000, 100}};
    setSteps(saved, steps);
    const std::string file = path("speedsteps.txt");
    ASSERT_TRUE(saved.Save(file.c_str()));
    EXPECT_EQ(fileText(file),
              "0.000000\t3000.500000\t280.000000\n"
              "1234.250000\t50000.000000\t200.000000\n"
              "9000.000000\t20000.000000\t100.000000\n");

    CRotorSpeedProfile loaded;
    EXPECT_TRUE(loaded.Load(file.c_str()));
    EXPECT_EQ(loaded.bHasSteps, 1);
    EXPECT_STREQ(loaded.szFileName, file.c_str());
    ExpectSteps(stepsOf(loaded), steps);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RotorSpeedProfileTest, HandMadeFilesWithBlanksAndCrLfRead) {
    CRotorSpeedProfile profile;
    const std::string file = writeText("speedsteps.txt", "0 3000   300\r\n600\t10000 300\r\n");
    EXPECT_TRUE(profile.Load(file.c_str()));
    ExpectSteps(stepsOf(profile), {{0, 3000, 300}, {600, 10000, 300}});
}

// What editors write around the same steps: no line end after the last
// step, empty lines after it (LF or CR LF), a byte-order mark.
TEST_F(RotorSpeedProfileTest, FormsEditorsWriteReadAsThePlainFile) {
    // The byte-order mark stands in a literal of its own because a hex escape takes in every hex
    // digit that follows: joined to the text, \xBF would swallow the 0 of the first step.
    for (const std::string& content :
         {std::string("0 3000 300\n600 10000 300"), std::string("0 3000 300\n600 10000 300\n\n\n"),
          std::string("0 3000 300\r\n600 10000 300\r\n\r\n"),
          std::string("\xEF\xBB\xBF"
                      "0 3000 300\n600 10000 300\n")}) {
        SCOPED_TRACE(content);
        session_.clearTranscript();
        const std::string file = writeText("speedsteps.txt", content);
        CRotorSpeedProfile profile;
        EXPECT_TRUE(profile.Load(file.c_str()));
        ExpectSteps(stepsOf(profile), {{0, 3000, 300}, {600, 10000, 300}});
        EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    }
}

TEST_F(RotorSpeedProfileTest, ReloadReadsItsOwnFileName) {
    const std::string file = writeText("speedsteps.txt", "0 3000 300\n600 10000 300\n");
    CRotorSpeedProfile profile;
    ASSERT_TRUE(profile.SetFileName(file.c_str()));
    EXPECT_TRUE(profile.Reload());
    EXPECT_EQ(profile.nSteps, 2);
}

TEST_F(RotorSpeedProfileTest, BadSpeedStepFilesLeaveNoSteps) {
    // The first line is 10 + 150 = 160 characters long, all blanks after its three values. The
    // expected box names step 3 although the text has just two lines, so the length of a line
    // affects how many steps the reader looks for.
    const std::string longLine = "0 3000 300" + std::string(150, ' ') + "\n600 10000 300\n";
    const std::string hugeNumber = "0 3000 " + std::string(5000, '9') + "\n600 10000 300\n";
    // The expected texts pin what may reach a box: control bytes appear as question marks, a
    // number keeps its spelling (3e6, 1e300) and is cut after 80 characters with an ellipsis. The
    // NUL case gives its string an explicit length, as a plain literal would end at the NUL, and
    // its message counts a line instead of a step.
    struct Case {
        const char* what;
        std::string content;
        std::string why;  // the step and value named on the box's next line
    } cases[] = {
        {"header line", "start rpm accel\n0 3000 300\n600 10000 300\n",
         "\nstep 1: start is not a number"},
        // A number with junk after it is no number: not read as its digits.
        {"broken number", "0 3000 300\n600 1\x01\x07\x1b[2J5 300\n",
         "\nstep 2: 1???[2J5 is not a number"},
        {"two columns", "0 3000 300\n600 10000\n",
         "\nstep 2: the file holds no start, speed and acceleration for it"},
        {"zero acceleration", "0 3000 300\n600 10000 0\n",
         "\nstep 2: an acceleration of 0 rpm/s never reaches the speed"},
        {"not a number", "0 3000 300\n600 nan 300\n", "\nstep 2: nan is not a finite number"},
        {"infinite acceleration", "0 3000 inf\n600 10000 300\n",
         "\nstep 1: inf is not a finite number"},
        {"line over 99 characters", longLine,
         "\nstep 3: the file holds no start, speed and acceleration for it"},
        // A number is shown as written, cut after 80 characters.
        {"number beyond float", hugeNumber,
         "\nstep 1: " + std::string(80, '9') + "\u2026 is not a finite number"},
        {"number beyond float, short", "0 3000 1e300\n600 10000 300\n",
         "\nstep 1: 1e300 is not a finite number"},
        {"empty file", "", "\nstep 1: the file holds no start, speed and acceleration for it"},
        {"NUL after a value", std::string("0 3000 300\n600 10000\0 300\n", 25),
         "\nline 2: 10000? holds a NUL byte"},
        {"negative speed", "0 3000 300\n600 -1 300\n",
         "\nstep 2: -1 rpm lies outside 0 to 1e6 rpm"},
        {"speed beyond any rotor", "0 3e6 300\n600 10000 300\n",
         "\nstep 1: 3e6 rpm lies outside 0 to 1e6 rpm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session_.clearTranscript();
        const std::string file = writeText("speedsteps.txt", c.content);
        CRotorSpeedProfile profile;
        EXPECT_FALSE(profile.Load(file.c_str()));
        EXPECT_EQ(profile.nSteps, 0);
        EXPECT_EQ(profile.bHasSteps, 0);
        // The arrays must be gone as well as the count, even when the first step was readable and
        // the fault lies in the second.
        EXPECT_EQ(profile.pStepAccel, nullptr);
        // The same text must arrive in the box and in szMessage. Each why begins with a line
        // break, which puts the reason on the line below the file name.
        const std::string message = "\n\aAttention: bad speedstep data in " + file + c.why;
        EXPECT_EQ(boxTexts(), std::vector<std::string>{message});
        EXPECT_EQ(profile.szMessage, message);
    }
}

TEST_F(RotorSpeedProfileTest, AFailedLoadEmptiesAProfileThatHadSteps) {
    CRotorSpeedProfile profile;
    setSteps(profile, kThreeSteps);
    const std::string file = writeText("speedsteps.txt", "0 3000 300\n600 10000 0\n");
    EXPECT_FALSE(profile.Load(file.c_str()));
    EXPECT_EQ(profile.nSteps, 0);
}

// A false result from Load does not mean an empty profile. With a single step the values are kept
// and usable, bHasSteps stays 0 and no box appears, so a caller that needs to tell this from a
// failure has to look at nSteps.
TEST_F(RotorSpeedProfileTest, OneLineLoadsOneStepWithoutReportingSteps) {
    const std::string file = writeText("speedsteps.txt", "0 50000 280\n");
    CRotorSpeedProfile profile;
    EXPECT_FALSE(profile.Load(file.c_str()));
    EXPECT_EQ(profile.nSteps, 1);
    EXPECT_EQ(profile.bHasSteps, 0);
    EXPECT_FLOAT_EQ(profile.GetFinalRpm(), 50000);
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RotorSpeedProfileTest, MissingFileIsReportedAndKeepsItsName) {
    const std::string file = path("no_such_speedsteps.txt");
    CRotorSpeedProfile profile;
    EXPECT_FALSE(profile.Load(file.c_str()));
    // The name is taken over before the file is known to open, so it replaces the default even
    // though nothing was loaded.
    EXPECT_STREQ(profile.szFileName, file.c_str());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"\n\aAttention: could not open " + file});
    EXPECT_EQ(profile.nSteps, 0);
}

TEST_F(RotorSpeedProfileTest, OverlongPathsAreReportedWithoutOverflow) {
    // The 300 characters exceed what szFileName can hold, so the profile keeps its earlier name
    // instead of a cut one. The box still shows the whole path, while szMessage is filled to its
    // last usable character, kPathSize - 1, and cut there.
    const std::string file = path(std::string(300, 'x'));
    CRotorSpeedProfile profile;
    EXPECT_FALSE(profile.Load(file.c_str()));
    EXPECT_STREQ(profile.szFileName, "speedsteps.txt");
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"\n\aAttention: could not open " + file});
    EXPECT_EQ(std::string(profile.szMessage).size(), CRotorSpeedProfile::kPathSize - 1u);

    setSteps(profile, kThreeSteps);
    EXPECT_FALSE(profile.Save(file.c_str()));
    // With an error code, exists() returns false for a name the system finds too long; the plain
    // overload would throw.
    std::error_code tooLong;
    EXPECT_FALSE(std::filesystem::exists(file, tooLong));
}

TEST_F(RotorSpeedProfileTest, SaveToAnUnwritablePathIsReported) {
    CRotorSpeedProfile profile;
    setSteps(profile, kThreeSteps);
    const std::string file = path("missing_folder/speedsteps.txt");
    EXPECT_FALSE(profile.Save(file.c_str()));
    EXPECT_STREQ(profile.szFileName, file.c_str());
    // Saving adds the system's reason on a second line, which the box for a file that cannot be
    // loaded does not have. The name is replaced here too, although nothing was written.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"\n\aAttention: could not open " + file +
                                                   "\nNo such file or directory"});
}

TEST_F(RotorSpeedProfileTest, SeparatedRampsPassTheCheckUnchanged) {
    const std::string file =
        writeText("speedsteps.txt", "0 3000 300\n600 10000 300\n1800 40000 300\n");
    CRotorSpeedProfile profile;
    EXPECT_TRUE(profile.Load(file.c_str()));
    ExpectSteps(stepsOf(profile), kThreeSteps);
    EXPECT_TRUE(profile.CheckAndFixRamps(false));
    // A schedule that needs no change must not leave a second file behind.
    EXPECT_FALSE(std::filesystem::exists(file + "_fixed"));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RotorSpeedProfileTest, OverlappingRampIsMovedAndSavedAsFixed) {
    const std::string file =
        writeText("speedsteps.txt", "0 4000 400\n600 10000 300\n610 40000 300\n");
    CRotorSpeedProfile profile;
    // Load runs the ramp check itself: the steps are already moved, the new file written and the
    // profile renamed when it returns. Just the start of step 3 changes, from 610 to 620 s; speeds
    // and accelerations stay. The original file is left as it was, which the last line of the test
    // confirms.
    EXPECT_TRUE(profile.Load(file.c_str()));
    // The ramp 4000 -> 10000 rpm at 300 rpm/s lasts 20 s, so step 3 starts at 620 s.
    const std::vector<Step> fixed{{0, 4000, 400}, {600, 10000, 300}, {620, 40000, 300}};
    ExpectSteps(stepsOf(profile), fixed);
    const std::string fixedPath = file + "_fixed";
    EXPECT_STREQ(profile.szFileName, fixedPath.c_str());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR: rotor speed profile " + file +
                                                   " fixed in " + fixedPath});
    CRotorSpeedProfile reread;
    EXPECT_TRUE(reread.Load(fixedPath.c_str()));
    ExpectSteps(stepsOf(reread), fixed);
    EXPECT_EQ(fileText(file), "0 4000 400\n600 10000 300\n610 40000 300\n");
}

TEST_F(RotorSpeedProfileTest, RampThatRoundingKeepsOverlappingCannotBeFixed) {
    const std::string file =
        writeText("speedsteps.txt", "0 4000 400\n600 11000 300\n610 40000 300\n");
    CRotorSpeedProfile profile;
    EXPECT_TRUE(profile.Load(file.c_str()));
    // 600 + 7000/300 = 623.333..., stored as a float just below the exact sum.
    EXPECT_NEAR(profile.pStepStart[3], 623.3333, 1e-3);
    // The start has moved from 610 s in memory, yet the check still counts the ramps as
    // overlapping because it compares without a tolerance. Load returned true all the same, so its
    // result does not tell whether the ramps are in order. Load and this call together show a
    // single box, and neither writes a file or changes the name.
    EXPECT_FALSE(profile.CheckAndFixRamps(false));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"ERROR: rotor speed profile " + file +
                                                   " could not be fixed"});
    EXPECT_FALSE(std::filesystem::exists(file + "_fixed"));
    EXPECT_STREQ(profile.szFileName, file.c_str());
}

// Scans checked one at a time against the three-step profile; dTime holds a
// value far from every step so that only the recorded time can decide.
TEST_F(RotorSpeedProfileTest, ScansAreCheckedAgainstTheStepsAtTheirRecordedTimes) {
    // A null message means that no box is expected, which includes failures: a scan inside a ramp
    // is named in a box, a wrong speed on a plateau is refused silently. On the 10000 rpm plateau
    // 9995 passes and 9990 does not. At 623 s the scan passes although the ramp ends at 623.33 s,
    // and a recorded time of 0 passes at any speed.
    struct Case {
        double t;
        float rpm;
        bool consistent;
        const char* message;
    } cases[] = {
        {5, 3000, false, "inconsistent file 1 (t = 5.000000, om = 3000.000000) with speed step 1"},
        {11, 3000, true, nullptr},
        {300, 3020, false, nullptr},
        {610, 10000, false,
         "inconsistent file 1 (t = 610.000000, om = 10000.000000) with speed step 2"},
        {623, 10000, true, nullptr},
        {700, 9995, true, nullptr},
        {700, 9990, false, nullptr},
        {1890, 40000, false,
         "inconsistent file 1 (t = 1890.000000, om = 40000.000000) with speed step 3"},
        {1901, 40000, true, nullptr},
        {0, 12345, true, nullptr},
    };
    CRotorSpeedProfile profile;
    setSteps(profile, kThreeSteps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        SCOPED_TRACE(c.rpm);
        session_.clearTranscript();
        ScanHeader scans[2];
        scans[1].dRecordedTime = c.t;
        scans[1].dTime = 1e6;
        scans[1].fRpm = c.rpm;
        EXPECT_EQ(profile.CheckAgainstScans(1, scans), c.consistent);
        const std::vector<std::string> expected =
            c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{};
        EXPECT_EQ(boxTexts(), expected);
    }
}

TEST_F(RotorSpeedProfileTest, CheckStopsAtTheFirstInconsistentScanAndNamesIt) {
    CRotorSpeedProfile profile;
    setSteps(profile, kThreeSteps);
    ScanHeader scans[4];
    // Scans 1 and 2 lie on the plateaus of steps 1 and 2. Scan 3 falls in the middle of the last
    // ramp, which runs from 1800 to 1900 s, so moving it to 2000 s is enough to make the series
    // pass.
    const double times[] = {0, 300, 700, 1850};
    const float speeds[] = {0, 3000, 10000, 40000};
    for (int i = 1; i <= 3; ++i) {
        scans[i].dRecordedTime = times[i];
        scans[i].fRpm = speeds[i];
    }
    EXPECT_FALSE(profile.CheckAgainstScans(3, scans));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{
                              "inconsistent file 3 (t = 1850.000000, om = 40000.000000) with "
                              "speed step 3"});
    scans[3].dRecordedTime = 2000;
    EXPECT_TRUE(profile.CheckAgainstScans(3, scans));
}

TEST_F(RotorSpeedProfileTest, EmptyAndOneStepProfilesCheckOnlyTheTime) {
    ScanHeader scans[2];
    // A speed of 1 rpm fits no step, so a pass below shows that the speed was not compared. The
    // single ramp ends at 50000/250 = 200 s; a scan at exactly 200 s is refused and one at 200.5 s
    // accepted.
    scans[1].fRpm = 1;
    scans[1].dRecordedTime = 200;
    CRotorSpeedProfile empty;
    EXPECT_FALSE(empty.CheckAgainstScans(1, scans));

    CRotorSpeedProfile oneStep;
    setSteps(oneStep, {{0, 50000, 250}});
    EXPECT_FALSE(oneStep.CheckAgainstScans(1, scans));
    scans[1].dRecordedTime = 200.5;
    EXPECT_TRUE(oneStep.CheckAgainstScans(1, scans));
    EXPECT_TRUE(boxTexts().empty());
}

TEST_F(RotorSpeedProfileTest, TwoStepCourseHasFiveKnots) {
    CRotorSpeedProfile profile;
    setSteps(profile, {{0, 10000, 200}, {3600, 20000, 100}});
    // No explicit build comes before this call: asking for the count builds the course if there is
    // none. Two steps give 2 * 2 + 1 knots: the origin, then the start and end of the plateau for
    // each step. The first ramp ends at 10000/200 = 50 s, the second at 3600 + 10000/100 = 3700 s,
    // and the last plateau is drawn 600 s further, to 4300 s.
    ASSERT_EQ(profile.GetKnotCount(), 5);
    const float times[] = {0, 50, 3600, 3700, 4300};
    const float rpms[] = {0, 10000, 10000, 20000, 20000};
    for (int j = 1; j <= 5; ++j) {
        EXPECT_FLOAT_EQ(profile.GetTimeKnots()[j], times[j - 1]) << j;
        EXPECT_FLOAT_EQ(profile.GetRpmKnots()[j], rpms[j - 1]) << j;
    }
}

TEST_F(RotorSpeedProfileTest, CourseIsRebuiltOnlyOnRequest) {
    CRotorSpeedProfile profile;
    setSteps(profile, {{0, 10000, 200}, {3600, 20000, 100}});
    ASSERT_EQ(profile.GetKnotCount(), 5);
    setSteps(profile, {{0, 30000, 300}});
    // The old course outlives a change of steps, so code that edits the steps must call
    // BuildRpmTimeCourse before it reads knots. After the rebuild one step gives three knots: 0 s,
    // 30000/300 = 100 s and 100 + 600 = 700 s.
    EXPECT_EQ(profile.GetKnotCount(), 5);
    profile.BuildRpmTimeCourse();
    ASSERT_EQ(profile.GetKnotCount(), 3);
    EXPECT_FLOAT_EQ(profile.pKnotTimes[2], 100);
    EXPECT_FLOAT_EQ(profile.pKnotTimes[3], 700);
    EXPECT_FLOAT_EQ(profile.pKnotRpms[3], 30000);
    profile.Clear();
    profile.BuildRpmTimeCourse();
    EXPECT_EQ(profile.GetKnotCount(), 0);
    EXPECT_EQ(profile.GetTimeKnots(), nullptr);
}

TEST_F(RotorSpeedProfileTest, DecelerationRampsUseThePositiveRate) {
    CRotorSpeedProfile profile;
    setSteps(profile, {{0, 40000, 400}, {1000, 20000, -100}});
    profile.BuildRpmTimeCourse();
    // Knot 4 is the end of the second ramp: 1000 + 20000/100 = 1200 s. Dividing the signed change
    // of -20000 rpm by a rate taken as positive would put it at 800 s, before the ramp starts.
    EXPECT_FLOAT_EQ(profile.pKnotTimes[4], 1200);
    EXPECT_TRUE(profile.CheckAndFixRamps(false));
}

TEST_F(RotorSpeedProfileTest, RotorStretchKeepsTheFieldAtTheReferenceRadius) {
    CRotorSpeedProfile profile;
    setSteps(profile, {{0, 3000, 300}, {600, 50000, 300}});
    const std::string file = path("speedsteps.txt");
    EXPECT_TRUE(profile.CorrectRotorStretch(6.5f, 9.59e-6f));
    EXPECT_TRUE(profile.Save(file.c_str()));
    // floor(50000 * sqrt(6.5 / (6.5 - 9.59e-6 * 2500))) = floor(50092.47)
    EXPECT_FLOAT_EQ(profile.pStepRpm[2], 50092);
    // The stretch grows with the square of the speed in thousands of rpm. At 3000 rpm the factor
    // is 9, the corrected speed about 3000.02, and rounding down gives 3000 again.
    EXPECT_FLOAT_EQ(profile.pStepRpm[1], 3000);
    CRotorSpeedProfile reread;
    reread.Load(file.c_str());
    EXPECT_FLOAT_EQ(reread.GetFinalRpm(), 50092);
}

TEST_F(RotorSpeedProfileTest, RotorStretchBeyondTheReferenceRadiusIsRefused) {
    CRotorSpeedProfile profile;
    setSteps(profile, {{0, 3000, 300}, {600, 50000, 300}});
    // At 50000 rpm the stretch is 9.59e-6 * 2500 = 0.024, more than the radius of 0.02, so the
    // difference under the square root would be negative. The speed stays as it was and one box is
    // shown.
    EXPECT_FALSE(profile.CorrectRotorStretch(0.02f, 9.59e-6f));
    EXPECT_FLOAT_EQ(profile.pStepRpm[2], 50000);
    EXPECT_EQ(boxTexts().size(), 1u);
}

TEST_F(RotorSpeedProfileTest, SchedulesWithZeroOrNonFiniteValuesAreRefused) {
    const float nan = std::nanf("");
    const std::vector<Step> bad[] = {
        {{0, 3000, 300}, {600, 50000, 0}},
        {{0, 3000, 0}},
        {{0, nan, 300}, {600, 50000, 300}},
        {{0, 3000, 300}, {INFINITY, 50000, 300}},
    };
    for (const std::vector<Step>& steps : bad) {
        session_.clearTranscript();
        CRotorSpeedProfile profile;
        // Valid steps go in first so that the refusal has something to remove: the profile must
        // end up empty and not fall back on the earlier schedule.
        setSteps(profile, kThreeSteps);
        setSteps(profile, steps);
        EXPECT_EQ(profile.nSteps, 0);
        EXPECT_EQ(profile.bHasSteps, 0);
        ASSERT_EQ(boxTexts().size(), 1u);
        EXPECT_NE(boxTexts()[0].find("invalid speed schedule"), std::string::npos);
        profile.BuildRpmTimeCourse();
        EXPECT_EQ(profile.nKnots, 0);
    }
}

TEST_F(RotorSpeedProfileTest, SetStepsReportsStepsOnlyForMoreThanOne) {
    CRotorSpeedProfile profile;
    const float start[] = {0, 0}, rpm[] = {0, 50000}, accel[] = {0, 280};
    // The result says whether there is more than one step, not whether the values were taken. One
    // step is stored and returns false; a count of 0 empties the profile and returns false as
    // well.
    EXPECT_FALSE(profile.SetSteps(1, start, rpm, accel));
    EXPECT_EQ(profile.nSteps, 1);
    EXPECT_FALSE(profile.SetSteps(0, start, rpm, accel));
    EXPECT_EQ(profile.nSteps, 0);
    const float start2[] = {0, 0, 600}, rpm2[] = {0, 3000, 50000}, accel2[] = {0, 280, 280};
    EXPECT_TRUE(profile.SetSteps(2, start2, rpm2, accel2));
}

TEST_F(RotorSpeedProfileTest, CopyTakesStepsModeAndNameButNotTheCourse) {
    CRotorSpeedProfile original;
    setSteps(original, kThreeSteps);
    original.iScanSpeedMode = 1;
    ASSERT_TRUE(original.SetFileName("/data/run/speedsteps.txt"));
    original.BuildRpmTimeCourse();

    CRotorSpeedProfile copy;
    copy.CopyFrom(original);
    ExpectSteps(stepsOf(copy), kThreeSteps);
    // The copy owns separate arrays, so changing or clearing one profile leaves the other intact.
    // Its course starts out empty and has to be built from the copied steps.
    EXPECT_NE(copy.pStepStart, original.pStepStart);
    EXPECT_EQ(copy.bHasSteps, 1);
    EXPECT_EQ(copy.iScanSpeedMode, 1);
    EXPECT_STREQ(copy.szFileName, "/data/run/speedsteps.txt");
    EXPECT_EQ(copy.nKnots, 0);
}

// Speeds and times of a few scans, in load order.
struct ScanSpec {
    float rpm;
    double time;
    int cell = 1;
    float wavelength = 280;
};

std::vector<ScanHeader> Headers(const std::vector<ScanSpec>& specs) {
    // One element more than there are scans, because the functions read headers from index 1. The
    // time goes into dTime, whereas the profile check above goes by dRecordedTime.
    std::vector<ScanHeader> headers(specs.size() + 1);
    for (std::size_t i = 0; i < specs.size(); ++i) {
        headers[i + 1].fRpm = specs[i].rpm;
        headers[i + 1].dTime = specs[i].time;
        headers[i + 1].iCell = specs[i].cell;
        headers[i + 1].fWavelength = specs[i].wavelength;
    }
    return headers;
}

TEST(ScanSpeedAnalysis, TellsVariableSpeedsRampsAndEquilibriumSeries) {
    struct Case {
        const char* what;
        std::vector<ScanSpec> scans;
        // The flags are independent: a series can count as ramping and as an equilibrium pattern
        // at once, as with two cells. In the first case 50009 and 49991 are 18 rpm apart but each
        // is 9 from the first scan, so the limit of 10 is not applied to the whole spread. Ramping
        // follows time, not load order. A drop in speed makes the pattern at 40000 s but not at
        // 30000 s, as 10 hours are 36000 s.
        bool variable, equilibriumPattern, ramping;
    } cases[] = {
        {"one speed within 10 rpm",
         {{50000, 100}, {50009, 200}, {49991, 300}},
         false,
         false,
         false},
        {"a single scan", {{50000, 100}}, false, false, false},
        {"difference of exactly 10 rpm", {{50000, 100}, {50010, 200}}, true, false, true},
        {"rising speeds",
         {{3000, 100}, {3000, 200}, {50000, 1000}, {50000, 1300}},
         true,
         false,
         true},
        {"rising speeds loaded out of order", {{50000, 1000}, {3000, 100}}, true, false, true},
        {"slower again before 10 hours",
         {{10000, 1000}, {20000, 2000}, {15000, 30000}},
         true,
         false,
         false},
        {"slower again after 10 hours",
         {{10000, 1000}, {20000, 20000}, {15000, 40000}},
         true,
         true,
         false},
        {"two cells", {{3000, 100}, {50000, 1000, 2}}, true, true, true},
        {"wavelengths 11 nm apart", {{3000, 100}, {50000, 1000, 1, 291}}, true, true, true},
        {"wavelengths 10 nm apart", {{3000, 100}, {50000, 1000, 1, 290}}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<ScanHeader> headers = Headers(c.scans);
        const int n = static_cast<int>(c.scans.size());
        EXPECT_EQ(IsVariableRotorSpeed(n, headers.data()), c.variable);
        // Both start as true so that a false result can only come from the call, including for a
        // single scan, where little is left to analyse.
        bool equilibriumPattern = true, ramping = true;
        EXPECT_EQ(AnalyzeScanSpeeds(n, headers.data(), equilibriumPattern, ramping), c.variable);
        EXPECT_EQ(equilibriumPattern, c.equilibriumPattern);
        EXPECT_EQ(ramping, c.ramping);
    }
}

}  // namespace
