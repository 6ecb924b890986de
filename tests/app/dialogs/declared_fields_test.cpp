// Every dialog the program can show declares what each editable field holds,
// reached from the program's start-up as a user reaches it: the Parameters
// dialog of every model of the Model menu, with the data the model is for,
// and the dialogs of the other commands. A field that declares nothing would
// let any text through OK, so it fails here (and the program refuses to show
// such a template at all). What a field declares is what OK holds it to: an
// order holds against any finite number the lower field holds, and a field
// that declares its held value checked is refused for a value held outside
// its range or order as for a typed one.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/checked_dialog.h"
#include "app/dialogs/model_menu_walk.h"
#include "app/dialogs/template_controls.h"

namespace {

using modelmenu::AsksNothing;
using modelmenu::ModelMenuCommands;
using modelmenu::ModelQuestions;
using platform::IdCancel;
using platform::IdYes;
using platform::headless::Event;
using platform::headless::Session;

class DeclaredDialogFields : public DataStatesFixture {
  protected:
    // The dialogs the command shows, each cancelled; the questions before
    // them answered by answer.
    std::vector<Event> DialogsOf(int command, const std::function<void(Session&)>& answer) {
        session.clearTranscript();
        answer(session);
        for (int k = 0; k < 4; ++k) {
            session.dialog([](platform::Transfer&) {}, IdCancel);
        }
        EXPECT_NO_THROW(Run(command)) << command;
        session.dropPendingAnswers();
        return session.events(Event::Kind::Dialog);
    }
    static void ExpectDeclared(const Event& dialog, const std::string& where) {
        EXPECT_EQ(UndeclaredFields(dialog.dialog), std::vector<int>{})
            << where << ": \"" << dialog.dialog.title << "\" (" << dialog.dialog.id << ")";
    }
};

TEST_F(DeclaredDialogFields, EveryModelsParametersDialog) {
    const std::vector<std::pair<int, std::string>> models = ModelMenuCommands();
    ASSERT_GT(models.size(), 30u);
    int shown = 0;
    for (const auto& [model, popup] : models) {
        SCOPED_TRACE(model);
        const bool lightScattering = popup == "Dynamic Light Scattering";
        ASSERT_NO_FATAL_FAILURE(
            Load(lightScattering ? DataState::LightScattering : DataState::Velocity));
        DialogsOf(model, ModelQuestions(model));
        for (const Event& dialog : DialogsOf(212, AsksNothing)) {
            ExpectDeclared(dialog, "Parameters after " + std::to_string(model));
            ++shown;
        }
        FreeDataSet();
    }
    EXPECT_GT(shown, 30);
}

TEST_F(DeclaredDialogFields, EveryOtherCommandsDialog) {
    const struct {
        const char* name;
        int command;
        std::function<void(Session&)> answer;
    } commands[] = {
        {"Lamm Equation Parameters", 611, AsksNothing},
        {"Corrections for Buffer Sedimentation", 552, AsksNothing},
        {"Inhomogeneous Solvent", 542, AsksNothing},
        {"Minimize Time to Equilibrium", 874, AsksNothing},
        {"FloTools", 915,
         [](Session& s) {
             s.answer(IdYes, "this is intended for fluorescence data - proceed anyway?");
         }},
        {"Use Prior Probabilities", 529, AsksNothing},
        {"About", 221, AsksNothing},
    };
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    for (const auto& c : commands) {
        SCOPED_TRACE(c.name);
        const std::vector<Event> dialogs = DialogsOf(c.command, c.answer);
        EXPECT_FALSE(dialogs.empty()) << session.transcriptText();
        for (const Event& dialog : dialogs) {
            ExpectDeclared(dialog, c.name);
        }
    }
}

// The one entry that shows a template refuses one whose editable field
// declares nothing, before anything is shown.
TEST_F(DeclaredDialogFields, ATemplateWithAnUndeclaredFieldIsNotShown) {
    platform::DialogTemplate dialog{.id = 1, .title = "Sample", .controls = {}};
    dialog.controls.push_back(EditField(5, "radius (cm)", 0, 0));
    AddOkCancel(dialog.controls);
    platform::Transfer record;
    record.fields.resize(1);
    session.clearTranscript();
    EXPECT_THROW(RunCheckedDialog(dialog, record), std::logic_error);
    EXPECT_TRUE(session.events(Event::Kind::Dialog).empty());
    dialog.controls[0] = NumberEdit(dialog.controls[0], {0.0, 100.0, false});
    EXPECT_EQ(UndeclaredFields(dialog), std::vector<int>{});
}

// Two fields "low" and "high" that keep their order, low within 0..10 and
// high within 0..100, each case with the texts the dialog opened with and
// the high then entered: a low held beyond its range still bounds a typed
// high, and held values are not refused for their range or order.
TEST_F(DeclaredDialogFields, AnOrderHoldsAgainstTheLowerValueAndHeldValuesStand) {
    constexpr int kLow = 1;
    constexpr int kHigh = 2;
    platform::DialogTemplate ordered{.id = 1, .title = "Ordered", .controls = {}};
    ordered.controls.push_back(NumberEdit(EditField(kLow, "low", 0, 0), {0.0, 10.0}));
    ordered.controls.push_back(NumberEdit(EditField(kHigh, "high", 1, 0), {0.0, 100.0}));
    ordered.orders.push_back({kLow, kHigh});
    AddOkCancel(ordered.controls);
    const auto record = [](const char* low, const char* high) {
        platform::Transfer r;
        r.fields.resize(2);
        r.fields[0].text = low;
        r.fields[1].text = high;
        return r;
    };
    const std::string highAboveLow = "high must be finite, above low and at most 100";
    const struct {
        const char* what;
        const char* openedLow;
        const char* openedHigh;
        const char* enteredHigh;
        std::string refusal;
    } cases[] = {
        {"high typed below a low held beyond its range", "20", "50", "15", highAboveLow},
        {"high typed above a low held beyond its range", "20", "50", "30", ""},
        {"high typed beside a low that is no number", "nan", "50", "5", ""},
        {"held values out of order, untouched", "2", "1", "1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DeclaredFieldsRefusal(ordered, record(c.openedLow, c.openedHigh),
                                        record(c.openedLow, c.enteredHigh)),
                  c.refusal);
    }
}

}  // namespace
