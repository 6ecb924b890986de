// Writers of the loaded scans: names, folders, the temporary parameter path,
// six-channel sectors, rotor-stretch shifts, intensity conversions, and
// files that load back with their header, times, mark and values.
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "data/file_list.h"
#include "data/fit_writers.h"
#include "data/scan_set_writers.h"
#include "data_tools_fixture.h"
#include "platform/system.h"
#include "tests/support/file_lines.h"

// The path carries a folder and a prefix: new/run_.ra1 makes new/run_00001.RA1, with the scan's
// own name and extension after the prefix. The description and the time check are changed in
// memory only, so finding them in the file shows that the header is written from pScanHeaders and
// not copied from the source file.
TEST_F(DataToolsTest, RawSetGoesToTheNewFolderUnderThePrefixAndReloadsAsItWas) {
    LoadScans({"00001.RA1", "00002.RA1"},
              {Scan('R', 100, [](float r) { return 0.123456f * r; }), Scan('R', 200, Constant(2))});
    std::strcpy(pScanHeaders[1].szDescription, "Cell 1, user text");
    pScanHeaders[1].bTimeChecked = 1;
    std::filesystem::create_directories(Path("new"));
    SaveRawDataSet(Path("new/run_.ra1").c_str());
    EXPECT_EQ(szTmpParamsPath, Path("new/~tmppars.RA1"));
    // A copy of the scans as loaded: they are still read from their files.
    EXPECT_EQ(ppFilePaths[2], Path("00002.RA1"));
    const ScanFileContents c = ReadBack(Path("new/run_00001.RA1"));
    ASSERT_TRUE(c.read);
    const ScanHeader& h = pScanHeaders[1];
    EXPECT_STREQ(c.header.szDescription, "[T OK]Cell 1, user text");
    EXPECT_EQ(c.timeChecked, 1);
    EXPECT_EQ(c.header.cType, 'R');
    EXPECT_EQ(c.header.iCell, h.iCell);
    EXPECT_EQ(c.header.fRpm, h.fRpm);
    EXPECT_EQ(c.header.dRecordedTime, h.dRecordedTime);
    EXPECT_EQ(c.header.fWavelength, h.fWavelength);
    ASSERT_EQ(c.radius.size(), 101u);
    // The loaded arrays start at 1, the vectors read back at 0. Radii are printed with four
    // decimals, hence a fixed limit; signal and third column have six significant digits, so their
    // limit goes with the size of the value, and a zero has to match exactly.
    for (int k = 1; k <= 101; ++k) {
        ASSERT_NEAR(c.radius[k - 1], ppRadius[1][k], 5e-5);
        ASSERT_NEAR(c.signal[k - 1], ppData[1][k], 5e-6 * std::fabs(ppData[1][k]));
        ASSERT_NEAR(c.third[k - 1], ppThirdColumn[1][k], 5e-6 * std::fabs(ppThirdColumn[1][k]));
    }
    platform::FileTimes times;
    ASSERT_TRUE(platform::getFileTimes(Path("new/run_00001.RA1"), times));
    // Compared in whole seconds: the times count units of 100 ns, and a file system may keep them
    // more coarsely.
    EXPECT_EQ(times.write / 10000000, h.ftLastWrite / 10000000);
    EXPECT_TRUE(ReadBack(Path("new/run_00002.RA1")).read);
}

