// From the program's start-up each model, chosen where its data are loaded
// and met by data of every kind, is run, fitted, generated and taken through
// the Monte-Carlo series of distributions: the command either acts or refuses in one box
// that names the model, without a crash and without computing anything.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/commands/loaded_data_kind.h"
#include "app/commands/model_data_kinds.h"
#include "app/commands/model_selection.h"
#include "app/data_states_fixture.h"
#include "app/model_choice.h"
#include "app/window/command_data_kinds.h"
#include "app/window/command_table.h"
#include "data/data_set.h"
#include "platform/window.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace model_data_kinds_test {

using platform::headless::Event;
using platform::headless::Session;

// The kinds as the light-scattering, electrophoresis and sedimentation
// models run on them.
TEST(ModelDataKinds, ModelsRunOnTheirOwnDataOnly) {
    const struct {
        int id;
        unsigned kinds;
    } rows[] = {
        {522, kLightScatteringData},
        {503, kLightScatteringData},
        {536, kLightScatteringData},
        {890, kLightScatteringData},
        {198, kAnyData},
        {227, kVelocityData | kFluorescenceData | kElectrophoresisData},
        {893, kVelocityData | kFluorescenceData | kElectrophoresisData},
        {275, kVelocityData | kEquilibriumData | kFluorescenceData},
        {288, kVelocityData | kEquilibriumData | kFluorescenceData},
        {291, kAnyScans},
        {513, kElectrophoresisData},
        {501, kAnyScans},
        {284, kAnyScans},
        {523, kAnyScans},
    };
    for (const auto& row : rows) {
        for (unsigned bit = 1; bit < kNothingLoaded; bit <<= 1) {
            EXPECT_EQ(ModelRunsOnDataKind(row.id, static_cast<DataKind>(bit)),
                      (row.kinds & bit) != 0)
                << "model " << row.id << " on " << DataKindName(static_cast<DataKind>(bit));
        }
        EXPECT_TRUE(ModelRunsOnDataKind(row.id, kNothingLoaded)) << row.id;
    }
    EXPECT_FALSE(ModelRunsOnDataKind(213, kVelocityData));
}

constexpr int kRun = 213;
constexpr int kFit = 215;
constexpr int kGenerateSingle = 214;
constexpr int kGenerateSeries = 647;
constexpr int kMonteCarlo = 296;
constexpr int kMonteCarloSw = 546;
constexpr int kEngineCommands[] = {kRun,        kFit,         kGenerateSingle, kGenerateSeries,
                                   kMonteCarlo, kMonteCarloSw};
constexpr int kPollsBeforeTheKey = 3;

// The light-scattering records are loaded before the equilibrium scans: the
// records' load leaves the equilibrium mode as it was.
constexpr DataState kEveryKind[] = {DataState::Velocity, DataState::LightScattering,
                                    DataState::Equilibrium, DataState::Fluorescence,
                                    DataState::Electrophoresis};

// The Run and Fit of every model on its own sedimentation scans are the
// model suites' (they compute a result there); the table computes them on
// the records and on the electrophoresis scans, which the models of
// sedimentation meet when chosen for other data.
bool ComputedInTable(DataState state) {
    return state == DataState::LightScattering || state == DataState::Electrophoresis;
}

// Where a model is chosen: before any data are loaded, or with the only data
// its command takes (the equilibrium models are chosen without their data,
// with a note).
DataState HomeOf(int id) {
    if (ModelRunsOnDataKind(id, kVelocityData) || ModelRunsOnDataKind(id, kEquilibriumData)) {
        return DataState::Nothing;
    }
    return ModelRunsOnDataKind(id, kLightScatteringData) ? DataState::LightScattering
                                                         : DataState::Electrophoresis;
}

// The models in the order they are chosen: those chosen without data first.
std::vector<int> ModelsInOrderOfChoice() {
    std::vector<int> ids;
    for (const DataState home :
         {DataState::Nothing, DataState::Electrophoresis, DataState::LightScattering}) {
        for (const CommandRow* model : ModelsInOrderOfRecognition()) {
            // The test mode of the approach to equilibrium is its own
            // command's.
            if (model->id != 645 && HomeOf(model->id) == home) {
                ids.push_back(model->id);
            }
        }
    }
    return ids;
}

