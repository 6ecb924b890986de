// The van Holde-Weischet command (292) and the light-scattering distribution
// commands (503, 502) as a user meets them: their questions, refusals and
// settings; Run of the transform with its s(app) plot, which Esc removes and
// the next Run builds again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/dialogs/params_dialog.h"
#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "data/load_steps.h"
#include "data/scan_file.h"
#include "distributions/distribution_display.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/gs_extrapolation.h"
#include "plot/distribution_plot.h"
#include "plot/extrapolation_plot.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/preference_settings.h"
#include "tests/support/boundary_scans.h"
#include "tests/support/dls_sphere_data.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::headless::Event;

// Drives the menu commands in a headless session: a test queues the answers, prompt entries and
// dialog edits first, then sends the command that uses them, and afterwards reads the transcript
// and the program's globals. Model choice (292, 293, 502, 503, 522), the Parameters dialog (212)
// and Run (213) share those globals, so a setting made by one command is checked through the next.
// The transcript is cleared between steps wherever boxes are counted from zero. Set-up installs
// the run engines, and tear-down frees what a Run or a load left behind and puts the earlier
// engines back.
class TransformCommands : public ModelWindowFixture {
  protected:
    // No data is loaded here: each test brings the scans, headers or flags it needs, so refusals
    // can be tested without any.
    void SetUp() override {
        ModelWindowFixture::SetUp();
        InstallRunEngines();
        bWizardMessages = 0;
    }
    // The distribution and the plots go before the data set, and the base fixture is taken down
    // last.
    void TearDown() override {
        FreeGsExtrapolationArrays();
        ClearDistribution(false);
        DeleteDataPlots();
        FreeDataSet();
        RunEngines = engines_;
        ModelWindowFixture::TearDown();
    }
    // Fills the data set with generated scans, then gives each one its views before the plots are
    // built. Scans count from 1, so the loop runs up to and including nScans.
    void LoadVelocityScans() {
        boundary_scans::Shape shape;
        shape.times = boundary_scans::TwentyScans();
        shape.spacing = 0.005;
        boundary_scans::Make(shape);
        for (int i = 1; i <= nScans; ++i) {
            AttachScanViews(i, true);
        }
        BuildDataPlots();
        ASSERT_TRUE(CurrentPlots.pDataPlot);
    }
    // The boxes come in the order they were shown, which the checks on the first and last box rely
    // on.
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }

    // Copied while the fixture is constructed, before SetUp installs the engines, so it holds the
    // table that TearDown must restore.
    RunEngineTable engines_ = RunEngines;
};

TEST_F(TransformCommands, VanHoldeWeischetRunsAndEscRemovesTheSAppPlot) {
    LoadVelocityScans();
    // Set beforehand so that the check after the command shows that choosing the model clears it.
    FitControl.bFitTINoise = 1;
    // A resolution below 4 is refused and asked again.
    session.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
        .enter("2")
        .enter("12")
        .answer(platform::IdYes, "show plot with extrapolation of s(app)");
    Command(292);
    EXPECT_TRUE(session.shownBox("resolution must be"));
    const auto prompts = session.events(Event::Kind::Prompt);
    // Two prompts for one setting: the refused 2 and the accepted 12.
    ASSERT_EQ(prompts.size(), 2u);
    for (const Event& prompt : prompts) {
        EXPECT_EQ(prompt.text, "enter resolution");
        EXPECT_EQ(prompt.caption, "Van Holde Weischet Analysis");
    }
    const auto questions = Boxes();
    // At least the direction question, the refusal of 2 and the plot question. Only the first and
    // last are compared, so further boxes between them do no harm.
    ASSERT_GE(questions.size(), 3u);
    EXPECT_EQ(questions.front().text, "van Holde-Weischet for sedimentation? ('no' for flotation)");
    EXPECT_EQ(questions.front().caption, "Van Holde Weischet Analysis");
    EXPECT_EQ(questions.back().text,
              "show plot with extrapolation of s(app) vs 1/sqrt(time)? \n(switch off by pressing "
              "the ESCAPE key)");
    EXPECT_EQ(questions.back().caption, "Van Holde Weischet Analysis");
    EXPECT_TRUE(bModelVanHoldeWeischet);
    EXPECT_FALSE(bVhwFlotation);
    EXPECT_FALSE(FitControl.bFitTINoise);
    EXPECT_TRUE(bShowLsgExtrapolationPlot);
    EXPECT_FLOAT_EQ(fContiResolution, 12.0f);
    EXPECT_TRUE(menu().isChecked(292));

    Command(213);
    ASSERT_TRUE(pContiDistPlot);
    EXPECT_EQ(nKernelComponents, 12);
    // Within 4 percent of the generated 4.4 S, that is from 4.224 to 4.576.
    EXPECT_NEAR(ContiArrays[0][6], 4.4, 0.04 * 4.4);
    ASSERT_TRUE(pExtrapolationPlot);
    EXPECT_TRUE(bExtrapolationPlotShown);

    // 27 is the character code of Esc.
    window->EvChar(27);
    EXPECT_FALSE(pExtrapolationPlot);
    EXPECT_FALSE(bExtrapolationPlotShown);
    Command(213);
    EXPECT_TRUE(pExtrapolationPlot);

    // Chosen again: only the direction and the resolution are asked.
    session.answer(platform::IdNo, "van Holde-Weischet for sedimentation?").enter("10");
    Command(292);
    EXPECT_TRUE(bVhwFlotation);
    EXPECT_FLOAT_EQ(fContiResolution, 10.0f);
    // The plot built by the second Run is gone once the model is chosen again, before any new Run.
    EXPECT_FALSE(pExtrapolationPlot);
    EXPECT_EQ(session.pendingAnswers(), 0u);
}

