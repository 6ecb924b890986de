// Instrument equilibrium method files: the written rows byte for byte, the
// reading back into steps, the guards of the writer, and the conversions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/rotor_speed_profile.h"
#include "platform/headless/headless.h"

namespace {

// Each test gets its own headless session, which provides the temp folder, records boxes and
// questions, and holds the answers a test queues in advance.
class EquMethodFileTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) { return session.tempFolder() + "/" + name; }
    // Reads in binary mode, so the comparisons see the exact line ends.
    static std::string Text(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void SetSteps(CRotorSpeedProfile& profile,
                         const std::vector<std::vector<float>>& steps) {
        // The leading 0 fills slot 0, because the profile counts its steps from 1. A step is given
        // as start in seconds, speed in rpm and acceleration in rpm/s.
        std::vector<float> start{0}, rpm{0}, accel{0};
        for (const auto& s : steps) {
            start.push_back(s[0]);
            rpm.push_back(s[1]);
            accel.push_back(s[2]);
        }
        profile.SetSteps(static_cast<int>(steps.size()), start.data(), rpm.data(), accel.data());
    }
    // The unused rows that pad a method file to its full length. The last "NO" has no line end,
    // which a byte-for-byte comparison has to respect.
    static std::string Filler(int rows) {
        std::string text;
        for (int row = 1; row <= rows; ++row) {
            text += "0\n400\n0:00\n20\n0\n";
            text += row < rows ? "NO\n" : "NO";
        }
        return text;
    }
    static void ExpectSteps(const CRotorSpeedProfile& p, const std::vector<std::vector<float>>& s) {
        // Stops this helper on a wrong count, so the loop does not read past the end of s. The
        // calling test still goes on.
        ASSERT_EQ(p.nSteps, static_cast<int>(s.size()));
        for (int k = 1; k <= p.nSteps; ++k) {
            EXPECT_FLOAT_EQ(p.pStepStart[k], s[k - 1][0]) << "step " << k;
            EXPECT_FLOAT_EQ(p.pStepRpm[k], s[k - 1][1]) << "step " << k;
            EXPECT_FLOAT_EQ(p.pStepAccel[k], s[k - 1][2]) << "step " << k;
        }
    }

    platform::headless::Session session;
};

}  // namespace

TEST_F(EquMethodFileTest, TwoStepsAreWrittenByteForByteAndReadBack) {
    CRotorSpeedProfile profile;
    SetSteps(profile, {{0, 10000, 300}, {7200, 20000, 300}});
    // The numbers are the scan time of 90 s, the temperature, the scans for the last step (3) and
    // the maximum for an earlier step (1).
    ASSERT_TRUE(profile.WriteEquMethodFile(Path("run7.EQU").c_str(), 90, 20, 3, 1, false));
    // A row has six lines: speed, acceleration, duration, temperature, scan count and NO. A step
    // takes two rows, one with the scans and one that holds until the next step: 7200 s is 2:00,
    // and the last step just says hold. The 4 rows here and 96 of filler make 100.
    const std::string expected =
        "10000\n300\n0:00\n20\n1\nNO\n"
        "10000\n300\n2:00\n20\n0\nNO\n"
        "20000\n300\n0:00\n20\n3\nNO\n"
        "20000\n300\nhold\n20\n0\nNO\n" +
        Filler(96);
    EXPECT_EQ(Text(Path("run7.EQU")), expected);
    // A second file beside the method file lists the rows in use, tab-separated, without the
    // filler and the NO lines.
    EXPECT_EQ(Text(Path("run7.MethodRows.txt")),
              "10000\t300\t0:00\t20\t1\n10000\t300\t2:00\t20\t0\n20000\t300\t0:00\t20\t3\n"
              "20000\t300\thold\t20\t0\n");
    CRotorSpeedProfile back;
    ASSERT_TRUE(back.ReadEquMethodFile(Path("run7.EQU").c_str()));
    ExpectSteps(back, {{0, 10000, 300}, {7200, 20000, 300}});
    // No box and no question: reading a file from the writer does not ask for the scan time,
    // unlike the instrument rows further down.
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
}

TEST_F(EquMethodFileTest, HoldsAreHoursAndTwoDigitMinutes) {
    CRotorSpeedProfile profile;
    // 7500 s is 2 h 5 min and must read 2:05; without the padding zero it would be 2:5.
    SetSteps(profile, {{0, 10000, 300}, {7500, 20000, 300}});
    ASSERT_TRUE(profile.WriteEquMethodFile(Path("a.EQU").c_str(), 90, 20, 0, 1, false));
    EXPECT_EQ(Text(Path("a.EQU")).substr(0, 38), "10000\n300\n0:00\n20\n1\nNO\n10000\n300\n2:05\n");
}

