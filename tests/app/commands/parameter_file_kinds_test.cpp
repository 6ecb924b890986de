// A parameter file names the kind of data it was saved with. From the
// program's start-up, the file of every kind dropped on the window with data
// of every kind loaded is refused in one box naming both kinds, or, on its
// own kind, gives back what "load previous analysis?" gives back with the
// same file, the model included; a file that names no kind (an older one)
// is refused by the model it holds where that model does not run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/commands/model_data_kinds.h"
#include "app/commands/model_selection.h"
#include "app/data_states_fixture.h"
#include "app/window/command_table.h"
#include "data/cell_in_data.h"
#include "data/data_set.h"
#include "fitting/tmp_params_file.h"
#include "platform/window.h"
#include "state/model_flags.h"
#include "state/model_params.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace parameter_file_kinds_test {

using platform::headless::Event;

// A parameter file's lines, as read and as written back.
std::vector<std::string> LinesOf(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

void WriteLines(const std::string& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::trunc);
    for (const std::string& line : lines) {
        out << line << "\n";
    }
}

// The light-scattering records are loaded before the equilibrium scans: the
// records' load leaves the equilibrium mode as it was.
constexpr DataState kEveryKind[] = {DataState::Velocity, DataState::LightScattering,
                                    DataState::Equilibrium, DataState::Fluorescence,
                                    DataState::Electrophoresis};

// What a restored analysis is: the model flags and the parameter record.
struct Analysis {
    std::vector<std::uint8_t> flags;
    ModelParamsRecord params;

    static Analysis Now() {
        Analysis analysis{{}, ModelParams};
        for (const NamedFlag& f : AllModelFlags()) {
            analysis.flags.push_back(*f.flag);
        }
        return analysis;
    }
    bool operator==(const Analysis& other) const {
        return flags == other.flags &&
               std::memcmp(&params, &other.params, sizeof(ModelParamsRecord)) == 0;
    }
};

// The parameter is the kind of data the file is saved with.
class ParameterFileOfEveryKind : public DataStatesFixture,
                                 public ::testing::WithParamInterface<DataState> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }

    // The kind's data loaded and their analysis saved as a Fit saves it,
    // kept under a name of its own in the program folder.
    std::string SaveWith(DataState state) {
        Forget();
        Load(state);
        EXPECT_TRUE(TmpSaveBestParams(&Main(), false));
        savedModel_ = SelectedModel() ? SelectedModel()->id : 0;
        const std::string kept =
            session.programFolder() + "/~kept_" + DataStateTestName(state) + ".params";
        std::filesystem::copy_file(szTmpParamsPath, kept,
                                   std::filesystem::copy_options::overwrite_existing);
        return kept;
    }

    // The file dropped on the window, the switch to it taken.
    void Drop(const std::string& path) {
        session.clearTranscript();
        session.answer(platform::IdYes, "switch to parameter file");
        platform::Message drop;
        drop.kind = platform::Msg::DropFiles;
        drop.files = {path};
        session.post(drop);
        session.dispatchPending(Main());
        session.dropPendingAnswers();
    }

    // The file put where a load looks for the previous analysis, then the
    // kind's data loaded again and its offer taken.
    void LoadOffering(DataState state, const std::string& file) {
        Forget();
        ASSERT_NO_FATAL_FAILURE(Load(state));
        std::filesystem::copy_file(file, szTmpParamsPath,
                                   std::filesystem::copy_options::overwrite_existing);
        ASSERT_NO_FATAL_FAILURE(Load(state, true));
    }

    // No file of an earlier analysis beside the data.
    void Forget() {
        std::error_code error;
        for (const auto& file :
             std::filesystem::directory_iterator(session.programFolder() + "/data", error)) {
            if (file.path().filename().string().starts_with("~tmppars")) {
                std::filesystem::remove(file.path(), error);
            }
        }
    }

    int savedModel_ = 0;
};

