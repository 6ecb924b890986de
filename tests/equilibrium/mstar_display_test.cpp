// Entering and leaving the M* display by its command, Esc and a model
// command, and the result texts it shows for every scan.
#include <gtest/gtest.h>

#include <string>

#include "app/window/menu_changes.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "mstar_fixture.h"
#include "plot/main_plots.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

class MstarDisplay : public MstarFixture {
  protected:
    void Esc() {
        platform::Message message;
        message.kind = platform::Msg::Char;
        message.code = 27;
        session.post(message);
        session.dispatchPending(*window);
    }
};

TEST_F(MstarDisplay, WithoutEquilibriumScansTheCommandRefuses) {
    struct Case {
        const char* name;
        std::uint8_t equilibrium;
    };
    // A failed equilibrium load leaves the flag set without scans.
    for (const Case c : {Case{"no equilibrium data", 0}, Case{"flag set, no scans", 1}}) {
        session.clearTranscript();
        bEquilibriumData = c.equilibrium;
        Command(896);
        const auto boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << c.name;
        EXPECT_EQ(boxes[0].text, "equilibrium data set must be loaded for MSTAR") << c.name;
        // Under the command's caption, as every refusal of a data kind.
        EXPECT_EQ(boxes[0].caption, "transform equilibrium data and calculate M*") << c.name;
        EXPECT_FALSE(bEqDisplayActive) << c.name;
        EXPECT_FALSE(bMstarView) << c.name;
    }
}

// Esc and a model command leave alike: both flags clear, the data plot and
// its band back, the copy items out of the menu.
TEST_F(MstarDisplay, EscAndAModelCommandLeaveWithTheDataPlotBack) {
    LoadEq({EqProfile{}});
    const CWINPlot* dataPlot = CurrentPlots.pDataPlot.get();
    const int top = CurrentPlots.iPlotTop;
    const int bottom = CurrentPlots.iDataPlotBottom;
    // The model command reaches the display through the reset's hook.
    const modeltest::ModelGlobalsGuard guard;
    enum class Leave { Esc, ResetHook, ModelCommand };
    for (const Leave way : {Leave::Esc, Leave::ResetHook, Leave::ModelCommand}) {
        Enter();
        EXPECT_TRUE(bMstarView);
        EXPECT_EQ(CurrentPlots.pDataPlot.get(), pMstarSignalPlot);
        EXPECT_EQ(CurrentPlots.iPlotTop, 50);
        EXPECT_EQ(CurrentPlots.iDataPlotBottom, 450);
        EXPECT_TRUE(menu().contains(918));
        switch (way) {
            case Leave::Esc:
                Esc();
                break;
            case Leave::ResetHook:
                ASSERT_TRUE(ModelResetHooks.endEquilibriumDisplay);
                ModelResetHooks.endEquilibriumDisplay();
                break;
            case Leave::ModelCommand:
                bModelDiscreteSpecies = 0;
                Command(198);
                EXPECT_EQ(bModelDiscreteSpecies, 1);
                break;
        }
        EXPECT_FALSE(bEqDisplayActive);
        EXPECT_FALSE(bMstarView);
        EXPECT_EQ(CurrentPlots.pDataPlot.get(), dataPlot);
        EXPECT_EQ(CurrentPlots.iPlotTop, top);
        EXPECT_EQ(CurrentPlots.iDataPlotBottom, bottom);
        EXPECT_EQ(pMstarPlot, nullptr);
        EXPECT_FALSE(menu().contains(918));
        EXPECT_FALSE(bEqCopyItemsInserted);
    }
}

// Every load command (the new, added, equilibrium, light-scattering and
// multi-speed loads) ends the display only once files are chosen (a load
// under the display would leave its buttons and arrays made for scans no
// longer there); a file dialog cancelled leaves the display as it was, and a
// load from the display brings the scans chosen.
TEST_F(MstarDisplay, LoadsEndTheDisplayOnceFilesAreChosen) {
    LoadEq({EqProfile{}, EqProfile{}});
    for (int id : {200, 226, 515, 298, 949}) {
        Enter();
        ASSERT_TRUE(bMstarView) << id;
        const int buttons = nMstarButtons;
        ASSERT_GT(buttons, 0) << id;
        session.clearTranscript();
        session.cancel();
        Command(id);
        EXPECT_EQ(session.events(Event::Kind::OpenDialog).size(), 1u)
            << id << session.transcriptText();
        EXPECT_EQ(nScans, 2) << id;
        EXPECT_TRUE(bMstarView) << id;
        EXPECT_TRUE(bEqDisplayActive) << id;
        EXPECT_EQ(nMstarButtons, buttons) << id;
        Esc();
        ASSERT_FALSE(bMstarView) << id;
    }
    Enter();
    session.choose({folder + "eq1.ra1"});
    Command(515);
    EXPECT_FALSE(bMstarView);
    EXPECT_FALSE(bEqDisplayActive);
    EXPECT_EQ(nMstarButtons, 0);
    EXPECT_EQ(nScans, 1);
}

