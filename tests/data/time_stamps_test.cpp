/*
 * Tests how the elapsed times recorded in scan files are compared with the write times of those
 * files, and how the times are then corrected or restored. The fixture writes small scan files
 * into a folder of its own, sets their write times, and loads them into the global data set.
 * Answers to dialogs are scripted on a headless session before the call that asks for them, and
 * the boxes, prompts and opened files are read from its transcript afterwards. Scan numbers follow
 * the load order while reports, lists and reference picks follow the time order, so many runs are
 * loaded out of order to keep the two apart.
 */
#include "data/time_stamps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/file_list.h"
#include "data/load_data.h"
#include "data/scan_file.h"
#include "data/speed_steps.h"
#include "data/time_stamp_files.h"
#include "numerics/arrays.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

// A wall-clock second in November 2023 as the first scan's write time.
constexpr double kBase = 1700000000.0;

// The C library's date text of a time, without its line end.
std::string CDate(double seconds) {
    // The cast drops any fraction of a second. ctime works in the local time zone, so the expected
    // text follows the machine the test runs on.
    const auto t = static_cast<std::time_t>(seconds);
    std::string text = std::ctime(&t);
    // ctime gives 24 characters of date and then a line feed, which is cut off here.
    return text.substr(0, 24);
}

struct StampedScan {
    std::string name;
    double recorded;     // elapsed time in the header line, s
    double fileSeconds;  // write time of the file, s after kBase
    std::string description = "scan";
};

class TimeStampTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter keeps
        // the tests within one process apart, so no test finds files left by another.
        static std::atomic<int> serial{0};
        folder_ =
            std::filesystem::temp_directory_path() /
            ("velmor_time_stamps_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(folder_);
        // Several expectations rest on this threshold: a factor of 1.003333 lies above it and a
        // manual 1.0 below it.
        dTimestampThreshold = 1.001;
        bEquilibriumData = 0;
        bLoadingMultiSpeed = 0;
        bFluorescenceData = 0;
        bIntensityData = 0;
        bUseSpeedSteps = 0;
    }
    void TearDown() override {
        FreeDataSet();
        FreeFileList();
        // The threshold goes back to the value it had before the test, while the flags are simply
        // cleared.
        dTimestampThreshold = threshold_;
        bEquilibriumData = 0;
        bLoadingMultiSpeed = 0;
        bFluorescenceData = 0;
        bIntensityData = 0;
        bUseSpeedSteps = 0;
        // The error code overload keeps a failed clean-up from throwing out of TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    std::string fileText(const std::string& name) const {
        std::ifstream in(path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::vector<std::string> fileLines(const std::string& name) const {
        std::vector<std::string> lines;
        std::ifstream in(path(name));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    void setWriteTime(const std::string& name, double seconds) const {
        const std::uint64_t t = platform::fileTimeFromUnixSeconds(kBase + seconds);
        // A failed ASSERT leaves only this helper, not the test that called it, though the test is
        // still marked as failed.
        ASSERT_TRUE(platform::setFileTimes(path(name), {0, t, t}));
    }

    // A scan file of the type with three rows, written at kBase + fileSeconds.
    void writeScan(const StampedScan& scan,
                   const std::string& rows =
                       "6.00 0.1 0.01\n6.01 0.2 0.01\n"
                       "6.02 0.3 0.01\n",
                   char type = 'R') const {
        // The stream is a temporary that closes at the end of this statement. The write time has
        // to be set after that, since a later flush would replace it with the present time. The
        // w^2t value grows in step with the recorded time: 600 s gives 1.6449e10, which is omega
        // squared times 600 at 50,000 rpm. The stream prints six significant digits, enough for a
        // recorded time such as 1000.05.
        std::ofstream(path(scan.name)) << scan.description << "\n"
                                       << type << " 2 20.0 50000 " << scan.recorded << " "
                                       << 1.6449e10 * scan.recorded / 600 << " 280 1\n"
                                       << rows;
        setWriteTime(scan.name, scan.fileSeconds);
    }

    // Writes the scans and loads them as the loaders leave a data set: the
    // headers and arrays of each file in the given order, the time order, the
    // names and the folder. Intensity scans keep their signal columns
    // exchanged, as the loaders keep them.
    void load(const std::vector<StampedScan>& scans,
              const std::string& rows =
                  "6.00 0.1 0.01\n"
                  "6.01 0.2 0.01\n"
                  "6.02 0.3 0.01\n",
              char type = 'R') {
        const int n = static_cast<int>(scans.size());
        AllocateScanArrays(n);
        // Scans count from 1 in the global arrays but from 0 in the vector, hence the i - 1.
        for (int i = 1; i <= n; ++i) {
            writeScan(scans[i - 1], rows, type);
            ASSERT_EQ(ReadScanFile(path(scans[i - 1].name).c_str(), &pScanHeaders[i], &pnPoints[i],
                                   &ppRadius[i], &ppData[i], &ppThirdColumn[i], nullptr, 0),
                      1);
            if (bIntensityData) {
                std::swap(ppData[i], ppThirdColumn[i]);
            }
            ppFileNames[i] = scans[i - 1].name;
            ppFilePaths[i] = path(scans[i - 1].name);
            piScanOrder[i] = i;
        }
        // Needs the headers of the whole set, so it runs after the loop. Slot 0 is left out
        // because scans count from 1, and the stable sort keeps scans with equal times in load
        // order.
        std::stable_sort(piScanOrder.begin() + 1, piScanOrder.end(), [](int a, int b) {
            return pScanHeaders[a].dTime < pScanHeaders[b].dTime;
        });
        nScans = n;
        // The trailing slash lets a file name be appended directly.
        szDataFolder = folder_.string() + "/";
    }

    // The three scans of a run whose files span 3612 s while the recorded
    // times span 3600 s, loaded out of time order.
    void loadDilatedRun() {
        // Scan 1 is c.ra2, scan 2 is a.ra2 and scan 3 is b.ra2, so the time order is 2, 3, 1. The
        // factor is 3612 / 3600 = 1.003333.
        load({{"c.ra2", 4200, 3612, "scan c"},
              {"a.ra2", 600, 0, "scan a"},
              {"b.ra2", 2400, 1800, "scan b"}});
    }

    double analyse(bool show = false) {
        // Starts at -1, a value no test expects, so an analysis that leaves the flag unset is
        // noticed.
        int failed = -1;
        const double factor = WriteTimeStampAnalysis(show, &failed);
        failed_ = failed;
        return factor;
    }

    platform::headless::Session session_;
    std::filesystem::path folder_;
    int failed_ = -1;
    // Read when the fixture is built, before SetUp sets the threshold for the test.
    double threshold_ = dTimestampThreshold;
};

// --- helpers ------------------------------------------------------------------

TEST_F(TimeStampTest, WriteTimeIsTakenInWholeSecondsAndDatedAsTheCLibraryDoes) {
    std::ofstream(path("x.ra1")) << "x\n";
    // The three quarters of a second must be dropped, not rounded up: 12.75 becomes 12.
    const std::uint64_t t = platform::fileTimeFromUnixSeconds(kBase + 12.75);
    ASSERT_TRUE(platform::setFileTimes(path("x.ra1"), {0, t, t}));
    double seconds = 0;
    ASSERT_TRUE(ScanFileWriteSeconds(path("x.ra1"), &seconds));
    EXPECT_EQ(seconds, kBase + 12);
    // The second time lies 5 days, 1 hour, 2 minutes and 3 seconds after the first, so each part
    // of the date text changes. Zero is the start of the Unix epoch.
    for (double s : {kBase, kBase + 5 * 86400.0 + 3723, 0.0}) {
        EXPECT_EQ(FileDateText(s), CDate(s)) << s;
        EXPECT_EQ(FileDateText(s).size(), 24u);
    }
}

TEST_F(TimeStampTest, MissingFileHasNoWriteTimeAndIsReported) {
    double seconds = -1;
    EXPECT_FALSE(ScanFileWriteSeconds(path("gone.ra1"), &seconds));
    // A failed read leaves the caller's value untouched.
    EXPECT_EQ(seconds, -1);
    EXPECT_TRUE(session_.shownBox("\n\aAttention: could not open " + path("gone.ra1")));
}

// --- survey of the marks ------------------------------------------------------

TEST_F(TimeStampTest, SurveyOfMarksOverTheScansInTimeOrder) {
    const std::string ok = "[T OK]scan", corrected = "[TIMESTAMP CORRECTED 1.002000]scan";
    // The cases fit two rules. There is nothing to do when both the earliest and the latest scan
    // carry a mark, whatever lies between them. The marks count as mixed when the earliest scan
    // has one and a later scan has none; an unmarked earliest scan gives 0 even if all later ones
    // are marked.
    struct Case {
        std::string earliest, middle, latest;
        bool nothingToDo;
        int mixed;
    } cases[] = {
        {"scan", "scan", "scan", false, 0},    {ok, ok, ok, true, 0},
        {corrected, ok, ok, true, 0},          {ok, "scan", ok, true, 1},
        {ok, "scan", "scan", false, 1},        {"scan", ok, ok, false, 0},
        {"scan", "scan", corrected, false, 0},
    };
    for (const Case& c : cases) {
        // Loaded latest first, so that file order and time order differ.
        load({{"3.ra1", 3000, 3000, c.latest},
              {"1.ra1", 1000, 1000, c.earliest},
              {"2.ra1", 2000, 2000, c.middle}});
        int mixed = -1;
        EXPECT_EQ(SurveyTimeStampTags(&mixed), c.nothingToDo)
            << c.earliest << " " << c.middle << " " << c.latest;
        EXPECT_EQ(mixed, c.mixed) << c.earliest << " " << c.middle << " " << c.latest;
        // The next case allocates the global arrays anew, so the old set is released first.
        FreeDataSet();
    }
}

TEST_F(TimeStampTest, SurveyWithoutScansOrOfFluorescenceAboveTheDefaultThreshold) {
    int mixed = -1;
    EXPECT_TRUE(SurveyTimeStampTags(&mixed));
    EXPECT_EQ(mixed, 0);
    load({{"1.ra1", 0, 0}, {"2.ra1", 3600, 3600}});
    bFluorescenceData = 1;
    // Fluorescence data with a threshold above 1.001 need no check. Back at 1.001 the same
    // unmarked scans do need one, which shows that the flag alone does not skip it.
    dTimestampThreshold = 1.002;
    EXPECT_TRUE(SurveyTimeStampTags(&mixed));
    dTimestampThreshold = 1.001;
    EXPECT_FALSE(SurveyTimeStampTags(&mixed));
}

TEST_F(TimeStampTest, SurveyOfOneScanLeavesTheCheckToRun) {
    load({{"1.ra1", 0, 0, "[T OK]scan"}});
    int mixed = -1;
    // A mark on a single scan does not end the matter here; it is the analysis that returns factor
    // 1.0 for one scan.
    EXPECT_FALSE(SurveyTimeStampTags(&mixed));
    EXPECT_EQ(mixed, 0);
}

// --- the analysis ---------------------------------------------------------------

TEST_F(TimeStampTest, FileSpanOverRecordedSpanGivesTheDilationFactor) {
    loadDilatedRun();
    // Only the first and last scan in time set the factor: (3612 - 0) / (4200 - 600). The middle
    // scan, at 1800 s on both clocks, has no part in it.
    EXPECT_NEAR(analyse(), 3612.0 / 3600.0, 1e-12);
    EXPECT_EQ(failed_, 0);
    EXPECT_EQ(nListFiles, 0);  // the list was only rebuilt for the analysis
    EXPECT_EQ(bDataChanged, 1);
}

TEST_F(TimeStampTest, ReportHasOneLinePerScanAndTheFactor) {
    loadDilatedRun();
    analyse(true);
    // The discrepancy is the file difference less the recorded one, 3612 - 3600 = 12 for t3. The
    // residual is the recorded difference times the factor, less the file difference: 1800 *
    // 1.003333 - 1800 = 6 for t2, and 0 for t3 because that scan defines the factor.
    const std::string expected =
        "t1 = " + CDate(kBase) + "\n" +  //
        "t2 = " + CDate(kBase + 1800) +
        ", \tdelta-t(2-1) = 1800.0 sec, \t1800.0 elapsed time difference recorded in file; "
        "discrepancy = 0.0; [residual from OS projection = 6.000000]\n"
        "t3 = " +
        CDate(kBase + 3612) +
        ", \tdelta-t(3-1) = 3612.0 sec, \t3600.0 elapsed time difference recorded in file; "
        "discrepancy = 12.0; [residual from OS projection = 0.000000]\n"
        "\n\n--> correction factor (delta-file timestamp/delta-recorded time) = 1.003333\n";
    // The report takes the extension of the scans and lies in their folder.
    EXPECT_EQ(fileText("timestampanalysis.ra2"), expected);
    const auto opened = session_.events(Event::Kind::OpenTextFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, path("timestampanalysis.ra2"));
}

TEST_F(TimeStampTest, ReportIsNotShownWhenNotAsked) {
    loadDilatedRun();
    analyse(false);
    EXPECT_TRUE(std::filesystem::exists(path("timestampanalysis.ra2")));
    EXPECT_TRUE(session_.events(Event::Kind::OpenTextFile).empty());
}

TEST_F(TimeStampTest, ScansMoreThanSixtySecondsOffTheProjectionAreOutliers) {
    // Factor 2: the projection of a recorded difference is twice that difference.
    load({{"1.ra1", 0, 0},
          {"2.ra1", 1000, 1940},     // 60 s off: within the tolerance
          {"3.ra1", 1000.05, 1940},  // 60.1 s off
          {"4.ra1", 2000, 4061},     // 61 s the other way
          {"5.ra1", 3600, 7200}});
    // The residuals are 2000 - 1940 = 60 for scan 2, 2000.1 - 1940 = 60.1 for scan 3 and 4000 -
    // 4061 = -61 for scan 4. Exactly 60 still passes, and the sign does not matter.
    EXPECT_DOUBLE_EQ(analyse(), 2.0);
    // The first line belongs to t1, the reference, so the line at index k describes scan k + 1.
    const std::vector<std::string> lines = fileLines("timestampanalysis.ra1");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[1].rfind("t2 = ", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("OUTLIER " + path("3.ra1") + ": t3 = ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3].rfind("OUTLIER " + path("4.ra1") + ": t4 = ", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4].rfind("t5 = ", 0), 0u) << lines[4];
    EXPECT_NE(fileText("timestampanalysis.ra1")
                  .find("\n\n--> attention - found 2 files with odd time stamp (see above)"),
              std::string::npos);
}

TEST_F(TimeStampTest, FactorAtTheThresholdWritesNoReport) {
    loadDilatedRun();
    // The same division as in the analysis gives the same double, so the factor equals the
    // threshold exactly. A report needs a factor above it.
    dTimestampThreshold = 3612.0 / 3600.0;
    EXPECT_EQ(analyse(true), dTimestampThreshold);
    EXPECT_FALSE(std::filesystem::exists(path("timestampanalysis.ra2")));
    EXPECT_TRUE(session_.events(Event::Kind::OpenTextFile).empty());
}

TEST_F(TimeStampTest, AnalysisWithoutAUsableSpanGivesNoFactor) {
    // Two results stand for no usable factor. One scan gives 1.0, after which CheckTimeStamps asks
    // nothing; a span that is zero or too short gives 0.0, after which it offers manual entry.
    // Neither counts as a failure, so the failed flag stays 0.
    struct Case {
        const char* what;
        std::vector<StampedScan> scans;
        double factor;
    } cases[] = {
        {"one scan", {{"1.ra1", 0, 0}}, 1.0},
        {"recorded span of 59 s", {{"1.ra1", 0, 0}, {"2.ra1", 30, 400}, {"3.ra1", 59, 3600}}, 0.0},
        {"equal recorded times", {{"1.ra1", 100, 0}, {"2.ra1", 100, 3600}}, 0.0},
        {"equal file times", {{"1.ra1", 0, 0}, {"2.ra1", 1800, 0}, {"3.ra1", 3600, 0}}, 0.0},
    };
    for (const Case& c : cases) {
        load(c.scans);
        EXPECT_EQ(analyse(true), c.factor) << c.what;
        EXPECT_EQ(failed_, 0) << c.what;
        EXPECT_FALSE(std::filesystem::exists(path("timestampanalysis.ra1"))) << c.what;
        FreeDataSet();
    }
}

TEST_F(TimeStampTest, UnreadableFileTimesEndTheAnalysisWithFactorOne) {
    // Each position in time order is tried: the earliest, the middle and the latest scan.
    for (const char* missing : {"a.ra2", "b.ra2", "c.ra2"}) {
        loadDilatedRun();
        // Removed only after loading, so the headers are in memory and just the look at the file
        // time fails.
        std::filesystem::remove(path(missing));
        session_.clearTranscript();
        EXPECT_EQ(analyse(), 1.0) << missing;
        EXPECT_EQ(failed_, 1) << missing;
        EXPECT_TRUE(session_.shownBox("\n\aAttention: could not open " + path(missing))) << missing;
        EXPECT_FALSE(std::filesystem::exists(path("timestampanalysis.ra2")));
        EXPECT_EQ(nListFiles, 0);
        FreeDataSet();
    }
}

TEST_F(TimeStampTest, UnwritableReportIsReported) {
    loadDilatedRun();
    // A folder under the report's name makes opening it for writing fail, whatever rights the test
    // runs with.
    std::filesystem::create_directory(path("timestampanalysis.ra2"));
    EXPECT_EQ(analyse(), 1.0);
    EXPECT_EQ(failed_, 1);
    EXPECT_TRUE(session_.shownBox("could not open " + path("timestampanalysis.ra2")));
}

// --- the check and the corrected copies ----------------------------------------

TEST_F(TimeStampTest, AcceptedCorrectionWritesMarkedCopiesAndTheirList) {
    loadDilatedRun();
    // The scripted text is a part of the question, which is enough to match it.
    session_.answer(platform::IdYes, "save corrected files and reload?");
    ASSERT_TRUE(CheckTimeStamps());
    EXPECT_EQ(session_.pendingAnswers(), 0u);
    EXPECT_EQ(session_.events(Event::Kind::OpenTextFile).size(), 1u);

    struct Copy {
        const char* name;
        const char* source;
        const char* header;
    } copies[] = {
        {"tcorr_a.ra2", "a.ra2", "[TIMESTAMP CORRECTED 1.003333]scan a"},
        {"tcorr_b.ra2", "b.ra2", "[TIMESTAMP CORRECTED 1.003333]scan b"},
        {"tcorr_c.ra2", "c.ra2", "[TIMESTAMP CORRECTED 1.003333]scan c"},
    };
    // The factor multiplies the whole elapsed time, not the difference from the first scan, so
    // even the earliest scan moves, from 600 to 602.
    const double recorded[] = {602, 2408, 4214};  // 600, 2400, 4200 s times 3612/3600
    for (int k = 0; k < 3; ++k) {
        const std::vector<std::string> lines = fileLines(copies[k].name);
        ASSERT_GE(lines.size(), 5u) << copies[k].name;
        EXPECT_EQ(lines[0], copies[k].header);
        ScanHeader header;
        int n = 0;
        float *r = nullptr, *y = nullptr;
        ASSERT_EQ(
            ReadScanFile(path(copies[k].name).c_str(), &header, &n, &r, &y, nullptr, nullptr, 0),
            1);
        EXPECT_EQ(header.dRecordedTime, recorded[k]) << copies[k].name;
        // w^2t is scaled by the same factor as the time. The tolerance allows for the few digits
        // written to the text files.
        EXPECT_NEAR(header.dW2t, 1.6449e10 * recorded[k] / 600, 1e-4 * header.dW2t);
        EXPECT_EQ(header.bTimeChecked, 1);
        EXPECT_EQ(n, 3);
        EXPECT_FLOAT_EQ(y[3], 0.3f);
        // The bounds given to free_vector match the arrays, which run from 1 to n.
        free_vector(r, 1, n);
        free_vector(y, 1, n);
        // The copy keeps the source's write time, so later checks still work.
        platform::FileTimes source, copy;
        ASSERT_TRUE(platform::getFileTimes(path(copies[k].source), source));
        ASSERT_TRUE(platform::getFileTimes(path(copies[k].name), copy));
        EXPECT_EQ(copy.write, source.write) << copies[k].name;
    }
    // The list now names the copies instead of the sources, in time order and with full paths,
    // ready for a reload.
    ASSERT_EQ(nListFiles, 3);
    EXPECT_EQ(ppListFiles[1], path("tcorr_a.ra2"));
    EXPECT_EQ(ppListFiles[2], path("tcorr_b.ra2"));
    EXPECT_EQ(ppListFiles[3], path("tcorr_c.ra2"));
    // The list file itself holds bare names without the folder, after two leading lines.
    const std::vector<std::string> list = fileLines("list_corr.ra2");
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], "newformat n=1");
    EXPECT_EQ(list[2], "tcorr_a.ra2");
    EXPECT_EQ(list[3], "tcorr_b.ra2");
    EXPECT_EQ(list[4], "tcorr_c.ra2");
    // The loaded headers carry the corrected times too (scan 2 is a.ra2).
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, 600 * 3612.0 / 3600.0);
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dReferenceTime, 600 * 3612.0 / 3600.0);
    EXPECT_EQ(pScanHeaders[2].bTimeChecked, 1);
}

