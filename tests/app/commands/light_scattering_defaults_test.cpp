// Light-scattering records from the program's start-up: a correlation decay
// depends on each species' D and not on its s, so the defaults the load
// leaves float no s beside a D; the Parameters dialog, Run and Fit refuse
// such a pair with one text that names the box to untick; the fit's report
// speaks of lag times; Generate, which makes sedimentation scans, says at
// once why it does not act beside such records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/data_states_fixture.h"
#include "app/dialogs/params_dialog.h"
#include "data/data_set.h"
#include "fitting/tmp_params_file.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::Transfer;
using platform::headless::Event;

constexpr const char* kSBesideD =
    "linear dependent floating parameters for modeling DLS data\n"
    "light-scattering data do not depend on s: untick the \"s\" box of species 1";

class LightScatteringDefaults : public DataStatesFixture {
  protected:
    // The boxes a command showed, each answered with its default.
    std::vector<Event> BoxesOf(int command) {
        session.clearTranscript();
        Run(command);
        session.dropPendingAnswers();
        return session.events(Event::Kind::Box);
    }
    // Parameters answered OK after edit (a refused dialog is cancelled); the
    // boxes it showed.
    std::vector<Event> ParametersOk(const std::function<void(Transfer&)>& edit) {
        session.clearTranscript();
        session.dialog(edit).dialog([](Transfer&) {}, platform::IdCancel);
        Run(212);
        session.dropPendingAnswers();
        return session.events(Event::Kind::Box);
    }

    modeltest::ModelGlobalsGuard modelGuard;
};

// The defaults after the load: the dialog takes them untouched, Run draws
// the decay, and the Fit moves no species' s and reports lag times, neither
// an s nor a meniscus in cm.
TEST_F(LightScatteringDefaults, RunAndFitTheDecayAlone) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    EXPECT_TRUE(ParametersOk([](Transfer&) {}).empty()) << session.transcriptText();
    EXPECT_EQ(bParamsDialogAccepted, 1);

    EXPECT_TRUE(BoxesOf(213).empty()) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);

    float s[DiscreteSpeciesRecord::kSpecies + 1];
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        s[i] = DiscreteSpecies.pS[i];
    }
    for (const Event& box : BoxesOf(215)) {
        EXPECT_NE(box.caption, "Parameter Error") << session.transcriptText();
    }
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    for (int i = 1; i <= DiscreteSpeciesRecord::kSpecies; ++i) {
        EXPECT_EQ(DiscreteSpecies.pS[i], s[i]) << "species " << i;
    }

    session.clearTranscript();
    Run(204);
    const std::vector<Event> copies = session.events(Event::Kind::ClipboardText);
    ASSERT_EQ(copies.size(), 1u) << session.transcriptText();
    const std::string& report = copies[0].text;
    EXPECT_NE(report.find("D\t=\t"), std::string::npos) << report;
    EXPECT_NE(report.find("measured lag times "), std::string::npos) << report;
    EXPECT_NE(report.find("fitted lag times "), std::string::npos) << report;
    for (const char* gone : {"s\t=", " S", "meniscus", "bottom", " cm\t", " cm\n"}) {
        EXPECT_EQ(report.find(gone), std::string::npos) << gone << " in\n" << report;
    }
}

// A species' s ticked beside its D: the dialog refuses it naming the box;
// a parameter file that floats both (that of a fit of scans, dropped on the
// window) is refused with the same text by Run and by Fit, which compute
// nothing.
TEST_F(LightScatteringDefaults, SBesideDRefusedNamingTheBox) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::Velocity));
    ASSERT_EQ(ModelParams.pFloated[1], 1);
    ASSERT_EQ(ModelParams.pFloated[5], 1);
    // The file a fit of these scans leaves, written by the fit's writer.
    const std::string scansParams = szTmpParamsPath;
    ASSERT_TRUE(TmpSaveBestParams(&Main(), false));
    FreeDataSet();

    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const std::vector<Event> refused = ParametersOk([](Transfer& r) {
        ParamsState(r, 403) = true;
        ParamsState(r, 404) = true;
    });
    ASSERT_EQ(refused.size(), 1u) << session.transcriptText();
    EXPECT_EQ(refused[0].caption, "Parameter Error");
    EXPECT_EQ(refused[0].text, kSBesideD);

    session.clearTranscript();
    session.answer(platform::IdYes, "switch to parameter file");
    platform::Message drop;
    drop.kind = platform::Msg::DropFiles;
    drop.files = {scansParams};
    session.post(drop);
    session.dispatchPending(Main());
    session.dropPendingAnswers();
    ASSERT_EQ(ModelParams.pFloated[1], 1) << session.transcriptText();
    ASSERT_EQ(ModelParams.pFloated[5], 1) << session.transcriptText();

    for (const int command : {213, 215}) {
        SCOPED_TRACE(command);
        CurrentPlots.bFitCurvesValid = 0;
        const std::vector<Event> boxes = BoxesOf(command);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "Parameter Error");
        EXPECT_EQ(boxes[0].text, kSBesideD);
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);
    }
}

// Generate makes sedimentation scans: beside light-scattering records both
// of its commands say so at once, ask nothing and leave the records loaded.
TEST_F(LightScatteringDefaults, GenerateRefusedWithItsReason) {
    ASSERT_NO_FATAL_FAILURE(Load(DataState::LightScattering));
    const struct {
        int command;
        const char* caption;
    } generators[] = {{214, "Generate Single"}, {647, "Generate Series"}};
    for (const auto& g : generators) {
        SCOPED_TRACE(g.caption);
        const std::vector<Event> boxes = BoxesOf(g.command);
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, g.caption);
        EXPECT_EQ(boxes[0].text,
                  "light-scattering data are loaded, and the data generated are sedimentation "
                  "scans: load sedimentation scans first");
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty()) << session.transcriptText();
        EXPECT_TRUE(session.events(Event::Kind::Dialog).empty()) << session.transcriptText();
        EXPECT_EQ(bDlsData, 1);
        EXPECT_EQ(nScans, 3);
    }
}

}  // namespace
