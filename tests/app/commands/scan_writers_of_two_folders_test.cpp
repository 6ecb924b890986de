// The commands that make a file from each loaded scan, on a set loaded from
// one run's folder with scans added from another run's folder whose files
// bear the same names (two runs of one instrument number their scans
// alike). Every file made from a scan goes beside that scan's own file: the
// first folder keeps every file it held, the earlier files the command made
// there from the first run's own scans among them, and the added scans' files
// go into their own folder. Undo Rotor Stretch whose corrected list cannot be
// written leaves the set, its paths and every file as they were. Driven from
// the program's start-up.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/scan_file.h"
#include "data/scan_set_writers.h"
#include "numerics/arrays.h"
#include "state/preference_settings.h"
#include "tests/support/absorbance_scan_header.h"
#include "tests/support/file_lines.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr int kScansPerRun = 6;
constexpr int kPointsPerScan = 41;

// What the scans of a run were measured as.
enum class ScanKind { Absorbance, Intensity, Fluorescence };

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

std::string ScanName(ScanKind kind, int n) {
    char name[32];
    std::snprintf(name, sizeof name,
                  kind == ScanKind::Absorbance  ? "%05d.RA1"
                  : kind == ScanKind::Intensity ? "%05d.RI1"
                                                : "A%05d.FI1",
                  n);
    return name;
}

// Every file under the folder, by its path relative to it, with its bytes.
std::map<std::string, std::string> FilesByRelativePath(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] =
                FileText(entry.path().string());
        }
    }
    return files;
}

// The files of after that before does not hold.
std::vector<std::string> Added(const std::map<std::string, std::string>& before,
                               const std::map<std::string, std::string>& after) {
    std::vector<std::string> added;
    for (const auto& [path, bytes] : after) {
        if (!before.contains(path)) {
            added.push_back(path);
        }
    }
    return added;
}

// The files of before that after does not hold byte-equal.
std::vector<std::string> FilesNotKept(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
    std::vector<std::string> changed;
    for (const auto& [path, bytes] : before) {
        const auto kept = after.find(path);
        if (kept == after.end() || kept->second != bytes) {
            changed.push_back(path);
        }
    }
    return changed;
}

// The first value of the scan file's signal column; NaN when it cannot be
// read. The reader sets the kind of the loaded data by the file it reads:
// the loaded set's kind is given back.
float FirstValue(const std::string& path) {
    const std::uint8_t absorbance = bAbsorbanceData, interference = bInterferenceData,
                       intensity = bIntensityData, fluorescence = bFluorescenceData;
    ScanHeader header;
    int n = 0;
    float *radius = nullptr, *signal = nullptr;
    const bool read =
        ReadScanFile(path.c_str(), &header, &n, &radius, &signal, nullptr, nullptr, 0.0f);
    bAbsorbanceData = absorbance;
    bInterferenceData = interference;
    bIntensityData = intensity;
    bFluorescenceData = fluorescence;
    if (!read) {
        return std::nanf("");
    }
    const float first = signal[1];
    free_vector(radius, 1, n);
    free_vector(signal, 1, n);
    return first;
}

// A writer of files made from the loaded scans.
struct TwoFolderWriter {
    const char* name;
    int command;
    ScanKind kind;
    // Answers the command's questions.
    std::function<void(platform::headless::Session&)> script;
    // The files (relative to the scan's folder) the command makes from the
    // scan file of that name.
    std::function<std::vector<std::string>(const std::string& name)> made;
    // Checks a file the command made from the scan file at source, whose
    // level is given.
    std::function<void(const std::string& made, const std::string& source, float level)> check;
    // The text of the box the command shows when it is done, given the
    // folders it wrote in (empty: none).
    std::function<std::string(const std::string& folders)> done;
    // Whether the command asks once before it replaces files it made.
    bool asksBeforeReplacing;
};

