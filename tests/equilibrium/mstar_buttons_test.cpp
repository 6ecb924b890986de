// The buttons of the M* display as a user works them: which exist, what a
// click asks and changes, and the picking of the extrapolation intervals by
// a right-button drag in the signal plot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/wiring/loader_hooks.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "data/load_hooks.h"
#include "equilibrium/mstar_buttons.h"
#include "mstar_fixture.h"
#include "tests/support/model_globals_guard.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::Msg;
using platform::headless::Event;

// The loads build the data and residual plots, as the program's do.
class MstarButtonsTest : public MstarFixture {
  protected:
    // The base fixture is set up first, then the hooks go in, so they are in place before a test's
    // first load.
    void SetUp() override {
        MstarFixture::SetUp();
        InstallPlotLoadHooks();
    }
    // Posts one message and dispatches it before returning, so whatever the handler changed can be
    // checked on the next line. Click, RightDrag and Esc rely on this for their order of events.
    void Post(Msg kind, int x, int y, unsigned flags = 0) {
        platform::Message m;
        m.kind = kind;
        m.pt = {x, y};
        m.flags = flags;
        session.post(m);
        session.dispatchPending(*window);
    }
    // A left click on the middle of the button (the client is 1400 x 1000,
    // so the logical space is the pixels).
    void Click(int index) {
        // A failed ASSERT leaves only this helper, not the test that called it. It keeps an empty
        // slot from being dereferenced.
        ASSERT_TRUE(MstarButtons[index]) << index;
        const CScreenButton& b = *MstarButtons[index];
        Post(Msg::LButtonDown, (b.iLeft + b.iRight) / 2, (b.iTop + b.iBottom) / 2,
             platform::ModLButton);
        // The release carries no button flag because the button is already up by then; the press
        // and the moves of a drag carry theirs.
        Post(Msg::LButtonUp, (b.iLeft + b.iRight) / 2, (b.iTop + b.iBottom) / 2);
    }
    // The plots' pixel scales are those of the last paint.
    void RightDrag(int x0, int x1) {
        session.window().paint(*window);
        Post(Msg::RButtonDown, x0, 300, platform::ModRButton);
        Post(Msg::MouseMove, x1, 300, platform::ModRButton);
        Post(Msg::RButtonUp, x1, 300);
    }
    void Esc() {
        platform::Message message;
        message.kind = platform::Msg::Char;
        message.code = 27;
        session.post(message);
        session.dispatchPending(*window);
    }
    // Inverts pixel = offset + scale * radius for the signal plot. It needs the display entered
    // and painted, since the scale and offset belong to the plot.
    static float RadiusAt(int x) {
        return (static_cast<float>(x) - pMstarSignalPlot->fXOffset) / pMstarSignalPlot->fXScale;
    }
    // Two scans with their radial-invariant offsets solved for.
    void LoadTwoWithOffsets() {
        // Scan 1 keeps the profile's default speed and scan 2 gets its own. The flag and the
        // zeroed offsets come after the load and before the caller's Enter; the offsets are
        // indexed from 1, by scan.
        EqProfile second;
        second.rpm = 15000.0;
        LoadEq({EqProfile{}, second});
        bFitRINoise = 1;
        ASSERT_NE(pRINoise, nullptr);
        pRINoise[1] = pRINoise[2] = 0.0f;
    }
    void TearDown() override {
        // The flag and the load hooks are globals that outlive the fixture object. Left set, they
        // would change how the tests that run later load and compute.
        bFitRINoise = 0;
        MstarFixture::TearDown();
        LoadHooks = DataSetHooks{};
    }
    int n() const { return nScans; }
};

