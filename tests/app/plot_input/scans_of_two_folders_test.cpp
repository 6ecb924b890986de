// A set loaded from one run's folder with scans added from another run's
// folder, whose files bear the same names (two runs of one instrument number
// their scans alike). Each scan keeps the file it was read from: deleting a
// point writes that file, a deleted scan or an edited one reloads the set from
// the files it came from, the editor opens the scan's own file, and Add More
// Files tells a loaded file from its namesake in the other folder. Driven
// from the window as the program's start-up makes it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/data_set.h"
#include "data/scan_file.h"
#include "numerics/arrays.h"
#include "state/preference_settings.h"
#include "tests/app/plot_mouse_fixture.h"
#include "tests/support/absorbance_scan_header.h"

namespace plot_mouse_test {
namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr int kScansPerRun = 12;
constexpr int kPointsPerScan = 61;

// Scan n of run A was recorded at 600 n s, scan n of run B half-way between
// run A's, at 600 n + 300 s.
double RecordedTime(char run, int n) {
    return 600.0 * n + (run == 'B' ? 300.0 : 0.0);
}

// Every scan holds one level, told by its recorded time: the scans of the
// two runs under one name differ (00003: 0.70 in run A, 0.80 in run B).
float LevelAt(double time) {
    return static_cast<float>(0.1 + time / 3000.0);
}

std::string ScanName(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%05d.RA1", n);
    return name;
}

std::string ReadBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Every file directly in the folder with its bytes.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().string()] = ReadBytes(entry.path().string());
        }
    }
    return files;
}

// A scan file read back: its points and its recorded time.
struct StoredScan {
    int points = -1;
    double time = 0;
    float first = 0;
};

StoredScan ReadStored(const std::string& path) {
    StoredScan stored;
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr;
    if (ReadScanFile(path.c_str(), &header, &n, &radius, &signal, nullptr, nullptr, 0.0f)) {
        stored = {n, header.dRecordedTime, signal[1]};
        free_vector(radius, 1, n);
        free_vector(signal, 1, n);
    }
    return stored;
}

class ScansOfTwoFolders : public PlotMouseTest {
  protected:
    // Writes run A into <case>/runA/ and run B into <case>/runB/, loads five
    // scans of run A with Load New Files (00003 is not among them) and adds
    // run B's 00003 and 00011 with Add More Files.
    void LoadRunAAndAddRunB(const std::string& name) {
        runA = folder + name + "/runA/";
        runB = folder + name + "/runB/";
        WriteRun(runA, 'A');
        WriteRun(runB, 'B');
        session
            .choose({runA + ScanName(1), runA + ScanName(2), runA + ScanName(4), runA + ScanName(5),
                     runA + ScanName(6)})
            .enter("1");
        Command(200);
        session.choose({runB + ScanName(3), runB + ScanName(11)});
        Command(226);
        ASSERT_EQ(nScans, 7) << session.transcriptText();
        ASSERT_TRUE(Paint());
        session.clearTranscript();
    }

    void WriteRun(const std::string& run, char letter) const {
        std::filesystem::create_directories(run);
        for (int n = 1; n <= kScansPerRun; ++n) {
            std::vector<float> radius(kPointsPerScan + 1), signal(kPointsPerScan + 1),
                third(kPointsPerScan + 1);
            const double time = RecordedTime(letter, n);
            for (int k = 1; k <= kPointsPerScan; ++k) {
                radius[k] = 6.0f + 0.02f * static_cast<float>(k - 1);
                signal[k] = LevelAt(time);
                third[k] = 0.01f;
            }
            const ScanHeader header = AbsorbanceScanHeader(time, 0);
            ASSERT_TRUE(WriteScanFile((run + ScanName(n)).c_str(), kPointsPerScan, radius.data(),
                                      signal.data(), third.data(), "test scan", 1, &header));
        }
    }

    // The time-order position of the scan read from path; 0 when none is.
    static int PositionOf(const std::string& path) {
        for (int p = 1; p <= nScans; ++p) {
            if (ppFilePaths[piScanOrder[p]] == path) {
                return p;
            }
        }
        return 0;
    }

    // Opens the scan-point menu on point 30 (6.58 cm) of the scan read from
    // path, where no other scan has a point.
    void PressPointOf(const std::string& path) {
        const int p = PositionOf(path);
        ASSERT_GT(p, 0) << path << " is not loaded";
        const int s = piScanOrder[p];
        const CWINPlot& plot = *CurrentPlots.pDataPlot;
        Press(plot.PixelX(ppRadius[s][30]), plot.PixelY(ppData[s][30]));
        ASSERT_TRUE(pScanEditButton && pScanDeleteButton);
        ASSERT_EQ(pScanDeleteButton->szText,
                  "delete " + std::filesystem::path(path).filename().string() + "?");
    }

    std::string runA, runB;
};