class ScanWritersOfTwoFolders : public StartedProgramFixture {
  protected:
    void WriteRun(const std::string& run, char letter, ScanKind kind) const {
        std::filesystem::create_directories(run);
        for (int n = 1; n <= kScansPerRun; ++n) {
            std::vector<float> radius(kPointsPerScan + 1), signal(kPointsPerScan + 1),
                third(kPointsPerScan + 1);
            const double time = RecordedTime(letter, n);
            const float level = LevelAt(time);
            for (int k = 1; k <= kPointsPerScan; ++k) {
                radius[k] = 6.0f + 0.02f * static_cast<float>(k - 1);
                // Intensity scans: the sample's intensity 10^level times
                // the reference's, an absorbance of the level.
                signal[k] = kind == ScanKind::Intensity ? 100.0f * std::pow(10.0f, level) : level;
                third[k] = kind == ScanKind::Intensity ? 100.0f : 0.01f;
            }
            ScanHeader header = AbsorbanceScanHeader(time, 0);
            header.cType = kind == ScanKind::Absorbance  ? 'R'
                           : kind == ScanKind::Intensity ? 'I'
                                                         : 'F';
            const char* description = kind == ScanKind::Fluorescence
                                          ? "test scan Voltage: 500 Gain: 3 Range: 2"
                                          : "test scan";
            ASSERT_TRUE(WriteScanFile((run + ScanName(kind, n)).c_str(), kPointsPerScan,
                                      radius.data(), signal.data(), third.data(), description, 1,
                                      &header));
        }
    }

    // Loads the files by Load New Files as a new set.
    void LoadNew(const std::vector<std::string>& paths) {
        bCheckTimeStamps = 0;
        session.choose(paths).enterShown();
        Run(200);
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
    }

    // Writes both runs into <case>/runA/ and <case>/runB/.
    void WriteRuns(const std::string& name, ScanKind kind) {
        root = session.programFolder() + "/" + name + "/";
        runA = root + "runA/";
        runB = root + "runB/";
        WriteRun(runA, 'A', kind);
        WriteRun(runB, 'B', kind);
    }

    // Loads scans 1 to 4 of run A with Load New Files and adds run B's 00003
    // and 00005 with Add More Files: the set holds a scan of one name from
    // each run.
    void LoadRunAAndAddRunB(ScanKind kind) {
        std::vector<std::string> first;
        for (int n = 1; n <= 4; ++n) {
            first.push_back(runA + ScanName(kind, n));
        }
        ASSERT_NO_FATAL_FAILURE(LoadNew(first));
        session.choose({runB + ScanName(kind, 3), runB + ScanName(kind, 5)});
        Run(226);
        ASSERT_EQ(nScans, 6) << session.transcriptText();
        session.clearTranscript();
    }

    // The loaded scans' paths, in load order.
    static std::vector<std::string> LoadedPaths() {
        return {ppFilePaths.begin() + 1, ppFilePaths.begin() + 1 + nScans};
    }

    std::string root, runA, runB;
};