TEST_F(TimeStampTest, CorrectedCopiesAreNotCheckedAgain) {
    loadDilatedRun();
    session_.answer(platform::IdYes, "save corrected files and reload?");
    ASSERT_TRUE(CheckTimeStamps());
    FreeDataSet();
    // The recorded span is now 4214 - 602 = 3612 s, equal to the file span. The marks alone
    // already end the check: nothing is asked and nothing is shown.
    load({{"tcorr_c.ra2", 4214, 3612, "[TIMESTAMP CORRECTED 1.003333]scan c"},
          {"tcorr_a.ra2", 602, 0, "[TIMESTAMP CORRECTED 1.003333]scan a"},
          {"tcorr_b.ra2", 2408, 1800, "[TIMESTAMP CORRECTED 1.003333]scan b"}});
    session_.clearTranscript();
    EXPECT_FALSE(CheckTimeStamps());
    EXPECT_TRUE(session_.transcript().empty());
}

TEST_F(TimeStampTest, FactorAtTheThresholdIsNotApplied) {
    loadDilatedRun();
    dTimestampThreshold = 3612.0 / 3600.0;
    EXPECT_FALSE(CheckTimeStamps());  // no question: an asked one would be unanswered
    EXPECT_FALSE(std::filesystem::exists(path("tcorr_a.ra2")));
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, 600);
}

