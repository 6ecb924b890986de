/*
 * Loads small scan files written into a temporary folder and checks the global data set that
 * results: scan order, arrays, header values, defaults and message boxes. A test sets its flags
 * first, then goes through LoadScans, LoadAllData, AddMoreFiles or the file list calls, and reads
 * the globals afterwards. The loaders share these globals, so the order of steps within a test
 * matters; the fixture puts them back between tests. The per-scan arrays start at index 1, hence
 * begin() + 1 and sizes one larger than nScans.
 */
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "data_set_fixture.h"
#include "numerics/arrays.h"
#include "state/solution_params.h"

namespace {

// The other fields keep the TestScan defaults: 121 points from 6.0 in steps of 0.01 and a constant
// signal of 1.
TestScan ScanAt(double time, char type = 'R') {
    TestScan scan;
    scan.time = time;
    scan.type = type;
    return scan;
}

// Counts from 1 and pads to five digits, so Numbered(7, "ra2") runs from 00001.ra2 to 00007.ra2.
// No file is written here; a test that needs them on disk has to call WriteScan for each name.
std::vector<std::string> Numbered(int count, const std::string& extension) {
    std::vector<std::string> names;
    for (int k = 1; k <= count; ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "%05d.%s", k, extension.c_str());
        names.push_back(name);
    }
    return names;
}

}  // namespace