// The first run's files (the command's earlier output from its own scans
// 00005 and 00006 among them) stay byte-equal, each scan's files are made in its own
// folder from its own values, nothing else is written, and nothing is asked.
TEST_F(ScanWritersOfTwoFolders, EveryFileMadeFromAScanGoesBesideThatScan) {
    const auto levelFirst = [](const std::string& made, const std::string&, float level) {
        EXPECT_NEAR(FirstValue(made), level, 1e-5) << made;
    };
    const std::vector<TwoFolderWriter> writers = {
        {"Save 6-channel Raw Data in 3 Subsets", 524, ScanKind::Absorbance,
         [](platform::headless::Session& s) { s.enter("6.2").enter("6.5"); },
         [](const std::string& name) {
             return std::vector<std::string>{"i" + name, "m" + name, "o" + name};
         },
         levelFirst, nullptr, true},
        {"Save Intensity Data as Absorbance Data", 231, ScanKind::Intensity,
         [](platform::headless::Session&) {},
         [](const std::string& name) { return std::vector<std::string>{name.substr(0, 7) + "a1"}; },
         levelFirst,
         [](const std::string& folders) { return "the absorbance scans were saved in " + folders; },
         true},
        {"Save Intensity as 2 Pseudo Absorbance data sets", 289, ScanKind::Intensity,
         [](platform::headless::Session&) {},
         [](const std::string& name) {
             return std::vector<std::string>{"S" + name.substr(1, 6) + "a1",
                                             "R" + name.substr(1, 6) + "a1"};
         },
         // The sample set is log10(1000 / reference intensity), the
         // reference set log10(1000 / sample intensity).
         [](const std::string& made, const std::string&, float level) {
             const bool sample = std::filesystem::path(made).filename().string()[0] == 'S';
             EXPECT_NEAR(FirstValue(made), sample ? 1.0f : 1.0f - level, 1e-5) << made;
         },
         [](const std::string& folders) {
             return "the pseudo absorbance scans of the sample (S...) and of the reference "
                    "(R...) were saved in " +
                    folders;
         },
         true},
        {"Sort Fluorescence Data of the loaded scans", 903, ScanKind::Fluorescence,
         [](platform::headless::Session& s) { s.answer(IdNo, "sort all data in this folder?"); },
         [](const std::string& name) {
             return std::vector<std::string>{"sorted/" + name.substr(1) + "_A_PMV500_r2_g3"};
         },
         [](const std::string& made, const std::string& source, float) {
             EXPECT_EQ(FileText(made), FileText(source)) << made;
         },
         nullptr, false},
    };

    int number = 0;
    for (const TwoFolderWriter& w : writers) {
        SCOPED_TRACE(w.name);
        ASSERT_NO_FATAL_FAILURE(WriteRuns("case" + std::to_string(++number), w.kind));
        // The command's earlier output in run A's folder, from run A's own
        // scans 00005 and 00006.
        ASSERT_NO_FATAL_FAILURE(LoadNew({runA + ScanName(w.kind, 5), runA + ScanName(w.kind, 6)}));
        w.script(session);
        Run(w.command);
        for (const int n : {5, 6}) {
            for (const std::string& made : w.made(ScanName(w.kind, n))) {
                ASSERT_TRUE(std::filesystem::exists(runA + made))
                    << made << session.transcriptText();
            }
        }
        ASSERT_NO_FATAL_FAILURE(LoadRunAAndAddRunB(w.kind));
        const std::map<std::string, std::string> runABefore = FilesByRelativePath(runA);
        const std::map<std::string, std::string> runBBefore = FilesByRelativePath(runB);
        const std::vector<std::string> pathsBefore = LoadedPaths();

        w.script(session);
        Run(w.command);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

        const std::map<std::string, std::string> runAAfter = FilesByRelativePath(runA);
        const std::map<std::string, std::string> runBAfter = FilesByRelativePath(runB);
        EXPECT_EQ(FilesNotKept(runABefore, runAAfter), std::vector<std::string>{}) << runA;
        EXPECT_EQ(FilesNotKept(runBBefore, runBAfter), std::vector<std::string>{}) << runB;
        // Each scan's files in its own folder, made from its own values.
        std::map<std::string, std::map<std::string, std::string>> expected{{runA, {}}, {runB, {}}};
        for (int i = 1; i <= nScans; ++i) {
            const std::string folder = FolderOfPath(ppFilePaths[i]);
            const char run = folder == runA ? 'A' : 'B';
            const int n =
                std::stoi(ppFileNames[i].substr(w.kind == ScanKind::Fluorescence ? 1 : 0, 5));
            for (const std::string& made : w.made(ppFileNames[i])) {
                expected[folder][made] = ppFilePaths[i];
                w.check(folder + made, ppFilePaths[i], LevelAt(RecordedTime(run, n)));
            }
        }
        for (const auto& [folder, before, after] :
             {std::tuple{runA, runABefore, runAAfter}, std::tuple{runB, runBBefore, runBAfter}}) {
            std::vector<std::string> meant;
            for (const auto& [made, source] : expected[folder]) {
                meant.push_back(made);
            }
            EXPECT_EQ(Added(before, after), meant) << folder;
        }
        EXPECT_EQ(LoadedPaths(), pathsBefore);

        // What the command says besides its questions.
        std::vector<std::string> said;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.buttons == platform::Buttons::Ok) {
                said.push_back(box.text);
            }
        }
        const std::string folders = runA + " and " + runB;
        EXPECT_EQ(said,
                  w.done ? std::vector<std::string>{w.done(folders)} : std::vector<std::string>{})
            << session.transcriptText();
        session.clearTranscript();

        // Again: the one question names both folders, and No leaves them.
        if (w.asksBeforeReplacing) {
            std::size_t made = 0;
            for (int i = 1; i <= nScans; ++i) {
                made += w.made(ppFileNames[i]).size();
            }
            w.script(session);
            session.answer(IdNo, "existing");
            Run(w.command);
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            EXPECT_TRUE(session.shownBox(
                "overwrite " + std::to_string(made) + " existing scan files in " +
                runA.substr(0, runA.size() - 1) + " and " + runB.substr(0, runB.size() - 1) + "?"))
                << session.transcriptText();
            for (const auto& [folder, after] : {std::pair{runA, runAAfter}, {runB, runBAfter}}) {
                const std::map<std::string, std::string> again = FilesByRelativePath(folder);
                EXPECT_EQ(FilesNotKept(after, again), std::vector<std::string>{}) << folder;
                EXPECT_EQ(Added(after, again), std::vector<std::string>{}) << folder;
            }
            session.clearTranscript();
        }
    }
}