TEST_P(ParameterFileOfEveryKind, IsRefusedNamingBothKindsOrGivesBackTheRestore) {
    const DataState saved = GetParam();
    const std::string file = SaveWith(saved);
    ASSERT_FALSE(HasFatalFailure());
    for (const DataState loaded : kEveryKind) {
        SCOPED_TRACE(std::string("dropped onto ") + DataStateName(loaded));
        Forget();
        ASSERT_NO_FATAL_FAILURE(Load(loaded));
        const Analysis before = Analysis::Now();
        Drop(file);
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        if (loaded != saved) {
            // The refusal naming both kinds, and nothing asked before it.
            ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
            EXPECT_EQ(boxes[0].caption, "DROPPING FILES");
            EXPECT_NE(boxes[0].text.find(std::string("was saved with ") +
                                         DataKindName(KindOf(saved)) + " and is not for the " +
                                         DataKindName(KindOf(loaded)) + " loaded"),
                      std::string::npos)
                << boxes[0].text;
            EXPECT_TRUE(Analysis::Now() == before);
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        const Analysis dropped = Analysis::Now();
        const int droppedModel = SelectedModel() ? SelectedModel()->id : 0;
        EXPECT_EQ(droppedModel, savedModel_);
        if (loaded == DataState::LightScattering) {
            // The load of records offers no previous analysis.
            continue;
        }
        // The same file restored by a load of the same data.
        ASSERT_NO_FATAL_FAILURE(LoadOffering(loaded, file));
        EXPECT_EQ(SelectedModel() ? SelectedModel()->id : 0, droppedModel);
        EXPECT_TRUE(Analysis::Now() == dropped);
    }
}

// A file of an older version holds 0 where the kind is now written; it still
// names its model. The velocity file's discrete species, and the same file
// holding c(s) (continuous-model code 1), dropped on every kind and offered
// by the load: refused in one box naming the model and the kind where the
// model does not run, nothing simulated or shown before; else taken with the
// model's item checked in the Model menu. (The light-scattering records
// refuse a scans' file by its window of radii, checked after the model.)
TEST_F(ParameterFileOfEveryKind, AFileThatNamesNoKindIsRefusedByTheModelItHolds) {
    const std::string file = SaveWith(DataState::Velocity);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> lines = LinesOf(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTmpParamsValues));
    EXPECT_NE(lines.back(), "0.000000") << "the file names the kind it was saved with";
    lines.back() = "0.000000";
    const struct {
        const char* code;  // line 73, the continuous-model code
        int model;         // the command of the model the file holds
        const char* name;  // as the refusal names it
    } models[] = {{"0.000000", 198, nullptr}, {"1.000000", 275, "Continuous c(s) Distribution"}};
    for (const auto& m : models) {
        lines[72] = m.code;
        WriteLines(file, lines);
        for (const DataState loaded : kEveryKind) {
            SCOPED_TRACE(std::string("model ") + std::to_string(m.model) + " dropped onto " +
                         DataStateName(loaded));
            Forget();
            ASSERT_NO_FATAL_FAILURE(Load(loaded));
            const Analysis before = Analysis::Now();
            Drop(file);
            const std::vector<Event> boxes = session.events(Event::Kind::Box);
            const bool runs = ModelRunsOnDataKind(m.model, KindOf(loaded));
            if (!runs) {
                ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
                EXPECT_EQ(boxes[0].text, "the parameter file is not taken: " + file +
                                             " names no kind of data and holds the model \"" +
                                             m.name + "\", which does not run on " +
                                             DataKindName(KindOf(loaded)));
                EXPECT_TRUE(Analysis::Now() == before);
            } else if (loaded != DataState::LightScattering) {
                ASSERT_GE(boxes.size(), 1u) << session.transcriptText();
                EXPECT_NE(boxes[0].text.find("switch to parameter file"), std::string::npos);
                const int model = SelectedModel() ? SelectedModel()->id : 0;
                EXPECT_EQ(model, loaded == DataState::Electrophoresis ? 291 : m.model);
                EXPECT_TRUE(platform::mainWindow().isChecked(model)) << model;
            }
            if (loaded == DataState::LightScattering) {
                continue;
            }
            // Beside the same scans their load offers it, or says why not.
            Forget();
            ASSERT_NO_FATAL_FAILURE(Load(loaded));
            std::filesystem::copy_file(file, szTmpParamsPath,
                                       std::filesystem::copy_options::overwrite_existing);
            if (!runs) {
                const Analysis kept = Analysis::Now();
                ASSERT_NO_FATAL_FAILURE(Load(loaded));
                EXPECT_TRUE(Analysis::Now() == kept);
            } else {
                ASSERT_NO_FATAL_FAILURE(Load(loaded, true));
                const int model = SelectedModel() ? SelectedModel()->id : 0;
                EXPECT_EQ(model, loaded == DataState::Electrophoresis ? 291 : m.model);
                EXPECT_TRUE(platform::mainWindow().isChecked(model)) << model;
            }
        }
    }
}

