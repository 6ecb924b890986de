// What the fit text and the boxes say of a Fit or Run that gives no converged
// or regularized result, in the program as it starts, on scans of one species
// at 4 S that Generate Single makes (six scans, c(s) on 30 points):
// - a c(s) Fit with f/f0 floated that a key stops says so once in a box and
//   in its progress line, with the rounds it ran, until the next Run;
// - a confidence level that asks for no regularization (1, or not above
//   0.5) is said as "no regularization", not as a level met;
// - c(s,f/f0) over 0.003-0.02 S on 100 x 10 points, whose boundaries do not
//   move within the fitting limits, is refused in one box before a Run, a
//   Fit or a Monte-Carlo series computes anything (it met the limit of
//   passes in every non-negative solve and took minutes for a Run), and
//   leaves no kernel block of its grid that a later Run would take for
//   computed kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/generate_at_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "distributions/grid_arrays.h"
#include "distributions/work_blocks.h"
#include "fitting/fit_info_text.h"
#include "platform/canvas.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class FitOutcomeTextsAtStartup : public GenerateAtStartupFixture {
  protected:
    static std::string FitTextLine(int y) {
        for (const FitInfoLine& line : ComposeFitInfoLines()) {
            if (line.y == y) {
                return line.text;
            }
        }
        return "<none>";
    }

    // The texts of the window as the next paint draws them.
    std::vector<std::string> PaintedTexts() {
        std::vector<std::string> texts;
        if (!session.window().paint(window())) {
            return texts;
        }
        for (const platform::DrawOp& op : session.window().lastPaint()->ops()) {
            if (const auto* text = std::get_if<platform::op::TextOut>(&op)) {
                texts.push_back(text->text);
            }
        }
        return texts;
    }

    bool Painted(const std::string& fragment) {
        for (const std::string& text : PaintedTexts()) {
            if (text.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::vector<Event> Boxes() { return session.events(Event::Kind::Box); }
};

// The key comes at the sixth simulation of the first simplex round; the
// model keeps the best vertex found so far. The Fit floats f/f0 on 11 points
// over 1-6 S, which hold the generated species whole.
TEST_F(FitOutcomeTextsAtStartup, AFitStoppedByAKeySaysSoOnceAndInItsText) {
    ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    ASSERT_NO_FATAL_FAILURE(ChooseCofS([](platform::Transfer& record) {
        ParamsText(record, 406) = "1";
        ParamsText(record, 407) = "6";
        ParamsText(record, 405) = "11";
        ParamsState(record, 416) = true;
    }));
    Command(213);
    ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
    session.clearTranscript();
    platform::Message key;
    key.kind = platform::Msg::KeyDown;
    key.code = ' ';
    const auto sixth = [] { return FitControl.nFitSims >= 6; };
    session.postWhen(sixth, key);
    key.kind = platform::Msg::KeyUp;
    session.postWhen(sixth, key);
    Command(215);

    EXPECT_EQ(FitControl.bFitStopped, 1);
    EXPECT_EQ(FitControl.nFitRounds, 1);
    const std::vector<Event> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
    EXPECT_EQ(boxes[0].text,
              "The fit was stopped after 1 round: the values shown are the best it found, not a "
              "converged result.");
    EXPECT_EQ(boxes[0].caption, "FIT");
    const std::string note = " - stopped after 1 round: best values found, not converged";
    EXPECT_NE(FitTextLine(30).find(note), std::string::npos) << FitTextLine(30);
    EXPECT_TRUE(Painted(note)) << "the fit text the window paints";

    // The next Run's values are its own: the note goes, and a Fit left to
    // converge shows none and no box.
    Command(213);
    EXPECT_EQ(FitControl.bFitStopped, 0);
    EXPECT_EQ(FitTextLine(30).find("stopped"), std::string::npos) << FitTextLine(30);
    EXPECT_FALSE(Painted(note));
    session.clearTranscript();
    Command(215);
    EXPECT_EQ(FitControl.bFitStopped, 0);
    EXPECT_FALSE(session.shownBox("The fit was stopped")) << session.transcriptText();
    EXPECT_EQ(FitTextLine(30).find("stopped"), std::string::npos) << FitTextLine(30);
}

// P of 1, 0.5 or below leaves the distribution unregularized: the line says
// so whatever the regularization chosen; a level above 0.5 is named.
TEST_F(FitOutcomeTextsAtStartup, ALevelThatAsksForNoRegularizationIsSaidAsNone) {
    ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    struct Case {
        const char* level;
        const char* line;
    };
    const Case cases[] = {
        {"1", "no regularization"},
        {"0.5", "no regularization"},
        {"0.3", "no regularization"},
        {"0.7", "ME regularization P = 0.70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(ChooseCofS([&](platform::Transfer& record) {
            ParamsText(record, 405) = "30";
            ParamsText(record, 413) = c.level;
        }));
        Command(213);
        ASSERT_TRUE(ContiArrays[1]) << session.transcriptText();
        EXPECT_EQ(FitTextLine(70), c.line);
        EXPECT_TRUE(Painted(c.line));
    }
}