// A scan the set should hold after a case: the file it is read from and the
// run and number of the scan whose values it holds.
struct HeldScan {
    std::string path;
    char run;
    int n;
};

// Each case starts from run A's five scans with run B's 00003 and 00011
// added. Afterwards every file run A's folder held is byte-equal, so is every
// file of run B's but the one the case meant to rewrite, the set holds
// exactly the scans it should, each once and each with the values of its own
// run's file, and "already loaded" was said only of a file that was loaded.
TEST_F(ScansOfTwoFolders, EveryScanIsReadAndWrittenInTheFolderItCameFrom) {
    // The two runs' files of one name hold different values.
    const std::string signalCheck = folder + "signal/";
    WriteRun(signalCheck + "runA/", 'A');
    WriteRun(signalCheck + "runB/", 'B');
    ASSERT_FLOAT_EQ(ReadStored(signalCheck + "runA/" + ScanName(3)).first, 0.7f);
    ASSERT_FLOAT_EQ(ReadStored(signalCheck + "runB/" + ScanName(3)).first, 0.8f);

    const auto startSet = [this] {
        return std::vector<HeldScan>{{runA + ScanName(1), 'A', 1},  {runA + ScanName(2), 'A', 2},
                                     {runA + ScanName(4), 'A', 4},  {runA + ScanName(5), 'A', 5},
                                     {runA + ScanName(6), 'A', 6},  {runB + ScanName(3), 'B', 3},
                                     {runB + ScanName(11), 'B', 11}};
    };
    const auto without = [](std::vector<HeldScan> scans, const std::string& path) {
        std::erase_if(scans, [&path](const HeldScan& scan) { return scan.path == path; });
        return scans;
    };
    struct Case {
        const char* name;
        // Acts on the set, checking what only this case shows.
        std::function<void()> act;
        // The scans the set holds afterwards.
        std::function<std::vector<HeldScan>()> held;
        // The file of run B the case rewrites (empty: none).
        std::function<std::string()> rewritten;
        // The text of the one box the case shows besides its questions
        // (empty: none).
        std::string box;
    };
    const auto none = [] { return std::string(); };
    const std::vector<Case> cases = {
        {"delete a point of an added scan, overwriting its file",
         [this] {
             PressPointOf(runB + ScanName(3));
             PressButton(*pScanEditButton);
             ASSERT_TRUE(pDeletePointButton);
             session.answer(IdYes, "overwrite original scan?");
             PressButton(*pDeletePointButton);
             EXPECT_EQ(ReadStored(runB + ScanName(3)).points, kPointsPerScan - 1);
             EXPECT_EQ(pnPoints[piScanOrder[PositionOf(runB + ScanName(3))]], kPointsPerScan - 1);
         },
         startSet, [this] { return runB + ScanName(3); }, ""},
        {"delete a scan of the first folder",
         [this] {
             PressPointOf(runA + ScanName(2));
             PressButton(*pScanDeleteButton);
         },
         [&] { return without(startSet(), runA + ScanName(2)); }, none, ""},
        {"edit an added scan and reload",
         [this] {
             PressPointOf(runB + ScanName(11));
             PressButton(*pScanEditButton);
             ASSERT_TRUE(pNotepadButton);
             session.answer(IdYes, "reload scans for changes to take effect?");
             PressButton(*pNotepadButton);
             const std::vector<Event> opened = session.events(Event::Kind::OpenTextFile);
             ASSERT_EQ(opened.size(), 1u);
             EXPECT_EQ(opened[0].text, runB + ScanName(11));
         },
         startSet, none, ""},
        {"add an added scan's file again",
         [this] {
             session.choose({runB + ScanName(3)});
             Command(226);
         },
         startSet, none, "already loaded, left out:\n00003.RA1"},
        {"add the first folder's file of an added scan's name",
         [this] {
             session.choose({runA + ScanName(3)});
             Command(226);
         },
         [&] {
             std::vector<HeldScan> scans = startSet();
             scans.push_back({runA + ScanName(3), 'A', 3});
             return scans;
         },
         none, ""},
        {"save the raw data set",
         [this] {
             const std::string saved = runA + "../saved/";
             std::filesystem::create_directories(saved);
             session.answer(IdNo, "wavelength/speed information").choose({saved + "run_.rxx"});
             Command(263);
             for (int i = 1; i <= nScans; ++i) {
                 const StoredScan stored = ReadStored(saved + "run_" + ppFileNames[i]);
                 EXPECT_EQ(stored.points, kPointsPerScan) << ppFilePaths[i];
                 EXPECT_FLOAT_EQ(stored.first, ppData[i][1]) << ppFilePaths[i];
             }
         },
         startSet, none, ""},
        {"undo the rotor stretch and reload",
         [this] {
             session.enter("8")
                 .answer(IdYes, "save new data?")
                 .choose({runA + "unstretch/newscandata"})
                 .answer(IdNo, "maintain field?")
                 .enterShown()
                 .answer(IdYes, "reload stretched data?");
             Command(927);
             EXPECT_EQ(szDataFolder, runA + "unstretch/");
         },
         [&] {
             std::vector<HeldScan> scans;
             for (const HeldScan& scan : startSet()) {
                 char name[32];
                 std::snprintf(name, sizeof name, "%.0f.RA1", RecordedTime(scan.run, scan.n));
                 scans.push_back({runA + "unstretch/" + name, scan.run, scan.n});
             }
             return scans;
         },
         none, ""},
    };

    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(LoadRunAAndAddRunB("case" + std::to_string(++number)));
        const std::map<std::string, std::string> runABefore = FilesIn(runA);
        const std::map<std::string, std::string> runBBefore = FilesIn(runB);
        ASSERT_GE(runABefore.size(), static_cast<std::size_t>(kScansPerRun));

        c.act();
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

        for (const auto& [path, bytes] : runABefore) {
            EXPECT_EQ(ReadBytes(path), bytes) << path;
        }
        const std::string rewritten = c.rewritten();
        for (const auto& [path, bytes] : runBBefore) {
            if (path != rewritten) {
                EXPECT_EQ(ReadBytes(path), bytes) << path;
            }
        }
        const std::vector<HeldScan> held = c.held();
        EXPECT_EQ(nScans, static_cast<int>(held.size())) << session.transcriptText();
        std::set<std::string> paths;
        for (int i = 1; i <= nScans; ++i) {
            paths.insert(ppFilePaths[i]);
            const auto scan = std::find_if(held.begin(), held.end(), [i](const HeldScan& h) {
                return h.path == ppFilePaths[i];
            });
            if (scan == held.end()) {
                ADD_FAILURE() << ppFilePaths[i] << " is not one of the set's files";
                continue;
            }
            const float level = LevelAt(RecordedTime(scan->run, scan->n));
            for (const int k : {1, pnPoints[i] / 2, pnPoints[i]}) {
                EXPECT_FLOAT_EQ(ppData[i][k], level) << ppFilePaths[i] << " point " << k;
            }
        }
        EXPECT_EQ(paths.size(), static_cast<std::size_t>(nScans)) << "a scan is held twice";

        // What the case says besides its questions and the wizard's remark
        // on the Run after a reload.
        std::vector<std::string> said;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.buttons == platform::Buttons::Ok && box.caption != "Help Wizard") {
                said.push_back(box.text);
            }
        }
        EXPECT_EQ(said,
                  c.box.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.box})
            << session.transcriptText();
        session.clearTranscript();
    }
}

