/*
 * Checks that the planner's parameter record survives being saved to a text file and loaded again,
 * and that unusable input is refused. The main file holds one value per line, and a run that
 * continues a history adds two companion files beside it, one for the duration and one for the
 * speed steps. The tests save a good record, damage one file at a time and load again, watching
 * the return value, the record and the message boxes. A last test checks the meniscus worked out
 * from a filling volume.
 */
#include "equilibrium/planner_params.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/headless/headless.h"

namespace {

// Gives each test an empty folder of its own and a headless session that records the message
// boxes.
class PlannerParamsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Leftovers under the same name are removed first.
        dir_ = std::filesystem::temp_directory_path() /
               ("velmor_planner_params_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Companion names are derived from this path, so those files land in the same folder and
        // go with it in TearDown.
        path_ = (dir_ / "velmorsimappeqparams.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A file that cannot be opened gives an empty list, which the line count in the caller then
    // catches.
    std::vector<std::string> Lines(const std::string& path) const {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    void WriteValues(const std::vector<std::string>& lines) const {
        // Opening for output empties the file, so nothing of the previous case remains.
        std::ofstream out(path_);
        for (const std::string& l : lines) {
            out << l << "\n";
        }
    }

    platform::headless::Session session_;
    std::filesystem::path dir_;
    std::string path_;
};

// Most fields hold a value found nowhere else in the record, so a line read into the wrong field
// shows up in the round trip. The history fields are left at their defaults.
TimeToEqParamsRecord Distinct() {
    TimeToEqParamsRecord p;
    p.finalRpm = 12000;
    p.initialRpm = 3000;
    p.acceleration = 250;
    p.deceleration = 150;
    p.stepInterval = 600;
    p.programmeDuration = 20000;
    p.bottom = 7.1f;
    p.meniscus = 6.6f;
    p.rightLimit = 7.05f;
    p.leftLimit = 6.62f;
    p.speciesCount = 2;
    p.vbar = 0.72f;
    p.temperature = 4;
    p.targetRmsd = 0.002f;
    p.profileParamCount = 7;
    p.maxOverConc = 1.25f;
    p.repeats = 3;
    p.saveScans = 0;
    p.density = 1.005f;
    p.viscosity = 0.00102f;
    p.s1 = 4.31f;
    p.m1 = 66000;
    p.ff0_1 = 1.3f;
    p.useFf0_1 = 0;
    p.secondSpecies = 1;
    p.fraction2 = 0.25f;
    p.s2 = 6.7f;
    p.m2 = 140000;
    p.vbar2 = 0.72f;
    p.ff0_2 = 1.5f;
    p.d1 = 5.76e-7f;
    p.d2 = 3.1e-7f;
    p.tOpt = 21;
    p.rpmRoundingStep = 100;
    p.exponentialProfile = 0;
    p.initialStepRadius = 6.9f;
    return p;
}

TEST_F(PlannerParamsFile, FortyOneLinesRoundTrip) {
    TimeToEqParamsRecord written = Distinct();
    ASSERT_TRUE(SaveTimeToEqParams(written, path_));
    const std::vector<std::string> lines = Lines(path_);
    ASSERT_EQ(lines.size(), 41u);
    EXPECT_EQ(lines[23], "4.310000");  // s1 in "%f"
    // Without a continued history there is no companion to write.
    EXPECT_FALSE(std::filesystem::exists(PlannerCompanionPath(path_, "_iniduration")));
    TimeToEqParamsRecord read;
    ASSERT_TRUE(LoadTimeToEqParams(read, path_));
    const std::vector<float> a = TimeToEqParamValues(written), b = TimeToEqParamValues(read);
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The values come in the order of the file's lines. The relative part allows for float
        // precision, 0.14 at 140000, and the absolute part for the six decimals of "%f".
        EXPECT_NEAR(a[i], b[i], 1e-6f * std::fabs(a[i]) + 1e-6f) << "line " << i + 1;
    }
    // The loop above would accept even 0 for a value this small, and "%f" would turn it into
    // 0.000001. The tight tolerance shows that d1 comes back with its digits.
    EXPECT_NEAR(read.d1, 5.76e-7f, 1e-13f);
}

TEST_F(PlannerParamsFile, UnusableFilesChangeNothing) {
    TimeToEqParamsRecord written = Distinct();
    ASSERT_TRUE(SaveTimeToEqParams(written, path_));
    const std::vector<std::string> good = Lines(path_);
    struct Case {
        const char* what;
        int line;  // 1-based, 0: drop the last line
        const char* value;
    };
    // Each case spoils one line of an otherwise good file, so a refusal can only come from that
    // line. "-0" is there because negative zero equals 0 and has to be refused like it.
    const Case cases[] = {
        {"40 lines", 0, ""},
        {"nan", 14, "nan"},
        {"inf", 1, "inf"},
        {"no species", 11, "0"},
        {"101 parameters", 15, "101"},
        {"no repeats", 19, "0.5"},
        {"step interval 0", 5, "0"},
        {"acceleration 0", 3, "0"},
        {"deceleration < 0", 4, "-1"},
        {"final speed 0", 1, "0"},
        {"final speed -0", 1, "-0"},
        {"bottom 0", 7, "0"},
        {"meniscus < 0", 8, "-6.7"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = good;
        if (c.line == 0) {
            lines.pop_back();
        } else {
            lines[c.line - 1] = c.value;
        }
        WriteValues(lines);
        // A fresh record for each case: its values before and after the load must match, so a
        // refused file may not leave it half filled.
        TimeToEqParamsRecord p;
        const std::vector<float> before = TimeToEqParamValues(p);
        // Drops the boxes of earlier cases, otherwise the count of one below would fail.
        session_.clearTranscript();
        EXPECT_FALSE(LoadTimeToEqParams(p, path_)) << c.what;
        EXPECT_EQ(TimeToEqParamValues(p), before) << c.what;
        // Every refusal is told, once, with the file it stands in.
        const auto boxes = session_.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << c.what;
        EXPECT_NE(boxes[0].text.find(path_), std::string::npos) << c.what << ": " << boxes[0].text;
    }
    session_.clearTranscript();
    TimeToEqParamsRecord p;
    // A missing main file also returns false, but without a box, unlike a file that is there and
    // unusable.
    EXPECT_FALSE(LoadTimeToEqParams(p, (dir_ / "missing.ini").string()));
    EXPECT_TRUE(session_.events(platform::headless::Event::Kind::Box).empty());
    // Nothing that could not be read back is written.
    TimeToEqParamsRecord bad = Distinct();
    bad.stepInterval = NAN;
    // The cases above left a file here. It has to go first, or the check for its absence would say
    // nothing about the save.
    std::filesystem::remove(path_);
    EXPECT_FALSE(SaveTimeToEqParams(bad, path_));
    EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(PlannerParamsFile, HistoryCompanions) {
    TimeToEqParamsRecord written = Distinct();
    written.continueHistory = 1;
    written.historyDuration = 7200;
    written.historyProfile = std::make_unique<CRotorSpeedProfile>();
    // Slot 0 is a filler, as the steps count from 1: 3000 rpm from 0 s, then 12000 rpm from 3600
    // s.
    const float start[] = {0, 0, 3600};
    const float rpm[] = {0, 3000, 12000};
    const float acc[] = {0, 200, 200};
    ASSERT_TRUE(written.historyProfile->SetSteps(2, start, rpm, acc));
    ASSERT_TRUE(SaveTimeToEqParams(written, path_));
    const std::string duration = PlannerCompanionPath(path_, "_iniduration");
    const std::string steps = PlannerCompanionPath(path_, "_speedsteps");
    // The suffix goes between the file name and its extension.
    EXPECT_EQ(duration, (dir_ / "velmorsimappeqparams_iniduration.ini").string());
    ASSERT_TRUE(std::filesystem::exists(steps));
    TimeToEqParamsRecord read;
    ASSERT_TRUE(LoadTimeToEqParams(read, path_));
    EXPECT_FLOAT_EQ(read.historyDuration, 7200);
    ASSERT_TRUE(read.historyProfile);
    EXPECT_EQ(read.historyProfile->nSteps, 2);

    const std::string prefix = "error - auxillary ";
    const std::string tail = " - please enter new in parameter box ";
    // A speed-step file that is gone is reported as corrupt, while the duration file has separate
    // texts for corrupt and missing.
    std::filesystem::remove(steps);
    EXPECT_FALSE(LoadTimeToEqParams(read, path_));
    EXPECT_TRUE(
        session_.shownBox(prefix + "speedsteps parameter file " + steps + " is corrupt" + tail));
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load. The transcript is not cleared between these steps, which works because the three box
    // texts differ.
    std::ofstream(duration) << "x\n";
    EXPECT_FALSE(LoadTimeToEqParams(read, path_));
    EXPECT_TRUE(
        session_.shownBox(prefix + "duration parameter file " + duration + " is corrupt" + tail));
    std::filesystem::remove(duration);
    EXPECT_FALSE(LoadTimeToEqParams(read, path_));
    EXPECT_TRUE(
        session_.shownBox(prefix + "duration parameter file " + duration + " is missing" + tail));
    EXPECT_EQ(read.finalRpm, 12000);  // the main values stay assigned
}

TEST(PlannerMeniscus, FromFillingVolume) {
    // The volume is 100 * 0.5 * 12 * 0.04164258 = 24.99 times the difference of the squared radii.
    // For 100 that difference is 4.002, and the root of 51.84 - 4.002 is 6.917.
    EXPECT_NEAR(MeniscusFromVolume(100, 7.2f), 6.92f, 0.01f);
    // Back: the volume between meniscus and bottom of the 12 mm sector.
    const float m = MeniscusFromVolume(100, 7.2f);
    EXPECT_NEAR((7.2 * 7.2 - double(m) * m) * 100 * 0.5 * 12 * 0.04164258, 100, 0.01);
    // So large a volume would need a negative squared radius, which has no root. The result is
    // then negative, which no real meniscus can be.
    EXPECT_LT(MeniscusFromVolume(1e6f, 7.2f), 0);
}

}  // namespace
