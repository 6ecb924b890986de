// A load is one step: every load command and a drop of files, ended without
// loading in every way it can be (a file that is no scan, an empty file, a
// file that goes away while the load reads, a list of scans that are not
// there, an empty experiment file, Cancel, No at its questions), over every
// kind of data loaded, leaves the loaded set, its mode and kind flags, its
// analysis, the parked analyses of the other kinds, the caption and every
// file as they were, and the next Run computes bit for bit what the Run
// before computed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/commands/kind_analysis.h"
#include "app/commands/loaded_data_kind.h"
#include "app/data_states_fixture.h"
#include "app/load_progress_steps.h"
#include "app/window/program_paths.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "data/scan_file.h"
#include "platform/window.h"
#include "state/model_params.h"
#include "tests/support/dls_text.h"
#include "tests/support/globals_now.h"

namespace {

using globalskept::GlobalEntry;
using globalskept::GlobalsNow;

// How a load ends without loading.
enum class LoadEnding {
    Cancel,                 // Cancel in the file dialog (or at the cell prompt)
    NoScan,                 // a selected file holds no scan
    EmptyFile,              // a selected file is empty
    FileGoesAway,           // a selected file goes away while the load reads
    NoToEquilibrium,        // one file, and No to "switch to Equilibrium Data Mode?"
    CellWithoutScans,       // Change Cell to a cell no scan was measured in
    ListOfMissingScans,     // a list file whose scans are not there (and No to
                            // "use file from" the list's own folder)
    RefusedExperimentFile,  // an experiment file that is empty
    NoToErase,              // files dropped, and No to "erase currently loaded data?"
};

// Files dropped on the window, in the table beside the commands.
constexpr int kDroppedFiles = 0;

const char* LoadEndingName(LoadEnding ending) {
    switch (ending) {
        case LoadEnding::Cancel:
            return "Cancel";
        case LoadEnding::NoScan:
            return "a file that is no scan";
        case LoadEnding::EmptyFile:
            return "an empty file";
        case LoadEnding::FileGoesAway:
            return "a file that goes away";
        case LoadEnding::NoToEquilibrium:
            return "No to equilibrium mode";
        case LoadEnding::CellWithoutScans:
            return "a cell without scans";
        case LoadEnding::ListOfMissingScans:
            return "a list of scans that are not there";
        case LoadEnding::RefusedExperimentFile:
            return "an empty experiment file";
        case LoadEnding::NoToErase:
            return "No to erasing the data loaded";
    }
    return "";
}

// Every load command with the ways it ends without loading.
struct LoadCommandEnds {
    int command;
    const char* name;
    std::vector<LoadEnding> ends;
};

const std::vector<LoadCommandEnds>& EveryLoadCommand() {
    static const std::vector<LoadCommandEnds> commands = {
        {200,
         "Load New Files",
         {LoadEnding::Cancel, LoadEnding::NoScan, LoadEnding::EmptyFile, LoadEnding::FileGoesAway,
          LoadEnding::NoToEquilibrium, LoadEnding::ListOfMissingScans,
          LoadEnding::RefusedExperimentFile}},
        {226,
         "Add More Files",
         {LoadEnding::Cancel, LoadEnding::NoScan, LoadEnding::EmptyFile, LoadEnding::FileGoesAway}},
        {290,
         "Load Electrophoresis Data",
         {LoadEnding::Cancel, LoadEnding::NoScan, LoadEnding::FileGoesAway,
          LoadEnding::NoToEquilibrium}},
        {298,
         "load DLS Data",
         {LoadEnding::Cancel, LoadEnding::NoScan, LoadEnding::EmptyFile, LoadEnding::FileGoesAway,
          LoadEnding::ListOfMissingScans}},
        {515,
         "load sedimentation equilibrium data",
         {LoadEnding::Cancel, LoadEnding::NoScan, LoadEnding::EmptyFile, LoadEnding::FileGoesAway,
          LoadEnding::ListOfMissingScans}},
        {949,
         "Load Raw Multi-Speed Data and Autocorrect",
         {LoadEnding::Cancel, LoadEnding::NoScan, LoadEnding::NoToEquilibrium}},
        {828, "Change Cell (Same Selection)", {LoadEnding::Cancel, LoadEnding::CellWithoutScans}},
        {kDroppedFiles,
         "files dropped on the window",
         {LoadEnding::NoToErase, LoadEnding::NoScan, LoadEnding::FileGoesAway}},
    };
    return commands;
}

constexpr DataState kEveryDataState[] = {DataState::Nothing,      DataState::Velocity,
                                         DataState::Equilibrium,  DataState::LightScattering,
                                         DataState::Fluorescence, DataState::Electrophoresis};

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(std::filesystem::file_size(path), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Every file under the folders, and the file of the last data folder, with
// its bytes.
std::map<std::string, std::string> EveryFileIn(const std::vector<std::string>& folders) {
    std::map<std::string, std::string> files;
    for (const std::string& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) {
                files[entry.path().string()] = FileBytes(entry.path());
            }
        }
    }
    if (std::filesystem::exists(szLastFolderFile)) {
        files[szLastFolderFile] = FileBytes(szLastFolderFile);
    }
    return files;
}