// What names the set's scans by one folder cannot name scans of two: the
// experiment file of the export and a series that looks for the scans'
// names in numbered folders refuse, say why, and change nothing.
TEST_F(ScansOfTwoFolders, WhatNamesOneFolderRefusesScansOfTwo) {
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* caption;
        std::function<std::string()> said;
    };
    const std::vector<Case> cases = {
        {"export to the sibling program",
         [this] {
             session.choose({runA + "data.xp"});
             Command(577);
             EXPECT_FALSE(std::filesystem::exists(runA + "data.xp"));
         },
         "EXPORT",
         [this] {
             return "the experiment file " + runA +
                    "data.xp is not written: the loaded scans come from more than one folder (" +
                    runA + " and " + runB +
                    "), and an experiment file names its scans in one folder";
         }},
        {"series by subdirectory",
         [this] {
             session.answer(IdNo, "incremental cell number?")
                 .answer(IdYes, "incremental highest subdirectory?")
                 .answer(IdNo, "load xpfile")
                 .enter("1")
                 .enter("2")
                 .answer(IdNo, "fit each set?")
                 .answer(IdNo, "restore previous params");
             Command(593);
         },
         "SERIALIZE FIT",
         [this] {
             return "the series by subdirectory does not start: the loaded scans come from more "
                    "than one folder (" +
                    runA + " and " + runB + "); load the scans of one folder";
         }},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(LoadRunAAndAddRunB("refused" + std::to_string(++number)));
        const std::map<std::string, std::string> runABefore = FilesIn(runA);
        const std::map<std::string, std::string> runBBefore = FilesIn(runB);
        const std::vector<std::string> pathsBefore(ppFilePaths.begin() + 1,
                                                   ppFilePaths.begin() + 1 + nScans);

        c.act();
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        std::vector<std::string> said;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.caption == c.caption && box.buttons == platform::Buttons::Ok) {
                said.push_back(box.text);
            }
        }
        EXPECT_EQ(said, std::vector<std::string>{c.said()}) << session.transcriptText();
        EXPECT_EQ(FilesIn(runA), runABefore);
        EXPECT_EQ(FilesIn(runB), runBBefore);
        EXPECT_EQ(
            std::vector<std::string>(ppFilePaths.begin() + 1, ppFilePaths.begin() + 1 + nScans),
            pathsBefore);
        session.clearTranscript();
    }
}

}  // namespace
}  // namespace plot_mouse_test
