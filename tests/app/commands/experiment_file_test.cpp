/*
 * Checks the reading of experiment files at two levels. Read hands ReadExperimentFile a text in
 * memory, and the first tests compare the status, folder, names and values it returns. The
 * LoadFileSet tests write real files below the data folder, pass them to window->LoadFileSet and
 * look at the loaded scans, the message boxes and the global settings such as SolutionParams,
 * Meniscus and FitControl. Those settings are shared by the whole program, so a test that expects
 * a value to stay as it was sets it first to something the file does not hold.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/commands/experiment_file.h"
#include "app/load_fixture.h"
#include "state/preference_settings.h"

namespace {

using Status = ExperimentFile::Status;
using platform::headless::Event;

ExperimentFile Read(const std::string& text, const std::string& xpPath = "/exp/F/run.xp") {
    std::istringstream in(text);
    return ReadExperimentFile(in, xpPath);
}

TEST(ExperimentFileReader, TakesTheFileApartLineByLine) {
    const struct {
        const char* label;
        // A std::string, because the rows for overlong lines are put together at run time from 300
        // or 130000 repeated characters.
        std::string text;
        Status status;
        std::string folder;
        std::vector<std::string> names;
        std::size_t values;
    } cases[] = {
        {"empty", "", Status::NoType, "", {}, 0},
        {"no number first", "SEDVELOCITY\n", Status::NoType, "", {}, 0},
        {"equilibrium",
         "3 (ExperimentType: SEDEQUILIBRIUM)\nd\n\"/a\" \" x.ra1\"\n",
         Status::NotVelocity,
         "",
         {},
         0},
        {"old format", "0\nd\n/a x.ra1\n", Status::OldFormat, "", {}, 0},
        {"two lines only", "0\nd\n", Status::OldFormat, "", {}, 0},
        {"folder not closed", "0\nd\n\"/a x.ra1\n", Status::BadScanLine, "", {}, 0},
        {"no names field", "0\nd\n\"/a\"\n", Status::BadScanLine, "", {}, 0},
        {"names not closed", "0\nd\n\"/a\" \" x.ra1\n4.0\n", Status::BadScanLine, "", {}, 0},
        {"names beyond the line", "0\nd\n\"/a\"\n\" x.ra1\"\n", Status::BadScanLine, "", {}, 0},
        {"empty names", "0\nd\n\"/a\" \" \"\n", Status::BadScanLine, "", {}, 0},
        {"empty folder", "0\nd\n\"\" \" x.ra1\"\n", Status::BadScanLine, "", {}, 0},
        {"three lines",
         "0 (ExperimentType: SEDVELOCITY)\nrun 5\n\"/d/r\" \" a.ra1 b.ra1\"\n",
         Status::Ok,
         "/d/r",
         {"a.ra1", "b.ra1"},
         0},
        {"crlf and doubled blanks",
         "0\r\nd\r\n\"/d/r\" \" a.ra1  b.ra1\"\r\n1.0 (x)\r\n",
         Status::Ok,
         "/d/r",
         {"a.ra1", "b.ra1"},
         1},
        {"relative folder",
         "0\nd\n\"_set2\" \" a.ra1\"\n",
         Status::Ok,
         "/exp/F/_set2",
         {"a.ra1"},
         0},
        {"a word refuses the values",
         "0\nd\n\"/d\" \" a.ra1\"\n1.0\n2.0\nnone\n3.0\n",
         Status::BadValue,
         "",
         {},
         0},
        {"nan refuses the values",
         "0\nd\n\"/d\" \" a.ra1\"\n1.0\nnan (fBufferViscosity)\n",
         Status::BadValue,
         "",
         {},
         0},
        {"blank lines between values",
         "0\nd\n\"/d\" \" a.ra1\"\n\n1.0\n\n\n2.0\n",
         Status::Ok,
         "/d",
         {"a.ra1"},
         2},
        {"folder too long",
         "0\nd\n\"/" + std::string(300, 'f') + "\" \" a.ra1\"\n",
         Status::TooLong,
         "",
         {},
         0},
        {"line 3 too long",
         "0\nd\n\"/d\" \" " + std::string(130000, 'n') + "\"\n",
         Status::TooLong,
         "",
         {},
         0},
    };
    for (const auto& c : cases) {
        const ExperimentFile file = Read(c.text);
        EXPECT_EQ(file.status, c.status) << c.label;
        EXPECT_EQ(file.folder, c.folder) << c.label;
        EXPECT_EQ(file.names, c.names) << c.label;
        EXPECT_EQ(file.values.size(), c.values) << c.label;
    }
}

TEST(ExperimentFileReader, ARefusedValueIsNamedByItsLineAsWritten) {
    const struct {
        std::string text;
        int line;
        // What is quoted depends on the reason. A number that is not finite is given without its
        // key ("nan"), while a line that is no number is given whole with its key ("abc (x)"),
        // without the carriage return. 1e300 belongs to the first kind, being beyond the range of
        // a float.
        std::string value, why;
    } cases[] = {
        {"0\nd\n\"/d\" \" a.ra1\"\nnan (fBufferDensity)\n", 4, "nan", "is not a finite number"},
        {"0\nd\n\"/d\" \" a.ra1\"\n1.0\n\n\n1e300 (VBAR)\n", 7, "1e300", "is not a finite number"},
        {"0\r\nd\r\n\"/d\" \" a.ra1\"\r\n1.0\r\nabc (x)\r\n", 5, "abc (x)", "is not a number"},
        // Junk after a number is no number: the line is not read as its digits.
        {"0\nd\n\"/d\" \" a.ra1\"\n1.0\n1\x01\x07\x1b[2J5 (FitLeftLim)\n", 5,
         "1\x01\x07\x1b[2J5 (FitLeftLim)", "is not a number"},
        {"0\nd\n\"/d\" \" a.ra1\"\n0.01cm (FitLeftLim)\n", 4, "0.01cm (FitLeftLim)",
         "is not a number"},
    };
    for (const auto& c : cases) {
        const ExperimentFile file = Read(c.text);
        EXPECT_EQ(file.status, Status::BadValue) << c.value;
        EXPECT_EQ(file.refusedLine, c.line) << c.value;
        EXPECT_EQ(file.refusedValue, c.value);
        EXPECT_EQ(file.refusedWhy, c.why) << c.value;
    }
}

TEST(ExperimentFileReader, ReadsNoFurtherThanLineTwentyOne) {
    std::string text = "0\nd\n\"/d\" \" a.ra1\"\n";
    // Each value is its own line number, so the first and last values kept tell which lines were
    // read. Of the 27 lines written here, 4 to 21 are kept, which makes 18 values.
    for (int line = 4; line <= 30; ++line) {
        text += std::to_string(line) + " (key)\n";
    }
    const ExperimentFile file = Read(text);
    // Has to stop the test on a wrong size, since front() and back() of an empty vector are
    // undefined.
    ASSERT_EQ(file.values.size(), static_cast<std::size_t>(kExperimentValueLines));
    EXPECT_EQ(file.values.front(), 4.0f);
    EXPECT_EQ(file.values.back(), 21.0f);
}

class LoadFileSet : public LoadFixture {
  protected:
    // An experiment file naming two scans of the data folder, with these
    // lines after line 3.
    std::string WriteExperiment(const std::string& name, const std::vector<std::string>& lines) {
        WriteScans({"s1.ra1", "s2.ra1"});
        // The data folder's name ends in a slash, which is cut off here, so loading has to put one
        // back between folder and scan name. The names field begins with a blank and separates its
        // names by blanks.
        std::string text = "0 (ExperimentType: SEDVELOCITY)\nexported run\n\"" +
                           folder.substr(0, folder.size() - 1) + "\" \" s1.ra1 s2.ra1\"\n";
        for (const std::string& line : lines) {
            text += line + "\n";
        }
        WriteFile(folder + name, text);
        return folder + name;
    }
};

// Lines 4 to 21 as the exporter writes them.
const std::vector<std::string> kAllValues = {
    "1.010000 (fBufferDensity)",    "0.001002 (fBufferViscosity)", "0.720000 (VBAR)",
    "5.950000 (Meniscus)",          "7.250000 (Bottom)",           "6.000000 (MAXMENISCUS)",
    "5.900000 (MINMENISCUS)",       "7.280000 (MAXBOTTOM)",        "7.220000 (MINBOTTOM)",
    "6.100000 (FitLeftLim)",        "7.100000 (FitRightLim)",      "1.000000 (WeightExperiment)",
    "0.010000 (ExperimentalNoise)", "1 (blocalFitTimeIndepNoise)", "0.5 (blocalFitRINoise)",
    "1 (blocalAutoVaryBaseline)",   "0 (blocalVaryBottom)",        "1 (blocalVaryMeniscus)"};

TEST_F(LoadFileSet, AppliesEveryLineOfACompleteFile) {
    // This flag and the bottom's start at 1 because the file is to clear both; starting at 0 they
    // would pass without being applied.
    bFitRINoise = 1;
    Bottom.bFloated = 1;
    window->LoadFileSet(WriteExperiment("run.xp", kAllValues));

    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"s1.ra1", "s2.ra1"}));
    EXPECT_EQ(menu().title(), "SEDIMENTATION ANALYSIS -> " + folder + "s1.ra1...");
    EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 1.01f);
    // The setting is a ratio, not the number in the file: 0.001002 gives 1 here, and 0.002004
    // gives 2 in a later test.
    EXPECT_FLOAT_EQ(SolutionParams.fRelViscosity, 1.0f);
    EXPECT_FLOAT_EQ(SolutionParams.fVbar, 0.72f);
    // A derived value, absent from the file: it has to be computed again from the new density and
    // vbar, 1.01 * 0.72 = 0.7272.
    EXPECT_FLOAT_EQ(SolutionParams.fVRho, 1.01f * 0.72f);
    EXPECT_FLOAT_EQ(Meniscus.fValue, 5.95f);
    EXPECT_FLOAT_EQ(Bottom.fValue, 7.25f);
    // Meniscus and bottom are held twice, in their own records and in the model's parameter array,
    // and a load has to keep both copies equal.
    EXPECT_FLOAT_EQ(ModelParams.pValue[13], 5.95f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], 7.25f);
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.0f);
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMin, 5.9f);
    EXPECT_FLOAT_EQ(FitControl.fBottomMax, 7.28f);
    EXPECT_FLOAT_EQ(FitControl.fBottomMin, 7.22f);
    EXPECT_FLOAT_EQ(FitLeftLim, 6.1f);
    EXPECT_FLOAT_EQ(FitRightLim, 7.1f);
    // The fit indexes follow the limits: radii 6.0 + 0.02 (k - 1).
    EXPECT_EQ(piFitFirst[1], 6);
    // Point 6 lies at 6.0 + 0.02 * 5 = 6.1 and point 56 at 6.0 + 0.02 * 55 = 7.1, so a point
    // exactly on a limit belongs to the fit.
    EXPECT_EQ(piFitLast[1], 56);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bFitRINoise, 0);  // 0.5 clears the flag
    EXPECT_EQ(Baseline.bFloated, 1);
    EXPECT_EQ(Bottom.bFloated, 0);
    EXPECT_EQ(Meniscus.bFloated, 1);
    EXPECT_EQ(nLoadEveryNth, 1);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
}

TEST_F(LoadFileSet, AFileEndingEarlyAppliesOnlyTheLinesItHas) {
    const struct {
        const char* label;
        std::size_t lines;  // value lines after line 3
        bool limitsSet;
    } cases[] = {{"three lines", 0, false}, {"ends after line 14", 11, true}};
    for (const auto& c : cases) {
        // Clears the data of the row before; the settings below then get values that differ from
        // the file's, so that one left alone can be told from one applied.
        ResetDataState();
        SolutionParams.fBufferDensity = 0.99f;
        FitControl.bFitTINoise = 0;
        Meniscus.bFloated = 0;
        FitLeftLim = 6.05f;
        FitRightLim = 7.15f;
        const std::vector<std::string> lines(kAllValues.begin(), kAllValues.begin() + c.lines);
        window->LoadFileSet(WriteExperiment("run.xp", lines));
        EXPECT_EQ(nScans, 2) << c.label;
        EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, c.limitsSet ? 1.01f : 0.99f) << c.label;
        EXPECT_FLOAT_EQ(FitLeftLim, c.limitsSet ? 6.1f : 6.05f) << c.label;
        EXPECT_FLOAT_EQ(FitRightLim, c.limitsSet ? 7.1f : 7.15f) << c.label;
        EXPECT_EQ(FitControl.bFitTINoise, 0) << c.label;
        EXPECT_EQ(Meniscus.bFloated, 0) << c.label;
    }
}

TEST_F(LoadFileSet, RefusalsChangeNothing) {
    const struct {
        const char* label;
        std::string text;
        std::string message;
    } cases[] = {
        {"equilibrium experiment", "3 (ExperimentType: SEDEQUILIBRIUM)\nd\n\"/d\" \" a.ra1\"\n",
         "can only load xp files from sedimentation velocity"},
        {"old format", "0\nd\n/d a.ra1\n", "old XP-file format (use newer version of corvane)"},
        {"broken line 3", "0\nd\n\"/d\n", "no scan folder and scan names in line 3 of "},
        {"folder too long", "0\nd\n\"/" + std::string(300, 'f') + "\" \" a.ra1\"\n",
         "scan folder or scan names too long in "},
    };
    for (const auto& c : cases) {
        // Loaded afresh for each row, so that a row which wrongly replaced the set cannot spoil
        // the next one's comparison.
        LoadDirectly(WriteScans({"old1.ra1", "old2.ra1"}));
        Meniscus.fValue = 5.9f;
        WriteFile(folder + "bad.xp", c.text);
        window->LoadFileSet(folder + "bad.xp");
        // Two of the messages break off before the file they speak of, so the box is matched by a
        // part of its text.
        EXPECT_TRUE(session.shownBox(c.message)) << c.label << session.transcriptText();
        EXPECT_EQ(CaptionOf(c.message), "ERROR") << c.label;
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"old1.ra1", "old2.ra1"})) << c.label;
        EXPECT_FLOAT_EQ(Meniscus.fValue, 5.9f) << c.label;
    }

    window->LoadFileSet(folder + "missing.xp");
    EXPECT_EQ(CaptionOf("could not open " + folder + "missing.xp"), "ERROR");

    // A folder, an empty file or one that does not begin with a number is
    // refused with the reason.
    std::filesystem::create_directories(folder + "folder.xp");
    window->LoadFileSet(folder + "folder.xp");
    EXPECT_EQ(
        CaptionOf("could not open " + folder + "folder.xp: it is a folder, not an experiment file"),
        "ERROR");
    for (const char* text : {"", "SEDVELOCITY\n", "\x01\xff garbage"}) {
        // The three texts share one path and one message; without this, the box of an earlier text
        // would satisfy the check for a later one.
        session.clearTranscript();
        WriteFile(folder + "quiet.xp", text);
        window->LoadFileSet(folder + "quiet.xp");
        EXPECT_EQ(CaptionOf(folder + "quiet.xp is not an experiment file: it is empty or its "
                                     "first line holds no experiment type"),
                  "ERROR")
            << session.transcriptText();
        // Still the two old scans loaded in the last row of the table.
        EXPECT_EQ(nScans, 2);
    }
}

// A value that cannot be a setting refuses the whole file: its scans
// without its settings would be analysed with the wrong meniscus and limits.
TEST_F(LoadFileSet, AValueThatIsNoSettingIsNamedAndNothingIsLoaded) {
    const struct {
        std::size_t index;  // of the value line replaced (line 4 + index)
        std::string value;
        std::string said;
    } cases[] = {
        {0, "nan (fBufferDensity)", "line 4: nan is not a finite number"},
        {3, "inf (Meniscus)", "line 7: inf is not a finite number"},
        {9, "1e300 (FitLeftLim)", "line 13: 1e300 is not a finite number"},
        {17, "yes (blocalVaryMeniscus)", "line 21: yes (blocalVaryMeniscus) is not a number"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        // The old scans have other names than the s1.ra1 and s2.ra1 of the experiment, so a load
        // of the scans without the settings would show.
        LoadDirectly(WriteScans({"old1.ra1", "old2.ra1"}));
        Meniscus.fValue = 6.0f;
        FitLeftLim = 6.01f;
        SolutionParams.fBufferDensity = 0.99f;
        std::vector<std::string> lines = kAllValues;
        lines[c.index] = c.value;
        const std::string path = WriteExperiment("run.xp", lines);
        window->LoadFileSet(path);
        // Compares the full list of boxes, so a second box fails the test too.
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{path + ", " + c.said +
                                                       "\nnothing was loaded from the experiment "
                                                       "file"});
        EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"old1.ra1", "old2.ra1"}));
        EXPECT_FLOAT_EQ(Meniscus.fValue, 6.0f);
        EXPECT_FLOAT_EQ(FitLeftLim, 6.01f);
        EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 0.99f);
    }
}

TEST_F(LoadFileSet, RelativeFolderAndSingleNameAndForeignKeys) {
    const std::string sub = folder + "_set2/";
    std::filesystem::create_directories(sub);
    WriteScan("only.ra1", 1000, true, sub);
    WriteFile(folder + "rel.xp",
              "0\nd\n\"_set2\" \" only.ra1\"\n1.2 (SomethingElse)\n0.002004 (Meniscus)\n");
    window->LoadFileSet(folder + "rel.xp");
    EXPECT_EQ(LoadedNames(), std::vector<std::string>{"only.ra1"});
    EXPECT_EQ(szDataFolder, sub);
    EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 1.2f);
    EXPECT_FLOAT_EQ(SolutionParams.fRelViscosity, 2.0f);
    EXPECT_FALSE(session.shownBox("only one file selected"));
}

TEST_F(LoadFileSet, NoScanLoadedIgnoresTheParameters) {
    // Here the folder keeps its closing slash, unlike in WriteExperiment, and the path in the
    // error box must still have just one.
    WriteFile(folder + "gone.xp", "0\nd\n\"" + folder + "\" \" gone1.ra1 gone2.ra1\"\n1.3\n");
    window->LoadFileSet(folder + "gone.xp");
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(CaptionOf(folder + "gone1.ra1"), "LOAD ERROR");
    // The test sets no density, so 1.0 is the value from before the load, which the file's 1.3
    // must not replace when none of its scans could be loaded.
    EXPECT_FLOAT_EQ(SolutionParams.fBufferDensity, 1.0f);
}

}  // namespace