TEST_F(TransformCommands, VanHoldeWeischetWarnsForInterferenceAndRefusesLightScattering) {
    bInterferenceData = 1;
    session.answer(platform::IdYes, "van Holde-Weischet for sedimentation?")
        .enter("20")
        .answer(platform::IdNo, "show plot with extrapolation of s(app)");
    // The warning does not stop the command: the questions still follow and the model is selected.
    Command(292);
    EXPECT_TRUE(bModelVanHoldeWeischet);
    EXPECT_TRUE(session.shownBox("this function is only for absorbance data"));
    EXPECT_FALSE(bShowLsgExtrapolationPlot);

    // Cleared so that the last check shows the refusal left the model off, not a value from the
    // first half.
    bModelVanHoldeWeischet = 0;
    LoadHeaders({20.0f});
    bDlsData = 1;
    session.clearTranscript();
    Command(292);
    // A single box means the refusal comes before the direction question.
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "this model is not implemented for DLS data");
    EXPECT_FALSE(bModelVanHoldeWeischet);
}

TEST_F(TransformCommands, LightScatteringDistributionsNeedLightScatteringData) {
    bDlsData = 0;
    Command(503);
    Command(502);
    Command(522);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.text, "need DLS data for this analysis");
    }
    EXPECT_FALSE(bModelDlsRh || bModelDlsD || bModelDlsRhTime || bModelContinuous);

    dls_data::Load(session.programFolder(), {{5, 1.0}}, 0.0);
    BuildDataPlots();
    struct Case {
        int id;
        // A pointer, so the flag is read after the command has run and not when the table is
        // built.
        std::uint8_t* flag;
        float min, max;
    } cases[] = {
        {503, &bModelDlsRh, 1, 50}, {502, &bModelDlsD, 0.1f, 10}, {522, &bModelDlsRhTime, 1, 50}};
    // A distinctive value, so that finding 2.5 in slot 11 shows it was taken from here.
    fDlsTimeWindow = 2.5f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        session.clearTranscript();
        Command(c.id);
        EXPECT_TRUE(*c.flag);
        EXPECT_TRUE(bModelContinuous);
        EXPECT_FLOAT_EQ(fContiMin, c.min);
        EXPECT_FLOAT_EQ(fContiMax, c.max);
        // The range is held twice, in its own globals and in slots 1 and 5, and both must agree.
        EXPECT_FLOAT_EQ(ModelParams.pValue[1], c.min);
        EXPECT_FLOAT_EQ(ModelParams.pValue[5], c.max);
        EXPECT_FLOAT_EQ(fConfidenceLevel, 0.55f);
        // The choice is exclusive: in the pass for 502, the check mark that 503 got in the pass
        // before must be gone.
        for (int id : {503, 502, 522}) {
            EXPECT_EQ(menu().isChecked(id), id == c.id) << id;
        }
        if (c.id == 522) {
            EXPECT_FLOAT_EQ(ModelParams.pValue[11], 2.5f) << "the time window in slot 11";
        }
    }
    fDlsTimeWindow = 1.0f;
    // Run computes the distribution of the sphere, on a grid of twenty
    // values typed in Parameters: the maximum-entropy search on the model's
    // own grid took most of the test's time and shows nothing more here.
    Command(503);
    session.dialog([](platform::Transfer& record) { ParamsText(record, 405) = "20"; });
    Command(212);
    // Stops here if the typed 20 was not taken, before a Run on another grid.
    ASSERT_EQ(fContiResolution, 20.0f) << session.transcriptText();
    Command(213);
    EXPECT_EQ(nKernelComponents, int(fContiResolution));
    EXPECT_TRUE(pContiDistPlot);
    // A distribution of radii has no s: the transforms to s20,w and on to
    // radii say so before they ask anything.
    for (const int id : {836, 525}) {
        SCOPED_TRACE(id);
        session.clearTranscript();
        Command(id);
        const auto said = Boxes();
        ASSERT_EQ(said.size(), 1u) << session.transcriptText();
        EXPECT_NE(said[0].text.find("not one of sedimentation coefficients"), std::string::npos)
            << said[0].text;
        EXPECT_TRUE(session.events(platform::headless::Event::Kind::Prompt).empty());
    }
}

}  // namespace