// The species of 0.003-0.02 S lie far below the smallest s whose boundary
// passes the left fitting limit by the last scan. A Run, a Fit with the
// meniscus floated and a Monte-Carlo series (whose evaluations and iterations
// are runs inside them) each give one box before any kernel is computed: the
// kernel block set up is released unfilled, the Fit evaluates nothing,
// no box of the non-negative solve, and the parameters and the flags of a fit
// under way are as before.
TEST_F(FitOutcomeTextsAtStartup, CofSFf0WithoutAMovingBoundaryIsRefusedInOneBox) {
    // The scans' own 0.01 cm as the radial resolution c(s,f/f0) asks for,
    // set before they are made.
    session.enter("0.01").answer(platform::IdNo, "save as startup default?");
    Command(590);
    ASSERT_EQ(fRadialResolution, 0.01f);
    ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    Command(595);
    ASSERT_EQ(bModelCsFf0, 1) << session.transcriptText();
    // The meniscus floated within the default range of its variation.
    session
        .dialog([](platform::Transfer& record) {
            const std::pair<int, const char*> entries[] = {{406, "0.003"}, {407, "0.02"},
                                                           {405, "100"},   {412, "1.0"},
                                                           {414, "2.0"},   {428, "10"}};
            for (const auto& [id, text] : entries) {
                ParamsText(record, id) = text;
            }
            ParamsState(record, 434) = true;
        })
        .enter("0");
    Command(212);
    ASSERT_EQ(bParamsDialogAccepted, 1);
    ASSERT_EQ(Meniscus.bFloated, 1);
    // By the last scan the boundary of 0.02 S has not left the meniscus by
    // the distance to the left fitting limit; that of the generated 4 S has.
    const double w2t = pScanHeaders[piScanOrder[nScans]].dW2t;
    EXPECT_LT(Meniscus.fValue * std::exp(0.02e-13 * w2t), FitLeftLim);
    EXPECT_GT(Meniscus.fValue * std::exp(4e-13 * w2t), FitLeftLim);

    for (const int command : {213, 215, 296}) {
        SCOPED_TRACE(command);
        const float meniscus = Meniscus.fValue;
        const int evaluations = FitControl.nFitSims;
        session.clearTranscript();
        // Monte-Carlo refuses the range before its first question: nothing
        // is answered, and its one box is the refusal.
        Command(command);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        std::vector<Event> boxes = Boxes();
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find("no boundary of the sedimentation coefficients 0.0030S to "
                                     "0.0200S moves within the fitting limits"),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_FALSE(session.shownBox("max #iteration exceeded in NNLS"));
        // The kernel block the refused command set up, which holds nothing
        // computed, is released: no later command takes it for kernels.
        EXPECT_EQ(ContiKernel, nullptr);
        EXPECT_EQ(KernelArrayCount(), 0);
        EXPECT_EQ(FitControl.nFitSims, evaluations);
        EXPECT_EQ(Meniscus.fValue, meniscus);
        EXPECT_EQ(Meniscus.bFloated, 1);
        EXPECT_EQ(FitControl.bFitRunning, 0);
        EXPECT_EQ(bContiInnerRun, 0);
        EXPECT_EQ(bAbortComputation, 0);
    }
}

