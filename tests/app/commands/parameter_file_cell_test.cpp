// A parameter file is checked against the data it meets before anything of
// it is taken. From the program's start-up, the file saved with each kind of
// data, its kind value as saved, 0 (as every file written before the files
// named their kind), 7, -1 or no number, is dropped on the data of every
// kind and offered by their load ("load previous analysis?"): it is refused
// in one box naming why (a drop asks nothing before), the analysis as it
// was, or taken with a cell inside the loaded scans that the Parameters
// dialog's untouched OK accepts and the model in place checked in the Model
// menu. The fluorescence file switches on the exponential drift: on other
// scans it asks the fluorescence tools' question, captioned as the command's
// other boxes, and No leaves the drift off.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cell_checks.h"
#include "app/commands/model_data_kinds.h"
#include "app/data_states_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/tmp_params_file.h"
#include "platform/window.h"
#include "state/fluorescence_options.h"
#include "state/model_params.h"

// Named, so that its file-local names stay apart from those of the test
// files built with it in one unit.
namespace parameter_file_cell_test {

using platform::headless::Event;

constexpr DataState kEveryKind[] = {DataState::Velocity, DataState::LightScattering,
                                    DataState::Equilibrium, DataState::Fluorescence,
                                    DataState::Electrophoresis};

// The 188th value of the file, the kind of data it was saved with.
enum class KindValue { AsSaved, None, Seven, MinusOne, NoNumber };

struct KindValueCase {
    KindValue value;
    const char* name;
    const char* line;  // the line written; null: as saved
};

constexpr KindValueCase kKindValues[] = {
    {KindValue::AsSaved, "its own kind", nullptr},
    {KindValue::None, "0, as in older files", "0.000000"},
    {KindValue::Seven, "7", "7.000000"},
    {KindValue::MinusOne, "-1", "-1.000000"},
    {KindValue::NoNumber, "no number", "kind"},
};

// The file's line of the exponential drift of the fluorescence signal (and
// the drift's switch), 1-based.
constexpr int kExpDriftLine = 172;
constexpr int kSignalDriftLine = 163;
constexpr int kKindLine = 188;

// Why the file must be refused on the data loaded, as a fragment of the box;
// null: it is taken. Worked out from what each file holds: the records'
// file holds log10 lag times (below 0) where the scans' files hold their
// cell, which the sigmoid scans of every kind share (radii 6.0 to 7.2 cm).
const char* ExpectedRefusal(DataState saved, KindValue value, DataState loaded) {
    switch (value) {
        case KindValue::Seven:
        case KindValue::MinusOne:
            return "line 188: ";
        case KindValue::NoNumber:
            return "line 188: kind";
        case KindValue::AsSaved:
            return saved == loaded ? nullptr : "was saved with ";
        case KindValue::None:
            break;
    }
    if ((saved == DataState::LightScattering) == (loaded == DataState::LightScattering)) {
        return nullptr;
    }
    return loaded == DataState::LightScattering
               ? "was saved with other data"
               : "holds a cell the scans loaded cannot have: the meniscus is at 0 cm or below";
}

// What a refused file must leave: the cell, the limits and the parameters.
struct Kept {
    float meniscus, bottom, left, right;
    ModelParamsRecord params;
    static Kept Now() {
        return {Meniscus.fValue, Bottom.fValue, FitLeftLim, FitRightLim, ModelParams};
    }
    bool operator==(const Kept& o) const {
        return meniscus == o.meniscus && bottom == o.bottom && left == o.left && right == o.right &&
               std::memcmp(&params, &o.params, sizeof params) == 0;
    }
};

class ParameterFileOnTheData : public DataStatesFixture,
                               public ::testing::WithParamInterface<DataState> {
  protected:
    void SetUp() override {
        DataStatesFixture::SetUp();
        bWizardMessages = 0;
    }

    // The analysis of the kind's data saved as a Fit saves it, kept under a
    // name of its own; the fluorescence file with its exponential drift on.
    void SaveEveryKind() {
        for (const DataState state : kEveryKind) {
            Forget();
            ASSERT_NO_FATAL_FAILURE(Load(state));
            ASSERT_TRUE(TmpSaveBestParams(&Main(), false));
            std::vector<std::string> lines = Lines(szTmpParamsPath);
            ASSERT_EQ(lines.size(), static_cast<std::size_t>(kTmpParamsValues));
            if (state == DataState::Fluorescence) {
                lines[kExpDriftLine - 1] = "1.000000";
                lines[kSignalDriftLine - 1] = "1.000000";
            }
            saved_[static_cast<int>(state)] = lines;
        }
        Forget();
    }

    // The kind's file with its kind line as the case writes it, at path.
    void Write(DataState saved, const KindValueCase& value, const std::string& path) {
        std::vector<std::string> lines = saved_[static_cast<int>(saved)];
        if (value.line != nullptr) {
            lines[kKindLine - 1] = value.line;
        }
        std::ofstream out(path, std::ios::trunc);
        for (const std::string& line : lines) {
            out << line << "\n";
        }
    }

    static std::vector<std::string> Lines(const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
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

    // The scans loaded again as Load loaded them, the offer of the previous
    // analysis taken when it comes and the fluorescence tools' question
    // answered No when it comes; what the load showed stays in the
    // transcript.
    void Reload(DataState state, bool offered, bool asks) {
        std::vector<std::string> paths;
        for (int k = 1; k <= nScans; ++k) {
            paths.push_back(ppFilePaths[k]);
        }
        session.choose(paths);
        if (state != DataState::Equilibrium) {
            session.enterShown();
        }
        if (offered) {
            session.answer(platform::IdYes, "load previous analysis?");
        }
        if (asks) {
            session.answer(platform::IdNo, kIntendedForFluorescenceQuestion);
        }
        Run(state == DataState::Electrophoresis ? 290
            : state == DataState::Equilibrium   ? 515
                                                : 200);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        session.dropPendingAnswers();
        EXPECT_EQ(LoadedDataKind(), KindOf(state));
        EXPECT_EQ(static_cast<std::size_t>(nScans), paths.size());
    }

    // Whether the fluorescence tools' question comes with the file taken.
    static bool AsksTheFluorescenceQuestion(DataState saved, DataState loaded, bool taken) {
        return taken && saved == DataState::Fluorescence && loaded != DataState::Fluorescence &&
               loaded != DataState::LightScattering;
    }

    // What a taken file leaves: a cell inside the scans (a fitted window
    // inside the records' measured one), the drift off unless on
    // fluorescence scans, and an untouched OK in Parameters taken at once.
    void CheckTaken(DataState saved, DataState loaded, const char* caption) {
        if (AsksTheFluorescenceQuestion(saved, loaded, true)) {
            bool asked = false;
            for (const Event& box : session.events(Event::Kind::Box)) {
                if (box.text == kIntendedForFluorescenceQuestion) {
                    EXPECT_EQ(box.caption, caption);
                    asked = true;
                }
            }
            EXPECT_TRUE(asked) << session.transcriptText();
        }
        const CommandRow* model = SelectedModel();
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(platform::mainWindow().isChecked(model->id)) << model->id;
        cellchecks::ExpectCellInsideSigmoidScans(loaded == DataState::LightScattering);
        EXPECT_EQ(FluorescenceSignalOptions.bExpDrift,
                  saved == DataState::Fluorescence && loaded == DataState::Fluorescence ? 1 : 0);
        cellchecks::ExpectUntouchedParametersOkTaken(session,
                                                     [this](int command) { Run(command); });
    }

    std::vector<std::string> saved_[6];
};

TEST_P(ParameterFileOnTheData, IsRefusedNamingWhyOrTakenWithACellInsideTheScans) {
    const DataState loaded = GetParam();
    ASSERT_NO_FATAL_FAILURE(SaveEveryKind());
    const std::string dropped = session.programFolder() + "/~dropped.params";
    bool fresh = false;
    for (const DataState saved : kEveryKind) {
        for (const KindValueCase& value : kKindValues) {
            SCOPED_TRACE(std::string("the file of ") + DataStateName(saved) + ", kind value " +
                         value.name + ", on " + DataStateName(loaded));
            const char* refusal = ExpectedRefusal(saved, value.value, loaded);
            const bool asks = AsksTheFluorescenceQuestion(saved, loaded, refusal == nullptr);

            // Dropped on the window, the switch to it taken when it is asked.
            if (!fresh) {
                ASSERT_NO_FATAL_FAILURE(Load(loaded));
                fresh = true;
            }
            Write(saved, value, dropped);
            const Kept before = Kept::Now();
            if (refusal == nullptr) {
                session.answer(platform::IdYes, "switch to parameter file");
            }
            if (asks) {
                session.answer(platform::IdNo, kIntendedForFluorescenceQuestion);
            }
            platform::Message drop;
            drop.kind = platform::Msg::DropFiles;
            drop.files = {dropped};
            session.post(drop);
            session.dispatchPending(Main());
            EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
            session.dropPendingAnswers();
            std::vector<Event> boxes = session.events(Event::Kind::Box);
            if (refusal != nullptr) {
                ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
                EXPECT_EQ(boxes[0].caption, "DROPPING FILES");
                EXPECT_NE(boxes[0].text.find(refusal), std::string::npos) << boxes[0].text;
                EXPECT_TRUE(Kept::Now() == before);
            } else {
                EXPECT_EQ(boxes.size(), asks ? 2u : 1u) << session.transcriptText();
                CheckTaken(saved, loaded, "DROPPING FILES");
                fresh = false;
            }
            session.clearTranscript();

            // Beside the scans their load offers it.
            if (loaded == DataState::LightScattering) {
                continue;
            }
            Write(saved, value, szTmpParamsPath);
            Reload(loaded, refusal == nullptr, asks);
            boxes = session.events(Event::Kind::Box);
            if (refusal != nullptr) {
                ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
                EXPECT_NE(boxes[0].text.find("the previous analysis cannot be offered: "),
                          std::string::npos)
                    << boxes[0].text;
                EXPECT_NE(boxes[0].text.find(refusal), std::string::npos) << boxes[0].text;
                fresh = true;
            } else {
                EXPECT_EQ(boxes.size(), asks ? 2u : 1u) << session.transcriptText();
                CheckTaken(saved, loaded, "PREVIOUS ANALYSIS");
                fresh = false;
            }
            Forget();
            session.clearTranscript();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, ParameterFileOnTheData, ::testing::ValuesIn(kEveryKind),
                         [](const auto& info) { return DataStateTestName(info.param); });

}  // namespace parameter_file_cell_test