// Edited scans saved: the files written are those the scans are read from,
// under either naming; the scans keep their names.
TEST_F(DataToolsTest, EditedScansSavedAreReadFromTheSavedFiles) {
    // The second argument, true, is what moves ppFilePaths to the files written; the raw set in
    // the test before is saved without it and stays with its sources.
    const struct {
        const char* name;
        std::function<bool()> save;
        std::string saved;
    } cases[] = {
        {"prefixed", [this] { return SaveRawDataSet(Path("ed/run_.ra1").c_str(), true); },
         "ed/run_00002.RA1"},
        {"renamed", [this] { return SaveRawDataSetRenamed(Path("ed/x.ra1").c_str(), true); },
         "ed/" + RenamedScanFileName("00002.RA1", 50000, 280, false)},
    };
    std::filesystem::create_directories(Path("ed"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded afresh for each case, because the save before has moved the paths.
        LoadScans({"00001.RA1", "00002.RA1"},
                  {Scan('R', 100, Constant(1)), Scan('R', 200, Constant(2))});
        ASSERT_EQ(nScans, 2);
        ASSERT_EQ(pScanHeaders[2].fRpm, 50000);
        ASSERT_TRUE(c.save());
        EXPECT_EQ(ppFilePaths[2], Path(c.saved));
        EXPECT_EQ(ppFileNames[2], "00002.RA1");
        EXPECT_TRUE(ReadBack(ppFilePaths[2]).read);
    }
}

// The earliest scan is the one recorded first, not the one loaded first: a.RA2 at 100 s comes
// before b.RA2 at 200 s. With the old convention its name with the ending .~p takes the place of
// ~tmppars.RA1.
TEST_F(DataToolsTest, OldConventionPointsTheParameterFileAtTheEarliestScansName) {
    LoadScans({"b.RA2", "a.RA2"}, {Scan('R', 200, Constant(1)), Scan('R', 100, Constant(1))});
    bOldFilenameConvention = 1;
    SaveRawDataSet(Path("x.rxx").c_str());
    EXPECT_EQ(szTmpParamsPath, Path("a.~p"));
}

TEST_F(DataToolsTest, LightScatteringDataAreNotSavedAsScans) {
    LoadScans({"00001.RA1"}, {Scan('R', 100, Constant(1))});
    // Set after loading, so the scan itself is an ordinary R scan and the flag alone keeps it from
    // being written.
    bDlsData = 1;
    SaveRawDataSet(Path("z_.ra1").c_str());
    UndoRotorStretch(9.59e-6f, Path("u/x").c_str(), true, false);
    bDlsData = 0;
    EXPECT_FALSE(std::filesystem::exists(Path("z_00001.RA1")));
    EXPECT_EQ(CaptionOf("not implemented for DLS data"), "ERROR");
}

namespace {

struct RenameCase {
    std::string name;
    float wavelength;
    // Changes how the wavelength is spelled: 0.28 becomes 0280 with it, while 280 stays 280
    // without it.
    bool wavelengthScan;
    std::string expected;
};

class RenameTest : public ::testing::TestWithParam<RenameCase> {};

}  // namespace

TEST_P(RenameTest, NamesCarrySpeedWavelengthAndNumber) {
    const RenameCase c = GetParam();
    EXPECT_EQ(RenamedScanFileName(c.name, 20000, c.wavelength, c.wavelengthScan), c.expected);
}

// At 20000 rpm each name gets 20k, the wavelength and an underscore. Of the number 00012 the last
// four digits follow, or the last three after a tcorr_ prefix, which stays in front. "ab" gives
// only "a", and "tcor" counts as the prefix with nothing left for the number.
INSTANTIATE_TEST_SUITE_P(
    Table, RenameTest,
    ::testing::Values(RenameCase{"00012.RA1", 280, false, "20k280_0012.RA1"},
                      RenameCase{"tcorr_00012.RA1", 280, false, "tcorr_20k280_012.RA1"},
                      RenameCase{"00012.WA1", 0.28f, true, "20k0280_0012.WA1"},
                      // Names under five characters give what they have.
                      RenameCase{"ab.RA1", 280, false, "20k280_a.RA1"},
                      RenameCase{"a", 280, false, "20k280_a"},
                      RenameCase{"tcor.RA1", 280, false, "tcorr_20k280_.RA1"}));

// The scan runs from 5.9 to 7.2 cm in steps of 0.01. The cut at 6.4 ends the inner sector at the
// point 6.41, and the middle one starts with that same point; the cut at 6.8 works alike with
// 6.81. The files go beside the source, with i, m or o in front of its name.
TEST_F(DataToolsTest, SixChannelScansAreCutIntoThreeSectorsSharingTheirEnds) {
    LoadScans({"00001.RA1"}, {Scan(
                                 'R', 100, [](float r) { return r; }, 5.9f, 0.01f, 131)});
    Save6ChannelSubsets(6.4f, 6.8f);
    const auto inner = ReadBack(Path("i00001.RA1"));
    const auto middle = ReadBack(Path("m00001.RA1"));
    const auto outer = ReadBack(Path("o00001.RA1"));
    ASSERT_TRUE(inner.read && middle.read && outer.read);
    EXPECT_NEAR(inner.radius.front(), 5.9f, 1e-4);
    EXPECT_NEAR(inner.radius.back(), 6.41f, 1e-4);
    EXPECT_NEAR(middle.radius.front(), 6.41f, 1e-4);
    EXPECT_NEAR(middle.radius.back(), 6.81f, 1e-4);
    EXPECT_NEAR(outer.radius.front(), 6.81f, 1e-4);
    EXPECT_NEAR(outer.radius.back(), 7.2f, 1e-4);
    EXPECT_NE(std::string(middle.header.szDescription).find("inner section of 00001.RA1"),
              std::string::npos);
}

// The first call leaves nothing for the outer sector, and the second has its cuts in reverse.
// Either way even the inner sector, which would have points, is held back, so one look after both
// calls is enough.
TEST_F(DataToolsTest, ACutAtTheLastRadiusWritesNothing) {
    LoadScans({"00001.RA1"}, {Scan('R', 100, Constant(1), 5.9f, 0.01f, 131)});
    Save6ChannelSubsets(6.4f, ppRadius[1][131]);
    Save6ChannelSubsets(6.8f, 6.4f);
    EXPECT_FALSE(std::filesystem::exists(Path("i00001.RA1")));
}

TEST_F(DataToolsTest, RotorStretchShiftsByTheModulusAndKeepsTheField) {
    // Recorded at 1234.7 s, which names the new file 1234.RA1: the fraction is cut off.
    TestScan scan = Scan(
        'R', 1234.7, [](float r) { return r; }, 6.0f, 0.01f, 101);
    scan.rpm = 50000;
    LoadScans({"00001.RA1"}, {scan});
    std::filesystem::create_directories(Path("unstretch"));
    UndoRotorStretch(9.59e-6f, Path("unstretch/newscandata").c_str(), true, true);
    EXPECT_EQ(ppFileNames[1], "1234.RA1");
    EXPECT_EQ(szTmpParamsPath, Path("unstretch/~tmppars.RA1"));
    // The corrected list names the new file, written with it.
    EXPECT_EQ(FileText(Path("unstretch/list_corr.RA1")),
              "newformat n=1\n" + Path("unstretch") + "\n1234.RA1\n");
    const auto c = ReadBack(Path("unstretch/1234.RA1"));
    ASSERT_TRUE(c.read);
    // 9.59e-6 x 50^2 = 0.023975 cm inward; the field at r0 = 6.5 cm needs 50092 rpm.
    EXPECT_NEAR(c.radius.front(), 6.0f - 0.023975f, 1e-4);
    // Only the radii move. The signal was made equal to the radius, so its first value is still
    // 6.0 although the radius beside it has become 5.976.
    EXPECT_NEAR(c.signal.front(), 6.0f, 1e-4);
    // The field goes with the speed squared times the radius, so at 6.5 - 0.023975 cm it needs
    // 50000 x sqrt(6.5 / 6.476025) = 50092.47 rpm, written as 50092.
    EXPECT_EQ(c.header.fRpm, 50092);
    EXPECT_NE(std::string(c.header.szDescription).find("test scan, shift -0.024"),
              std::string::npos);
    EXPECT_EQ(pScanHeaders[1].fRpm, 50000);
}

TEST_F(DataToolsTest, IntensityScansGiveAbsorbanceOrTenWhereThereIsNoLogarithm) {
    LoadScans({"00001.RI1"}, {Scan('I', 100, [](float r) { return r < 6.005f ? 0.0f : 4.0f; })});
    ASSERT_EQ(bIntensityData, 1);
    SaveIntensityAsAbsorbance();
    const auto c = ReadBack(Path("00001.Ra1"));
    ASSERT_TRUE(c.read);
    EXPECT_EQ(c.header.cType, 'R');
    EXPECT_FLOAT_EQ(c.signal[0], 10.0f);
    // The file's intensities are 4 and 0.5 x 4: log10 2.
    EXPECT_NEAR(c.signal[50], std::log10(2.0f), 1e-5);
    EXPECT_EQ(pScanHeaders[1].cType, 'I');
    SaveIntensityAsPseudoAbsorbance();
    // Each channel is set against a fixed 1000: the S file holds log10(1000 / 2) = 2.699 and the R
    // file log10(1000 / 4) = 2.398. The letter replaces the first character of the scan's name.
    EXPECT_NEAR(ReadBack(Path("S0001.Ra1")).signal[50], std::log10(1000.0f / 2.0f), 1e-5);
    EXPECT_NEAR(ReadBack(Path("R0001.Ra1")).signal[50], std::log10(1000.0f / 4.0f), 1e-5);
}

TEST_F(DataToolsTest, IntensityRawSetsKeepTheFilesColumnOrder) {
    LoadScans({"00001.RI1"}, {Scan('I', 100, [](float r) { return r; })});
    // Copied before FreeDataSet, since the loaded set is gone after it. The two columns differ at
    // this point, so an exchange of them between writing and loading would show.
    const float data = ppData[1][30], third = ppThirdColumn[1][30];
    SaveRawDataSet(Path("c_.ri1").c_str());
    FreeDataSet();
    LoadAllData(nullptr, FileSelection{folder_, {"c_00001.RI1"}, {}});
    ASSERT_EQ(nScans, 1);
    EXPECT_NEAR(ppData[1][30], data, 1e-5);
    EXPECT_NEAR(ppThirdColumn[1][30], third, 1e-5);
}

TEST_F(DataToolsTest, EquilibriumScansLoseTheWholeTimeInvariantNoiseInsideTheFitRange) {
    LoadScans({"00001.RA1"}, {Scan('R', 100, Constant(1))});
    FitControl.bFitTINoise = 1;
    // The grid fit range 6.20 to 6.80 cm.
    auto gridIndex = [](float r) {
        // Finds the first grid point at or above r. The 1e-4 keeps a point that float rounding
        // left just under r from being passed over, and for an r beyond the grid the last index is
        // returned.
        int k = 1;
        while (k < nGridPoints && pGridRadius[k] < r - 1e-4f) {
            ++k;
        }
        return k;
    };
    iGridFitFirst = gridIndex(6.2f);
    iGridFitLast = gridIndex(6.8f);
    ASSERT_NEAR(pGridRadius[iGridFitFirst], 6.2f, 1e-4);
    ASSERT_NEAR(pGridRadius[iGridFitLast], 6.8f, 1e-4);
    // The noise comes in two parts, 0.1 fitted and 0.05 removed before, and the writer has to take
    // off their sum, 0.15.
    for (int k = 1; k <= nGridPoints; ++k) {
        pTINoise[k] = 0.1f;
        pTINoiseRemoved[k] = 0.05f;
    }
    struct Case {
        const char* name;
        std::string input;
        bool written;
        const char* message;  // fragment of the box shown, or null
    };
    // A signal equal to the radius lets the subtraction be checked point by point. The second file
    // starts at 7.0 cm, above the upper limit of 6.8.
    WriteScan("eq.RA1", Scan(
                            'R', 5000, [](float r) { return r; }, 6.0f, 0.02f, 51));
    WriteScan("beyond.RA1", Scan('R', 5000, Constant(2), 7.0f, 0.02f, 11));
    const Case cases[] = {
        {"a scan across the fit range", Path("eq.RA1"), true, nullptr},
        {"a scan beyond the fit range", Path("beyond.RA1"), false, "inside the fitting limits"},
        {"no file", Path("missing.RA1"), false, "missing.RA1"},
    };
    for (const Case& c : cases) {
        session_.clearTranscript();
        const std::string output = Path("RTI.RA1");
        std::filesystem::remove(output);
        SubtractNoiseFileFromEqData(c.input.c_str(), output.c_str());
        EXPECT_EQ(std::filesystem::exists(output), c.written) << c.name;
        if (c.message) {
            EXPECT_TRUE(session_.shownBox(c.message)) << c.name;
        }
        if (!c.written) {
            continue;
        }
        const auto written = ReadBack(output);
        ASSERT_TRUE(written.read) << c.name;
        // 6.20, 6.22 ... 6.80: the input's points inside the grid fit range.
        ASSERT_EQ(written.radius.size(), 31u) << c.name;
        EXPECT_NEAR(written.radius.front(), 6.2f, 1e-4) << c.name;
        EXPECT_NEAR(written.radius.back(), 6.8f, 1e-4) << c.name;
        for (std::size_t k = 0; k < written.radius.size(); ++k) {
            EXPECT_NEAR(written.signal[k], written.radius[k] - 0.15f, 1e-4) << c.name << " " << k;
        }
        EXPECT_STREQ(written.header.szDescription, "[T OK]time-independent noise corrected file ");
        EXPECT_EQ(written.header.dRecordedTime, 5000) << c.name;
    }
    // The transcript was cleared at the start of each pass, so by now it holds only what the last
    // case, the missing file, has shown.
    EXPECT_EQ(CaptionOf(Path("missing.RA1")), "LOAD ERROR");
    // Without the noise fitted nothing is written.
    FitControl.bFitTINoise = 0;
    // The last pass removed RTI.RA1 and wrote none, so a file found now could come only from this
    // call.
    SubtractNoiseFileFromEqData(Path("eq.RA1").c_str(), Path("RTI.RA1").c_str());
    EXPECT_FALSE(std::filesystem::exists(Path("RTI.RA1")));
}

namespace {

// One writer of the loaded scans: what it is called, how it is run, the file
// it writes for scan 1, and the value it writes for scan 1's first point.
struct WriterCase {
    const char* name;
    std::function<void()> write;
    std::string file;
    std::function<float()> firstValue;
    // True when the writer shifts the radii, so that the expected first radius has to be shifted
    // too.
    bool movesRadii;
};

}  // namespace

TEST_F(DataToolsTest, EveryWritersFileReloadsWithItsHeaderFileTimesAndMark) {
    LoadScans({"00001.RA1"}, {Scan('R', 1234, [](float r) { return 0.123456f * r; })});
    ASSERT_EQ(nScans, 1);
    // An old source file: its times must travel with every copy.
    const auto old = std::filesystem::last_write_time(Path("00001.RA1")) - std::chrono::hours(72);
    std::filesystem::last_write_time(Path("00001.RA1"), old);
    // The header takes the file times on loading, so the set is loaded again after the file has
    // been aged. The mark, dW2t and the fit are set only after that, as loading would replace
    // them.
    FreeDataSet();
    LoadAllData(nullptr, FileSelection{folder_, {"00001.RA1"}, {}});
    ASSERT_EQ(nScans, 1);
    ASSERT_EQ(pScanHeaders[1].bFileTimesValid, 1);
    pScanHeaders[1].bTimeChecked = 1;
    // Has few enough digits to survive the five that the header line prints, which lets the check
    // below use 1e-6.
    pScanHeaders[1].dW2t = 3.25e9;
    for (int k = 1; k <= pnPoints[1]; ++k) {
        ppFit[1][k] = 0.5f;
    }
    // With the fit range covering the whole scan, the first value in the fitted file belongs to
    // the scan's first point.
    piFitFirst[1] = 1;
    piFitLast[1] = pnPoints[1];
    const ScanHeader source = pScanHeaders[1];
    std::filesystem::create_directories(Path("rt"));
    const std::string renamed =
        RenamedScanFileName("00001.RA1", source.fRpm, source.fWavelength, false);
    const float data = ppData[1][1];
    // Aligned and fitted files put a or f in place of the first character of 00001.RA1, while the
    // sector puts its i in front of the whole name. For the raw set the path supplies a prefix as
    // well as the folder.
    const WriterCase cases[] = {
        {"raw set", [this] { SaveRawDataSet(Path("rt/p_.ra1").c_str()); }, "rt/p_00001.RA1",
         [data] { return data; }, false},
        {"renamed set", [this] { SaveRawDataSetRenamed(Path("rt/x.ra1").c_str()); },
         "rt/" + renamed, [data] { return data; }, false},
        {"aligned scans", [this] { SaveAlignedScans(Path("rt/a0000x.rxx").c_str()); },
         "rt/a0001.RA1", [data] { return data; }, false},
        {"fitted curves", [this] { SaveFittedCurves(Path("rt/fit.rxx").c_str(), false); },
         "rt/f0001.RA1", [] { return 0.5f; }, false},
        {"inner sector", [] { Save6ChannelSubsets(6.4f, 6.8f); }, "i00001.RA1",
         [data] { return data; }, false},
        {"unstretched scans",
         [this] { UndoRotorStretch(9.59e-6f, Path("rt/u/x").c_str(), false, false); },
         "rt/u/1234.RA1", [data] { return data; }, true},
        // Last: the scan takes the new name.
        {"scan without a point", [] { SaveModifiedScans(1, 2, false); }, "00001_mod.RA1",
         [data] { return data; }, false},
    };
    std::filesystem::create_directories(Path("rt/u"));
    for (const WriterCase& c : cases) {
        c.write();
        const ScanFileContents written = ReadBack(Path(c.file));
        ASSERT_TRUE(written.read) << c.name;
        const ScanHeader& h = written.header;
        EXPECT_EQ(written.timeChecked, 1) << c.name;
        EXPECT_EQ(std::string(h.szDescription).rfind("[T OK]", 0), 0u) << c.name;
        EXPECT_EQ(h.cType, source.cType) << c.name;
        EXPECT_EQ(h.iCell, source.iCell) << c.name;
        EXPECT_EQ(h.fTemperature, source.fTemperature) << c.name;
        EXPECT_EQ(h.fRpm, source.fRpm) << c.name;
        EXPECT_EQ(h.dRecordedTime, source.dRecordedTime) << c.name;
        EXPECT_NEAR(h.dW2t / source.dW2t, 1.0, 1e-6) << c.name;
        EXPECT_EQ(h.fWavelength, source.fWavelength) << c.name;
        EXPECT_NEAR(written.signal.front(), c.firstValue(), 5e-6) << c.name;
        // The 2500 is (50000 / 1000) squared, for the speed the test scans are loaded with, which
        // makes a shift of -0.023975 cm.
        const float shift = c.movesRadii ? -9.59e-6f * 2500 : 0.0f;
        EXPECT_NEAR(written.radius.front(), ppRadius[1][1] + shift, 5e-5) << c.name;
        platform::FileTimes times;
        ASSERT_TRUE(platform::getFileTimes(Path(c.file), times)) << c.name;
        EXPECT_EQ(times.write / 10000000, source.ftLastWrite / 10000000) << c.name;
    }
}

// Loaded interference scans named a0001.ip1 ...: the aligned set puts "a" in
// place of the first letter, which names the sources themselves. Each is
// asked about; No skips it, and Cancel ends the save with the rest unwritten.
TEST_F(DataToolsTest, ASaveOverTheLoadedScansAsksForEachAndNoLeavesThemAsTheyWere) {
    LoadScans(
        {"a0001.IP1", "a0002.IP1", "a0003.IP1"},
        {Scan('P', 100, Constant(1)), Scan('P', 200, Constant(2)), Scan('P', 300, Constant(3))});
    ASSERT_EQ(nScans, 3);
    const auto bytes = [this](const char* name) {
        std::ifstream in(Path(name), std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    const std::string first = bytes("a0001.IP1"), second = bytes("a0002.IP1"),
                      third = bytes("a0003.IP1");
    // The answers are queued beforehand, each tied to a piece of the question's text. No to all
    // three still counts as a completed save: the result is true with nothing rewritten.
    session_.answer(platform::IdNo, "overwrite the loaded scan a0001.IP1?")
        .answer(platform::IdNo, "overwrite the loaded scan a0002.IP1?")
        .answer(platform::IdNo, "overwrite the loaded scan a0003.IP1?");
    EXPECT_TRUE(SaveAlignedScans(Path("x.rxx").c_str()));
    EXPECT_EQ(bytes("a0001.IP1"), first);
    EXPECT_EQ(bytes("a0002.IP1"), second);
    EXPECT_EQ(bytes("a0003.IP1"), third);

    // Cancel ends the save before any file of the set is written, the one
    // agreed to before it included.
    session_.answer(platform::IdYes, "a0001.IP1").answer(platform::IdCancel, "a0002.IP1");
    // The questions have to be put before the first write, or a0001 would already have changed
    // when Cancel comes.
    EXPECT_FALSE(SaveAlignedScans(Path("x.rxx").c_str()));
    EXPECT_EQ(bytes("a0001.IP1"), first);
    EXPECT_EQ(bytes("a0002.IP1"), second);
    EXPECT_EQ(bytes("a0003.IP1"), third);

    // Files agreed to one by one are not asked about again as a set.
    session_.answer(platform::IdYes, "a0001.IP1")
        .answer(platform::IdYes, "a0002.IP1")
        .answer(platform::IdNo, "a0003.IP1");
    EXPECT_TRUE(SaveAlignedScans(Path("x.rxx").c_str()));
    EXPECT_NE(bytes("a0001.IP1"), first);  // rewritten, described "aligned a0001.IP1"
    EXPECT_NE(bytes("a0002.IP1"), second);
    EXPECT_EQ(bytes("a0003.IP1"), third);
    // An answer left over would mean that one of the questions was never asked.
    EXPECT_EQ(session_.pendingAnswers(), 0u);
}

// A recorded time far beyond the range of an int names the unstretched file
// by its whole seconds, and two such scans give two files.
TEST_F(DataToolsTest, UnstretchedFilesOfHugeTimesAreNamedByTheirWholeSeconds) {
    LoadScans({"00001.RA1", "00002.RA1"},
              {Scan('R', 100, Constant(1)), Scan('R', 200, Constant(2))});
    // Both times lie above 2147483647, the largest 32-bit int, and below 2^53, so a double holds
    // them exactly and no rounding gets into the names.
    pScanHeaders[1].dRecordedTime = 1e15;
    pScanHeaders[2].dRecordedTime = 2e15;
    std::filesystem::create_directories(Path("u"));
    EXPECT_TRUE(UndoRotorStretch(9.59e-6f, Path("u/x").c_str(), false, false));
    EXPECT_TRUE(std::filesystem::exists(Path("u/1000000000000000.RA1")));
    EXPECT_TRUE(std::filesystem::exists(Path("u/2000000000000000.RA1")));
}
