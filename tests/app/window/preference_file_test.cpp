/*
 * Checks how the preference file and the last-folder file are read and written, by comparing
 * global settings and file text before and after each call. Most reading tests set known globals,
 * take a snapshot with Current(), edit that copy into the expected result, read the file and
 * compare the whole snapshot, so a setting that changes unexpectedly fails too. The globals have
 * to be set before the snapshot is taken, and answers queued before the read that asks for them.
 * The last-folder tests work on a separate file and compare only paths.
 */
#include "app/window/preference_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/shell_fixture.h"
#include "numerics/sound_cues.h"
#include "platform/system.h"
#include "state/preference_settings.h"

namespace {

// The settings the preference file holds, for comparing them as a whole.
struct Settings {
    // The members follow the order of the file's entries, except that entries 9, 11 and 12 each
    // feed several members. Current() fills them by position, so a member added or moved here has
    // to be added or moved there as well.
    float radialResolution;
    int updateBitmap, updateResid, updateData, updateDist, playSounds, scanColor, wizard;
    int regMaxEnt, regTikhonov, regBoth, integrRanges, multipleThreads, neqThreads;
    int simplex, annealing, ml, suppressBaseline, lammThreads;
    float updateInterval;
    int loadG2, checkTimeStamps;
    double threshold;
    int errorPropagation;
    // Compares each member exactly, floating-point ones included. Expected values therefore have
    // to be computed with the same expression as the reader uses, such as 250 * 0.00001 + 1.0, and
    // not typed as a rounded decimal.
    friend bool operator==(const Settings&, const Settings&) = default;
};

// GoogleTest finds this overload by argument type and prints both snapshots when a comparison
// fails; without it the output would be raw bytes.
void PrintTo(const Settings& s, std::ostream* os) {
    *os << "{res " << s.radialResolution << ", bitmap " << s.updateBitmap << ", resid "
        << s.updateResid << ", data " << s.updateData << ", dist " << s.updateDist << ", sounds "
        << s.playSounds << ", colour " << s.scanColor << ", wizard " << s.wizard << ", reg "
        << s.regMaxEnt << s.regTikhonov << s.regBoth << ", ranges " << s.integrRanges
        << ", threads " << s.multipleThreads << "/" << s.neqThreads << ", alg " << s.simplex
        << s.annealing << s.ml << ", baseline " << s.suppressBaseline << ", lamm " << s.lammThreads
        << ", interval " << s.updateInterval << ", g2 " << s.loadG2 << ", stamps "
        << s.checkTimeStamps << ", threshold " << s.threshold << ", propagation "
        << s.errorPropagation << "}";
}

// Copies the globals by value, so the result does not follow later changes. Two neighbouring ints
// swapped here would still compile and would make the tests compare the wrong settings.
Settings Current() {
    return {fRadialResolution,
            bUpdateBitmapDuringFit,
            bUpdateResidPlotDuringFit,
            bUpdateDataPlotDuringFit,
            bUpdateDistPlotDuringFit,
            bPlaySounds,
            bScanColorFromTime,
            bWizardMessages,
            bRegMaxEnt,
            bRegTikhonov,
            bRegShowBoth,
            bIntegrRangesFromFile,
            bUseMultipleThreads,
            nNEQThreads,
            FitControl.bAlgSimplex,
            FitControl.bAlgAnnealing,
            FitControl.bAlgML,
            bSuppressBaselineCorrMaxEnt,
            nLammThreads,
            fMaxUpdateInterval,
            bAlwaysLoadG2,
            bCheckTimeStamps,
            dTimestampThreshold,
            bErrorPropagationSw};
}

// The built-in defaults, except that the regularization and the fit
// algorithm start on choices that the default file does not select, so that
// a file which leaves them alone shows it.
void StartFromDefaultsWithTikhonovAndAnnealing() {
    fRadialResolution = 0.001f;
    bUpdateBitmapDuringFit = bUpdateResidPlotDuringFit = 0;
    bUpdateDataPlotDuringFit = bUpdateDistPlotDuringFit = 0;
    bPlaySounds = 0;
    bScanColorFromTime = bWizardMessages = 1;
    bRegMaxEnt = 0;
    bRegTikhonov = 1;
    bRegShowBoth = 0;
    bIntegrRangesFromFile = 0;
    bUseMultipleThreads = 1;
    nNEQThreads = 2;
    // The whole record is reset first and the algorithm chosen afterwards; the other order would
    // wipe the choice.
    FitControl = FitControlRecord{};
    FitControl.bAlgSimplex = 0;
    FitControl.bAlgAnnealing = 1;
    FitControl.bAlgML = 0;
    bSuppressBaselineCorrMaxEnt = 1;
    nLammThreads = 2;
    fMaxUpdateInterval = 1.0f;
    bAlwaysLoadG2 = 0;
    bCheckTimeStamps = 1;
    dTimestampThreshold = 99 * 0.00001 + 1.0;  // as a file with the default threshold gives it
    bErrorPropagationSw = 0;
}

// Ends each line with a newline, the last one too, as the expected file texts have it. An empty
// list gives an empty string.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The full file with entry k replaced.
std::string FullFileWith(int k, const std::string& value) {
    // These nineteen values agree with the settings made by
    // StartFromDefaultsWithTikhonovAndAnnealing, for example 2 in entry 9 for Tikhonov and 2 in
    // entry 12 for annealing. Only the replaced entry can therefore move a setting.
    std::vector<std::string> lines = {"0.0010", "0", "0", "0", "0",   "0", "1",  "1",  "2", "0",
                                      "2",      "2", "1", "2", "1.0", "0", "99", "99", "0"};
    // Entries count from 1 and the vector from 0. The index is not checked, so k has to lie
    // between 1 and 19.
    lines[static_cast<std::size_t>(k - 1)] = value;
    return JoinedLines(lines);
}

// One file to read and what must follow from it. A null change means that the settings stay as
// they started.
struct ReadCase {
    const char* name;
    std::string file;
    std::vector<platform::Answer> answers;  // to the questions about entries 2 and 3
    std::function<void(Settings&)> change;  // from the starting settings
    const char* rewritten;                  // the file afterwards; null: unchanged
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

// Some entries carry more than one meaning. Entry 11 is both switch and count: "0" turns threading
// off and leaves one thread, "0.5" keeps it on with one, "6.9" gives six. Entry 9 takes 1 for
// MaxEnt, 2 for Tikhonov and 3 for both, and other values are ignored. Entry 18 counts
// hundred-thousandths above 1, so "250" becomes 1.0025.
const ReadCase kReadCases[] = {
    {"OneLineIsCompletedAndTheMissingSwitchesAsked",
     "0.0020\n",
     {platform::IdYes, platform::IdNo},
     [](Settings& s) { s.radialResolution = 0.002f, s.updateBitmap = 1; },
     "0.0020\n1\n0\n0\n0\n0\n1\n1\n2\n0\n2\n2\n1\n2\n1.0\n0\n99\n99\n0\n"},
    {"TwelveLinesTakeTheDefaultsOfTheRest",
     JoinedLines({"0.0050", "1", "1", "1", "1", "1", "0", "0", "3", "0", "4", "2"}),
     {},
     [](Settings& s) {
         // Entry 9 is "3", which selects both regularizations and clears Tikhonov alone; entry 11
         // is "4", hence four threads. The seven lines added to the file equal the starting
         // settings, so nothing else changes.
         s.radialResolution = 0.005f, s.updateBitmap = s.updateResid = s.updateData = 1;
         s.updateDist = s.playSounds = 1, s.scanColor = s.wizard = 0;
         s.regTikhonov = 0, s.regBoth = 1, s.neqThreads = 4;
     },
     "0.0050\n1\n1\n1\n1\n1\n0\n0\n3\n0\n4\n2\n1\n2\n1.0\n0\n99\n99\n0\n"},
    {"RegularizationOtherThanOneToThreeChangesNothing", FullFileWith(9, "0"), {}, nullptr, nullptr},
    {"RegularizationTwoPointFiveChangesNothing", FullFileWith(9, "2.5"), {}, nullptr, nullptr},
    {"RegularizationOneSelectsMaxEnt",
     FullFileWith(9, "1"),
     {},
     [](Settings& s) { s.regMaxEnt = 1, s.regTikhonov = 0; },
     nullptr},
    {"FitAlgorithmOutOfRangeChangesNothing", FullFileWith(12, "0"), {}, nullptr, nullptr},
    {"FitAlgorithmFourChangesNothing", FullFileWith(12, "4"), {}, nullptr, nullptr},
    {"AnotherFitAlgorithmIsSelectedAndStored",
     FullFileWith(12, "3"),
     {},
     [](Settings& s) { s.annealing = 0, s.ml = 1; },
     "0.0010\n0\n0\n0\n0\n0\n1\n1\n2\n0\n2\n3\n1\n2\n1.0\n0\n99\n99\n0\n"},
    {"ZeroThreadsSwitchThreadingOff",
     FullFileWith(11, "0"),
     {},
     [](Settings& s) { s.multipleThreads = 0, s.neqThreads = 1; },
     nullptr},
    {"AFractionOfAThreadIsOneThread",
     FullFileWith(11, "0.5"),
     {},
     [](Settings& s) { s.neqThreads = 1; },
     nullptr},
    {"ThreadsAreCountedByTheIntegerPart",
     FullFileWith(11, "6.9"),
     {},
     [](Settings& s) { s.neqThreads = 6; },
     nullptr},
    {"NegativeLammThreadsAreOne",
     FullFileWith(14, "-3"),
     {},
     [](Settings& s) { s.lammThreads = 1; },
     nullptr},
    {"AFractionOfALammThreadIsOne",
     FullFileWith(14, "0.7"),
     {},
     [](Settings& s) { s.lammThreads = 1; },
     nullptr},
    {"ZeroUpdateIntervalIsOneSecond", FullFileWith(15, "0"), {}, nullptr, nullptr},
    {"NegativeUpdateIntervalIsOneSecond", FullFileWith(15, "-2.5"), {}, nullptr, nullptr},
    {"UpdateIntervalIsTaken",
     FullFileWith(15, "2.5"),
     {},
     [](Settings& s) { s.updateInterval = 2.5f; },
     nullptr},
    {"NegativeTimestampEntrySwitchesTheCheckOff",
     FullFileWith(17, "-100"),
     {},
     [](Settings& s) { s.checkTimeStamps = 0; },
     nullptr},
    {"ThresholdIsReadInHundredThousandths",
     FullFileWith(18, "250"),
     {},
     [](Settings& s) { s.threshold = 250 * 0.00001 + 1.0; },
     nullptr},
    {"TheDefaultThresholdReadsBackAsWritten",
     FullFileWith(18, "99"),
     {},
     [](Settings& s) { s.threshold = 99 * 0.00001 + 1.0; },
     nullptr},
    {"AThresholdBeyondItsRangeChangesNothing", FullFileWith(18, "1e10"), {}, nullptr, nullptr},
    {"AResolutionOfZeroChangesNothing", FullFileWith(1, "0"), {}, nullptr, nullptr},
    {"ANegativeResolutionChangesNothing", FullFileWith(1, "-0.002"), {}, nullptr, nullptr},
    {"AResolutionFinerThanAThousandthIsTaken",
     FullFileWith(1, "0.0004"),
     {},
     [](Settings& s) { s.radialResolution = 0.0004f; },
     nullptr},
    {"CrLfLinesReadLikeLf",
     "0.0010\r\n1\r\n1\r\n0\r\n0\r\n0\r\n1\r\n1\r\n2\r\n0\r\n2\r\n2\r\n"
     "1\r\n2\r\n1.0\r\n0\r\n99\r\n99\r\n0\r\n",
     {},
     [](Settings& s) { s.updateBitmap = s.updateResid = 1; },
     nullptr},
};

// ShellFixture is a plain fixture, so the parameter is mixed in through WithParamInterface.
class PreferenceFileRead : public ShellFixture, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(PreferenceFileRead, AppliesEntriesAndCompletesShortFiles) {
    const ReadCase& c = GetParam();
    WriteFile(szPrefsFile, c.file);
    StartFromDefaultsWithTikhonovAndAnnealing();
    Settings expected = Current();
    // A null entry in the table becomes an empty std::function, and calling one throws.
    if (c.change) {
        c.change(expected);
    }
    // The answers are matched to the questions by this fragment and have to be waiting before the
    // read, which asks while it completes a short file.
    for (platform::Answer answer : c.answers) {
        session.answer(answer, "during fit?");
    }

