// A cell (meniscus and bottom) and fitting limits the loaded scans cannot
// have never reach the Runs: from the program's start-up, every model chosen
// with nothing loaded, then the scans of every kind loaded, leaves a cell
// inside the scans that the Parameters dialog's untouched OK accepts and a
// Run takes; the check itself is shown on a table of cells against scans of
// radii 6.0 to 7.2 cm. A model whose selection parks settings, chosen before
// the data and then left for c(s) and the discrete model, gives back the
// cell of the data loaded meanwhile.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "app/cell_checks.h"
#include "app/commands/model_data_kinds.h"
#include "app/data_states_fixture.h"
#include "app/lamm_option_typed.h"
#include "app/model_choice.h"
#include "data/cell_in_data.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/absorbance_scan_header.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace cell_in_data_test {

using platform::headless::Event;

constexpr int kRunCommand = 213;
constexpr int kPollsBeforeTheKey = 3;
constexpr int kLammGridPoints = 100;

constexpr float kFirst = cellchecks::kSigmoidFirstRadius;
constexpr float kLast = cellchecks::kSigmoidLastRadius;

struct CellCase {
    const char* name;
    CellAndLimits cell;
    const char* refusal;  // a fragment of the refusal; null: the scans can have the cell
};

const CellCase kCells[] = {
    {"the load's own cell", {6.0f, 7.2f, 6.01f, 7.05f}, nullptr},
    {"a meniscus before the data and a bottom beyond them", {5.9f, 7.4f, 6.1f, 7.1f}, nullptr},
    {"limits at the data's ends", {5.95f, 7.25f, 6.0f, 7.2f}, nullptr},
    {"a meniscus at 0", {0.0f, 7.2f, 6.01f, 7.05f}, "the meniscus is at 0 cm or below (0 cm)"},
    {"a records' lag window", {-7.0f, -0.13f, -6.5f, -1.0f}, "the meniscus is at 0 cm or below"},
    {"a negative bottom", {6.0f, -2.1f, 6.01f, 7.05f}, "the bottom is at 0 cm or below"},
    {"a bottom at the column length", {6.0f, 0.4f, 6.01f, 0.39f}, "at or below the meniscus"},
    {"a bottom on the meniscus", {6.5f, 6.5f, 6.51f, 7.0f}, "at or below the meniscus"},
    {"a limit at 0", {6.0f, 7.2f, 0.0f, 7.05f}, "the left fitting limit is at 0 cm or below"},
    // The limits are checked as the load's clamp leaves them: what it can
    // bring inside the scans and the cell is taken.
    {"crossed limits, the right one sent to the bottom", {6.0f, 7.2f, 7.0f, 6.5f}, nullptr},
    {"a right limit beyond the bottom, moved inside", {5.99f, 6.38f, 6.0f, 7.03f}, nullptr},
    {"a left limit before the meniscus, moved inside", {6.2f, 7.2f, 6.1f, 7.0f}, nullptr},
    {"a meniscus past the right limit", {7.05f, 7.2f, 6.1f, 7.0f}, nullptr},
    {"a bottom before the left limit", {6.0f, 6.3f, 6.4f, 7.0f}, nullptr},
    {"a window within the margin", {6.5f, 7.2f, 6.5f, 6.505f}, nullptr},
    {"a left limit before the data", {5.0f, 7.2f, 5.5f, 7.0f}, nullptr},
    {"a right limit past the data", {6.0f, 7.6f, 6.01f, 7.5f}, nullptr},
    {"limits a little outside the data", {5.99f, 7.25f, 5.995f, 7.21f}, nullptr},
    // What no clamp brings inside the scans.
    {"limits past the data", {7.3f, 7.9f, 7.31f, 7.8f}, "leave no window with data of every scan"},
    {"a cell past the data", {7.3f, 7.9f, 6.1f, 7.0f}, "leave no window with data of every scan"},
    {"a cell before the data", {5.0f, 5.9f, 5.1f, 5.8f}, "leave no window with data of every scan"},
};

TEST_F(DataStatesFixture, ACellIsCheckedAgainstTheScansLoaded) {
    for (const CellCase& c : kCells) {
        EXPECT_EQ(CellRefusal(c.cell), "") << "nothing loaded: " << c.name;
    }
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    ASSERT_FLOAT_EQ(ppRadius[1][1], kFirst);
    ASSERT_NEAR(ppRadius[1][pnPoints[1]], kLast, 1e-5);
    for (const CellCase& c : kCells) {
        const std::string refusal = CellRefusal(c.cell);
        if (c.refusal == nullptr) {
            EXPECT_EQ(refusal, "") << c.name;
        } else {
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.name << ": " << refusal;
        }
    }
}