// What a Run left: its rmsd and every fitted point.
struct RunOfTheSet {
    float rmsd = 0;
    std::vector<std::vector<float>> fits;
    bool operator==(const RunOfTheSet&) const = default;
};

// The parked analyses as objects: a load that neither parks nor gives back
// leaves the same ones under the same kinds.
std::map<unsigned, const KindAnalysis*> ParkedAnalysesNow() {
    std::map<unsigned, const KindAnalysis*> parked;
    for (const auto& [kind, analysis] : KindAnalyses.parked) {
        parked[kind] = &analysis;
    }
    return parked;
}

// The globals a load that ends without loading may change, with why:
// - szInitialDataFolder: the folder the file dialog opens in, read from the
//   file of the last data folder as each load command starts (the file
//   itself is compared byte for byte);
// - with a file that goes away while the load reads, what the last Run and
//   the plots derived from the set, which the load gave up when it set the
//   loaded set aside, and which the set's plots and the next Run make again.
bool MayChange(const GlobalEntry& global, bool setAside) {
    const std::string name = global.name;
    if (name == "szInitialDataFolder") {
        return true;
    }
    for (const char* derived :
         {"bFitInfoPending", "iWorstRmsScan", "ppSpeciesGridSignal", "pComponentPointMeans",
          "pComponentScanMeans", "CurrentPlots", "ResidualHistogramState"}) {
        if (setAside && name == derived) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> GlobalNames(const std::vector<GlobalEntry>& globals, bool setAside) {
    std::vector<std::string> names;
    for (const GlobalEntry& global : globals) {
        if (!MayChange(global, setAside)) {
            names.emplace_back(global.name);
        }
    }
    return names;
}

// The started program whose progress line of a load (installed by start-up)
// takes a file away at the load's first step, as a file removed while the
// load reads; its TearDown gives the start-up's line back.
class LoadWhoseProgressRemovesAFile : public DataStatesFixture {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
        ASSERT_NO_FATAL_FAILURE(progress_.Begin());
        progress_.Do([this] {
            if (!goesAway_.empty()) {
                std::filesystem::remove(goesAway_);
                goesAway_.clear();
            }
        });
        const std::string program = session.programFolder();
        newFolder_ = program + "/new/";
        std::filesystem::create_directories(newFolder_);
        // Lists of an earlier selection of the folder, which a load that does
        // not end whole must not replace; their scans were in a folder that is
        // no longer there.
        std::ofstream(newFolder_ + "list.ra1") << "newformat n=1\n"
                                               << program << "/gone\nold.ra1\n";
        std::ofstream(newFolder_ + "list.dlsdat") << "newformat n=1\n"
                                                  << program << "/gone\nold.dlsdat\n";
        std::ofstream(newFolder_ + "run.xp");
        // The files the loads are given, written once before any is taken.
        for (const std::string& name : WriteSigmoidScans(newFolder_, 2)) {
            goodScans_.push_back(newFolder_ + name);
        }
        for (int k = 1; k <= 2; ++k) {
            DlsTestFile file;
            file.time = 50.0 * k;
            goodRecords_.push_back(newFolder_ + "r" + std::to_string(k) + ".dlsdat");
            file.Write(goodRecords_.back());
        }
        for (const char* extension : {".ra1", ".dlsdat"}) {
            std::ofstream(newFolder_ + "noscan" + extension) << "this is no scan\n";
            std::ofstream(newFolder_ + "empty" + extension);
        }
    }
    void TearDown() override {
        progress_.AsStartedUp();
        DataStatesFixture::TearDown();
    }

    RunOfTheSet RunModel() {
        Run(213);
        session.dropPendingAnswers();
        RunOfTheSet result;
        result.rmsd = FitControl.fRmsd;
        for (int i = 1; i <= nScans; ++i) {
            result.fits.emplace_back(ppFit[i] + 1, ppFit[i] + 1 + pnPoints[i]);
        }
        session.clearTranscript();
        return result;
    }

    // Runs the command scripted to end so; the file that went away is put
    // back afterwards, as it was.
    void EndWithoutLoading(int command, LoadEnding ending) {
        const bool records = command == 298;
        const bool asksStep = command == 200 || command == 290 || command == 949 ||
                              (command == kDroppedFiles && ending != LoadEnding::NoToErase);
        // Scans are not added to records, nor is a cell of records changed,
        // nor are the absorbance scans written here added to fluorescence
        // scans: the command refuses at once.
        const bool refused = ((command == 226 || command == 828) && bDlsData) ||
                             (command == 226 && bFluorescenceData);
        const std::vector<std::string>& good = records ? goodRecords_ : goodScans_;
        std::vector<std::string> chosen;
        switch (ending) {
            case LoadEnding::Cancel:
                break;
            case LoadEnding::CellWithoutScans:
                if (nScans == 0 || bDlsData) {
                    return;  // no cell to change
                }
                break;
            case LoadEnding::NoToErase:
                if (nScans == 0) {
                    return;  // nothing loaded: the drop loads without asking
                }
                chosen = good;
                break;
            case LoadEnding::ListOfMissingScans:
                chosen = {newFolder_ + "list" + Extension(records)};
                break;
            case LoadEnding::RefusedExperimentFile:
                chosen = {newFolder_ + "run.xp"};
                break;
            case LoadEnding::NoScan:
                chosen = {good[0], newFolder_ + "noscan" + Extension(records)};
                break;
            case LoadEnding::EmptyFile:
                chosen = {good[0], newFolder_ + "empty" + Extension(records)};
                break;
            case LoadEnding::FileGoesAway:
                chosen = good;
                goesAway_ = good[1];
                break;
            case LoadEnding::NoToEquilibrium:
                chosen = {good[0]};
                break;
        }
        const std::string goneBytes = goesAway_.empty() ? std::string() : FileBytes(goesAway_);
        const std::string gone = goesAway_;
        const bool oneFileOfItsOwn =
            ending == LoadEnding::ListOfMissingScans || ending == LoadEnding::RefusedExperimentFile;
        if (command == kDroppedFiles) {
            if (nScans > 0) {
                session.answer(ending == LoadEnding::NoToErase ? platform::IdNo : platform::IdYes,
                               "erase currently loaded data?");
            }
            if (asksStep) {
                session.enterShown();
            }
            platform::Message drop;
            drop.kind = platform::Msg::DropFiles;
            drop.files = chosen;
            session.post(drop);
            session.dispatchPending(Main());
        } else if (command == 828 && nScans > 0 && !bDlsData) {
            if (ending == LoadEnding::Cancel) {
                session.cancel();
            } else {
                session.enter("7");
            }
        } else if (chosen.empty()) {
            session.cancel();
        } else {
            session.choose(chosen);
            if (asksStep && !oneFileOfItsOwn) {
                session.enterShown();
            }
            if (ending == LoadEnding::ListOfMissingScans && command == 200) {
                session.answer(platform::IdNo, "could not find files in");
            }
            if (ending == LoadEnding::NoToEquilibrium) {
                session.answer(platform::IdNo, "switch to Equilibrium Data Mode?");
            }
        }
        if (command != kDroppedFiles) {
            Run(command);
        }
        goesAway_.clear();
        if (!gone.empty() && !refused) {
            ASSERT_FALSE(std::filesystem::exists(gone)) << "the file did not go away";
        }
        if (!gone.empty()) {
            std::ofstream(gone, std::ios::binary) << goneBytes;
        }
        if (refused) {
            session.dropPendingAnswers();
            return;
        }
        // Every question the load was meant to meet was asked, and a load
        // that failed said why.
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.dropPendingAnswers();
        const bool failed = ending != LoadEnding::Cancel && ending != LoadEnding::NoToErase &&
                            ending != LoadEnding::NoToEquilibrium;
        if (failed) {
            EXPECT_FALSE(session.events(platform::headless::Event::Kind::Box).empty())
                << session.transcriptText();
        }
    }

    std::string newFolder_;

  private:
    static const char* Extension(bool records) { return records ? ".dlsdat" : ".ra1"; }
    LoadProgressSteps progress_;
    std::vector<std::string> goodScans_, goodRecords_;
    std::string goesAway_;
};

class LoadEndsWithoutLoading : public LoadWhoseProgressRemovesAFile,
                               public testing::WithParamInterface<DataState> {};

// Data of another kind loaded, then the kind's own data, which park the
// analysis of the other, and Run; then every load command ended in every way
// it ends without loading: everything is as before, and the next Run is the
// first Run bit for bit.
TEST_P(LoadEndsWithoutLoading, LeavesTheSetItsModeAnalysisAndFilesAsTheyWere) {
    const DataState state = GetParam();
    if (state != DataState::Nothing) {
        ASSERT_NO_FATAL_FAILURE(
            Load(state == DataState::Velocity ? DataState::Equilibrium : DataState::Velocity));
        ASSERT_NO_FATAL_FAILURE(Load(state));
        ASSERT_FALSE(KindAnalyses.parked.empty()) << "the other kind's analysis is parked";
    }
    const RunOfTheSet firstRun = RunModel();
    if (state != DataState::Nothing) {
        ASSERT_GT(firstRun.rmsd, 0) << "the Run computed nothing";
    }
    const std::string program = session.programFolder();
    const std::string title = platform::mainWindow().title();
    const auto parked = ParkedAnalysesNow();
    const DataKind live = KindAnalyses.live;
    const GlobalsNow before;
    bool setAside = false;
    for (const LoadCommandEnds& command : EveryLoadCommand()) {
        for (LoadEnding ending : command.ends) {
            SCOPED_TRACE(std::string(command.name) + ", " + LoadEndingName(ending));
            const auto filesBefore = EveryFileIn({program});
            ASSERT_NO_FATAL_FAILURE(EndWithoutLoading(command.command, ending));
            EXPECT_EQ(LoadedDataKind(), KindOf(state)) << session.transcriptText();
            // What a set-aside gave up stays given up until the next Run.
            setAside = setAside || (ending == LoadEnding::FileGoesAway &&
                                    state != DataState::Nothing && command.command != 226);
            EXPECT_EQ(GlobalNames(before.Changed(), setAside), std::vector<std::string>{});
            EXPECT_EQ(GlobalNames(before.ChangedWatched(), setAside), std::vector<std::string>{});
            EXPECT_EQ(KindAnalyses.live, live);
            EXPECT_EQ(ParkedAnalysesNow(), parked);
            EXPECT_EQ(platform::mainWindow().title(), title);
            const auto filesAfter = EveryFileIn({program});
            for (const auto& [path, bytes] : filesBefore) {
                const auto after = filesAfter.find(path);
                EXPECT_TRUE(after != filesAfter.end() && after->second == bytes)
                    << path << " was changed or removed";
            }
            for (const auto& [path, bytes] : filesAfter) {
                EXPECT_TRUE(filesBefore.count(path)) << path << " was written";
            }
            session.clearTranscript();
        }
    }
    if (state != DataState::Nothing) {
        EXPECT_TRUE(RunModel() == firstRun) << "the Run differs from the first";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, LoadEndsWithoutLoading, testing::ValuesIn(kEveryDataState),
                         [](const testing::TestParamInfo<DataState>& info) {
                             return DataStateTestName(info.param);
                         });

}  // namespace