// The file of every kind made older (its kind line 0) and dropped on data of
// every kind, then offered by the load of the same data: refused in one box
// naming the model and the kind, with nothing changed, or taken with the
// model in place marked in the Model menu (where the menu has its item) and,
// on scans, a cell and limits the scans can have. An older electrophoresis
// file holds the discrete species of a sector-shaped cell, as a velocity
// file does, and is taken as one.
TEST_F(ParameterFileOfEveryKind, AnOlderFileOfEveryKindIsRefusedByItsModelOrTakenWithItMarked) {
    const std::vector<int> menuItems = ModelMenuItems();
    const auto expectTaken = [&menuItems](DataState loaded) {
        const CommandRow* model = SelectedModel();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(ModelRunsOnDataKind(model->id, KindOf(loaded))) << model->id;
        if (std::find(menuItems.begin(), menuItems.end(), model->id) != menuItems.end()) {
            EXPECT_TRUE(platform::mainWindow().isChecked(model->id)) << model->id;
        }
        if (loaded != DataState::LightScattering) {
            EXPECT_EQ(CellRefusal(CellAndLimitsNow()), "");
        }
    };
    for (const DataState saved : kEveryKind) {
        const std::string file = SaveWith(saved);
        ASSERT_FALSE(HasFatalFailure());
        std::vector<std::string> lines = LinesOf(file);
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTmpParamsValues));
        lines.back() = "0";
        WriteLines(file, lines);
        for (const DataState loaded : kEveryKind) {
            SCOPED_TRACE(std::string("an older file of ") + DataStateName(saved) + " onto " +
                         DataStateName(loaded));
            Forget();
            ASSERT_NO_FATAL_FAILURE(Load(loaded));
            const Analysis before = Analysis::Now();
            const std::string refusal = TmpParamsRefusal(file);
            Drop(file);
            const std::vector<Event> boxes = session.events(Event::Kind::Box);
            ASSERT_GE(boxes.size(), 1u) << session.transcriptText();
            if (!refusal.empty()) {
                ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
                EXPECT_EQ(boxes[0].text, "the parameter file is not taken: " + refusal);
                // Refused by its model, or records' lag times beside scans'
                // radii (the records check the window after the model).
                if (refusal.find("names no kind of data and holds the model") ==
                    std::string::npos) {
                    EXPECT_TRUE(saved == DataState::LightScattering ||
                                loaded == DataState::LightScattering)
                        << refusal;
                } else {
                    EXPECT_NE(refusal.find(std::string("which does not run on ") +
                                           DataKindName(KindOf(loaded))),
                              std::string::npos)
                        << refusal;
                }
                EXPECT_TRUE(Analysis::Now() == before);
                continue;
            }
            EXPECT_NE(boxes[0].text.find("switch to parameter file"), std::string::npos);
            ASSERT_NO_FATAL_FAILURE(expectTaken(loaded));
            if (loaded == DataState::LightScattering) {
                continue;
            }
            // Beside the same scans their load offers it.
            ASSERT_NO_FATAL_FAILURE(LoadOffering(loaded, file));
            ASSERT_NO_FATAL_FAILURE(expectTaken(loaded));
        }
    }
}