// A save into one folder the user chose cannot hold both scans of one name:
// it refuses in one box naming both scans' files and the one path, asks
// nothing, and writes nothing anywhere.
TEST_F(ScanWritersOfTwoFolders, ASaveIntoOneFolderRefusesTwoScansOfOneName) {
    struct Save {
        const char* name;
        bool renamed;
        // The file the save makes from a scan of that name.
        std::function<std::string(const std::string& name)> made;
    };
    const std::vector<Save> saves = {
        {"Save Raw Data Set", false, [](const std::string& name) { return "run_" + name; }},
        {"Save Raw Data Set named by speed and wavelength", true,
         [](const std::string& name) { return RenamedScanFileName(name, 50000, 280, false); }},
    };
    int number = 0;
    for (const Save& save : saves) {
        SCOPED_TRACE(save.name);
        ASSERT_NO_FATAL_FAILURE(
            WriteRuns("chosen" + std::to_string(++number), ScanKind::Absorbance));
        ASSERT_NO_FATAL_FAILURE(LoadRunAAndAddRunB(ScanKind::Absorbance));
        const std::string saved = root + "saved/";
        std::filesystem::create_directories(saved);
        const std::map<std::string, std::string> runABefore = FilesByRelativePath(runA);
        const std::map<std::string, std::string> runBBefore = FilesByRelativePath(runB);

        session.answer(save.renamed ? IdYes : IdNo, "wavelength/speed information")
            .choose({saved + (save.renamed ? "20k280_001.ra1" : "run_.rxx")});
        Run(263);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

        std::vector<std::string> said;
        for (const Event& box : session.events(Event::Kind::Box)) {
            if (box.buttons == platform::Buttons::Ok) {
                said.push_back(box.text);
            }
        }
        const std::string name = ScanName(ScanKind::Absorbance, 3);
        EXPECT_EQ(said, std::vector<std::string>{"the files made from " + runA + name + " and " +
                                                 runB + name + " would both be written as " +
                                                 saved + save.made(name) +
                                                 ", the second replacing the first - nothing "
                                                 "written"})
            << session.transcriptText();
        EXPECT_TRUE(std::filesystem::is_empty(saved));
        const std::map<std::string, std::string> runAAfter = FilesByRelativePath(runA);
        const std::map<std::string, std::string> runBAfter = FilesByRelativePath(runB);
        EXPECT_EQ(FilesNotKept(runABefore, runAAfter), std::vector<std::string>{});
        EXPECT_EQ(Added(runABefore, runAAfter), std::vector<std::string>{});
        EXPECT_EQ(FilesNotKept(runBBefore, runBAfter), std::vector<std::string>{});
        EXPECT_EQ(Added(runBBefore, runBAfter), std::vector<std::string>{});
        session.clearTranscript();
    }
}

