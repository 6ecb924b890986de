// Every dialog the program can show declares what each editable field holds,
// reached from the program's start-up as a user reaches it: the Parameters
// dialog of every model of the Model menu, with the data the model is for,
// and the dialogs of the other commands. A field that declares nothing would
// let any text through OK, so it fails here (and the program refuses to show
// such a template at all).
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

}  // namespace