TEST_F(TimeStampTest, DeclinedCorrectionChangesNothing) {
    loadDilatedRun();
    session_.answer(platform::IdNo, "save corrected files and reload?");
    EXPECT_FALSE(CheckTimeStamps());
    EXPECT_FALSE(std::filesystem::exists(path("tcorr_a.ra2")));
    EXPECT_FALSE(std::filesystem::exists(path("list_corr.ra2")));
    // The time is still the loaded one, so the headers are not scaled before the question is
    // answered.
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, 600);
}

TEST_F(TimeStampTest, MultiSpeedLoadCorrectsWithoutAsking) {
    loadDilatedRun();
    // No answer is scripted, so the copies must be written without a question.
    bLoadingMultiSpeed = 1;
    EXPECT_TRUE(CheckTimeStamps());
    EXPECT_TRUE(std::filesystem::exists(path("tcorr_b.ra2")));
}

TEST_F(TimeStampTest, WithoutUsableTimeStampsTheFactorIsAskedFor) {
    // A recorded span of 59 s is too short for a factor, so the analysis gives 0.0 and the check
    // turns to manual entry.
    const std::vector<StampedScan> shortRun = {{"1.ra1", 0, 0, "one"}, {"2.ra1", 59, 3600, "two"}};
    const char* question =
        "Attention: no time stamp information available - enter manually (version# >= 6)?";

    load(shortRun);
    session_.answer(platform::IdNo, question);
    EXPECT_FALSE(CheckTimeStamps());
    FreeDataSet();

    load(shortRun);
    session_.answer(platform::IdYes, question).cancel();  // Cancel gives 1.0, not above 1.001
    EXPECT_FALSE(CheckTimeStamps());
    FreeDataSet();

    load(shortRun);
    // The entered 1.002 lies above the threshold of 1.001, so the usual save question follows.
    session_.answer(platform::IdYes, question)
        .enter("1.002")
        .answer(platform::IdYes, "save corrected files and reload?");
    EXPECT_TRUE(CheckTimeStamps());
    EXPECT_EQ(session_.pendingAnswers(), 0u);
    // The mark records that the factor was typed in and not measured.
    EXPECT_EQ(fileLines("tcorr_1.ra1").at(0), "[TIMESTAMP CORRECTED 1.002000 (manual)]one");
    // The transcript still holds the prompt of the cancelled round, so the last one is taken.
    const auto prompts = session_.events(Event::Kind::Prompt);
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back().caption, "CHECK TIME STAMP");
    EXPECT_EQ(prompts.back().text, "time dilation factor");
}