// Undo Rotor Stretch with its reload, where the corrected list of the
// unstretched files cannot be written (a folder holds its name): one box
// says so, and the set, the files it names, its companion paths and every
// file are as they were, no unstretched scan written.
TEST_F(ScanWritersOfTwoFolders, UndoRotorStretchWhoseListCannotBeWrittenLeavesTheSet) {
    ASSERT_NO_FATAL_FAILURE(WriteRuns("stretch", ScanKind::Absorbance));
    ASSERT_NO_FATAL_FAILURE(LoadRunAAndAddRunB(ScanKind::Absorbance));
    const std::string list = runA + "unstretch/list_corr.RA1";
    std::filesystem::create_directories(list);
    const std::map<std::string, std::string> runABefore = FilesByRelativePath(runA);
    const std::map<std::string, std::string> runBBefore = FilesByRelativePath(runB);
    const std::vector<std::string> paths = LoadedPaths();
    const std::vector<std::string> names(ppFileNames.begin() + 1, ppFileNames.begin() + 1 + nScans);
    const std::vector<std::string> listed(ppListFiles.begin(),
                                          ppListFiles.begin() + 1 + nListFiles);
    const std::string dataFolder = szDataFolder, tmpParams = szTmpParamsPath;
    std::vector<float> values;
    for (int i = 1; i <= nScans; ++i) {
        values.insert(values.end(), {ppRadius[i][1], ppData[i][1]});
    }

    session.enter("8")
        .answer(IdYes, "save new data?")
        .choose({runA + "unstretch/newscandata"})
        .answer(IdNo, "maintain field?")
        .enterShown()
        .answer(IdYes, "reload stretched data?");
    Run(927);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();

    std::vector<std::string> said;
    for (const Event& box : session.events(Event::Kind::Box)) {
        if (box.buttons == platform::Buttons::Ok) {
            said.push_back(box.text);
        }
    }
    ASSERT_EQ(said.size(), 1u) << session.transcriptText();
    EXPECT_NE(said[0].find(list), std::string::npos) << said[0];
    const std::map<std::string, std::string> runAAfter = FilesByRelativePath(runA);
    const std::map<std::string, std::string> runBAfter = FilesByRelativePath(runB);
    EXPECT_EQ(FilesNotKept(runABefore, runAAfter), std::vector<std::string>{});
    EXPECT_EQ(Added(runABefore, runAAfter), std::vector<std::string>{});
    EXPECT_EQ(FilesNotKept(runBBefore, runBAfter), std::vector<std::string>{});
    EXPECT_EQ(Added(runBBefore, runBAfter), std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_directory(list) && std::filesystem::is_empty(list));
    EXPECT_EQ(LoadedPaths(), paths);
    EXPECT_EQ(std::vector<std::string>(ppFileNames.begin() + 1, ppFileNames.begin() + 1 + nScans),
              names);
    EXPECT_EQ(std::vector<std::string>(ppListFiles.begin(), ppListFiles.begin() + 1 + nListFiles),
              listed);
    EXPECT_EQ(szDataFolder, dataFolder);
    EXPECT_EQ(szTmpParamsPath, tmpParams);
    std::vector<float> valuesAfter;
    for (int i = 1; i <= nScans; ++i) {
        valuesAfter.insert(valuesAfter.end(), {ppRadius[i][1], ppData[i][1]});
    }
    EXPECT_EQ(valuesAfter, values);
}

}  // namespace