TEST_F(MstarButtonsTest, WhichButtonsExist) {
    struct Case {
        const char* name;
        int scans;
        bool cofm;
    };
    for (const Case c : {Case{"one scan", 1, false}, Case{"two scans", 2, false},
                         Case{"c(M) smoothing", 1, true}}) {
        // A load is refused while the display is shown, so the display of the previous pass has to
        // go before LoadEq.
        LeaveMstarDisplay();
        EqProfile profile;
        if (c.cofm) {
            profile.from = 6.90;
            profile.to = 7.21;
        }
        LoadEq(std::vector<EqProfile>(c.scans, profile));
        if (c.cofm) {
            // No model is fitted here, so the fit array is filled by hand with the exact profile,
            // except for a zero at the first point. This must be done before Enter builds the
            // display.
            for (int k = 1; k <= pnPoints[1]; ++k) {
                ppFit[1][k] = k < 2 ? 0.0f : static_cast<float>(Signal(profile, ppRadius[1][k]));
            }
        }
        bCofMSmoothing = c.cofm ? 1 : 0;
        Enter();
        // The count is of slots, not of buttons that exist: eight fixed ones, four rows with one
        // per scan, and a last one. One scan gives 13 and two give 17. A button that does not
        // apply leaves its slot null, so the other indices stay put.
        ASSERT_EQ(nMstarButtons, 4 * c.scans + 9) << c.name;
        EXPECT_EQ(MstarButtons[5] != nullptr, c.scans >= 2) << c.name;
        for (int index : {1, 4}) {
            EXPECT_EQ(MstarButtons[index] != nullptr, !c.cofm) << c.name << index;
        }
        // Scan i in a row counted from 0 sits at 8 + row * scans + i. Row 1, the line fits, is the
        // one missing with c(M) smoothing; rows 0, 2 and 3 remain.
        for (int i = 1; i <= c.scans; ++i) {
            EXPECT_EQ(MstarButtons[8 + c.scans + i] != nullptr, !c.cofm) << c.name;
            for (int row : {0, 2, 3}) {
                EXPECT_NE(MstarButtons[8 + row * c.scans + i], nullptr) << c.name << row;
            }
        }
        for (int index : {2, 3, 6, 7, 8, 4 * c.scans + 9}) {
            EXPECT_NE(MstarButtons[index], nullptr) << c.name << index;
        }
        EXPECT_EQ(MstarButtons[6]->bOn, c.cofm ? 1 : 0) << c.name;
        EXPECT_EQ(MstarButtons[6]->szOnText, "c(M) on ");
        EXPECT_EQ(MstarButtons[6]->szText, "c(M) off");
        // rfind with position 0 is a prefix test, so the value after the equals sign is left open.
        EXPECT_EQ(MstarButtons[8 + 3 * c.scans + 1]->szText.rfind("A0(1) = ", 0), 0u);
        // The last pass is the one that sets this global, so without the reset it would stay on
        // after the test.
        bCofMSmoothing = 0;
    }
}

