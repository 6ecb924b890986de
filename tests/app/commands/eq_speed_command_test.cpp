// Options > Equilibrium Tools > Estimate Equilibrium Rotor Speeds, from the
// program's start-up: the prompts, the plot of the nine profiles and the
// report of the speeds a rotor can run.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/program_startup_fixture.h"
#include "app/window/window_paint.h"
#include "plot/auxiliary_plots.h"
#include "plot/main_plots.h"
#include "state/solution_params.h"

namespace {

using platform::headless::Event;

class EqSpeedCommand : public ProgramStartupFixture {
  protected:
    void TearDown() override {
        FreeAuxiliaryDisplay();
        bFullRepaintPending = false;
        bAuxiliaryPlotShown = false;
        ProgramStartupFixture::TearDown();
    }
    std::vector<Event> Boxes() const { return session.events(Event::Kind::Box); }
};

TEST_F(EqSpeedCommand, PromptsPlotAndReport) {
    session.enter("10000").enter("100000").enterShown().enterShown();
    Command(875);
    const auto prompts = session.events(Event::Kind::Prompt);
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].text, "lowest Mw of interest (Da)");
    EXPECT_EQ(prompts[1].text, "highest Mw of interest (Da)");
    EXPECT_EQ(prompts[2].text, "bottom (cm)");
    EXPECT_EQ(prompts[2].initial, "7.200000");
    EXPECT_EQ(prompts[3].text, "meniscus (cm)");
    EXPECT_EQ(prompts[3].initial, "6.700000");
    EXPECT_EQ(prompts[0].caption, "ESTIMATE EQ ROTOR SPEED");
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.rfind("for predicting meniscus position", 0), 0u);
    // The boxes are the estimate's own, not the planner's.
    EXPECT_EQ(boxes[0].caption, "ESTIMATE EQ ROTOR SPEED");
    EXPECT_EQ(boxes[1].caption, "ESTIMATE EQ ROTOR SPEED");
    EXPECT_EQ(boxes[1].text.rfind("first rotor speed of ", 0), 0u);
    ASSERT_TRUE(pAuxiliaryPlot);
    EXPECT_EQ(pAuxiliaryPlot->nCurves, 9);
}

// Every paint shows the plot as the first did (an uncovered window is the
// same); a key press dismisses it and the next paint shows the window
// without it.
TEST_F(EqSpeedCommand, ShownWithoutDataByEveryPaintUntilAKeyPress) {
    session.enter("10000").enter("100000").enterShown().enterShown();
    Command(875);
    ASSERT_FALSE(CurrentPlots.pDataPlot);
    const PlotMetafile picture = pAuxiliaryPlot->hMetafile;
    ASSERT_TRUE(session.window().paint(window(), true));
    EXPECT_TRUE(bAuxiliaryPlotShown);
    const auto first = session.window().lastPaint();
    ASSERT_TRUE(first);
    EXPECT_GT(first->ops().size(), picture->ops().size() / 2);
    ASSERT_TRUE(session.window().paint(window(), true));
    const auto again = session.window().lastPaint();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->ops().size(), first->ops().size()) << "a forced repaint shows the same";
    ASSERT_TRUE(pAuxiliaryPlot);

    const int invalidated = session.window().invalidateCount();
    platform::Message key;
    key.kind = platform::Msg::Char;
    key.code = 'x';
    session.post(key);
    session.dispatchPending(window());
    EXPECT_FALSE(pAuxiliaryPlot) << "the key press dismisses it";
    EXPECT_TRUE(AuxiliaryCurves.Empty());
    EXPECT_GT(session.window().invalidateCount(), invalidated);
    ASSERT_TRUE(session.window().paint(window(), true));
    EXPECT_FALSE(bAuxiliaryPlotShown);
}

TEST_F(EqSpeedCommand, RefusesInputsThatGiveNoSpeeds) {
    struct Case {
        const char* low;
        const char* high;
        const char* bottom;
        const char* meniscus;
        float vbar;
    };
    // Masses and geometry that give no speed are refused as they are typed
    // (tests/app/commands/checked_prompts_test.cpp); a buoyancy of 0 is
    // refused once every answer is in.
    const Case cases[] = {
        {"10000", "100000", "7.2", "6.7", 1.0f},  // 1 - vbar rho = 0
    };
    for (const Case& c : cases) {
        session.clearTranscript();
        SolutionParams.fVbar = c.vbar;
        session.enter(c.low).enter(c.high).enter(c.bottom).enter(c.meniscus);
        Command(875);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u) << c.low << " " << c.high;
        EXPECT_EQ(boxes[1].caption, "ESTIMATE EQ ROTOR SPEED");
        EXPECT_EQ(boxes[1].text.find("nan"), std::string::npos);
        EXPECT_EQ(boxes[1].text.find("inf"), std::string::npos);
        EXPECT_FALSE(pAuxiliaryPlot);
    }
}