TEST_F(DataSetTest, ScanOrderFollowsTheElapsedTimes) {
    // In ascending time the scans are number 2 (100), 3 (200) and 1 (300), which gives the order
    // 2, 3, 1. The scans themselves stay in the slots of the selection, so ppFileNames[1] is still
    // a.ra2.
    LoadScans({"a.ra2", "b.ra2", "c.ra2"}, {ScanAt(300), ScanAt(100), ScanAt(200)});
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ((std::vector<int>{piScanOrder.begin() + 1, piScanOrder.end()}),
              (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(ppFileNames[1], "a.ra2");
    EXPECT_EQ(szDataFolder, folder_);
    // The side files go into the data folder and end in the extension of the loaded scans.
    EXPECT_EQ(szTmpParamsPath, folder_ + "~tmppars.ra2");
    EXPECT_EQ(szSdistPath, folder_ + "sdist.ra2");
    EXPECT_EQ(szNotesPath, folder_ + "notes.ra2");
}

TEST_F(DataSetTest, EqualTimesKeepTheirOrder) {
    // Scans 2 and 4 share time 100, scans 1 and 3 share time 200. Within each pair the lower
    // number has to come first, which an unstable sort would not ensure.
    LoadScans({"a.ra2", "b.ra2", "c.ra2", "d.ra2"},
              {ScanAt(200), ScanAt(100), ScanAt(200), ScanAt(100)});
    EXPECT_EQ((std::vector<int>{piScanOrder.begin() + 1, piScanOrder.end()}),
              (std::vector<int>{2, 4, 1, 3}));
}

TEST_F(DataSetTest, LoadedArraysHoldTheFileAndAFreshFit) {
    TestScan scan = ScanAt(100);
    // A signal that varies with the radius ties each value to its point: 2 * 6.0 = 12 at the first
    // one. WriteScan stores half the signal in the third column, hence 6.
    scan.signal = [](float r) { return 2.0f * r; };
    LoadScans({"a.ra2", "b.ra2"}, {scan, scan});
    ASSERT_EQ(pnPoints[1], 121);
    EXPECT_FLOAT_EQ(ppRadius[1][1], 6.0f);
    EXPECT_FLOAT_EQ(ppData[1][1], 12.0f);
    EXPECT_FLOAT_EQ(ppThirdColumn[1][1], 6.0f);
    EXPECT_EQ(ppFit[1][5], 0.0f);
    EXPECT_EQ(ppComponentSignal[1][5], 0.0f);
    // The fit starts at zero, so the residual, data minus fit, equals the data.
    EXPECT_FLOAT_EQ(ppResiduals[1][5], ppData[1][5]);
    EXPECT_EQ(ppDataCurves[2]->Count(), 121u);
    EXPECT_EQ(ppThirdCurves[2], nullptr);
    EXPECT_EQ(bDataChanged, 1);
}

TEST_F(DataSetTest, IntensityDataExchangeSignalAndThirdColumn) {
    TestScan scan = ScanAt(100, 'I');
    // WriteScan puts 4 in the signal column and 0.5 * 4 = 2 in the third. After the load ppData
    // holds the 2 and ppThirdColumn the 4, so the columns have changed places.
    scan.signal = [](float) { return 4.0f; };
    // Both flags start opposite to what the test expects, so the load itself has to turn them
    // round.
    bExpInitialDist = 1;
    bConstantInitialDist = 0;
    LoadScans({"a.ri2", "b.ri2"}, {scan, scan});
    ASSERT_EQ(nScans, 2);
    EXPECT_FLOAT_EQ(ppData[1][1], 2.0f);
    EXPECT_FLOAT_EQ(ppThirdColumn[1][1], 4.0f);
    EXPECT_NE(ppThirdCurves[1], nullptr);
    EXPECT_EQ(bConstantInitialDist, 1);
    EXPECT_EQ(bExpInitialDist, 0);
}

TEST_F(DataSetTest, MoreThanAThousandNamesAreRefused) {
    // A set is loaded first so that the refusal can be seen to leave it in place.
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    bRealtimeUpdate = 1;
    // None of these 1001 files is on disk, so the expected box comes from the number of names and
    // not from reading them. With bRealtimeUpdate on, the refusal also has to raise bRealtimeStop.
    LoadAllData(nullptr, FileSelection{folder_, Numbered(1001, "ra2"), {}});
    EXPECT_EQ(nScans, 2) << "the loaded set stays";
    EXPECT_EQ(CaptionOf("too many scans selected"), "LOAD ERROR");
    EXPECT_EQ(bRealtimeStop, 1);
}

TEST_F(DataSetTest, AThousandNamesLoad) {
    TestScan scan;
    // Six points per scan keep the thousand files small. A thousand is the largest number
    // accepted; the test above has one more.
    scan.n = 6;
    const std::vector<std::string> names = Numbered(1000, "ra2");
    for (const std::string& name : names) {
        WriteScan(name, scan);
    }
    LoadAllData(nullptr, FileSelection{folder_, names, {}});
    EXPECT_EQ(nScans, 1000);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DataSetTest, EveryNthNameLoads) {
    const std::vector<std::string> names = Numbered(7, "ra2");
    for (const std::string& name : names) {
        WriteScan(name, ScanAt(100));
    }
    // From seven names a step of 3 takes the first, fourth and seventh, so counting begins with
    // the first name and not with the third.
    nLoadEveryNth = 3;
    LoadAllData(nullptr, FileSelection{folder_, names, {}});
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(ppFileNames[1], "00001.ra2");
    EXPECT_EQ(ppFileNames[2], "00004.ra2");
    EXPECT_EQ(ppFileNames[3], "00007.ra2");
}

TEST_F(DataSetTest, ASingleFileDeclinedKeepsTheLoadedSet) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    const std::string single = WriteScan("eq.ra2", ScanAt(5));
    // The answer has to be registered before the load, because the question comes up while
    // LoadAllData runs.
    session_.answer(platform::IdNo, "switch to Equilibrium Data Mode?");
    LoadAllData(nullptr, SelectionFromPaths({single}));
    // The notice comes before the question, and both are compared as a full list, so an additional
    // box would fail the test.
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"only one file selected",
                                                    "switch to Equilibrium Data Mode?"}));
    EXPECT_EQ(CaptionOf("only one file selected"), "ERROR");
    EXPECT_EQ(CaptionOf("switch to Equilibrium Data Mode?"), "LOAD ERROR");
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(bEquilibriumData, 0);
}

