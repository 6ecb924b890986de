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
#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/dialogs/planner_dialog.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "tests/support/lamm_options_guard.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::IdCancel;
using platform::IdOk;
using platform::IdYes;
using platform::Transfer;
using platform::headless::Event;
using platform::headless::Session;

// One row of the table: how to reach a dialog, which field to type into, and what OK must refuse
// or take. The data and the model are set up once per row, while the dialog is opened anew for
// each entry.
struct DialogField {
    // Becomes the last part of the GoogleTest name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    DataState data;
    // The commands that select the model before the one that opens the dialog.
    std::vector<int> before;
    int command;
    // The answers the command asks for before its dialog.
    std::function<void(Session&)> questions;
    // Gives the field's text by reference, because the same function serves to type the entry and
    // to read back what the dialog shows after a refusal.
    std::function<std::string&(Transfer&)> text;
    // The message without its "Invalid Entry" heading, which the test puts in front. The whole
    // text is compared, so limits must be written as the program prints them, for example 1e+07.
    const char* refusal;
    std::vector<const char*> bad;
    // The values real samples have (none where OK starts a long computation).
    std::vector<const char*> good;
    // What the user types in the other fields first (the bottom beside a
    // meniscus), and the answers to what OK on a good value asks.
    std::function<void(Transfer&)> with = [](Transfer&) {};
    // Called before the command runs, to queue answers behind the dialog's own. Only good entries
    // use it, since a refused entry is cancelled and never gets past OK.
    std::function<void(Session&)> afterOk = [](Session&) {};
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DialogField. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const DialogField& c, std::ostream* os) {
    *os << c.name;
}

// The id is captured by value because the returned function outlives this call, and the explicit
// reference return type lets an assignment reach the Transfer instead of a copy. An id has a
// meaning only together with the selected model: 419 is the frictional ratio after command 275 but
// vbar after command 602.
std::function<std::string&(Transfer&)> Params(int id) {
    return [id](Transfer& r) -> std::string& { return ParamsText(r, id); };
}

// Stands in for commands that open their dialog at once. The field has no default, and calling an
// empty std::function would throw.
void NoQuestion(Session&) {}

// Queues one answer, which one run of the command uses up, so it is queued again for each entry.
// The check for pending answers then also shows that the question was really asked.
void AlwaysProceedWithoutFluorescence(Session& s) {
    s.answer(IdYes, "this is intended for fluorescence data - proceed anyway?");
}

// For quantities that must be above 0. 1e30 is still a finite number but lies above every upper
// limit in the table, so it tests the range and not the parsing. Fields where 0 is valid, such as
// hydration, list only -1 and 1e30.
const std::vector<const char*> kNoAmount = {"0", "-1", "1e30"};
// Each gets past a different careless check: "nan" compares false with both limits, so a test for
// "below or above" doesn't catch it, and "1.5x" starts with a number that a parser stopping at the
// x would take.
const std::vector<const char*> kNoNumber = {"nan", "1.5x", ""};

// The same for the Lamm options dialog. Ids are local to a dialog: 617 is points per sigma here,
// but the convolution width in the rows of command 915.
std::function<std::string&(Transfer&)> LammText(int id) {
    return [id](Transfer& r) -> std::string& { return LammField(r, id).text; };
}

// The same for the dialog of command 874, where 628 is the bottom and not the Tolerance it is
// through LammText.
std::function<std::string&(Transfer&)> PlannerText(int id) {
    return [id](Transfer& r) -> std::string& { return TimeToEqField(r, id).text; };
}

// Fixes the field that a limit depends on, so the result doesn't rest on what the dialog held
// before. With the meniscus typed as 6.9, a bottom of 6.9 is refused and 7.0 is taken; with s min
// typed as 1, an s max of 1 or 0.5 is refused. The text pointer is kept, not copied, so pass a
// string literal.
std::function<void(Transfer&)> TypedFirst(int id, const char* text) {
    return [id, text](Transfer& r) { ParamsText(r, id) = text; };
}

// The changed Lamm settings are offered as the new defaults: not taken.
void KeepLammDefaults(Session& s) {
    // Must be asked once for each good entry, or the answer stays pending and the test fails.
    s.answer(platform::IdNo, "save new parameters as default?");
}

