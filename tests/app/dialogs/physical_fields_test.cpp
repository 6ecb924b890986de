// The dialog fields that hold a physical quantity, reached from the program's
// start-up as a user reaches them: at OK a value no sample has (0, -1 or 1e30
// where the quantity cannot be) is refused in the "Invalid Entry" box that
// names the field and its range, the dialog staying open with the text as
// typed; the values real samples have are taken. A Run that meets a vbar of
// 0 all the same says so once and computes no distribution.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/flo_tools_dialog.h"
#include "app/dialogs/inhomogeneous_solvent_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/dialogs/planner_dialog.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::IdCancel;
using platform::IdOk;
using platform::IdYes;
using platform::Transfer;
using platform::headless::Event;
using platform::headless::Session;

struct DialogField {
    const char* name;
    DataState data;
    // The commands that select the model before the one that opens the dialog.
    std::vector<int> before;
    int command;
    // The answers the command asks for before its dialog.
    std::function<void(Session&)> questions;
    std::function<std::string&(Transfer&)> text;
    const char* refusal;
    std::vector<const char*> bad;
    // The values real samples have (none where OK starts a long computation).
    std::vector<const char*> good;
};

void PrintTo(const DialogField& c, std::ostream* os) {
    *os << c.name;
}

std::function<std::string&(Transfer&)> Params(int id) {
    return [id](Transfer& r) -> std::string& { return ParamsText(r, id); };
}

void NoQuestion(Session&) {}

void ProceedWithoutFluorescence(Session& s) {
    s.answer(IdYes, "this is intended for fluorescence data - proceed anyway?");
}

const std::vector<const char*> kNoAmount = {"0", "-1", "1e30"};

const DialogField kFields[] = {
    {"CsVbar",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(420),
     "vbar (ml/g) must be finite, at least 0.04 and at most 3",
     kNoAmount,
     {"0.5", "0.73", "1.2"}},
    {"CsDensity",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(421),
     "density (g/ml) must be finite, at least 0.5 and at most 3",
     kNoAmount,
     {"0.998", "1.9"}},
    {"CsViscosity",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(426),
     "viscosity (P) must be finite, at least 0.0001 and at most 100",
     kNoAmount,
     {"0.0069", "0.01002", "0.6"}},
    {"CsFrictionalRatio",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(419),
     "frictional ratio f/f0 must be finite, at least 1 and at most 100",
     kNoAmount,
     {"1", "1.2", "10"}},
    {"CsHydration",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(427),
     "hydration (g/g) must be finite, at least 0 and at most 10",
     {"-1", "1e30"},
     {"0", "0.3"}},
    {"FixFf0FloatVbarVbar",
     DataState::Velocity,
     {602},
     212,
     NoQuestion,
     Params(419),
     "vbar (ml/g) must be finite, at least 0.04 and at most 3",
     kNoAmount,
     {"0.73"}},
    {"FixFf0FloatVbarFf0",
     DataState::Velocity,
     {602},
     212,
     NoQuestion,
     Params(420),
     "f/f0 must be finite, at least 1 and at most 100",
     kNoAmount,
     {"1.3"}},
    {"DiscreteSpeciesConcentration",
     DataState::Nothing,
     {198},
     212,
     NoQuestion,
     Params(405),
     "c of species 1 must be finite, at least 0 and at most 1e+07",
     {"-1", "1e30"},
     {"0", "0.5"}},
    {"InhomogeneousSolventVbar",
     DataState::Velocity,
     {},
     542,
     NoQuestion,
     [](Transfer& r) -> std::string& { return DensgradField(r, 838).text; },
     "vbar (macromolecule) must be finite, at least 0.04 and at most 3",
     kNoAmount,
     {}},
    {"InhomogeneousSolventDensity",
     DataState::Velocity,
     {},
     542,
     NoQuestion,
     [](Transfer& r) -> std::string& { return DensgradField(r, 842).text; },
     "buffer density at 1 atm [g/ml] must be finite, at least 0.5 and at most 3",
     kNoAmount,
     {}},
    {"FloToolsConeRadius",
     DataState::Velocity,
     {},
     915,
     ProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 616).text; },
     "cone radius (cm) must be finite, at least 0 and at most 10",
     {"-1", "1e30"},
     {}},
    {"FloToolsConvolutionWidth",
     DataState::Velocity,
     {},
     915,
     ProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 617).text; },
     "width (cm) must be finite, at least 0 and at most 10",
     {"-1", "1e30"},
     {}},
    {"TimeToEquilibriumBottom",
     DataState::Nothing,
     {},
     874,
     NoQuestion,
     [](Transfer& r) -> std::string& { return TimeToEqField(r, 628).text; },
     "bottom (cm) must be finite, above 0 and at most 100",
     kNoAmount,
     {}},
};