TEST_F(DataSetTest, ASingleFileLoadsInEquilibriumMode) {
    const std::string single = WriteScan("eq.ra2", ScanAt(5));
    session_.answer(platform::IdYes, "switch to Equilibrium Data Mode?");
    LoadAllData(nullptr, SelectionFromPaths({single}));
    ASSERT_EQ(nScans, 1);
    EXPECT_EQ(bEquilibriumData, 1);
    EXPECT_EQ(ppFileNames[1], "eq.ra2");
    EXPECT_EQ(szDataFolder, folder_);
    // Drops the boxes of the first load, so that the empty list below speaks for the second one
    // alone. Equilibrium mode is already on by then, and a single file loads without a question.
    session_.clearTranscript();
    LoadAllData(nullptr, SelectionFromPaths({single}));
    EXPECT_EQ(nScans, 1);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DataSetTest, InterferenceMixedWithOtherFilesIsRefused) {
    // The odd file stands in the middle, so comparing just the first and last names would miss it.
    LoadScans({"a.ra2", "b.ip2", "c.ra2"}, {ScanAt(1), ScanAt(2, 'P'), ScanAt(3)});
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(bMixedTypes, 1);
    EXPECT_EQ(CaptionOf("mixed data types"), "ERROR");
}

TEST_F(DataSetTest, AbsorbanceAndIntensityFilesLoadTogether) {
    // The upper-case extension also checks that the case of the letters does not keep a file from
    // loading.
    LoadScans({"a.ra2", "b.RI2"}, {ScanAt(1), ScanAt(2, 'I')});
    EXPECT_EQ(nScans, 2);
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(DataSetTest, InterferenceDataSetTheirDefaults) {
    LoadScans({"a.ip2", "b.ip2"}, {ScanAt(1, 'P'), ScanAt(2, 'P')});
    ASSERT_EQ(nScans, 2);
    // ResetSettings starts with 1.0 and the three flags at zero, so each of these values comes
    // from the load.
    EXPECT_DOUBLE_EQ(dSignalPerConc, 3.3);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bFitRINoise, 1);
    EXPECT_EQ(Baseline.bFloated, 1);
    // A later absorbance load leaves the noise fits as they were.
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    // The signal per concentration goes back from 3.3 to 1.0 with the new data kind, unlike the
    // two noise flags.
    EXPECT_DOUBLE_EQ(dSignalPerConc, 1.0);
    EXPECT_EQ(FitControl.bFitTINoise, 1);
    EXPECT_EQ(bFitRINoise, 1);
}

TEST_F(DataSetTest, RealTimeLoadsLeaveTheNoiseFitsAlone) {
    // Real-time mode holds back the two noise flags but not the signal per concentration, which
    // still becomes 3.3.
    bRealtimeUpdate = 1;
    LoadScans({"a.ip2", "b.ip2"}, {ScanAt(1, 'P'), ScanAt(2, 'P')});
    EXPECT_EQ(FitControl.bFitTINoise, 0);
    EXPECT_EQ(bFitRINoise, 0);
    EXPECT_DOUBLE_EQ(dSignalPerConc, 3.3);
}

