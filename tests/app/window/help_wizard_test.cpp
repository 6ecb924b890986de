/*
 * Runs the Run and Fit commands on synthetic scans and checks which wizard remarks appear in the
 * message boxes. The fixture replaces the engines with stubs that only set bFitCurvesValid, so the
 * residuals, parameter values and distributions a test writes into the global state are what the
 * wizard judges. The tests cover residual size, residuals near either end, floated parameters at
 * their limits, the modes that silence the wizard, and distribution ends. That state is global, so
 * a test clears the flags it raises before the next case, and TearDown puts the engine table back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/hooks/run_engines.h"
#include "app/model_flags_fixture.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "numerics/arrays.h"
#include "plot/main_plots.h"
#include "state/model_params.h"
#include "state/preference_settings.h"
#include "state/serial_fit.h"

namespace {

using platform::headless::Event;

// The leading newlines belong to the footer, so the position checks also cover the gap between the
// last remark and this line.
constexpr const char* kFooter =
    "\n\n\n(to switch off wizard messages, use menu Help->Info and Wizard Messages)";

// Two scans of 100 points with data 0 and the fit a function of the point
// index, and the wizard switched on; Run's and Fit's engines only mark the
// fits as computed.
class HelpWizard : public ModelWindowWithoutStartupFixture {
  protected:
    void SetUp() override {
        ModelWindowWithoutStartupFixture::SetUp();
        bWizardMessages = 1;
        // Starts from a value-initialised table so that no real engine stays in it; engines_
        // already holds the earlier one.
        RunEngines = RunEngineTable{};
        RunEngines.runDiscreteSed = RunEngines.runContiSed = RunEngines.runEqTest =
            RunEngines.fitDiscreteModel =
                RunEngines.fitContiModel = [](TXLAWindow*) { CurrentPlots.bFitCurvesValid = 1; };
        // The scan arrays must exist before their entries are filled. Scans and points both count
        // from 1, so entries 1 and 2 are set and each vector runs over 1..kPoints.
        AllocateScanArrays(2);
        nScans = 2;
        for (int i = 1; i <= 2; ++i) {
            pnPoints[i] = kPoints;
            ppRadius[i] = vector(1, kPoints);
            ppData[i] = vector(1, kPoints);
            ppFit[i] = vector(1, kPoints);
            piScanOrder[i] = i;
            piFitFirst[i] = 1;
            piFitLast[i] = kPoints;
        }
        SetResiduals([](int) { return 0.0f; });
    }
    void TearDown() override {
        FreeDataSet();
        RunEngines = engines_;
        CurrentPlots.bFitCurvesValid = 0;
        bBatchMode = 0;
        ModelWindowWithoutStartupFixture::TearDown();
    }
    // Data stay 0, so the size of a residual is just the size of fitAt(j). Both scans get the same
    // curve, with radii from 6.01 to 7.00. The vectors must already be allocated.
    static void SetResiduals(const std::function<float(int)>& fitAt) {
        for (int i = 1; i <= 2; ++i) {
            for (int j = 1; j <= kPoints; ++j) {
                ppRadius[i][j] = 6.0f + 0.01f * j;
                ppData[i][j] = 0.0f;
                ppFit[i][j] = fitAt(j);
            }
        }
    }
    std::vector<Event> Messages() { return session.events(Event::Kind::Box); }
    // The wizard's own boxes, apart from what the command itself says (a Run
    // on records made up of scans refuses their lag window, for one).
    std::vector<Event> WizardBoxes() {
        std::vector<Event> boxes = Messages();
        std::erase_if(boxes, [](const Event& box) { return box.caption != "Help Wizard"; });
        return boxes;
    }

    static constexpr int kPoints = 100;

  private:
    // Initialised when the fixture object is built, which is before SetUp overwrites the table, so
    // TearDown can restore what was there.
    RunEngineTable engines_ = RunEngines;
};

TEST_F(HelpWizard, LargeResidualsGetTheFirstMessageOnly) {
    // The size is 0.021 at every point, so either edge is no worse than the whole: 0.021 stays
    // below 1.5 x 0.021 = 0.0315 and no edge remark joins the first one.
    SetResiduals([](int j) { return j % 2 ? 0.021f : -0.021f; });
    Command(213);
    const auto boxes = Messages();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].caption, "Help Wizard");
    EXPECT_NE(boxes[0].text.find("should not exceed 0.1% of the total loading signal)."),
              std::string::npos);
    EXPECT_EQ(boxes[0].text.rfind(kFooter), boxes[0].text.size() - std::string(kFooter).size());
}

// Only a Run or Fit that computed the fits is remarked on: with no model the
// residuals are those of data against nothing. The fits shown before stay.
TEST_F(HelpWizard, SilentWhenNoFitsWereComputed) {
    SetResiduals([](int j) { return j % 2 ? 0.5f : -0.5f; });
    RunEngines.runDiscreteSed = [](TXLAWindow*) {};
    RunEngines.fitDiscreteModel = RunEngines.runDiscreteSed;
    for (std::uint8_t shown : {0, 1}) {
        // Tried with the flag both down and up: old fits that are still valid must not pass for
        // newly computed ones, and the flag must keep its value.
        CurrentPlots.bFitCurvesValid = shown;
        session.clearTranscript();
        Command(213);
        Command(215);
        EXPECT_TRUE(Messages().empty()) << session.transcriptText();
        EXPECT_EQ(CurrentPlots.bFitCurvesValid, shown);
    }
}

// Every remark of one Run comes in one box, with the footer once.
TEST_F(HelpWizard, TheRemarksOfOneRunShareOneBox) {
    // One curve that earns two remarks: the rmsd is sqrt(0.1 x 0.25) = 0.158, and 0.5 in the
    // meniscus region exceeds 1.5 times that, 0.237.
    SetResiduals([](int j) { return j <= 10 ? 0.5f : 0.0f; });
    Command(213);
    const auto boxes = Messages();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    const std::string& text = boxes[0].text;
    const std::size_t large = text.find("Residuals seem larger");
    const std::size_t meniscus = text.find("\n\nResiduals close to meniscus");
    EXPECT_EQ(large, 0u);
    EXPECT_NE(meniscus, std::string::npos);
    // First and last occurrence coincide, so the footer appears exactly once.
    EXPECT_EQ(text.find(kFooter), text.rfind(kFooter));
    EXPECT_EQ(text.rfind(kFooter), text.size() - std::string(kFooter).size());
}

TEST_F(HelpWizard, EdgeMessagesAtOneAndAHalfTimesTheRmsd) {
    // The meniscus region of 100 points is points 1..10 (w = 9).
    struct Case {
        const char* name;
        std::function<float(int)> fit;
        bool meniscus, bottom;
    } cases[] = {
        {"meniscus side", [](int j) { return j <= 10 ? 0.01f : 0.0f; }, true, false},
        {"bottom side", [](int j) { return j >= 91 ? 0.01f : 0.0f; }, false, true},
        {"just outside both regions", [](int j) { return j == 11 || j == 90 ? 0.01f : 0.0f; },
         false, false},
        {"uniform", [](int j) { return j % 2 ? 0.01f : -0.01f; }, false, false},
        // Residuals a in one edge region of 10 points out of 100, 0.01
        // elsewhere: 1.5 x rmsd < a once a / 0.01 > sqrt(2.025 / 0.775) = 1.6165.
        {"meniscus 1.60 times the rest", [](int j) { return j <= 10 ? 0.016f : 0.01f; }, false,
         false},
        {"meniscus 1.63 times the rest", [](int j) { return j <= 10 ? 0.0163f : 0.01f; }, true,
         false},
        {"bottom 1.60 times the rest", [](int j) { return j >= 91 ? -0.016f : 0.01f; }, false,
         false},
        {"bottom 1.63 times the rest", [](int j) { return j >= 91 ? -0.0163f : 0.01f; }, false,
         true},
    };
    // The cases near the threshold, traced: with 0.016 at the edge the rmsd is 0.01075 and 1.5
    // times it is 0.01613, just above 0.016, so nothing is said. With 0.0163 the product is
    // 0.01620, just below, and the remark comes. The negative bottom values show that the sign
    // does not matter.
    for (const Case& c : cases) {
        SetResiduals(c.fit);
        session.clearTranscript();
        Command(213);
        EXPECT_EQ(session.shownBox("Residuals close to meniscus"), c.meniscus) << c.name;
        EXPECT_EQ(session.shownBox("Residuals close to bottom"), c.bottom) << c.name;
    }
}

// Values and limits use the same float literals, so "at the limit" is exact equality, and
// nextafter moves one representable step inside. The zero residuals from SetUp keep other remarks
// away, which lets the number of boxes be checked too.
TEST_F(HelpWizard, MeniscusOrBottomExactlyAtItsLimit) {
    struct Case {
        const char* name;
        int slot;
        FitParam* param;
        float value;
        bool shown;
    } cases[] = {
        {"meniscus at max", 13, &Meniscus, 6.6f, true},
        {"meniscus at min", 13, &Meniscus, 5.8f, true},
        {"meniscus a hair inside", 13, &Meniscus, std::nextafter(6.6f, 0.0f), false},
        {"bottom at min", 14, &Bottom, 7.1f, true},
        {"bottom at max", 14, &Bottom, 7.3f, true},
        {"bottom a hair inside", 14, &Bottom, std::nextafter(7.1f, 8.0f), false},
    };
    FitControl.fMeniscusMin = 5.8f;
    FitControl.fMeniscusMax = 6.6f;
    FitControl.fBottomMin = 7.1f;
    FitControl.fBottomMax = 7.3f;
    for (const Case& c : cases) {
        Meniscus.fValue = 6.2f;
        Bottom.fValue = 7.2f;
        c.param->fValue = c.value;
        ModelParams.pFloated[c.slot] = 1;
        session.clearTranscript();
        Command(213);
        EXPECT_EQ(Messages().size(), c.shown ? 1u : 0u) << c.name;
        EXPECT_EQ(session.shownBox(c.slot == 13 ? "Meniscus estimate has reached max/min value."
                                                : "Bottom estimate has reached max/min value."),
                  c.shown)
            << c.name;
        // The same value with the parameter no longer floated: a fixed meniscus or bottom may sit
        // on its limit without a remark.
        ModelParams.pFloated[c.slot] = 0;
        session.clearTranscript();
        Command(213);
        EXPECT_TRUE(Messages().empty()) << c.name << " (fixed)";
    }
}

TEST_F(HelpWizard, SilentForLightScatteringDataBatchModeAndWhenSwitchedOff) {
    SetResiduals([](int j) { return j <= 10 ? 0.5f : 0.0f; });
    struct Case {
        const char* name;
        std::uint8_t* flag;
    } cases[] = {{"light scattering", &bDlsData},
                 {"batch mode", &bBatchMode},
                 {"equilibrium test mode", &bEqTestMode},
                 {"real-time update", &bRealtimeUpdate},
                 {"Monte-Carlo statistics", &bMonteCarloRunning},
                 {"wizard off", nullptr}};
    for (const Case& c : cases) {
        // A null flag marks the row that turns the wizard off instead of turning a mode on.
        if (c.flag) {
            *c.flag = 1;
        } else {
            bWizardMessages = 0;
        }
        session.clearTranscript();
        Command(213);
        Command(215);
        EXPECT_TRUE(WizardBoxes().empty()) << c.name;
        if (c.flag) {
            *c.flag = 0;
        } else {
            bWizardMessages = 1;
        }
    }
    // With all modes cleared the same residuals do raise a box, so the silence above came from the
    // flags and not from harmless data.
    session.clearTranscript();
    Command(213);
    EXPECT_FALSE(Messages().empty()) << "the same residuals with the wizard on";
}

// The ends of a c(s)-type distribution on the grid s = 1..5: a rise at the
// top end, or a first interval that holds more than 1 % of the whole, is
// told; a c(M) distribution never is.
TEST_F(HelpWizard, DistributionEndsThatStillRise) {
    struct Case {
        const char* name;
        std::uint8_t* sFlag;
        std::vector<float> c;  // [1..5]
        bool atMin, atMax;
    } cases[] = {
        {"c(s) rising at the top end", &bModelContinuousInS, {0, 1, 2, 1, 3}, false, true},
        {"c(s) falling at both ends", &bModelContinuousInS, {0, 1, 2, 1, 0}, false, false},
        {"c(s) high at the bottom end", &bModelContinuousInS, {5, 1, 1, 1, 0}, true, false},
        {"c(s) with a bottom end of 0.05 % of the whole",
         &bModelContinuousInS,
         {0.01f, 0, 0, 10, 0},
         false,
         false},
        {"c(s) with invariant D rising at both ends",
         &bModelContiSInvariantD,
         {5, 1, 1, 1, 3},
         true,
         true},
        {"c(M) rising at the top end", nullptr, {0, 1, 2, 1, 3}, false, false},
    };
    // Element 0 is padding, as the arrays are read from index 1. By trapezoids on this unit grid,
    // {5, 1, 1, 1, 0} has 3 of 5.5 in its first interval and is told, while {0.01, 0, 0, 10, 0}
    // has 0.005 of 10.005 and is not. A curve starting at 0, such as {0, 1, 2, 1, 0}, gets no
    // remark at the bottom end.
    std::vector<float> grid = {0, 1, 2, 3, 4, 5};
    for (const Case& c : cases) {
        bModelContinuous = 1;
        if (c.sFlag) {
            *c.sFlag = 1;
        }
        std::vector<float> values = {0};
        values.insert(values.end(), c.c.begin(), c.c.end());
        // The global arrays only borrow these vectors, and values dies at the end of each pass, so
        // the pointers must be set again before the next Run.
        ContiArrays[0] = grid.data();
        ContiArrays[1] = values.data();
        nKernelComponents = 5;
        session.clearTranscript();
        Command(213);
        EXPECT_EQ(session.shownBox("Distribution value at min value is going up."), c.atMin)
            << c.name;
        EXPECT_EQ(session.shownBox("Distribution value at max value is going up."), c.atMax)
            << c.name;
        if (c.sFlag) {
            *c.sFlag = 0;
        }
    }
    // Drops the borrowed pointers, and also sets up the last case: a c(s) model with no arrays and
    // no components must be passed over in silence.
    ContiArrays[0] = ContiArrays[1] = nullptr;
    nKernelComponents = 0;
    session.clearTranscript();
    bModelContinuousInS = 1;
    Command(213);
    EXPECT_TRUE(Messages().empty()) << "no distribution yet";
}

}  // namespace