TEST_F(TimeStampTest, EqualFileTimesAskForTheFactor) {
    load({{"1.ra1", 0, 0}, {"2.ra1", 1800, 0}, {"3.ra1", 3600, 0}});
    // The file span is zero, which leads to the same question as a recorded span that is too
    // short.
    session_.answer(platform::IdNo, "no time stamp information available");
    EXPECT_FALSE(CheckTimeStamps());
}

TEST_F(TimeStampTest, CheckOfOneScanAsksNothing) {
    // The analysis returns 1.0 for one scan, not 0.0, so no manual entry is offered.
    load({{"1.ra1", 100, 0}});
    EXPECT_FALSE(CheckTimeStamps());
    EXPECT_TRUE(session_.transcript().empty());
}

TEST_F(TimeStampTest, UnreadableFileTimesStopTheCheck) {
    loadDilatedRun();
    std::filesystem::remove(path("b.ra2"));
    // The analysis returns 1.0 here as it does for one scan; the failed flag is what tells an
    // unreadable file apart.
    EXPECT_FALSE(CheckTimeStamps());  // no manual-entry or save question follows
    EXPECT_TRUE(session_.shownBox("could not open " + path("b.ra2")));
    EXPECT_FALSE(std::filesystem::exists(path("tcorr_a.ra2")));
}