// The files are read before the loaded set is given up: a load that cannot
// succeed leaves the set, its grid and the data kind as they were.
TEST_F(DataSetTest, AFailedLoadKeepsTheLoadedSet) {
    // One load that has to fail: name labels the trace, box is the beginning of the expected text,
    // without the folder, and caption is its title.
    struct Case {
        const char* name;
        std::vector<std::string> names;
        const char* box;
        const char* caption;
    };
    WriteScan("c.ra2", ScanAt(3));
    WriteScan("d.ip2", ScanAt(4, 'P'));
    // Opening and closing the stream without writing leaves a file of zero length.
    std::ofstream(Path("readme.ra2")).close();
    const Case cases[] = {
        {"missing file",
         {"c.ra2", "missing.ra2"},
         "missing.ra2\ncould not be opened",
         "LOAD ERROR"},
        {"empty file", {"c.ra2", "readme.ra2"}, "readme.ra2\nis empty", "LOAD ERROR"},
        {"interference among absorbance", {"c.ra2", "d.ip2"}, "mixed data types", "ERROR"},
    };
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    const int gridPoints = nGridPoints;
    // The address is kept, not the values, so the check below asks for the same array to be in
    // place and not just for equal numbers.
    const float* firstData = ppData[1];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // CaptionOf returns the first match since the last clearing, so boxes of an earlier case
        // must not remain.
        session_.clearTranscript();
        EXPECT_EQ(LoadAllData(nullptr, FileSelection{folder_, c.names, {}}), LoadResult::Failed);
        // The boxes about a single file begin with its full path, while the mixed-types box begins
        // with its own text. The caption tells the two apart, and std::string makes this a
        // comparison of text rather than of pointers.
        EXPECT_EQ(CaptionOf(c.caption == std::string("ERROR") ? c.box : folder_ + c.box),
                  c.caption);
        ASSERT_EQ(nScans, 2);
        EXPECT_EQ(ppFileNames[1], "a.ra2");
        EXPECT_EQ(ppData[1], firstData);
        EXPECT_EQ(nGridPoints, gridPoints);
        // The failing selection with d.ip2 holds interference data, so these flags would change if
        // reading a file altered the kind of the loaded set.
        EXPECT_EQ(bAbsorbanceData, 1);
        EXPECT_EQ(bInterferenceData, 0);
    }
}

// A scan of "nan 1e308" rows is refused as unreadable, the box naming the
// file, the line and the value.
TEST_F(DataSetTest, AScanOfValuesThatCannotBeMeasurementsIsALoadError) {
    std::ofstream(Path("bad.ra2")) << "d\nR 1 20 3000 100 1e7 280 1\n 6.0 nan 1e308\n";
    LoadAllData(nullptr, FileSelection{folder_, {"bad.ra2"}, {}});
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(CaptionOf(Path("bad.ra2") + "\nline 3: nan is not a finite number"), "LOAD ERROR");
}

TEST_F(DataSetTest, MeniscusBottomAndLimitsDefaultFromTheFirstScan) {
    TestScan scan = ScanAt(100);
    scan.first = 5.9f;
    scan.n = 131;  // 5.9 .. 7.2
    LoadScans({"a.ra2", "b.ra2"}, {scan, scan});
    // The meniscus is the first radius of the scan and the bottom the last: 5.9 + 130 * 0.01 =
    // 7.2. Entries 13 and 14 of the model parameters have to hold the same two radii.
    EXPECT_FLOAT_EQ(Meniscus.fValue, 5.9f);
    EXPECT_FLOAT_EQ(Bottom.fValue, 5.9f + 130 * 0.01f);
    EXPECT_FLOAT_EQ(ModelParams.pValue[13], Meniscus.fValue);
    EXPECT_FLOAT_EQ(ModelParams.pValue[14], Bottom.fValue);
    // meniscus + 0.005 from the loader, then at least meniscus + 0.01.
    EXPECT_FLOAT_EQ(FitLeftLim, 5.91f);
    // With the bottom at 7.2 the right limit is 7.05.
    EXPECT_FLOAT_EQ(FitRightLim, Bottom.fValue - 0.15f);
}

TEST_F(DataSetTest, TemperatureAndRTComeFromTheLastScan) {
    // The warm scan has the earlier time but stands last in the selection. The expected 25 +
    // 273.15 = 298.15 K therefore shows that "last" goes by slot and not by time; the cool scan
    // would give 293.15.
    TestScan warm = ScanAt(1);
    warm.temperature = 25;
    TestScan cool = ScanAt(2);
    cool.temperature = 20;
    LoadScans({"a.ra2", "b.ra2"}, {cool, warm});
    EXPECT_FLOAT_EQ(SolutionParams.fTemperature, 298.15f);
    EXPECT_FLOAT_EQ(fRT, 298.15f * 8.31451e7f);
}

