// The Lamm-equation preference file: the 28 lines written from the options,
// read back into them, short and damaged files.
#include "app/window/lamm_preference_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/window/program_paths.h"
#include "platform/headless/headless.h"
#include "tests/support/lamm_options_guard.h"

namespace {

using platform::headless::Event;

// The options at their built-in defaults, as the file holds them.
constexpr const char* kDefaultFile =
    "5.000000\n1.000000\n0.000100\n1.000000\n1000.000000\n5.000000\n2000.000000\n75.000000\n"
    "0.000000\n1.000000\n0.000000\n0.000000\n1.000000\n1.000000\n0.000000\n0.010000\n1.000000\n"
    "60.000000\n1.000000\n0.000000\n1.000000\n-6.000000\n0.000000\n0.000000\n2.430000\n"
    "0.008000\n1.000000\n10.000000\n";

// Sets the Lamm options to the values that kDefaultFile spells out, the common start for the tests
// of saving and reading the preference file. The options are variables outside the fixture: a test
// changes them, saves and compares the text, or writes a text, reads it and compares the options.
// The path in szLammPrefsFile links the two sides, and the fixture points it into a temporary
// folder first. A value changed here needs the same change in kDefaultFile, or the comparison
// after a plain save fails.
void SetDefaults() {
    fAutoAlgorithmS = 5.0f;
    bShutOffBackDiffusion = 1;
    dBackDiffusionLevel = 1e-4;
    bAutoDynamicGridSize = 1;
    LammSolverState.nGridSize = 1000;
    fPointsPerSigma = 5.0f;
    nGridUpperLimit = 2000;
    nGridLowerLimit = 75;
    bTimesFromW2t = 0;
    bRampRotorSpeed = 1;
    bCheckRotorAcceleration = 1;
    bAutoFEAlgorithm = 1;
    bFixedTimeStep = 0;
    bClaverie = 0;
    bMovingHat = 1;
    bAutoSGrid = 1;
    dSGrid = 0.0;
    FitControl.fRestartTolerance = 0.01f;
    LammSolverState.dMaxDcOverC = 1.0;
    fAutoAlgorithmSOptimized = 60.0f;
    bOptimizeGridSpacing = 1;
    bExpInitialDist = 0;
    bConstantInitialDist = 1;
    bTruncateGrid = 1;
    dTruncateThreshold = 1e-6;
    bSimulateTimeResolution = 0;
    bSimulateRadialResolution = 0;
    fScanVelocity = 2.43f;
    fConvolutionRange = 0.008f;
    dDiffusionShutOffFactor = 10.0;
}

class LammPreferenceFile : public ::testing::Test {
  protected:
    void SetUp() override {
        szLammPrefsFile = session.tempFolder() + "/velmorlammparams.ini";
        SetDefaults();
    }
    void TearDown() override { szLammPrefsFile = path_; }
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before the caller goes on to read it. Old content is replaced.
    static void Write(const std::string& text) { std::ofstream(szLammPrefsFile) << text; }
    static std::string Read() {
        std::ifstream file(szLammPrefsFile);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // The default file with lines replaced ({line, text}, 1-based), cut to
    // `lines` lines.
    static std::string DefaultFileWith(std::vector<std::pair<int, std::string>> changes,
                                       int lines = 28) {
        std::istringstream in(kDefaultFile);
        std::string text, row;
        for (int i = 1; i <= lines && std::getline(in, row); ++i) {
            // Line numbers refer to the uncut file, and a change beyond the cut has no effect.
            // With {5, "400"} and 25 lines, row 5 becomes 400 and rows 26 to 28 are dropped.
            for (const auto& [k, line] : changes) {
                if (k == i) {
                    row = line;
                }
            }
            text += row + "\n";
        }
        return text;
    }
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string row; std::getline(in, row);) {
            lines.push_back(row);
        }
        return lines;
    }

    platform::headless::Session session;
    modeltest::LammOptionsGuard guard;

  private:
    // Initialized while the fixture is constructed, before SetUp replaces the path, so it holds
    // the path that TearDown has to put back.
    std::string path_ = szLammPrefsFile;
};