// The light-scattering records' window of lag times is not a cell: it is
// checked by its own rule.
TEST_F(DataStatesFixture, RecordsHaveNoCellToCheck) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    EXPECT_EQ(CellRefusal(CellAndLimitsNow()), "");
}

// Electrophoresis in a linear column chosen before any scans: the load puts
// the bottom at the column's length from the meniscus it sets, the limits
// inside, without a word; chosen with scans loaded, the limits follow the
// bottom it moves.
TEST_F(DataStatesFixture, TheElectrophoresisColumnFollowsTheMeniscusOfTheLoad) {
    Run(291);
    ASSERT_EQ(bModelElectrophoresis, 1) << session.transcriptText();
    session.clearTranscript();
    const std::string folder = session.programFolder() + "/data/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (const std::string& name : WriteSigmoidScans(folder, 3)) {
        paths.push_back(folder + name);
    }
    bCheckTimeStamps = 0;
    session.choose(paths).enterShown();
    Run(200);
    ASSERT_EQ(nScans, 3) << session.transcriptText();
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_FLOAT_EQ(Meniscus.fValue, kFirst);
    EXPECT_NEAR(Bottom.fValue, kFirst + fElectrophoresisLength, 1e-5);
    EXPECT_GT(FitLeftLim, Meniscus.fValue);
    EXPECT_LT(FitRightLim, Bottom.fValue);

    // Velocity scans with c(s), then the model: the right limit was 7.05 cm.
    Run(275);
    session.dropPendingAnswers();
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    ASSERT_GT(FitRightLim, kFirst + 1.0f);
    Run(291);
    EXPECT_TRUE(session.events(Event::Kind::Box).empty()) << session.transcriptText();
    EXPECT_NEAR(Bottom.fValue, Meniscus.fValue + fElectrophoresisLength, 1e-5);
    EXPECT_LT(FitRightLim, Bottom.fValue);
    for (int i = 1; i <= nScans; ++i) {
        EXPECT_LE(ppRadius[i][piFitLast[i]], Bottom.fValue) << "scan " << i;
    }
}

// Scans of a cell at other radii (7.3 to 7.9 cm) loaded after the sigmoid
// scans: the cell and limits left by the first (meniscus 6.0, bottom 7.2 cm)
// cannot be theirs, and the load gives them its defaults, saying so once.
TEST_F(DataStatesFixture, ACellTheScansCannotHaveGetsTheLoadsDefaultsSaidOnce) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    ASSERT_FLOAT_EQ(Meniscus.fValue, kFirst);
    const std::string folder = session.programFolder() + "/outer/";
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    constexpr int kPoints = 61;
    for (int s = 1; s <= 3; ++s) {
        std::vector<float> radius(kPoints + 1), signal(kPoints + 1), third(kPoints + 1, 0.01f);
        for (int k = 1; k <= kPoints; ++k) {
            radius[k] = 7.3f + 0.01f * static_cast<float>(k - 1);
            signal[k] = 0.1f * static_cast<float>(s) + 0.001f * static_cast<float>(k);
        }
        ScanHeader header = AbsorbanceScanHeader(600.0 * s, 1);
        paths.push_back(folder + "outer" + std::to_string(s) + ".ra1");
        ASSERT_TRUE(WriteScanFile(paths.back().c_str(), kPoints, radius.data(), signal.data(),
                                  third.data(), "outer cell", 0, &header));
    }
    session.choose(paths).enterShown();
    Run(200);
    ASSERT_EQ(nScans, 3) << session.transcriptText();
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "LOAD DATA");
    EXPECT_NE(boxes[0].text.find("set from the scans"), std::string::npos) << boxes[0].text;
    EXPECT_FLOAT_EQ(Meniscus.fValue, 7.3f);
    EXPECT_NEAR(Bottom.fValue, 7.9f, 1e-5);
    EXPECT_GT(FitLeftLim, Meniscus.fValue);
    EXPECT_LT(FitRightLim, Bottom.fValue);
    EXPECT_LT(FitLeftLim, FitRightLim);
    cellchecks::ExpectUntouchedParametersOkTaken(session, [this](int command) { Run(command); });
}