// Masses at the ends of what samples have: the command proposes no speed a
// rotor cannot run (0 rpm with an infinite time, or millions of rpm), and a
// third speed that no speed of the search reaches is said in words.
TEST_F(EqSpeedCommand, ExtremeMassesGiveNoImpossibleSpeeds) {
    struct Case {
        const char* low;
        const char* high;
        const char* shown;  // the start of the last box
    };
    const Case cases[] = {
        {"1e12", "1e13",
         "the highest Mw of interest reaches c(b)/c(m) = 5 below 100 rpm: no rotor speed can be "
         "proposed"},
        {"1", "10",
         "the highest Mw of interest needs more than 60000 rpm to reach c(b)/c(m) = 5: no rotor "
         "speed can be proposed"},
        {"1800", "5400", "first rotor speed of "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        session.clearTranscript();
        session.enter(c.low).enter(c.high).enterShown().enterShown();
        Command(875);
        const auto boxes = Boxes();
        ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
        EXPECT_EQ(boxes[1].text.rfind(c.shown, 0), 0u) << boxes[1].text;
        EXPECT_EQ(boxes[1].caption, "ESTIMATE EQ ROTOR SPEED");
        EXPECT_EQ(boxes[1].text.find(" 0 rpm"), std::string::npos) << boxes[1].text;
        EXPECT_EQ(boxes[1].text.find("inf"), std::string::npos) << boxes[1].text;
        FreeAuxiliaryDisplay();
    }
    EXPECT_NE(Boxes()[1].text.find("\nno rotor speed up to 60000 rpm brings lowest Mw close to "
                                   "meniscus depletion\n"),
              std::string::npos)
        << Boxes()[1].text;
}

// A low molar mass (1000 to 3000 Da in the 6.7 to 7.2 cm column, vbar 0.73 in
// water): the lowest mass would need about 71,800 rpm for c(b)/c(m) = 10.
// The first speed is proposed (3000 Da at c(b)/c(m) = 5 by 34,600 rpm), the
// report says that the second exceeds 60000 rpm and what 60000 rpm reaches,
// and the third, which would lie above the second, is said in words; the
// plot shows the second speed's profiles at 60000 rpm.
TEST_F(EqSpeedCommand, ALowMolarMassGetsTheSpeedsARotorRuns) {
    session.enter("1000").enter("3000").enterShown().enterShown();
    Command(875);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u) << session.transcriptText();
    // c(b)/c(m) = exp(M (1 - vbar rho) w^2 (b^2 - m^2) / 2RT) at 4 C, computed
    // here: the speed of a ratio and the ratio of a speed.
    const double buoyancy = 1 - SolutionParams.fVbar * SolutionParams.fBufferDensity;
    const double k = buoyancy * (7.2 * 7.2 - 6.7 * 6.7) / (2 * 8.31451e7 * 277.15);
    const auto rpmOf = [k](double mass, double ratio) {
        return std::sqrt(std::log(ratio) / (k * mass)) * 30 / M_PI;
    };
    const double rpm1 = std::floor(rpmOf(3000, 5) / 100) * 100;
    ASSERT_GT(rpmOf(1000, 10), 60000);
    const double omega = 60000 * M_PI / 30;
    const double ratio = std::exp(k * 1000 * omega * omega);
    char first[100], second[160];
    std::snprintf(first, sizeof first,
                  "first rotor speed of %.0f rpm brings highest Mw in c(b)/c(m) = 5.0\n", rpm1);
    std::snprintf(second, sizeof second,
                  "\nsecond rotor speed exceeds 60000 rpm: at 60000 rpm (plotted) lowest Mw "
                  "reaches c(b)/c(m) = %.1f only\n",
                  ratio);
    const std::string& report = boxes[1].text;
    EXPECT_EQ(report.rfind(first, 0), 0u) << report;
    EXPECT_NE(report.find(second), std::string::npos) << report;
    EXPECT_NE(report.find("\nno rotor speed up to 60000 rpm brings lowest Mw close to meniscus "
                          "depletion\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("would need at least "), std::string::npos) << report;
    EXPECT_EQ(report.find("inf"), std::string::npos) << report;
    // The second speed's profile of the lowest mass: c(b)/c(m) as at 60000 rpm.
    ASSERT_TRUE(pAuxiliaryPlot);
    ASSERT_EQ(pAuxiliaryPlot->nCurves, 9);
    const CVector& low = *pAuxiliaryPlot->ppCurves[4]->Y();
    EXPECT_NEAR(low.At(99) / low.At(0), ratio, 1e-3 * ratio);
}

TEST_F(EqSpeedCommand, CancelEndsBeforeAnyComputation) {
    for (int at = 0; at < 4; ++at) {
        session.clearTranscript();
        for (int i = 0; i < at; ++i) {
            session.enter("50000");
        }
        session.cancel();
        Command(875);
        EXPECT_FALSE(pAuxiliaryPlot);
        for (const Event& e : Boxes()) {
            EXPECT_EQ(e.text.find("rotor speed of"), std::string::npos);
        }
    }
}

}  // namespace