class PhysicalDialogFields : public DataStatesFixture,
                             public ::testing::WithParamInterface<DialogField> {
  protected:
    // Opens the dialog, types the entry and presses OK; a dialog that stays
    // open is read and cancelled. The text it then shows, or empty.
    std::string TypeAndPressOk(const DialogField& c, const char* entry) {
        session.clearTranscript();
        c.questions(session);
        std::string shown;
        session.dialog([&c, entry](Transfer& r) { c.text(r) = entry; })
            .dialog([&c, &shown](Transfer& r) { shown = c.text(r); }, IdCancel);
        Run(c.command);
        return shown;
    }

  private:
    // What an accepted entry changes beyond the records the start-up fixture
    // gives back.
    modeltest::Keep<float, float, float, float, float, std::uint8_t, std::uint8_t, int> continuous_{
        fContiFf0, fContiMin,     fContiMax,       fContiResolution, fContiConfidenceLevel,
        bLogGrid,  bGridFromFile, bContiFf0Floated};
};

TEST_P(PhysicalDialogFields, RefuseWhatNoSampleHasAndTakeWhatSamplesHave) {
    const DialogField& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    for (const int command : c.before) {
        Run(command);
    }
    for (const char* bad : c.bad) {
        const std::string shown = TypeAndPressOk(c, bad);
        const std::vector<Event> refusals = Refusals();
        ASSERT_EQ(refusals.size(), 1u) << '"' << bad << "\"\n" << session.transcriptText();
        EXPECT_EQ(refusals[0].text, std::string("Invalid Entry\n") + c.refusal) << bad;
        EXPECT_EQ(shown, bad) << "the dialog stays open with the text as typed";
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    for (const char* good : c.good) {
        session.clearTranscript();
        c.questions(session);
        session.dialog([&c, good](Transfer& r) { c.text(r) = good; });
        Run(c.command);
        EXPECT_TRUE(Refusals().empty()) << '"' << good << "\"\n" << session.transcriptText();
        const std::vector<Event> dialogs = session.events(Event::Kind::Dialog);
        ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
        EXPECT_EQ(dialogs[0].answer, IdOk);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
}

INSTANTIATE_TEST_SUITE_P(StartedProgram, PhysicalDialogFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// A vbar of 0 in the model's parameters, as a parameter file written before
// the dialog checked it leaves them: the c(s) Run gives up at the first grid
// point's mass in one box and computes no distribution, and the window takes
// keys and clicks again.
TEST_F(PhysicalDialogFields, ARunWithoutVbarSaysSoOnceAndShowsNoDistribution) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    Run(275);
    ModelParams.pValue[3] = 0;
    session.clearTranscript();
    Run(213);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text, "VBAR <= 0 in function CalculateM");
    // The grid is shown as the run set it up, with no value of a distribution.
    ASSERT_GT(nKernelComponents, 1);
    ASSERT_NE(ContiArrays[1], nullptr);
    for (int i = 1; i <= nKernelComponents; ++i) {
        EXPECT_EQ(ContiArrays[1][i], 0.0f) << i;
    }
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    EXPECT_EQ(Main().bRunInProgress, 0);
}

}  // namespace