// Every click's prompts and what the answers change; each recomputes.
TEST_F(MstarButtonsTest, ClicksAskAndChange) {
    LoadTwoWithOffsets();
    Enter();
    // One click with its script: entries are typed in order, prompts are the texts expected in the
    // same order, and check looks at the state afterwards. The cases share one display, so each
    // starts from what the earlier ones left.
    struct Case {
        const char* name;
        int index;
        std::vector<std::string> entries;
        std::vector<const char*> prompts;
        const char* caption;
        std::function<void()> check;
        const char* declined = nullptr;  // a question then answered No
    };
    const Case cases[] = {
        {"meniscus extrapolation order",
         1,
         {"1"},
         {"polynomial order (1 or 2):"},
         "M* transformation",
         [&] {
             EXPECT_EQ(iMeniscusExtrapOrder, 1);
             EXPECT_FALSE(bMeniscusRangePending);
             EXPECT_EQ(MstarButtons[1]->bOn, 0);
         },
         "change extrapolation basis?"},
        {"bottom extrapolation order",
         4,
         {"1"},
         {"polynomial order (1 or 2):"},
         "M* transformation",
         [&] {
             EXPECT_EQ(iBottomExtrapOrder, 1);
             EXPECT_FALSE(bBottomRangePending);
             EXPECT_EQ(MstarButtons[4]->bOn, 0);
         },
         "change extrapolation basis (in A(r) plot)?"},
        {"ln c smoothing",
         2,
         {"3", "2"},
         {"SG smooth %distance:", "SG smooth order (box=1):"},
         "lnc-r2 transformation",
         [&] {
             // The width is kept in points, ten to the percent: 3 % gives 30, and in the cases
             // below 0.5 % gives 5 and 2.5 % gives 25.
             EXPECT_EQ(iLncSmoothWidth, 30);
             EXPECT_EQ(iLncSmoothOrder, 2);
             EXPECT_EQ(MstarButtons[2]->szText, "SG smooth = 3.0 %(2)");
         }},
        {"Mwapp smoothing",
         3,
         {"0.5"},
         {"SG smooth %distance:"},
         "lnc-r2 transformation",
         [&] {
             // Only the distance is asked here, so the order stays at the box average that the
             // button's text shows.
             EXPECT_EQ(iMwSmoothWidth, 5);
             EXPECT_EQ(MstarButtons[3]->szText, "SG smooth = 0.5 %(box)");
         }},
        // A width under one tenth of a percent and an order below 1 are
        // refused and asked again; the answers that follow are taken.
        {"refused order and width",
         2,
         {"0.05", "2.5", "0", "3"},
         {"SG smooth %distance:", "SG smooth %distance:", "SG smooth order (box=1):",
          "SG smooth order (box=1):"},
         "lnc-r2 transformation",
         [&] {
             // These differ from the 30 and 2 left by the earlier smoothing case, so they can only
             // come from the second answers.
             EXPECT_EQ(iLncSmoothWidth, 25);
             EXPECT_EQ(iLncSmoothOrder, 3);
             EXPECT_TRUE(session.shownBox("the smoothing width (%) must be finite, at least 0.1"));
             EXPECT_TRUE(session.shownBox("the smoothing order must be finite, at least 1"));
         }},
        {"baseline of scan 2",
         8 + 2 * 2 + 2,
         {"0.01"},
         {"new baseline 2 signal:"},
         "M* transformation",
         [&] {
             EXPECT_FLOAT_EQ(pRINoise[2], 0.01f);
             EXPECT_EQ(MstarButtons[8 + 2 * 2 + 2]->szText, "Baseline(2) = 0.0100");
             EXPECT_EQ(MstarButtons[8 + 2 * 2 + 2]->bOn, 0);
         }},
        {"A0 of scan 1",
         8 + 3 * 2 + 1,
         {"0.25"},
         {"new A0(1):"},
         "M* transformation",
         [&] {
             // One flag fixes A0 for all scans. Only scan 1 was clicked and asked, yet the buttons
             // of both scans turn on.
             EXPECT_TRUE(bFixA0);
             EXPECT_FLOAT_EQ(pMstarA0[1], 0.25f);
             EXPECT_EQ(MstarButtons[8 + 3 * 2 + 1]->bOn, 1);
             EXPECT_EQ(MstarButtons[8 + 3 * 2 + 2]->bOn, 1);
             EXPECT_EQ(MstarButtons[8 + 3 * 2 + 1]->szText, "A0(1) = 0.2500");
         }},
    };
    for (const Case& c : cases) {
        // The transcript is cleared so that the prompts counted below belong to this click alone.
        // The answers are queued before the click because the dialogue runs to its end inside it.
        session.clearTranscript();
        for (const std::string& entry : c.entries) {
            session.enter(entry);
        }
        if (c.declined) {
            session.answer(IdNo, c.declined);
        }
        const int invalidated = session.window().invalidateCount();
        Click(c.index);
        // Zero left over means that every queued entry, and the No where there is one, was really
        // asked for.
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.name;
        const auto prompts = session.events(Event::Kind::Prompt);
        // An ASSERT, because the loop below indexes both lists by the same k.
        ASSERT_EQ(prompts.size(), c.prompts.size()) << c.name;
        for (std::size_t k = 0; k < prompts.size(); ++k) {
            EXPECT_EQ(prompts[k].text, c.prompts[k]) << c.name;
            EXPECT_EQ(prompts[k].caption, c.caption) << c.name;
        }
        EXPECT_GT(session.window().invalidateCount(), invalidated) << c.name;
        c.check();
    }
}

// Cancel at the A0 prompt fixes the values all the same; No to "change
// extrapolation basis?" releases the fix and extrapolates again.
TEST_F(MstarButtonsTest, FixingAndReleasingA0) {
    LoadEq({EqProfile{}});
    Enter();
    const float extrapolated = pMstarA0[1];
    session.cancel();
    Click(8 + 3 + 1);
    EXPECT_TRUE(bFixA0);
    EXPECT_EQ(MstarButtons[8 + 3 + 1]->bOn, 1);
    // A value the extrapolation would not give, so that the last check shows A0 was computed again
    // and not merely left alone.
    pMstarA0[1] = 0.1f;
    session.enter("2").answer(IdNo, "change extrapolation basis?");
    Click(1);
    EXPECT_EQ(session.pendingAnswers(), 0u);
    EXPECT_EQ(iMeniscusExtrapOrder, 2);
    EXPECT_FALSE(bFixA0);
    EXPECT_EQ(MstarButtons[8 + 3 + 1]->bOn, 0);
    EXPECT_EQ(MstarButtons[1]->bOn, 0);
    EXPECT_FLOAT_EQ(pMstarA0[1], extrapolated);
}