TEST_F(LammPreferenceFile, WritesTheOptionsLineByLine) {
    ASSERT_TRUE(SaveLammEqParameterPreferences());
    EXPECT_EQ(Read(), kDefaultFile);
    // A threshold of 1e-8 is its exponent on line 22; the two algorithm
    // flags trade places.
    dTruncateThreshold = 1e-8;
    bClaverie = 1;
    bMovingHat = 0;
    ASSERT_TRUE(SaveLammEqParameterPreferences());
    EXPECT_EQ(Read(), DefaultFileWith({{12, "1.000000"}, {13, "0.000000"}, {22, "-8.000000"}}));
}

// What is written is read back as it was, also a level that "%f" would
// write as 0.000000, which gets the digits it needs.
TEST_F(LammPreferenceFile, ReadsBackWhatItWrote) {
    fAutoAlgorithmS = 3.25f;
    bShutOffBackDiffusion = 0;
    dBackDiffusionLevel = 2.5e-8;
    LammSolverState.nGridSize = 750;
    nGridLowerLimit = 50;
    bTimesFromW2t = 1;
    bAutoFEAlgorithm = 0;
    bClaverie = 1;
    bMovingHat = 0;
    dSGrid = 4.4;
    FitControl.fRestartTolerance = 0.005f;
    bExpInitialDist = 1;
    dTruncateThreshold = 1e-8;
    bSimulateRadialResolution = 1;
    fConvolutionRange = 0.0123f;
    bCheckRotorAcceleration = 0;
    dDiffusionShutOffFactor = 7.5;
    ASSERT_TRUE(SaveLammEqParameterPreferences());
    const std::vector<std::string> lines = Lines(Read());
    ASSERT_EQ(lines.size(), 28u);
    EXPECT_NE(lines[2], "0.000000");
    EXPECT_NEAR(std::stod(lines[2]), 2.5e-8, 1e-15);
    // SetDefaults does not set this count, so the later comparison shows that reading a grid size
    // of 750 ends with the same count as the save did.
    const int gridPoints = LammSolverState.nGridPoints;
    // Without this reset the checks below would pass even if the read changed nothing.
    SetDefaults();
    ASSERT_TRUE(ReadLammEqParameterPreferences());
    EXPECT_FLOAT_EQ(fAutoAlgorithmS, 3.25f);
    EXPECT_EQ(bShutOffBackDiffusion, 0);
    EXPECT_NEAR(dBackDiffusionLevel, 2.5e-8, 1e-14);
    EXPECT_EQ(LammSolverState.nGridSize, 750);
    EXPECT_EQ(LammSolverState.nGridPoints, gridPoints);
    EXPECT_EQ(nGridLowerLimit, 50);
    EXPECT_EQ(bTimesFromW2t, 1);
    // The test set only bTimesFromW2t and left this flag at 1, yet it comes back 0: after a save
    // and a read the two are not both on. bConstantInitialDist below gives way to bExpInitialDist
    // in the same way.
    EXPECT_EQ(bRampRotorSpeed, 0);
    EXPECT_EQ(bAutoFEAlgorithm, 0);
    EXPECT_EQ(bClaverie, 1);
    EXPECT_EQ(bMovingHat, 0);
    EXPECT_NEAR(dSGrid, 4.4, 1e-6);
    EXPECT_FLOAT_EQ(FitControl.fRestartTolerance, 0.005f);
    EXPECT_EQ(bExpInitialDist, 1);
    EXPECT_EQ(bConstantInitialDist, 0);
    // The file holds only the exponent, -8.000000, so the read has to raise ten to it; the
    // tolerance is a millionth of the value.
    EXPECT_NEAR(dTruncateThreshold, 1e-8, 1e-14);
    EXPECT_EQ(bSimulateRadialResolution, 1);
    EXPECT_FLOAT_EQ(fConvolutionRange, 0.0123f);
    EXPECT_EQ(bCheckRotorAcceleration, 0);
    EXPECT_DOUBLE_EQ(dDiffusionShutOffFactor, 7.5);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty());
}