namespace {

TEST_F(TransformCommands, AreaExtrapolationSetsItsSlotsAndItsDialog) {
    LoadVelocityScans();
    session.answer(platform::IdNo, "show plot with extrapolation of s(app)");
    Command(293);
    const auto boxes = Boxes();
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ATTENTION");
    EXPECT_NE(boxes[0].text.find("Please Note: This model has not been fully examined"),
              std::string::npos);
    // rfind from position 0 that returns 0 means the text starts with this question.
    EXPECT_EQ(boxes.back().text.rfind("show plot with extrapolation of s(app)", 0), 0u);
    EXPECT_EQ(boxes.back().caption, "Extrapolate Area Fractions of ls-g*(s)");
    // The van Holde-Weischet flag is shared with command 292; the area flag tells the two apart.
    EXPECT_TRUE(bModelVanHoldeWeischet && bLsgAreaExtrapolation && bModelContinuous);
    const float* slot = ModelParams.pValue;
    EXPECT_FLOAT_EQ(slot[1], 1.0f);
    EXPECT_FLOAT_EQ(slot[5], 10.0f);
    EXPECT_FLOAT_EQ(slot[9], 50.0f);
    // Slots 11 and 3 mirror the integer settings that the dialog changes below.
    EXPECT_FLOAT_EQ(slot[11], float(nGsFractions));
    EXPECT_FLOAT_EQ(slot[2], 0.68f);
    EXPECT_FLOAT_EQ(slot[3], float(nScansPerSubset));
    EXPECT_FLOAT_EQ(fConfidenceLevel, 0.9f);
    EXPECT_TRUE(menu().isChecked(293));

    // The dialog "direct boundary van Holde-Weischet": 12 fractions, 4 scans
    // per subset, a sliding frame and the refinement.
    std::string shownFractions;
    session.dialog([&](platform::Transfer& record) {
        // Read before it is overwritten, to catch the value the dialog opened with.
        shownFractions = ParamsText(record, 419);
        ParamsText(record, 419) = "12";
        ParamsText(record, 420) = "4";
        ParamsState(record, 416) = true;
        ParamsState(record, 442) = true;
    });
    Command(212);
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].caption, "direct boundary van Holde-Weischet");
    // The fields the analysis uses, under its own labels, shown and enabled.
    const struct {
        int id;
        const char* label;
    } labels[] = {{419, "vHW resolution"},  {420, "#scans for g*(s)"},
                  {416, "slide frame"},     {442, "fit boundary fractions"},
                  {405, "gofs resolution"}, {406, "s min"},
                  {407, "s max"},           {413, "confidence level (F-ratio)"}};
    for (const auto& l : labels) {
        const auto& controls = dialogs[0].dialog.controls;
        const auto control = std::find_if(controls.begin(), controls.end(),
                                          [&](const auto& c) { return c.id == l.id; });
        // Ends the test before the iterator is used if the dialog has no such control.
        ASSERT_NE(control, controls.end()) << l.label;
        EXPECT_EQ(control->text, l.label);
        EXPECT_FALSE(control->hidden) << l.label;
        EXPECT_FALSE(control->disabled) << l.label;
    }
    // Compared as a number, so the count of decimals shown does not matter.
    EXPECT_FLOAT_EQ(std::strtof(shownFractions.c_str(), nullptr), 20.0f);
    EXPECT_EQ(nGsFractions, 12);
    EXPECT_EQ(nScansPerSubset, 4);
    // The check box has the opposite sense of the setting: ticking "slide frame" turns consecutive
    // subsets off.
    EXPECT_FALSE(bConsecutiveSubsets);
    EXPECT_TRUE(bFitBoundaryFractions);

    // Chosen again while selected: nothing happens.
    session.clearTranscript();
    Command(293);
    // Unlike 292, which asks its direction and resolution again when chosen a second time.
    EXPECT_TRUE(Boxes().empty());
}

}  // namespace
