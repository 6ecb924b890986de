// The meniscus and bottom variation ranges of command 240, their reset by a
// load, and the checks before a fit on a loaded data set.
#include "app/load_fixture.h"
#include "app/wiring/discrete_fit_hooks.h"
#include "data/data_tool_hooks.h"
#include "fitting/fit_prerequisites.h"
#include "fitting/meniscus_bottom_limits.h"
#include "fitting/simulation_hooks.h"
#include "state/model_flags.h"

namespace {

using platform::headless::Event;

// Every test starts from three scans already loaded, so the meniscus, bottom and fit limits it
// reads are the globals that load left behind.
class FitLimitsCommandTest : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        // Both sets of hooks go in before the load, so that the load already runs with them.
        InstallPlotLoadHooks();
        InstallDiscreteFitHooks();
        bModelElectrophoresis = 0;
        LoadDirectly(NumberedScans(3, "RA1"));
    }
    void TearDown() override {
        // The hook tables go back to empty records, not to saved ones, so a later test that needs
        // hooks has to install its own.
        SimulationHooks = SimulationHooksRecord{};
        DataToolHooks = DataToolHookTable{};
        bModelElectrophoresis = 0;
        bMeniscusBottomRangesUserSet = 0;
        LoadFixture::TearDown();
    }
    std::vector<Event> Prompts() const { return session.events(Event::Kind::Prompt); }
};

TEST_F(FitLimitsCommandTest, FourEntriesSetTheRangesByHand) {
    // The answers are used in prompt order: meniscus upper, meniscus lower, bottom upper, bottom
    // lower.
    session.enter("6.1").enter("5.9").enter("7.3").enter("7.0");
    Command(240);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].text, "enter upper limit (0 for auto default)");
    EXPECT_EQ(prompts[0].caption, "SET RANGE FOR MENISCUS VARIATION");
    EXPECT_EQ(prompts[1].text, "enter lower limit (0 for auto default)");
    EXPECT_EQ(prompts[2].caption, "SET RANGE FOR BOTTOM VARIATION");
    EXPECT_EQ(prompts[3].text, "enter lower limit (0 for auto default)");
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.1f);
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMin, 5.9f);
    EXPECT_FLOAT_EQ(FitControl.fBottomMax, 7.3f);
    EXPECT_FLOAT_EQ(FitControl.fBottomMin, 7.0f);
    EXPECT_EQ(bMeniscusBottomRangesUserSet, 1);

    // The next load puts the automatic ranges back.
    LoadDirectly(NumberedScans(3, "RA2"));
    EXPECT_EQ(bMeniscusBottomRangesUserSet, 0);
    // The automatic ranges are offsets from the loaded positions: a bottom at 7.2 gives an upper
    // limit of 7.25. The tolerance absorbs float rounding.
    EXPECT_NEAR(FitControl.fMeniscusMin, Meniscus.fValue - 0.02f, 1e-5);
    EXPECT_NEAR(FitControl.fBottomMax, Bottom.fValue + 0.05f, 1e-5);
}

TEST_F(FitLimitsCommandTest, AFirstZeroAppliesTheAutomaticRangesWithoutFurtherPrompts) {
    // Only one answer is queued, because a zero at the first prompt settles all four limits.
    session.enter("0");
    Command(240);
    EXPECT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(bMeniscusBottomRangesUserSet, 0);
    EXPECT_NEAR(FitControl.fMeniscusMin, Meniscus.fValue - 0.02f, 1e-5);
    EXPECT_NEAR(FitControl.fBottomMin, Bottom.fValue - 0.05f, 1e-5);
}

TEST_F(FitLimitsCommandTest, ElectrophoresisAsksOnlyForTheMeniscusPair) {
    bModelElectrophoresis = 1;
    session.enter("6.05").enter("5.95");
    Command(240);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[1].caption, "SET RANGE FOR MENISCUS VARIATION");
    EXPECT_FLOAT_EQ(FitControl.fMeniscusMax, 6.05f);
    EXPECT_EQ(bMeniscusBottomRangesUserSet, 1);
}

TEST_F(FitLimitsCommandTest, TheOfferedDefaultsAreTheCurrentRangesOnceKnown) {
    // Set by hand here, this flag makes the prompt offer the present limit instead of a default.
    bMeniscusBottomLimitsKnown = 1;
    FitControl.fMeniscusMax = 6.3f;
    // The first prompt is accepted as shown; the zero at the second ends the questions, so the
    // bottom pair is not asked for.
    session.enterShown().enter("0");
    Command(240);
    const auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].initial, "6.300000");
}

struct RefusalCase {
    const char* name;
    // A plain function pointer takes only lambdas without captures, so each case does its damage
    // through globals.
    void (*spoil)();
    const char* box;
};

TEST_F(FitLimitsCommandTest, AFitIsRefusedWithoutDataOrMeniscusAndBottom) {
    const RefusalCase cases[] = {
        {"no data", [] { FreeDataSet(); }, "load data first"},
        {"no data plot", [] { CurrentPlots.pDataPlot.reset(); }, "load data first"},
        {"no meniscus", [] { Meniscus.fValue = 0; }, "set meniscus and bottom first"},
        {"no bottom", [] { Bottom.fValue = 0; }, "set meniscus and bottom first"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case damages the loaded state, so a new load must undo the previous one.
        LoadDirectly(NumberedScans(3, "RA3"));
        c.spoil();
        // Two cases share each message; without clearing, a box from the case before could satisfy
        // the check.
        session.clearTranscript();
        EXPECT_FALSE(CheckFitPrerequisites(window.get()));
        EXPECT_EQ(CaptionOf(c.box), "ERROR");
    }
}

TEST_F(FitLimitsCommandTest, LimitsOutsideMeniscusAndBottomAreMovedAndTheFitGoesOn) {
    // Both limits are put outside the cell at once, so a single call must report and move both.
    FitLeftLim = 0;
    FitRightLim = Bottom.fValue + 0.5f;
    EXPECT_TRUE(CheckFitPrerequisites(window.get()));
    EXPECT_EQ(CaptionOf("setting left fit limit to meniscus"), "FITTING LIMITS");
    EXPECT_EQ(CaptionOf("setting right fit limit to bottom"), "FITTING LIMITS");
    EXPECT_GE(FitLeftLim, Meniscus.fValue);
    EXPECT_LE(FitRightLim, Bottom.fValue);
}

}  // namespace