// The models chosen with nothing loaded (the test mode of the approach to
// equilibrium is its own command's).
std::vector<int> ModelsChosenBeforeTheData() {
    std::vector<int> ids;
    for (const CommandRow* model : ModelsInOrderOfRecognition()) {
        if (model->id != 645) {
            ids.push_back(model->id);
        }
    }
    return ids;
}

constexpr DataState kEveryKind[] = {DataState::Velocity, DataState::Equilibrium,
                                    DataState::LightScattering, DataState::Fluorescence,
                                    DataState::Electrophoresis};

class ModelBeforeTheData : public DataStatesFixture,
                           public ::testing::WithParamInterface<std::tuple<int, DataState>> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }

    // The Run is not refused for the cell: the user stops it with a key once
    // it is under way (the tables check that it starts, not what it
    // computes, and a model whose Run polls the keyboard only as its
    // simulation ends is run on a coarse Lamm grid).
    void ExpectARunThatStarts() {
        ASSERT_NO_FATAL_FAILURE(lammoption::CoarseGrid(
            session, [this](int id) { Run(id); }, kLammGridPoints));
        session.clearTranscript();
        platform::Message key;
        key.code = ' ';
        for (const platform::Msg msg : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            key.kind = msg;
            session.postAfterPolls(kPollsBeforeTheKey, key);
        }
        try {
            Run(kRunCommand);
        } catch (const platform::headless::UnansweredQuestion&) {
            // The Run asked: it acts.
        }
        session.dropPendingAnswers();
        EXPECT_FALSE(session.shownBox(kFitLimitsConflictText)) << session.transcriptText();
        EXPECT_FALSE(session.shownBox("meniscus")) << session.transcriptText();
    }
};

// The model chosen, the data loaded: the cell lies inside the scans (the
// records' fitted window inside their measured one), the Parameters
// dialog's untouched OK is taken (it does not open again) and the Run is not
// refused for the cell.
TEST_P(ModelBeforeTheData, LeavesACellInsideTheDataAndARun) {
    const auto [id, state] = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        modelchoice::ChooseAnswering(session, id, [this](int command) { Run(command); }));
    session.dropPendingAnswers();
    session.clearTranscript();
    ASSERT_NO_FATAL_FAILURE(Load(state));
    cellchecks::ExpectCellInsideSigmoidScans(state == DataState::LightScattering);
    cellchecks::ExpectUntouchedParametersOkTaken(session, [this](int command) { Run(command); });
    ExpectARunThatStarts();
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ModelBeforeTheData,
                         ::testing::Combine(::testing::ValuesIn(ModelsChosenBeforeTheData()),
                                            ::testing::ValuesIn(kEveryKind)),
                         [](const auto& info) {
                             return "Model" + std::to_string(std::get<0>(info.param)) + "On" +
                                    DataStateTestName(std::get<1>(info.param));
                         });

// The models whose selection parks settings of the analysis (the cell of
// the electrophoresis column, the parametrization, the noise fits, the
// grid's resolution and confidence level), given back when they are left.
constexpr int kModelsThatPark[] = {291, 227, 893, 197, 267, 284, 523, 288, 292, 511, 887, 603};

class ParkingModelBeforeTheData : public ModelBeforeTheData {};

// The model chosen, the data loaded, then c(s) and the discrete model: what
// the model's selection parked and gives back as it is left is the analysis
// of the data loaded while it was chosen, so each of the two models finds a
// cell inside the data and a Run that starts.
TEST_P(ParkingModelBeforeTheData, LeftForCofSAndTheDiscreteModelLeavesACellOfTheData) {
    const auto [id, state] = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        modelchoice::ChooseAnswering(session, id, [this](int command) { Run(command); }));
    session.dropPendingAnswers();
    ASSERT_NO_FATAL_FAILURE(Load(state));
    for (const int next : {275, 198}) {
        session.clearTranscript();
        try {
            Run(next);
        } catch (const platform::headless::UnansweredQuestion&) {
            // The model asks for its settings: it is chosen.
        }
        session.dropPendingAnswers();
        SCOPED_TRACE("then model " + std::to_string(next));
        cellchecks::ExpectCellInsideSigmoidScans(state == DataState::LightScattering);
        ExpectARunThatStarts();
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ParkingModelBeforeTheData,
                         ::testing::Combine(::testing::ValuesIn(kModelsThatPark),
                                            ::testing::ValuesIn(kEveryKind)),
                         [](const auto& info) {
                             return "Model" + std::to_string(std::get<0>(info.param)) + "On" +
                                    DataStateTestName(std::get<1>(info.param));
                         });

}  // namespace cell_in_data_test