    EXPECT_TRUE(ReadProgramPreferences());

    EXPECT_EQ(Current(), expected);
    // With no rewritten text the file must be the same byte for byte; the CR LF case thus shows
    // that reading does not convert line ends.
    EXPECT_EQ(ReadFile(szPrefsFile), c.rewritten ? std::string(c.rewritten) : c.file);
    // Only the questions about missing switches carry this caption, so an error box during a read
    // that should succeed fails here.
    for (const auto& e : session.events(platform::headless::Event::Kind::Box)) {
        EXPECT_EQ(e.caption, "SET PREFERENCE");
    }
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

// GoogleTest builds the test names from this text, so each case name has to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PreferenceFileRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

using PreferenceFile = ShellFixture;

// A missing file is the first start: nothing is said. One that exists but
// holds no entry is said (its own test: preference_faults_test).
TEST_F(PreferenceFile, MissingOrEmptyFileChangesNothing) {
    StartFromDefaultsWithTikhonovAndAnnealing();
    const Settings before = Current();
    // The silence is checked for the missing file alone, before the two files below that do cause
    // a message.
    EXPECT_FALSE(ReadProgramPreferences());
    EXPECT_TRUE(session.transcript().empty()) << session.transcriptText();
    WriteFile(szPrefsFile, "");
    EXPECT_FALSE(ReadProgramPreferences());
    WriteFile(szPrefsFile, "no numbers here\n");
    EXPECT_FALSE(ReadProgramPreferences());
    EXPECT_EQ(Current(), before);
}

TEST_F(PreferenceFile, SingleEntriesAreStoredAsFloatsAndReadBackTheSame) {
    ASSERT_TRUE(SaveProgramPreferences());
    // Pairs of entry number and new value. Entry 12 is set to 2, the annealing choice that the
    // starting settings already have, so it does not appear among the expected changes.
    const std::pair<int, int> entries[] = {{2, 1},  {6, 1},  {9, 3},  {11, 5}, {12, 2},
                                           {13, 0}, {14, 3}, {17, 0}, {19, 1}};
    for (const auto& [k, value] : entries) {
        EXPECT_TRUE(SetProgramPreference(k, value)) << k;
    }
    const std::string written = ReadFile(szPrefsFile);
    // Two lines of nine characters each. Entry 1 was never set here, yet it too has six decimals:
    // setting one entry rewrites the other lines in the same format.
    EXPECT_EQ(written.substr(0, 18), "0.001000\n1.000000\n");

    // Puts the globals back, so that the differences listed below can come only from the file.
    StartFromDefaultsWithTikhonovAndAnnealing();
    Settings expected = Current();
    expected.updateBitmap = 1, expected.playSounds = 1;
    expected.regTikhonov = 0, expected.regBoth = 1;
    expected.neqThreads = 5, expected.suppressBaseline = 0, expected.lammThreads = 3;
    expected.checkTimeStamps = 0, expected.errorPropagation = 1;
    ASSERT_TRUE(ReadProgramPreferences());
    EXPECT_EQ(Current(), expected);
    EXPECT_EQ(ReadFile(szPrefsFile), written) << "reading a complete file rewrites nothing";
}

// One entry is replaced in a file long enough; a missing or short file is
// written whole from the settings (which the caller has set), so that the
// save is not lost.
TEST_F(PreferenceFile, SingleEntryReplacesItsLineOrWritesTheWholeFile) {
    // No file exists yet, so the call below writes all entries from the globals. The global has to
    // hold the new value by then, or the old one would be saved.
    bPlaySounds = 1;
    EXPECT_TRUE(SetProgramPreference(6, 1));
    ASSERT_TRUE(platform::fileExists(szPrefsFile));
    bPlaySounds = 0;
    ASSERT_TRUE(ReadProgramPreferences());
    EXPECT_EQ(bPlaySounds, 1);
    // Three lines are long enough for entry 3, which is replaced while the file keeps its three
    // lines. Entry 4 lies beyond the end, so the next call writes the full file instead.
    WriteFile(szPrefsFile, "0.0010\n0\n0\n");
    EXPECT_TRUE(SetProgramPreference(3, 1));
    EXPECT_EQ(ReadFile(szPrefsFile), "0.001000\n0.000000\n1.000000\n");
    EXPECT_TRUE(SetProgramPreference(4, 1));
    const std::string whole = ReadFile(szPrefsFile);
    EXPECT_EQ(std::count(whole.begin(), whole.end(), '\n'), kPreferenceEntries);
}

// A threshold and check switch to save, with the text expected in entries 17 and 18.
struct TimestampCase {
    double threshold;
    bool check;
    const char* entry17;
    const char* entry18;
};

// The check switch always reads back as it was written, also for
// thresholds at or below 1.00001 whose hundred-thousandths round to 0.
TEST_F(PreferenceFile, TimestampCheckReadsBackAsWritten) {
    // Entry 18 is the excess over 1 in hundred-thousandths, rounded down. 1.001 is stored as a
    // double slightly below its value and gives 99, not 100; 0.99 gives -1001. Entry 17 carries
    // the switch in its sign: positive means on, zero or less means off. With the check on it is
    // therefore at least 1, even where entry 18 is 0 or negative, and with the check off it is at
    // most 0, as for 0.99.
    const TimestampCase cases[] = {
        {1.001, true, "99", "99"},   {1.001, false, "-100", "99"},   {1.00001, true, "1", "1"},
        {1.000005, true, "1", "0"},  {1.0, true, "1", "0"},          {0.99, true, "1", "-1001"},
        {0.99, false, "0", "-1001"}, {1.05, false, "-5001", "5000"},
    };
    for (const TimestampCase& c : cases) {
        dTimestampThreshold = c.threshold;
        bCheckTimeStamps = c.check;
        ASSERT_TRUE(SaveProgramPreferences());
        const std::string file = ReadFile(szPrefsFile);
        // Matches the last three entries as whole lines. The leading newline keeps "99" from
        // matching the end of a longer number, and the closing 0 is entry 19, error propagation
        // switched off.
        EXPECT_NE(file.find(std::string("\n") + c.entry17 + "\n" + c.entry18 + "\n0\n"),
                  std::string::npos)
            << c.threshold << " " << c.check << ":\n"
            << file;
        // Turned to the opposite value, so the read has to restore it for the check to pass.
        bCheckTimeStamps = !c.check;
        ASSERT_TRUE(ReadProgramPreferences());
        EXPECT_EQ(bCheckTimeStamps, c.check) << c.threshold;
    }
}

TEST_F(PreferenceFile, UnwritableFileIsReportedWithTheSystemsReason) {
    // The folder "missing" is never created, so opening the file fails with the system's reason
    // quoted in the box below.
    szPrefsFile = session.programFolder() + "/missing/velmorparams.ini";
    EXPECT_FALSE(SaveProgramPreferences());
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    // Stops the test here when the count is wrong, because the lines below index the first box.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ERROR");
    // The folder is called the directory, and the file is named.
    EXPECT_EQ(boxes[0].text,
              "could not write to disk into directory " + session.programFolder() +
                  "/missing/ \nPlease generate directory or make write-accessible\n" + szPrefsFile +
                  "\nNo such file or directory");
    EXPECT_EQ(boxes[0].icon, platform::Icon::Stop);
}

// An entry that is not a finite number refuses the whole file: the box names
// the line and the value, and no setting changes.
TEST_F(PreferenceFile, ANonFiniteEntryRefusesTheFile) {
    StartFromDefaultsWithTikhonovAndAnnealing();
    const Settings before = Current();
    // The entry number serves as the expected line number too, because FullFileWith writes one
    // entry to a line.
    for (const auto& [entry, value] : {std::pair{18, "nan"}, std::pair{1, "inf"}}) {
        // Each round expects exactly one box, so the box of the round before has to go.
        session.clearTranscript();
        WriteFile(szPrefsFile, FullFileWith(entry, value));
        EXPECT_FALSE(ReadProgramPreferences());
        EXPECT_EQ(Current(), before);
        const auto boxes = session.events(platform::headless::Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "the preference file could not be read: " + szPrefsFile +
                                     ", line " + std::to_string(entry) + ": " + value +
                                     " is not a finite number\nthe default settings are used");
    }
}

// A threshold far beyond what the entry holds (typed as 1e6 hundred-
// thousandths and more) is written as the largest entry, not as whatever an
// out-of-range conversion gives.
TEST_F(PreferenceFile, AnEnormousThresholdIsWrittenAsTheLargestEntry) {
    // The excess over 1 comes to about 1e15 hundred-thousandths, far more than a 32-bit int holds.
    // Both timestamp entries stop at 1000000000 instead.
    dTimestampThreshold = 1e10;
    bCheckTimeStamps = 1;
    ASSERT_TRUE(SaveProgramPreferences());
    EXPECT_NE(ReadFile(szPrefsFile).find("\n1000000000\n1000000000\n"), std::string::npos)
        << ReadFile(szPrefsFile);
}

using LastFolderFile = ShellFixture;

// Only a dot in the last part of the path starts an extension: ".ra1" is cut, while the dot in
// "run.2" belongs to a folder and stays. The exact comparisons also show that a shorter path
// leaves nothing behind of a longer one saved before it.
TEST_F(LastFolderFile, StoresThePathWithoutExtension) {
    SaveLastDataDirectory("/data/run1/scan00012.ra1");
    EXPECT_EQ(ReadFile(szLastFolderFile), "/data/run1/scan00012");
    SaveLastDataDirectory("/data/run1");
    EXPECT_EQ(ReadFile(szLastFolderFile), "/data/run1");
    SaveLastDataDirectory("/data/run.2/list");
    EXPECT_EQ(ReadFile(szLastFolderFile), "/data/run.2/list");
}

// The folder is the stored text up to and including its last slash. "/data/run1" without a closing
// slash therefore reads as "/data/", with "run1" taken for a file name, and a line end after the
// name is dropped along with it.
TEST_F(LastFolderFile, ReadsTheFolderOfTheStoredPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/run1/scan00012", "/data/run1/"},
        {"/data", "/"},
        {"/data/run1/", "/data/run1/"},
        {"/data/run1\r\n", "/data/"},
    };
    for (const auto& [stored, folder] : cases) {
        WriteFile(szLastFolderFile, stored);
        // A value no case expects, so a read that returns true without filling the output is
        // noticed.
        std::string read = "unchanged";
        EXPECT_TRUE(ReadLastDataDirectory(read));
        EXPECT_EQ(read, folder) << stored;
    }
}

TEST_F(LastFolderFile, LongPathsAreReadWhole) {
    std::string folder = "/data";
    // Starts at 5 characters and adds 26 in each pass, ending at 317 after twelve. A buffer of 300
    // characters would cut the path.
    while (folder.size() < 300) {
        folder += "/a_rather_long_folder_name";
    }
    SaveLastDataDirectory(folder + "/scan.ip1");
    std::string read;
    ASSERT_TRUE(ReadLastDataDirectory(read));
    EXPECT_EQ(read, folder + "/");
}

TEST_F(LastFolderFile, UnreadableFileLeavesTheOutputAlone) {
    // Removing a file that is not there is no error for std::filesystem::remove, so the test does
    // not depend on whether the fixture made one.
    std::filesystem::remove(szLastFolderFile);
    // The caller's own default has to survive a failed read, so the output starts with a usable
    // folder.
    std::string read = "/home/user/";
    EXPECT_FALSE(ReadLastDataDirectory(read));
    EXPECT_EQ(read, "/home/user/");
}

}  // namespace