// Widths and orders survive leaving; the intervals are set anew.
TEST_F(MstarDisplay, ReenteringKeepsWidthsAndOrdersAndResetsTheIntervals) {
    LoadEq({EqProfile{}});
    Enter();
    iLncSmoothWidth = 15;
    iMwSmoothWidth = 5;
    iBottomExtrapOrder = 1;
    vMeniscusExtrapRange[2] = 7.0f;
    vBottomExtrapRange[1] = 7.0f;
    Esc();
    Enter();
    EXPECT_EQ(iLncSmoothWidth, 15);
    EXPECT_EQ(iMwSmoothWidth, 5);
    EXPECT_EQ(iBottomExtrapOrder, 1);
    EXPECT_NEAR(vMeniscusExtrapRange[2], 6.972f, 1e-5);
    EXPECT_NEAR(vBottomExtrapRange[1], 7.123f, 1e-5);
}

// "use c(M) smoothing?" is asked only on a later entry with a c(M) model.
TEST_F(MstarDisplay, CofMSmoothingIsOfferedOnlyWithACofMModelAfterAnEntry) {
    LoadEq({EqProfile{}});
    bool cofM = true;
    MstarHooks.cofMModelSelected = [&] { return cofM; };
    Enter();
    EXPECT_FALSE(session.shownBox("use c(M) smoothing?"));
    Esc();
    session.answer(IdNo, "use c(M) smoothing?");
    Enter();
    EXPECT_EQ(session.pendingAnswers(), 0u);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().caption, "M* transformation");
    EXPECT_FALSE(bCofMSmoothing);
    Esc();
    cofM = false;
    session.clearTranscript();
    Enter();
    EXPECT_FALSE(session.shownBox("use c(M) smoothing?"));
}

struct TextCase {
    const char* name;
    bool interference;
    bool perScanBaseline;
    bool cofM;
    MstarResultTexts expected;
};

TEST_F(MstarDisplay, ResultTextsPerScan) {
    LoadEq({EqProfile{}, EqProfile{}});
    Enter();
    ASSERT_NE(pRINoise, nullptr);
    pMstarMwavg[2] = 50.04f;
    pMstarMlin[2] = 49.96f;
    pMstarA0[2] = 0.30004f;
    pRINoise[2] = 0.0123f;
    Baseline.fValue = 0.0021f;
    const TextCase cases[] = {
        {"absorbance",
         false,
         false,
         false,
         {"Mwavg(2) = 50.0 (kDa)", "linear fit to lnc(r^2)(2) --> 50.0 (kDa)", "Baseline = 0.0021",
          "A0(2) = 0.3000"}},
        {"interference, per-scan baselines",
         true,
         true,
         false,
         {"Mwavg(2) = 50.0 (kDa)", "linear fit to lnc(r^2)(2) --> 50.0 (kDa)",
          "Baseline(2) = 0.0123", "Ja(2) = 0.3000"}},
        {"c(M) smoothing",
         false,
         false,
         true,
         {"Mwavg(2) = 50.0 (kDa)", "", "Baseline = 0.0021", "A0(2) = 0.3000"}},
    };
    for (const TextCase& c : cases) {
        bInterferenceData = c.interference;
        bFitRINoise = c.perScanBaseline;
        bCofMSmoothing = c.cofM;
        const MstarResultTexts texts = FormatMstarResults(2);
        EXPECT_EQ(texts.mwavg, c.expected.mwavg) << c.name;
        EXPECT_EQ(texts.line, c.expected.line) << c.name;
        EXPECT_EQ(texts.baseline, c.expected.baseline) << c.name;
        EXPECT_EQ(texts.a0, c.expected.a0) << c.name;
    }
    bInterferenceData = 0;
    bFitRINoise = 0;
    bCofMSmoothing = 0;
}

}  // namespace