// A value the reader refuses is said in one box that names the file, the
// line and the value and says the defaults are used, not that the file is
// missing.
TEST_F(LammPreferenceFile, ARefusedValueIsNotCalledAMissingFile) {
    SetDefaults();
    const std::string path = szLammPrefsFile;
    Write(DefaultFileWith({{5, "nan"}}));
    session.clearTranscript();
    EXPECT_FALSE(ReadLammEqParameterPreferences());
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "could not read " + path +
                                 " to initialize Lamm eq. preferences\n -> using defaults now\n" +
                                 path + ", line 5: nan is not a finite number");
    EXPECT_EQ(LammSolverState.nGridSize, 1000);
}

// Files of each length and content: what is taken, what keeps its value,
// what is said and whether the file is written anew.
TEST_F(LammPreferenceFile, TakesWhatAFileHolds) {
    struct Case {
        const char* name;
        std::string file;  // "" = no file
        bool read;
        std::string box;      // "" = none
        std::string rewrite;  // the file afterwards; "" = as it was
        int gridSize;         // options afterwards
        float pointsPerSigma;
        std::uint8_t checkAcceleration;
        double shutOff;
    };
    const std::string path = szLammPrefsFile;
    const Case cases[] = {
        {"no file", "", false, "", "", 1000, 5.0f, 0, 10.0},
        {"25 lines", DefaultFileWith({{5, "400"}}, 25), false,
         "could not read " + path +
             " to initialize Lamm eq. preferences\n -> using defaults now\nit holds 25 of the 26 "
             "values it needs",
         "", 1000, 5.0f, 0, 10.0},
        {"empty", " ", false,
         "could not read " + path +
             " to initialize Lamm eq. preferences\n -> using defaults now\nit holds 0 of the 26 "
             "values it needs",
         "", 1000, 5.0f, 0, 10.0},
        {"26 lines: the last two keep their values and the file is completed",
         DefaultFileWith({{5, "400"}}, 26), true, "",
         DefaultFileWith({{5, "400.000000"}, {27, "0.000000"}}), 400, 5.0f, 0, 10.0},
        {"27 lines", DefaultFileWith({}, 27), true, "", kDefaultFile, 1000, 5.0f, 1, 10.0},
        {"a negative grid size keeps its value", DefaultFileWith({{5, "-10"}}), true, "", "", 1000,
         5.0f, 1, 10.0},
        {"a grid size beyond the largest keeps its value", DefaultFileWith({{5, "1e12"}}), true, "",
         "", 1000, 5.0f, 1, 10.0},
        {"a negative spread keeps its value", DefaultFileWith({{6, "-5"}}), true, "", "", 1000,
         5.0f, 1, 10.0},
        {"a grid size with decimals is cut, a spread taken",
         DefaultFileWith({{5, "750.9"}, {6, "2.5"}}), true, "", "", 750, 2.5f, 1, 10.0},
        {"a flag is on above 0", DefaultFileWith({{27, "0.5"}}), true, "", "", 1000, 5.0f, 1, 10.0},
        {"and off at or below", DefaultFileWith({{27, "-1"}, {28, "3"}}), true, "", "", 1000, 5.0f,
         0, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDefaults();
        bCheckRotorAcceleration = 0;
        // A file left by the case before would defeat a case without one; removing a file that
        // does not exist is no error.
        std::filesystem::remove(szLammPrefsFile);
        if (!c.file.empty()) {
            Write(c.file);
        }
        session.clearTranscript();
        EXPECT_EQ(ReadLammEqParameterPreferences(), c.read);
        const auto boxes = session.events(Event::Kind::Box);
        if (c.box.empty()) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, c.box);
            EXPECT_EQ(boxes[0].caption, "LAMM EQUATION PARAMETERS");
        }
        // A missing file is not created by the read, and a refused one is not deleted.
        EXPECT_EQ(std::filesystem::exists(szLammPrefsFile), !c.file.empty());
        if (!c.file.empty()) {
            EXPECT_EQ(Read(), c.rewrite.empty() ? c.file : c.rewrite);
        }
        EXPECT_EQ(LammSolverState.nGridSize, c.gridSize);
        EXPECT_FLOAT_EQ(fPointsPerSigma, c.pointsPerSigma);
        EXPECT_EQ(bCheckRotorAcceleration, c.checkAcceleration);
        EXPECT_DOUBLE_EQ(dDiffusionShutOffFactor, c.shutOff);
    }
}

}  // namespace