// An older file's model is the one its read would leave selected: its
// switch lines read in the order of the file, a continuous-model code
// clearing the switches before it and selecting its own model, a code no
// model command reads selecting none. The velocity file made older and given
// each model's switch lines, beside equilibrium and electrophoresis scans:
// refused naming that model and the kind where the model does not run, else
// not refused by a model.
TEST_F(ParameterFileOfEveryKind, AnOlderFileHoldsTheModelItsReadSelects) {
    const std::string file = SaveWith(DataState::Velocity);
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> lines = LinesOf(file);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTmpParamsValues));
    lines.back() = "0";
    // The lines (from 0) of the model switches and of the continuous-model
    // code.
    constexpr int kSwitchLines[] = {67, 68, 69, 70, 71, 82, 83, 122, 123, 124, 128};
    constexpr std::size_t kCodeLine = 72;
    const struct {
        const char* name;
        std::vector<int> on;  // switch lines at 1
        const char* code;
        int model;  // the command of the model the read selects, 0 for none
    } rows[] = {
        {"discrete species", {67}, "0", 198},
        {"monomer-dimer beside the discrete species", {67, 68}, "0", 197},
        {"one nonideal species", {71}, "0", 227},
        {"several nonideal species", {67, 128}, "0", 893},
        {"zone loading of the discrete species", {67, 122}, "0", 246},
        {"equilibrium exponential model", {67, 83}, "0", 284},
        {"c(s)", {}, "1", 275},
        {"c(s) after the switch of one nonideal species", {71}, "1", 275},
        {"c(s,ff0)", {}, "3", 595},
        {"zone c(s)", {122, 124}, "1", 511},
        {"a code no model command reads", {71}, "7", 0},
    };
    for (const DataState loaded : {DataState::Equilibrium, DataState::Electrophoresis}) {
        Forget();
        ASSERT_NO_FATAL_FAILURE(Load(loaded));
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.name) + " beside " + DataStateName(loaded));
            for (const int line : kSwitchLines) {
                lines[line] = "0";
            }
            for (const int line : row.on) {
                lines[line] = "1";
            }
            lines[kCodeLine] = row.code;
            WriteLines(file, lines);
            const std::string refusal = TmpParamsRefusal(file);
            if (row.model == 0 || ModelRunsOnDataKind(row.model, KindOf(loaded))) {
                EXPECT_EQ(refusal.find("holds the model"), std::string::npos) << refusal;
            } else {
                EXPECT_EQ(refusal, file + " names no kind of data and holds the model \"" +
                                       ModelName(*FindCommand(row.model)) +
                                       "\", which does not run on " + DataKindName(KindOf(loaded)));
            }
        }
    }
}

// Scans are not added to loaded light-scattering records: one box captioned
// with the command, and the records, their cell and their analysis as they
// were (added, the scans got the records' log10 lag times as their meniscus
// and bottom, and every Parameters OK after said they conflicted).
TEST_F(DataStatesFixture, ScansAreNotAddedToRecords) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const int records = nScans;
    const float meniscus = Meniscus.fValue;
    const float bottom = Bottom.fValue;
    const std::string folder = session.programFolder() + "/scans/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(folder, 2, 'R')) {
        paths.push_back(folder + name);
    }
    session.choose(paths);
    Run(226);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Add More Files");
    EXPECT_NE(boxes[0].text.find("Load New Files"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(LoadedDataKind(), kLightScatteringData);
    EXPECT_EQ(nScans, records);
    EXPECT_EQ(Meniscus.fValue, meniscus);
    EXPECT_EQ(Bottom.fValue, bottom);
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ParameterFileOfEveryKind, ::testing::ValuesIn(kEveryKind),
                         [](const auto& info) { return DataStateTestName(info.param); });

}  // namespace parameter_file_kinds_test