TEST_F(EquMethodFileTest, TrailingEqualSpeedsAreDropped) {
    CRotorSpeedProfile profile;
    SetSteps(profile,
             {{0, 10000, 300}, {3600, 20000, 300}, {7200, 20000, 300}, {9000, 20000, 300}});
    ASSERT_TRUE(profile.WriteEquMethodFile(Path("b.EQU").c_str(), 90, 20, 2, 5, false));
    const std::string text = Text(Path("b.EQU"));
    // The steps at 7200 and 9000 s repeat the speed reached at 3600 s, so two steps are left.
    // Their four rows of 23 characters make the 92 compared here.
    EXPECT_EQ(text.substr(0, 92),
              "10000\n300\n0:00\n20\n5\nNO\n10000\n300\n1:00\n20\n0\nNO\n"
              "20000\n300\n0:00\n20\n2\nNO\n20000\n300\nhold\n20\n0\nNO\n");
    // Filler follows at once, so the dropped steps left no rows.
    EXPECT_EQ(text.substr(92, 19), "0\n400\n0:00\n20\n0\nNO\n");
}

TEST_F(EquMethodFileTest, FiftyStepsAreTooMany) {
    CRotorSpeedProfile profile;
    std::vector<std::vector<float>> steps;
    for (int k = 0; k < 50; ++k) {
        // The speeds keep rising, because equal speeds at the end would be dropped and lower the
        // count. With two rows a step, 50 steps would fill all 100 rows.
        steps.push_back(
            {3600.0f * static_cast<float>(k), 1000.0f * static_cast<float>(k + 1), 300});
    }
    SetSteps(profile, steps);
    EXPECT_FALSE(profile.WriteEquMethodFile(Path("c.EQU").c_str(), 90, 20, 0, 1, false));
    EXPECT_TRUE(session.shownBox("too many speed steps"));
    // The refusal comes before any file is created.
    EXPECT_FALSE(std::filesystem::exists(Path("c.EQU")));
}

TEST_F(EquMethodFileTest, ZeroCycleAndShortHoldsGiveNoNegativeCounts) {
    CRotorSpeedProfile profile;
    // A slow first ramp (4:10 with margin) longer than the 60 s before the next step.
    SetSteps(profile, {{0, 10000, 1}, {60, 20000, 300}, {7200, 30000, 300}});
    // The cycle time of 0 would be a divisor when scans are counted into the time left.
    ASSERT_TRUE(profile.WriteEquMethodFile(Path("d.EQU").c_str(), 0, 20, 0, 4, false));
    const std::string text = Text(Path("d.EQU"));
    // 10000 rpm at 1 rpm/s takes 10000 s, and half as much again as margin makes 15000 s, or 4:10.
    // The next step starts after 60 s, so the time left would be negative; the hold is written as
    // 0:00 with no scans.
    EXPECT_EQ(text.substr(0, 48), "10000\n1\n4:10\n20\n0\nNO\n10000\n1\n0:00\n20\n0\nNO\n20000\n");
    // A zero cycle time takes the maximum per step where time is left.
    EXPECT_NE(text.find("20000\n300\n0:00\n20\n4\nNO\n"), std::string::npos);
}

TEST_F(EquMethodFileTest, OneRowAndInstrumentRowsReadIntoSteps) {
    // The smallest schedule: one row that holds without end gives one step starting at 0.
    std::ofstream(Path("one.EQU")) << "10000\n300\nhold\n20\n0\nNO";
    CRotorSpeedProfile one;
    ASSERT_TRUE(one.ReadEquMethodFile(Path("one.EQU").c_str()));
    ExpectSteps(one, {{0, 10000, 300}});

    std::ofstream(Path("inst.EQU")) << "10000\n300\n1:00\n20\n2\nNO\n20000\n300\n2:00\n20\n3\nNO\n"
                                       "30000\n300\nhold\n20\n0\nNO";
    // Rows set up on the instrument do not count the scans in their durations, so the reader asks
    // for the time of one scan. The answer has to be queued before the read.
    session.enter("90");
    CRotorSpeedProfile instrument;
    ASSERT_TRUE(instrument.ReadEquMethodFile(Path("inst.EQU").c_str()));
    // 3600 s plus two scans of 90 s; then 7200 s less those, plus three scans.
    ExpectSteps(instrument, {{0, 10000, 300}, {3780, 20000, 300}, {11070, 30000, 300}});

    session.cancel();
    EXPECT_FALSE(instrument.ReadEquMethodFile(Path("inst.EQU").c_str()));
    // Cancelling the question fails the read, and the three steps from the read before stay.
    EXPECT_EQ(instrument.nSteps, 3);
}