TEST_F(DataSetTest, TimesFromW2t) {
    // omega = 50000 * 2 pi / 60; w2t = omega^2 * 1234 s.
    const double omega = 50000 * 0.10471975511965977;
    TestScan first = ScanAt(1000);
    // The recorded times 1000 and 2000 differ from 1234 and 2345, so a load that ignored
    // bTimesFromW2t would fail. The speed in omega has to match the default rpm of TestScan.
    first.w2t = omega * omega * 1234;
    TestScan second = ScanAt(2000);
    second.w2t = omega * omega * 2345;
    bTimesFromW2t = 1;
    LoadScans({"a.ra2", "b.ra2"}, {first, second});
    ASSERT_EQ(nScans, 2);
    // The file keeps w^2t to five significant digits.
    EXPECT_NEAR(pScanHeaders[1].dTime, 1234, 1234 * 1e-4);
    EXPECT_NEAR(pScanHeaders[2].dTime, 2345, 2345 * 1e-4);
    // The time from the file is kept beside the computed dTime.
    EXPECT_EQ(pScanHeaders[1].dRecordedTime, 1000);
}

TEST_F(DataSetTest, ScansAtRestKeepTheirRecordedTimes) {
    TestScan first = ScanAt(700);
    // At rest omega is zero and w2t / omega^2 has no value, so dTime has to fall back to the
    // recorded time even with bTimesFromW2t on.
    first.rpm = 0;
    TestScan second = ScanAt(800);
    second.rpm = 0;
    bTimesFromW2t = 1;
    LoadScans({"a.ra2", "b.ra2"}, {first, second});
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(pScanHeaders[1].dTime, 700);
    EXPECT_EQ(pScanHeaders[2].dTime, 800);
}

TEST_F(DataSetTest, ScanTimeCorrectionIsSwitchedOffForFluorescenceData) {
    bSimulateTimeResolution = 1;
    LoadScans({"a.fa2", "b.fa2"}, {ScanAt(1, 'F'), ScanAt(2, 'F')});
    EXPECT_EQ(bSimulateTimeResolution, 0);
    EXPECT_EQ(CaptionOf("scan time correction for fluorescence data not yet implemented, "
                        "switching off"),
              "LOAD DATA");
}

TEST_F(DataSetTest, AddedFilesJoinTheSetInTimeOrder) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(100), ScanAt(300)});
    WriteScan("c.ra2", ScanAt(200));
    // The new scan takes slot 3 behind the loaded ones, while its time of 200 places it second in
    // the order 1, 3, 2.
    AddMoreFiles(nullptr, FileSelection{folder_, {"c.ra2"}, {}});
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(ppFileNames[3], "c.ra2");
    EXPECT_EQ((std::vector<int>{piScanOrder.begin() + 1, piScanOrder.end()}),
              (std::vector<int>{1, 3, 2}));
    EXPECT_GT(nGridPoints, 0);
    // Three scans and the unused slot 0 make four entries, so the grid data cover the added scan
    // as well.
    EXPECT_EQ(ppGridData.size(), 4u);
}

TEST_F(DataSetTest, AddedInterferenceFilesAreCheckedForMixedTypes) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(100), ScanAt(300)});
    WriteScan("c.ip2", ScanAt(200, 'P'));
    // The added selection has a single kind in itself; the mix shows only against the absorbance
    // scans already loaded.
    AddMoreFiles(nullptr, SelectionFromPaths({Path("c.ip2")}));
    EXPECT_EQ(nScans, 2) << "the loaded set stays";
    EXPECT_EQ(CaptionOf("mixed data types"), "ERROR");
}