TEST_F(TimeStampTest, MixedMarksAreRefused) {
    // The earliest and latest scans are marked and the middle one is not, so the survey reports
    // nothing to do but mixed marks. The last description is the mark alone, with no text after
    // it.
    load({{"1.ra1", 0, 0, "[T OK]one"},
          {"2.ra1", 1800, 1806, "two"},
          {"3.ra1", 3600, 3612, "[T OK]"}});
    EXPECT_FALSE(CheckTimeStamps());
    EXPECT_TRUE(session_.shownBox("Attention: some scans time corrected, others not"));
    EXPECT_FALSE(std::filesystem::exists(path("tcorr_1.ra1")));
}

TEST_F(TimeStampTest, EquilibriumDataAreOnlyMarkedChecked) {
    loadDilatedRun();
    // The file span would give a factor above the threshold, so the flag alone is what stops the
    // analysis.
    bEquilibriumData = 1;
    EXPECT_FALSE(CheckTimeStamps());
    for (int j = 1; j <= nScans; ++j) {
        EXPECT_EQ(pScanHeaders[j].bTimeChecked, 1);
    }
    EXPECT_TRUE(session_.transcript().empty());
    EXPECT_FALSE(std::filesystem::exists(path("timestampanalysis.ra2")));
}

TEST_F(TimeStampTest, IntensityCopiesKeepTheSourceColumnOrder) {
    // The two signal columns hold clearly different numbers, so a copy with the columns exchanged
    // would fail the comparison.
    const std::string rows = "6.00 1000 2000\n6.01 1100 2100\n6.02 1200 2200\n";
    load({{"a.ri2", 600, 0}, {"b.ri2", 4200, 3612}}, rows, 'I');
    ASSERT_EQ(bIntensityData, 1);
    session_.answer(platform::IdYes, "save corrected files and reload?");
    // The columns are exchanged in memory, so the writer has to put them back in file order for
    // the copy to match its source.
    ASSERT_TRUE(CheckTimeStamps());
    const std::vector<std::string> source = fileLines("a.ri2"), copy = fileLines("tcorr_a.ri2");
    ASSERT_EQ(copy.size(), 5u);
    // The data rows start at index 2, after the description and the header line. They are compared
    // as numbers because the copy may format them differently.
    for (int row = 2; row < 5; ++row) {
        float r0, s0, t0, r1, s1, t1;
        ASSERT_EQ(std::sscanf(source[row].c_str(), "%f %f %f", &r0, &s0, &t0), 3);
        ASSERT_EQ(std::sscanf(copy[row].c_str(), "%f %f %f", &r1, &s1, &t1), 3);
        EXPECT_FLOAT_EQ(r1, r0);
        EXPECT_FLOAT_EQ(s1, s0) << copy[row];
        EXPECT_FLOAT_EQ(t1, t0) << copy[row];
    }
}