// c(s,f/f0) over 1-10 S is run, then over 0.003-0.02 S, whose Run sets up its
// own grid and kernel block before it is refused, and the 1-10 S result is
// put back. The block of the refused grid is no block of the grid put back:
// it is gone, so that the refused range is refused again rather than solved
// on kernels never computed, the distribution put back is saved whole, and
// a Run over 1-10 S again finds the species at 4 S (without a sanitizer
// report of a block read past its end).
TEST_F(FitOutcomeTextsAtStartup, ARefusedCofSFf0RunLeavesNoKernelBlockOfItsGrid) {
    session.enter("0.01").answer(platform::IdNo, "save as startup default?");
    Command(590);
    ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    Command(595);
    ASSERT_EQ(bModelCsFf0, 1) << session.transcriptText();
    const auto range = [&](const char* low, const char* high) {
        session.dialog([=](platform::Transfer& record) {
            const std::pair<int, const char*> entries[] = {{406, low},   {407, high},  {405, "30"},
                                                           {412, "1.0"}, {414, "2.0"}, {428, "5"}};
            for (const auto& [id, text] : entries) {
                ParamsText(record, id) = text;
            }
        });
        Command(212);
        EXPECT_EQ(bParamsDialogAccepted, 1);
    };
    // The weight-average s of the distribution shown.
    const auto meanS = [] {
        double sum = 0, weighted = 0;
        for (int i = 1; i <= nGridArrayPoints; ++i) {
            sum += ContiArrays[1][i];
            weighted += double(ContiArrays[0][i]) * ContiArrays[1][i];
        }
        return sum > 0 ? weighted / sum : 0.0;
    };
    const auto refusedInOneBox = [&] {
        std::vector<Event> boxes = Boxes();
        std::erase_if(boxes, [](const Event& box) { return box.buttons != platform::Buttons::Ok; });
        ASSERT_EQ(boxes.size(), 1u) << session.transcriptText();
        EXPECT_NE(boxes[0].text.find("no boundary of the sedimentation coefficients"),
                  std::string::npos)
            << boxes[0].text;
    };

    range("1", "10");
    Command(213);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    const int components = n2DComponents;
    const double shown = meanS();
    ASSERT_NEAR(shown, 4.0, 0.1 * 4.0);

    range("0.003", "0.02");
    // Monte-Carlo (296) refuses the range before its first question.
    const int commands[] = {213, 296, 213};
    for (const int& command : commands) {
        SCOPED_TRACE(command);
        session.clearTranscript();
        Command(command);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_NO_FATAL_FAILURE(refusedInOneBox());
        EXPECT_EQ(n2DComponents, components);
        if (&command == &commands[0]) {
            EXPECT_EQ(meanS(), shown) << "the 1-10 S result stays shown";
        }
        EXPECT_TRUE(KernelArrayCount() == 0 || KernelArrayCount() == n2DComponents)
            << KernelArrayCount() << " kernels for " << n2DComponents << " grid values";
    }

    const std::string saved = folder + "put_back.dat";
    session.choose({saved}).answer(platform::IdNo, "2d distributions?");
    Command(271);
    std::ifstream in(saved);
    int rows = 0;
    for (double s = 0, c = 0; in >> s >> c;) {
        ++rows;
    }
    EXPECT_EQ(rows, nGridArrayPoints);

    range("1", "10");
    session.clearTranscript();
    Command(213);
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    EXPECT_NEAR(meanS(), 4.0, 0.1 * 4.0);
}

}  // namespace