TEST_F(DataSetTest, AddingAnUnreadableFileKeepsTheSet) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(100), ScanAt(300)});
    WriteScan("c.ra2", ScanAt(200));
    // The readable c.ra2 follows the missing file and must not be added either: the selection
    // joins as a whole or not at all.
    AddMoreFiles(nullptr, FileSelection{folder_, {"missing.ra2", "c.ra2"}, {}});
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(ppFileNames.size(), 3u) << "no slot added";
    EXPECT_EQ(CaptionOf(folder_ + "missing.ra2"), "LOAD ERROR");
}

TEST_F(DataSetTest, AddingBeyondAThousandScansIsRefused) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(100), ScanAt(300)});
    // The 999 names alone are within the limit; with the two loaded scans they make 1001.
    AddMoreFiles(nullptr, FileSelection{folder_, Numbered(999, "ra2"), {}});
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(CaptionOf("too many scans selected"), "LOAD ERROR");
}

TEST_F(DataSetTest, AddedFileWithOtherTimeStampCorrectionIsReported) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(100), ScanAt(300)});
    bCheckTimeStamps = 1;
    const std::string marked = WriteScan("c.ra2", ScanAt(200));
    // Rewrite it time-checked.
    ScanHeader header = pScanHeaders[1];
    // One element more than the points, because WriteScanFile takes values from index 1.
    std::vector<float> r(pnPoints[1] + 1), y(pnPoints[1] + 1);
    for (int k = 1; k <= pnPoints[1]; ++k) {
        r[k] = ppRadius[1][k];
        y[k] = ppData[1][k];
    }
    // The header is a copy of scan 1 with time 100, so the time meant for c.ra2 is put back.
    header.dRecordedTime = 200;
    // The 1 after the description marks the file as time-checked; WriteScan passes 0 there for
    // a.ra2 and b.ra2. This difference is what the box reports.
    ASSERT_TRUE(
        WriteScanFile(marked.c_str(), pnPoints[1], r.data(), y.data(), nullptr, "x", 1, &header));
    AddMoreFiles(nullptr, SelectionFromPaths({marked}));
    // The discrepancy is reported but does not stop the load, so the third scan is in the set.
    EXPECT_EQ(nScans, 3);
    EXPECT_EQ(CaptionOf(marked + "\n time stamp correction discrepancy with previous data!"),
              "LOAD ERROR");
}

TEST_F(DataSetTest, AddingToNoDataIsANewLoad) {
    WriteScan("a.ra2", ScanAt(1));
    WriteScan("b.ra2", ScanAt(2));
    AddMoreFiles(nullptr, FileSelection{folder_, {"a.ra2", "b.ra2"}, {}});
    EXPECT_EQ(nScans, 2);
}

TEST_F(DataSetTest, FileListLoadsEveryNameFromItsFolder) {
    WriteScan("a.ra2", ScanAt(300));
    WriteScan("b.ra2", ScanAt(100));
    // The list starts at index 1 like the scan arrays, and nListFiles does not count the empty
    // entry 0.
    ppListFiles = {"", Path("a.ra2"), Path("b.ra2")};
    nListFiles = 2;
    // A step of 2 would drop b.ra2 from a selection of two names. Both scans are expected, so the
    // file list does not follow this setting.
    nLoadEveryNth = 2;
    LoadDataSetFromFileList(nullptr);
    ASSERT_EQ(nScans, 2);
    EXPECT_EQ(szDataFolder, folder_);
    EXPECT_EQ(piScanOrder[1], 2);
    // The title names the first file of the list, although b.ra2 comes first in time.
    EXPECT_EQ(session_.window().title(), "SEDIMENTATION ANALYSIS -> " + Path("a.ra2") + "...");
}