TEST_F(TimeStampTest, CopyThatCannotBeWrittenLeavesTheDataSetAndListAsTheyWere) {
    loadDilatedRun();
    // A folder in the place of the second copy makes the writing stop partway through the set.
    std::filesystem::create_directory(path("tcorr_b.ra2"));
    session_.answer(platform::IdYes, "save corrected files and reload?");
    EXPECT_FALSE(CheckTimeStamps());
    EXPECT_TRUE(session_.shownBox("could not open " + path("tcorr_b.ra2")));
    // The headers may change only once every copy is written. Otherwise the loaded times would no
    // longer match the files they came from.
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, 600);
    EXPECT_DOUBLE_EQ(pScanHeaders[3].dRecordedTime, 2400);
    EXPECT_EQ(pScanHeaders[3].bTimeChecked, 0);
    // The list names the sources, in time order, and no list of copies is written.
    ASSERT_EQ(nListFiles, 3);
    EXPECT_EQ(ppListFiles[1], path("a.ra2"));
    EXPECT_FALSE(std::filesystem::exists(path("list_corr.ra2")));
}

// --- restoring times from the file times ----------------------------------------

class RestoreTimeTest : public TimeStampTest {
  protected:
    // Recorded 100, 200, 300 s; written at 0, 150 and 260 s.
    void loadRun() { load({{"3.ra1", 300, 260}, {"1.ra1", 100, 0}, {"2.ra1", 200, 150}}); }
    const char* kCaption = "FIX TIME AND W2T";
};

TEST_F(RestoreTimeTest, TimesFollowTheFileTimesFromThePickedReference) {
    loadRun();
    // Kept by value, because the checks below need w^2t as it was before the command. The picks
    // count in time order, so #3 is 3.ra1, although it is scan 1 in the headers.
    const ScanHeader reference = pScanHeaders[1];  // 3.ra1
    session_
        .answer(platform::IdNo,
                "using #1 (" + path("1.ra1") + ") as reference for t (100.000000), w^2t")
        .enter("3.7")
        .answer(platform::IdYes, "using #3 (" + path("3.ra1") + ") as reference for t (300.000000)")
        .answer(platform::IdNo, "save new data?");
    // The result says whether to save, not whether anything changed: the headers below are altered
    // although it is false.
    EXPECT_FALSE(RestoreTimeAndW2t());
    EXPECT_EQ(session_.pendingAnswers(), 0u);
    // After No the next file is offered, not the one declined.
    const auto prompts = session_.events(platform::headless::Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(std::stof(prompts[0].initial), 2.0f);

    const double omega = 50000 * 2 * std::numbers::pi / 60;
    struct Expected {
        int scan;
        double delta;
    } expected[] = {{2, -260}, {3, -110}};  // 1.ra1 and 2.ra1 against 3.ra1
    // The new time is the reference time plus the difference in write time: 300 + (0 - 260) = 40
    // for 1.ra1 and 300 + (150 - 260) = 190 for 2.ra1. w^2t moves by omega squared times the same
    // difference.
    for (const Expected& e : expected) {
        const ScanHeader& h = pScanHeaders[e.scan];
        EXPECT_DOUBLE_EQ(h.dTime, 300 + e.delta) << e.scan;
        EXPECT_DOUBLE_EQ(h.dRecordedTime, 300 + e.delta) << e.scan;
        EXPECT_DOUBLE_EQ(h.dReferenceTime, 300 + e.delta) << e.scan;
        EXPECT_NEAR(h.dW2t, reference.dW2t + omega * omega * e.delta, 1e-6 * reference.dW2t)
            << e.scan;
    }
    EXPECT_EQ(pScanHeaders[1].dTime, reference.dTime);
    EXPECT_EQ(pScanHeaders[1].dW2t, reference.dW2t);
    const auto boxes = session_.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().caption, kCaption);
    EXPECT_EQ(boxes.back().caption, kCaption);
}