// A row whose speed, acceleration, duration or scan count cannot be a
// measurement refuses the file: the box names the line and the value, and
// the profile keeps its steps.
TEST_F(EquMethodFileTest, NegativeOrNonFiniteRowValuesRefuseTheFile) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"-10000\n300\nhold\n20\n0\nNO", "line 1: -10000 lies outside 0 to 1e6 rpm"},
        {"10000\n-300\nhold\n20\n0\nNO", "line 2: -300 lies outside 0 to 1e6 rpm/s"},
        {"nan\n300\nhold\n20\n0\nNO", "line 1: nan is not a finite number"},
        {"10000\n300\n1:00\n20\n1e300\nNO\n20000\n300\nhold\n20\n0\nNO",
         "line 5: 1e300 lies outside 0 to 1e6 scans"},
        {"1e400 (rpm)\n300\nhold\n20\n0\nNO", "line 1: 1e400 is not a finite number"},
        // A line that is not wholly a number is no number: random bytes and
        // junk after the digits are not read as 0 or as the digits.
        {"\x81\x07\n\xfe\x01\n\x9c\n\n\x80\n", "line 1: ?? is not a number"},
        {"10000\n3\x01\x07\x1b[2J5\nhold\n20\n0\nNO", "line 2: 3???[2J5 is not a number"},
        {"10000\n300\n1:0x\n20\n0\nNO\n20000\n300\nhold\n20\n0\nNO", "line 3: 0x is not a number"},
        {"10000\n300\nhold\n20\n5scans\nNO", "line 5: 5scans is not a number"},
        // Zeros throughout (a file of nothing) are no speed schedule.
        {"0\n0\n0:00\n0\n0\nNO", "line 2: 0 is no acceleration above 0 rpm/s"},
        {"10000\n300\n1:00\n20\n0\nNO\n20000\n0\nhold\n20\n0\nNO",
         "line 8: 0 is no acceleration above 0 rpm/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        session.clearTranscript();
        std::ofstream(Path("bad.EQU")) << c.text;
        CRotorSpeedProfile profile;
        // The profile starts with a step of 5000 rpm, a speed found in none of the texts, so a
        // partly applied read would show.
        const float start[] = {0, 0}, rpm[] = {0, 5000}, accel[] = {0, 200};
        profile.SetSteps(1, start, rpm, accel);
        EXPECT_FALSE(profile.ReadEquMethodFile(Path("bad.EQU").c_str()));
        EXPECT_EQ(profile.pStepRpm[1], 5000);
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        // The whole text is compared, including the line break and bell character at its start.
        EXPECT_EQ(boxes[0].text, "\n\aAttention: " + Path("bad.EQU") + ", " + c.shown);
    }
}

TEST_F(EquMethodFileTest, AFailedReadWritesNoSpeedStepFile) {
    // A speed step file that already exists must keep its content when the conversion fails, so
    // the output may be opened only after the method file has been read.
    std::ofstream(Path("speedsteps.txt")) << "0\t10000\t300\n";
    EXPECT_FALSE(
        ConvertEquToSpeedsteps(Path("missing.EQU").c_str(), Path("speedsteps.txt").c_str()));
    EXPECT_EQ(Text(Path("speedsteps.txt")), "0\t10000\t300\n");
    // Opening and closing the stream creates an empty file, which fails in the reading and not in
    // the opening.
    std::ofstream(Path("empty.EQU")).close();
    EXPECT_FALSE(ConvertEquToSpeedsteps(Path("empty.EQU").c_str(), Path("speedsteps.txt").c_str()));
    EXPECT_EQ(Text(Path("speedsteps.txt")), "0\t10000\t300\n");
}

TEST_F(EquMethodFileTest, SpeedStepFilesConvertBothWays) {
    std::ofstream(Path("speedsteps.txt")) << "0\t10000\t300\n7200\t20000\t300\n";
    // The numbers have the same order as in WriteEquMethodFile: scan time, temperature, scans for
    // the last step, maximum for the others.
    ASSERT_TRUE(ConvertSpeedstepsToEqu(Path("speedsteps.txt").c_str(), Path("e.EQU").c_str(), 90,
                                       20, 3, 1));
    ASSERT_TRUE(ConvertEquToSpeedsteps(Path("e.EQU").c_str(), Path("back.txt").c_str()));
    CRotorSpeedProfile back;
    // Load reads the tab-separated form, one step to a line, so the result passes through both
    // formats before the steps are compared.
    ASSERT_TRUE(back.Load(Path("back.txt").c_str()));
    ExpectSteps(back, {{0, 10000, 300}, {7200, 20000, 300}});
}