// A list whose files cannot all be read leaves the loaded set as it was; in
// batch mode without a box (the series names the set), else with one.
TEST_F(DataSetTest, AReloadThatFailsKeepsTheLoadedSet) {
    WriteScan("a.ra2", ScanAt(300));
    WriteScan("b.ra2", ScanAt(100));
    ppListFiles = {"", Path("a.ra2"), Path("b.ra2")};
    nListFiles = 2;
    ASSERT_TRUE(ReloadDataSet(nullptr));
    ASSERT_EQ(nScans, 2);
    // The first file is still readable, so the reload fails only at the second and must not have
    // replaced anything by then.
    ppListFiles = {"", Path("a.ra2"), Path("gone.ra2")};
    bBatchMode = 1;
    EXPECT_FALSE(ReloadDataSet(nullptr));
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(ppFileNames[2], "b.ra2");
    EXPECT_TRUE(BoxTexts().empty());
    bBatchMode = 0;
    EXPECT_FALSE(ReloadDataSet(nullptr));
    EXPECT_EQ(nScans, 2);
    EXPECT_EQ(CaptionOf(Path("gone.ra2")), "LOAD ERROR");
}

TEST_F(DataSetTest, ReloadRunsTheModelThroughItsHook) {
    int runs = 0;
    LoadHooks.runAfterLoad = [&](TXLAWindow*) { ++runs; };
    WriteScan("a.ra2", ScanAt(300));
    WriteScan("b.ra2", ScanAt(100));
    ppListFiles = {"", Path("a.ra2"), Path("b.ra2")};
    nListFiles = 2;
    ReloadDataSet(nullptr);
    EXPECT_EQ(runs, 1);
    // While a multi-speed set is loading, the reload leaves the model alone and the count stays at
    // 1.
    bLoadingMultiSpeed = 1;
    ReloadDataSet(nullptr);
    EXPECT_EQ(runs, 1);
}

TEST_F(DataSetTest, RestoredAnalysisIsSimulated) {
    std::vector<std::string> calls;
    // Returning true reports a restored analysis, and that is what the simulate hook follows. The
    // plots are built between the two, and the temperature check comes last.
    LoadHooks.restorePreviousAnalysis = [&](TXLAWindow*) {
        calls.push_back("restore");
        return true;
    };
    LoadHooks.simulateRestoredAnalysis = [&](TXLAWindow*) { calls.push_back("simulate"); };
    LoadHooks.buildDataPlots = [&] { calls.push_back("plots"); };
    LoadHooks.checkTemperatureFluctuations = [&](TXLAWindow*, float threshold) {
        calls.push_back("temperature " + std::to_string(threshold));
        return true;
    };
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    EXPECT_EQ(calls,
              (std::vector<std::string>{"restore", "plots", "simulate", "temperature 1.000000"}));
}

TEST_F(DataSetTest, SdistVectorRoundTrip) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    int count = -1;
    // With nothing saved yet the result is null and count is left untouched at -1.
    EXPECT_EQ(LoadSdistVector(&count), nullptr);
    EXPECT_EQ(count, -1);
    // Entry 0 is a filler, as the vector is used from index 1; the three saved values are 1.5,
    // -2.25 and 3.
    const float values[] = {0, 1.5f, -2.25f, 3};
    SaveSdistVector(values, 3);
    float* read = LoadSdistVector(&count);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(count, 3);
    EXPECT_FLOAT_EQ(read[2], -2.25f);
    // The vector belongs to the caller, who frees it with the bounds 1..count.
    free_vector(read, 1, count);
}

TEST_F(DataSetTest, FreeingEmptiesTheSet) {
    LoadScans({"a.ra2", "b.ra2"}, {ScanAt(1), ScanAt(2)});
    // Loading leaves this flag at 1, so it is cleared to show that FreeDataSet sets it by itself.
    bDataChanged = 0;
    FreeDataSet();
    EXPECT_EQ(nScans, 0);
    EXPECT_EQ(bDataChanged, 1);
    EXPECT_EQ(nGridPoints, 0);
    EXPECT_EQ(pGridRadius, nullptr);
}