// Takes the first list by value, so appending to it leaves shared lists such as kNoAmount
// unchanged for the other rows.
std::vector<const char*> JoinedEntries(std::vector<const char*> a,
                                       const std::vector<const char*>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Built at start-up from kNoAmount and kNoNumber, which must stay defined above it: objects in one
// source file are initialized in order, and rows built earlier would copy lists that don't exist
// yet. Rows with an empty last list check refusals only.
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
     "c of species 1 must be finite, at least -1e+07 and at most 1e+07",
     {"-2e7", "1e30"},
     {"-0.002", "0", "0.5"}},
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
     AlwaysProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 616).text; },
     "cone radius (cm) must be finite, at least 0 and at most 10",
     {"-1", "1e30"},
     {}},
    {"FloToolsConvolutionWidth",
     DataState::Velocity,
     {},
     915,
     AlwaysProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 617).text; },
     "width (cm) must be finite, at least 0 and at most 10",
     {"-1", "1e30"},
     {}},
    {"FloToolsLinearDrift",
     DataState::Velocity,
     {},
     915,
     AlwaysProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 614).text; },
     "drift (% per h) must be finite, at least -100 and at most 100",
     JoinedEntries({"1e30", "-101", "150"}, kNoNumber),
     {"-5", "0", "2.5"}},
    {"FloToolsPhotophysicsRate",
     DataState::Velocity,
     {},
     915,
     AlwaysProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 834).text; },
     "rate per h must be finite, at least 0 and at most 3600",
     {"1e30", "-1", "4000"},
     {"0", "0.5", "100"}},
    {"FloToolsLimitingLevel",
     DataState::Velocity,
     {},
     915,
     AlwaysProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 450).text; },
     "limiting level % must be finite, at least 0 and at most 1000",
     {"1e30", "-1", "1001"},
     {"0", "70", "100"}},
    {"FloToolsDetectionPower",
     DataState::Velocity,
     {},
     915,
     AlwaysProceedWithoutFluorescence,
     [](Transfer& r) -> std::string& { return FloToolBoxField(r, 618).text; },
     "power coefficient d(log(a))/dc must be finite, at least 0.01 and at most 5",
     {"1e30", "0", "6"},
     {"0.5", "1", "2"}},
    {"DiscreteMeniscus",
     DataState::Nothing,
     {198},
     212,
     NoQuestion,
     Params(435),
     "meniscus (cm) must be finite, above 0 and at most 100",
     JoinedEntries(kNoAmount, kNoNumber),
     {"5.8", "6.5", "6.9"},
     TypedFirst(437, "7.3")},
    {"DiscreteBottom",
     DataState::Nothing,
     {198},
     212,
     NoQuestion,
     Params(437),
     "bottom (cm) must be finite, above meniscus (cm) and at most 100",
     JoinedEntries(kNoAmount, {"6.9", "nan", "1.5x", ""}),
     {"7.0", "7.2", "7.3"},
     TypedFirst(435, "6.9")},
    {"DiscreteSpeciesS",
     DataState::Nothing,
     {198},
     212,
     NoQuestion,
     Params(407),
     "s of species 1 must be finite, at least -1000000 and at most 1000000",
     JoinedEntries({"1e30", "-1e30"}, kNoNumber),
     {"-5", "0.1", "4.4", "1000"}},
    {"DiscreteBaseline",
     DataState::Nothing,
     {198},
     212,
     NoQuestion,
     Params(433),
     "baseline must be finite, at least -1e+07 and at most 1e+07",
     JoinedEntries({"1e30"}, kNoNumber),
     {"-0.05", "0", "0.1"}},
    {"CsResolution",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(405),
     "resolution must be finite, at least 2 and at most 10000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"50", "100", "300"}},
    {"CsSMaxAtOrBelowSMin",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(407),
     "s max must be finite, above s min and at most 1000000",
     {"1", "0.5", "1e30"},
     {"15", "50"},
     TypedFirst(406, "1")},
    {"CsConfidenceLevel",
     DataState::Velocity,
     {275},
     212,
     NoQuestion,
     Params(413),
     "confidence level (F-ratio) must be finite, at least 0 and at most 10",
     JoinedEntries({"-1", "1e30"}, kNoNumber),
     {"0", "0.5", "0.68", "0.95", "1", "1.05"}},
    {"CmLowerGridLimit",
     DataState::Velocity,
     {235},
     212,
     NoQuestion,
     Params(406),
     "M min must be finite, at least 0 and at most 1e+13",
     {"-1", "1e30", "nan"},
     {"100", "1000"}},
    {"ZoneSpeciesS",
     DataState::Velocity,
     {246},
     212,
     NoQuestion,
     Params(407),
     "s of species 1 must be finite, at least -1000000 and at most 1000000",
     JoinedEntries({"1e30"}, kNoNumber),
     {"4.4"}},
    {"CumulantsMeanDecayRate",
     DataState::LightScattering,
     {890},
     212,
     NoQuestion,
     Params(406),
     "mu1/q^2 = Dz (1e-7 cm^2/s) must be finite, above 0 and at most 100000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"4.3", "50"}},
    {"SeveralNonidealSpeciesS2",
     DataState::Velocity,
     {893},
     212,
     NoQuestion,
     Params(414),
     "s2 must be finite, at least -1000000 and at most 1000000",
     JoinedEntries({"1e30"}, kNoNumber),
     {}},
    // The concentration-dependent solver of several species needs each
    // species' diffusion: a D of 0 would leave a Run computing nothing.
    {"SeveralNonidealSpeciesD",
     DataState::Velocity,
     {893},
     212,
     NoQuestion,
     Params(406),
     "D of species 1 must be finite, above 0 and at most 100000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"0.5", "6"}},
    {"SeveralNonidealSpeciesD2",
     DataState::Velocity,
     {893},
     212,
     NoQuestion,
     Params(413),
     "D2 must be finite, above 0 and at most 100000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"0.5", "6"}},
    {"SeveralNonidealSpeciesD3",
     DataState::Velocity,
     {893},
     212,
     NoQuestion,
     Params(427),
     "D3 must be finite, above 0 and at most 100000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"0.5", "6"}},
    {"LammPointsPerSigma",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(617),
     "points per sigma must be finite, at least 1 and at most 1000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"10", "20"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"LammDefaultGridSize",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(616),
     "default FE grid size must be finite, at least 3 and at most 100000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"100", "500"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"LammTolerance",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(628),
     "Tolerance must be finite, above 0 and at most 100",
     JoinedEntries(kNoAmount, kNoNumber),
     {"0.1", "2"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"LammMaxDcOverC",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(629),
     "max dc/c must be finite, above 0 and at most 10000",
     JoinedEntries(kNoAmount, kNoNumber),
     {"0.1", "0.5"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"LammWhenOptimized",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(639),
     "when optimized must be finite, at least 0 and at most 1000000",
     JoinedEntries({"-1", "1e30"}, kNoNumber),
     {"30"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"LammVariableSpeedDShutOff",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(948),
     "Variable Speed D shut off at x-fold grid dist must be finite, at least 0 and at most "
     "1000000",
     JoinedEntries({"-1", "1e30"}, kNoNumber),
     {"5"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"LammScanVelocity",
     DataState::Nothing,
     {},
     611,
     NoQuestion,
     LammText(835),
     "scan velocity (cm/min) must be finite, at least 0 and at most 10000",
     {"-1", "1e30", "nan"},
     {"3"},
     [](Transfer&) {},
     KeepLammDefaults},
    {"TimeToEquilibriumMeniscus",
     DataState::Nothing,
     {},
     874,
     NoQuestion,
     PlannerText(627),
     "meniscus (cm) or volume (ul) (12 mm CP) must be finite, above 0 and at most 10000",
     JoinedEntries(kNoAmount, kNoNumber),
     {}},
    {"TimeToEquilibriumInitialSpeed",
     DataState::Nothing,
     {},
     874,
     NoQuestion,
     PlannerText(612),
     "initial EQ at (rpm) must be finite, at least 0 and at most 200000",
     {"-1", "1e30", "nan"},
     {}},
    {"TimeToEquilibriumHistory",
     DataState::Nothing,
     {},
     874,
     NoQuestion,
     PlannerText(421),
     "up to [sec] must be finite, at least 0 and at most 3.2e+08",
     {"-1", "1e30", "nan"},
     {}},
    {"TimeToEquilibriumBottom",
     DataState::Nothing,
     {},
     874,
     NoQuestion,
     PlannerText(628),
     "bottom (cm) must be finite, above 0 and at most 100",
     kNoAmount,
     {}},
};

// Serves the table test and the single Run test below. Only the table test may call GetParam(), as
// a TEST_F has no parameter.
class PhysicalDialogFields : public DataStatesFixture,
                             public ::testing::WithParamInterface<DialogField> {
  protected:
    // Opens the dialog, types the entry and presses OK; a dialog that stays
    // open is read and cancelled. The text it then shows, or empty.
    std::string TypeAndPressOk(const DialogField& c, const char* entry) {
        // Each entry is judged alone: the caller expects exactly one refusal, and those of earlier
        // entries would add to the count.
        session.clearTranscript();
        // Queued ahead of the dialog because the command asks these questions before it opens.
        c.questions(session);
        // Filled only if the dialog is shown a second time, so an entry that OK wrongly takes
        // leaves it empty.
        std::string shown;
        // Two answers for one command: the first types and presses OK, the second meets the dialog
        // still open after the refusal, copies its text and cancels. Without the second nothing
        // would be queued to close it.
        session
            .dialog([&c, entry](Transfer& r) {
                // The other fields come first and the tested one last, so the entry under test is
                // what OK sees even if both write the same field.
                c.with(r);
                c.text(r) = entry;
            })
            .dialog([&c, &shown](Transfer& r) { shown = c.text(r); }, IdCancel);
        // Everything is queued before this call, which plays the dialog through; shown has its
        // final value only afterwards.
        Run(c.command);
        return shown;
    }

  private:
    // The Lamm options OK takes.
    modeltest::LammOptionsGuard lamm_;
};

// Goes through the refused entries first and then the accepted ones, all in one started program. A
// good entry therefore also shows that the refusals before it left the dialog usable, and each
// accepted value is still in force when the next is typed.
TEST_P(PhysicalDialogFields, RefuseWhatNoSampleHasAndTakeWhatSamplesHave) {
    const DialogField& c = GetParam();
    // A fatal failure inside Load returns only from Load; this wrapper ends the test too, instead
    // of running commands without the data.
    ASSERT_NO_FATAL_FAILURE(Load(c.data));
    // Run once, since the chosen model stays selected for every entry. The list is empty where the
    // command needs no particular model, as with 542 or 611.
    for (const int command : c.before) {
        Run(command);
    }
    for (const char* bad : c.bad) {
        const std::string shown = TypeAndPressOk(c, bad);
        const std::vector<Event> refusals = Refusals();
        // Has to be an ASSERT, because the next line reads refusals[0]. It also fails on a second
        // box for the same entry.
        ASSERT_EQ(refusals.size(), 1u) << '"' << bad << "\"\n" << session.transcriptText();
        EXPECT_EQ(refusals[0].text, std::string("Invalid Entry\n") + c.refusal) << bad;
        EXPECT_EQ(shown, bad) << "the dialog stays open with the text as typed";
        // Nothing left over means that the dialog was met twice and each queued question was
        // asked; an entry taken at the first OK would leave the cancelling answer unused.
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
    for (const char* good : c.good) {
        session.clearTranscript();
        c.questions(session);
        // Only one dialog answer is queued here, in contrast to TypeAndPressOk, because a good
        // entry must close the dialog at the first OK.
        session.dialog([&c, good](Transfer& r) {
            c.with(r);
            c.text(r) = good;
        });
        // Comes after the dialog in the queue, as these questions follow OK, such as whether to
        // save the Lamm settings as defaults.
        c.afterOk(session);
        Run(c.command);
        EXPECT_TRUE(Refusals().empty()) << '"' << good << "\"\n" << session.transcriptText();
        const std::vector<Event> dialogs = session.events(Event::Kind::Dialog);
        // One event means the dialog wasn't shown again after OK. It must hold before dialogs[0]
        // is read.
        ASSERT_EQ(dialogs.size(), 1u) << session.transcriptText();
        EXPECT_EQ(dialogs[0].answer, IdOk);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }
}

// Uses the row's name in place of an index, so a case keeps its test name when rows are added or
// moved.
INSTANTIATE_TEST_SUITE_P(StartedProgram, PhysicalDialogFields, ::testing::ValuesIn(kFields),
                         [](const auto& info) { return std::string(info.param.name); });

// A vbar of 0 in the model's parameters, as a parameter file written before
// the dialog checked it leaves them: the c(s) Run gives up at the first grid
// point's mass in one box that names the field to change (not a function of
// the program), computes no distribution (the one held before stays), and
// the window takes keys and clicks again.
TEST_F(PhysicalDialogFields, ARunWithoutVbarSaysSoOnceAndShowsNoDistribution) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    Run(275);
    // The values sit at indices 1 to nGridArrayPoints, hence the + 1 at both ends: 100 points are
    // read from indices 1 to 100. With no points the array isn't touched. The result is a copy, so
    // a snapshot taken before the Run can't change with the array.
    const auto distribution = [] {
        return nGridArrayPoints > 0
                   ? std::vector<float>(ContiArrays[1] + 1, ContiArrays[1] + nGridArrayPoints + 1)
                   : std::vector<float>{};
    };
    const std::vector<float> held = distribution();
    // Kept beside the values because the number of components could change even where the compared
    // values don't.
    const int points = nKernelComponents;
    // Written straight into the parameters since the dialog refuses 0, as the CsVbar row checks.
    // It must come after command 275 has selected the model and before the Run reads it.
    ModelParams.pValue[3] = 0;
    // Leaves only the Run's own boxes to be counted below.
    session.clearTranscript();
    Run(213);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    // A message for each grid point would give many boxes instead of one. The ASSERT also guards
    // the read of boxes[0].
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "vbar (ml/g) must be above 0 for a molar mass: change it in the Parameters dialog");
    // The distribution held before the Run stays, on its own grid.
    EXPECT_EQ(nKernelComponents, points);
    // Exact float equality is right here: the values must be untouched, not recomputed to
    // something close.
    EXPECT_EQ(distribution(), held);
    // The old distribution stays, but no fit curves may count as valid after a Run that computed
    // none.
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    // The early exit has to clear this flag just as a completed Run does.
    EXPECT_EQ(Main().bRunInProgress, 0);
}

}  // namespace