TEST_F(RestoreTimeTest, SaveIsAskedFor) {
    loadRun();
    session_.answer(platform::IdYes, "as reference").answer(platform::IdYes, "save new data?");
    EXPECT_TRUE(RestoreTimeAndW2t());
    // The first file offered is taken as reference, so its 100 s stays fixed and 3.ra1, written
    // 260 s later, becomes 360 s.
    EXPECT_DOUBLE_EQ(pScanHeaders[1].dTime, 100 + 260);  // 3.ra1 against 1.ra1
}

TEST_F(RestoreTimeTest, PickingNoFileOrCancellingEndsTheCommand) {
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "Cancel" : "file 0");
        loadRun();
        // answer returns the script, so the next input can be added to the same sequence in either
        // branch.
        auto& script = session_.answer(platform::IdNo, "as reference");
        if (cancel) {
            script.cancel();
        } else {
            script.enter("0");
        }
        EXPECT_FALSE(RestoreTimeAndW2t());
        EXPECT_EQ(session_.pendingAnswers(), 0u);
        // Scan 1 and scan 3 keep their recorded 300 s and 200 s, so leaving the pick changes
        // nothing.
        EXPECT_DOUBLE_EQ(pScanHeaders[1].dTime, 300);
        EXPECT_DOUBLE_EQ(pScanHeaders[3].dTime, 200);
        FreeDataSet();
    }
}

TEST_F(RestoreTimeTest, LargePicksTakeTheLastFile) {
    loadRun();
    // The number is far outside the three files and negative, yet the pick ends at #3. Only 0 and
    // Cancel are shown to end the command.
    session_.answer(platform::IdNo, "using #1")
        .enter("-2000000000")
        .answer(platform::IdYes, "using #3")
        .answer(platform::IdNo, "save new data?");
    EXPECT_FALSE(RestoreTimeAndW2t());
    // 3.ra1 is the reference, so its own time stays at 300 s.
    EXPECT_DOUBLE_EQ(pScanHeaders[1].dTime, 300);
}

TEST_F(RestoreTimeTest, RefusedWithSpeedStepsOrFewerThanTwoScans) {
    loadRun();
    bUseSpeedSteps = 1;
    EXPECT_FALSE(RestoreTimeAndW2t());
    EXPECT_TRUE(session_.shownBox("sorry - this function is not for variable rotor speeed data"));
    bUseSpeedSteps = 0;
    FreeDataSet();
    load({{"1.ra1", 100, 0}});
    // The refusal above left a box in the transcript. It is cleared so that the silent return for
    // a single scan can be checked.
    session_.clearTranscript();
    EXPECT_FALSE(RestoreTimeAndW2t());
    EXPECT_TRUE(session_.transcript().empty());
}

// The last file in time cannot be read: the scans before it, whose file
// times were readable, keep their times too, so that the data set never
// lies half on the new time base.
TEST_F(RestoreTimeTest, UnreadableFileChangesNothing) {
    loadRun();
    // Cleared after loading, so a flag found set at the end could only come from the command.
    bDataChanged = 0;
    std::filesystem::remove(path("3.ra1"));
    session_.answer(platform::IdYes, "using #1");
    EXPECT_FALSE(RestoreTimeAndW2t());
    EXPECT_TRUE(session_.shownBox("could not open " + path("3.ra1")));
    // With 1.ra1 as reference, 2.ra1 would have moved to 100 + 150 = 250 s. The 200 s shows that
    // nothing is written to the headers until the file times of the whole set are read.
    EXPECT_DOUBLE_EQ(pScanHeaders[3].dTime, 200);  // 2.ra1
    EXPECT_DOUBLE_EQ(pScanHeaders[1].dTime, 300);  // 3.ra1
    EXPECT_DOUBLE_EQ(pScanHeaders[2].dTime, 100);  // 1.ra1, the reference
    EXPECT_FALSE(bDataChanged);
}

}  // namespace