// The parameter is the kind of data the models meet.
class ModelOnEveryKind : public DataStatesFixture, public ::testing::WithParamInterface<DataState> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }

    // Chooses every model as a user does, with the data it is chosen with,
    // answering its own questions with what they show: each is then the
    // model selected, whose flags are kept.
    void ChooseEveryModel() {
        DataState loaded = DataState::Nothing;
        for (const int id : ModelsInOrderOfChoice()) {
            SCOPED_TRACE("choosing model " + std::to_string(id));
            if (HomeOf(id) != loaded) {
                loaded = HomeOf(id);
                ASSERT_NO_FATAL_FAILURE(Load(loaded));
            }
            ASSERT_NO_FATAL_FAILURE(ChooseAnswering(id));
            session.dropPendingAnswers();
            ASSERT_NE(SelectedModel(), nullptr) << session.transcriptText();
            ASSERT_EQ(SelectedModel()->id, id) << session.transcriptText();
            // The model's own mark in the menu, and no other model's.
            for (const int item : ModelMenuItems()) {
                EXPECT_EQ(platform::mainWindow().isChecked(item), item == id)
                    << "the mark of " << item;
            }
            std::vector<std::uint8_t>& flags = chosen_[id];
            for (const NamedFlag& f : AllModelFlags()) {
                flags.push_back(*f.flag);
            }
            session.clearTranscript();
        }
    }

    // The data of the kind loaded (again).
    void LoadKind(DataState state) {
        ForgetPreviousAnalysis();
        ASSERT_NO_FATAL_FAILURE(Load(state));
        loadedScans_ = nScans;
    }
    bool DataAsLoaded(DataState state) const {
        return LoadedDataKind() == KindOf(state) && nScans == loadedScans_;
    }

    // The model as it was chosen, selected with these data: a model chosen
    // for other data stays selected when these are loaded (a load may also
    // bring the kind's own model back, but a parameter file or an earlier
    // load may leave any model selected), and the engine choice meets it.
    void Select(int id) {
        const std::vector<NamedFlag> flags = AllModelFlags();
        for (std::size_t i = 0; i < flags.size(); ++i) {
            *flags[i].flag = chosen_.at(id)[i];
        }
        session.clearTranscript();
    }

    // The command on the data loaded: a model not for them is refused in one
    // box captioned with the command that names the model and the data, and
    // nothing is asked, shown or computed; a model for them acts (until its
    // first question, which the table leaves unanswered).
    void Check(int id, int command, DataState state) {
        // Generate makes absorbance scans in the loaded data's mode.
        const bool generate = command == kGenerateSingle || command == kGenerateSeries;
        const DataKind kind =
            generate && state == DataState::Fluorescence ? kVelocityData : KindOf(state);
        const bool runs = ModelRunsOnDataKind(id, kind);
        if ((command == kRun || command == kFit) && runs) {
            if (!ComputedInTable(state)) {
                return;
            }
            // The user stops the Run and the Fit with a key: the table
            // checks what they are for, not what they compute.
            platform::Message key;
            key.code = ' ';
            for (const platform::Msg msg : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
                key.kind = msg;
                session.postAfterPolls(kPollsBeforeTheKey, key);
            }
        }
        const std::uint8_t fitsBefore = CurrentPlots.bFitCurvesValid;
        try {
            Run(command);
        } catch (const platform::headless::UnansweredQuestion&) {
            // The command asked: it acts.
            EXPECT_TRUE(runs) << session.transcriptText();
        }
        session.dropPendingAnswers();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        const std::string refusal = "the model \"" + ModelName(*SelectedModel()) +
                                    "\" is not implemented for " + DataKindName(kind) +
                                    ": it runs on ";
        if (runs) {
            for (const Event& box : boxes) {
                EXPECT_EQ(box.text.find(refusal), std::string::npos) << session.transcriptText();
            }
            session.clearTranscript();
            return;
        }
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        // A command not for these data at all is refused before the model is
        // looked at (Generate refuses light-scattering records itself).
        const bool commandRefusesKind =
            (DeclaredDataKinds(command).value_or(kAnyState) & kind) == 0 ||
            (kind == kLightScatteringData && generate);
        if (!commandRefusesKind) {
            EXPECT_EQ(boxes[0].caption, CommandName(command));
            EXPECT_EQ(boxes[0].text.rfind(refusal, 0), 0u) << boxes[0].text;
        }
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty());
        EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
        EXPECT_TRUE(session.events(Event::Kind::SaveDialog).empty());
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, fitsBefore);
        EXPECT_EQ(SelectedModel()->id, id);
        session.clearTranscript();
    }

  private:
    static std::string CommandName(int command) {
        switch (command) {
            case kGenerateSingle:
                return "Generate Single";
            case kGenerateSeries:
                return "Generate Series";
            default:
                return CommandCaption(command);
        }
    }
    // The model command with its own questions answered as a user who
    // takes what they show.
    void ChooseAnswering(int id) {
        modelchoice::ChooseAnswering(session, id, [this](int command) { Run(command); });
    }
    // A Run or Fit leaves its parameters in the data folder's temporary
    // parameter file, which the next load offers to restore.
    void ForgetPreviousAnalysis() {
        std::error_code error;
        for (const auto& file :
             std::filesystem::directory_iterator(session.programFolder() + "/data", error)) {
            if (file.path().filename().string().starts_with("~tmppars")) {
                std::filesystem::remove(file.path(), error);
            }
        }
    }
    std::map<int, std::vector<std::uint8_t>> chosen_;
    int loadedScans_ = 0;
};

TEST_P(ModelOnEveryKind, EveryModelActsOrRefusesInOneBoxNamingIt) {
    const DataState state = GetParam();
    ASSERT_NO_FATAL_FAILURE(ChooseEveryModel());
    ASSERT_NO_FATAL_FAILURE(LoadKind(state));
    for (const int id : ModelsInOrderOfChoice()) {
        for (const int command : kEngineCommands) {
            SCOPED_TRACE("model " + std::to_string(id) + ", command " + std::to_string(command));
            if (!DataAsLoaded(state)) {
                ASSERT_NO_FATAL_FAILURE(LoadKind(state));
            }
            Select(id);
            ASSERT_NO_FATAL_FAILURE(Check(id, command, state));
        }
    }
}

// The Run with the Faxen approximation refuses a model not for the loaded
// data under its own caption, not under the Run's or the engine's.
TEST_F(DataStatesFixture, TheFaxenRunRefusesUnderItsOwnCaption) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Electrophoresis));
    Run(275);
    ASSERT_EQ(bModelContinuous, 1) << session.transcriptText();
    session.clearTranscript();
    Run(530);
    const auto boxes = session.events(platform::headless::Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, CommandCaption(530));
    EXPECT_NE(boxes[0].text.find("electrophoresis"), std::string::npos) << boxes[0].text;
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ModelOnEveryKind, ::testing::ValuesIn(kEveryKind),
                         [](const auto& info) { return DataStateTestName(info.param); });

}  // namespace model_data_kinds_test