// A pick: crosshair after Yes; 10 pixels keep it pending, 11 apply it in
// either direction; the bottom pick likewise with its button's text.
TEST_F(MstarButtonsTest, PicksApplyAWideEnoughDragInEitherDirection) {
    LoadEq({EqProfile{}});
    Enter();
    for (const bool reversed : {false, true}) {
        session.enter("2").answer(IdYes, "change extrapolation basis?");
        Click(1);
        EXPECT_TRUE(bMeniscusRangePending);
        EXPECT_EQ(session.window().cursor(), platform::Cursor::Cross);
        EXPECT_EQ(MstarButtons[1]->bOn, 1);
        // A copy taken while the pick is pending, to show that the 10 pixel drag changes nothing.
        const std::array<float, 3> before = vMeniscusExtrapRange;
        RightDrag(200, 210);
        EXPECT_TRUE(bMeniscusRangePending);
        EXPECT_EQ(vMeniscusExtrapRange, before);
        EXPECT_EQ(session.window().cursor(), platform::Cursor::Cross);
        // Dragged from 211 to 200, the ends must still be stored in rising order: element 1 holds
        // the smaller radius and element 2 the larger.
        reversed ? RightDrag(211, 200) : RightDrag(200, 211);
        EXPECT_FALSE(bMeniscusRangePending);
        EXPECT_FLOAT_EQ(vMeniscusExtrapRange[1], RadiusAt(200));
        EXPECT_FLOAT_EQ(vMeniscusExtrapRange[2], RadiusAt(211));
        EXPECT_EQ(MstarButtons[1]->bOn, 0);
        EXPECT_EQ(session.window().cursor(), platform::Cursor::Arrow);
    }
    session.enter("2").answer(IdYes, "change extrapolation basis (in A(r) plot)?");
    Click(4);
    EXPECT_TRUE(bBottomRangePending);
    EXPECT_EQ(MstarButtons[4]->szText, "drag right mouse in A(r)");
    // This drag also runs from right to left, so the bottom pick has to sort its ends too.
    RightDrag(560, 520);
    EXPECT_FALSE(bBottomRangePending);
    EXPECT_EQ(MstarButtons[4]->szText, "extrap.");
    EXPECT_FLOAT_EQ(vBottomExtrapRange[1], RadiusAt(520));
    EXPECT_FLOAT_EQ(vBottomExtrapRange[2], RadiusAt(560));
}

// Esc cancels a pending pick (and leaves); a model command ends a pick with
// the display; either way the next drag applies nothing, a load works again,
// and the display comes back.
TEST_F(MstarButtonsTest, EscAndAModelCommandEndAPendingPick) {
    LoadEq({EqProfile{}});
    // Lives across both passes, since the second one writes a model flag and runs a model command.
    const modeltest::ModelGlobalsGuard guard;
    for (const bool byEsc : {true, false}) {
        Enter();
        session.enter("2").answer(IdYes, "change extrapolation basis?");
        Click(1);
        ASSERT_TRUE(bMeniscusRangePending);
        if (byEsc) {
            Esc();
        } else {
            bModelDiscreteSpecies = 0;
            Command(198);
        }
        EXPECT_FALSE(bMeniscusRangePending);
        EXPECT_FALSE(bEqDisplayActive);
        EXPECT_EQ(session.window().cursor(), platform::Cursor::Arrow);
        const std::array<float, 3> before = vMeniscusExtrapRange;
        // At 60 pixels the drag is far wider than the 10 that are ignored, so an unchanged
        // interval can only mean that no pick was pending.
        RightDrag(200, 260);
        EXPECT_EQ(vMeniscusExtrapRange, before);
        // The loads, refused while the display is shown, work again.
        session.clearTranscript();
        session.choose({folder + "eq1.ra1"});
        Command(515);
        // The queued file was taken and, with the single open dialog counted next, this shows that
        // the command got as far as asking for a file instead of being refused.
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        EXPECT_EQ(session.events(Event::Kind::OpenDialog).size(), 1u);
        EXPECT_EQ(nScans, 1);
    }
    Enter();
    EXPECT_TRUE(bMstarView);
    // One scan again: 4 * 1 + 9 slots.
    EXPECT_EQ(nMstarButtons, 13);
}

}  // namespace
