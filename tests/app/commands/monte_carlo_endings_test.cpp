// The Monte-Carlo commands ended without statistics of their own, from the
// program's start-up after a c(s) Run whose distribution and fits are shown:
// refused at the check of their grid, stopped by a key in a phase of their
// computation, or failed. (A key as the measured data are regularized again
// after the iterations leaves statistics, shown and written; the
// distribution afterwards is the one shown before.) The result shown before stays shown (the
// distribution as drawn and its values, the fits and their rmsd, the window
// as painted, the files beside the data, among them the s grid file), the
// end is said in exactly one box, no mark of a command under way is left,
// and a Save of the distribution writes the result shown before.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "distributions/monte_carlo.h"
#include "distributions/neq_progress.h"
#include "fitting/model_params_transfer.h"
#include "fitting/rmsd.h"
#include "platform/headless/headless.h"
#include "state/model_params.h"
#include "state/run_state.h"
#include "tests/app/commands/serial_fit_fixture.h"
#include "tests/app/failed_command_checks.h"
#include "tests/app/shown_result_checks.h"
#include "tests/app/window_paint_fixture.h"

namespace {

using namespace failedcommand;
using namespace shownresult;
using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;
using platform::headless::Session;

constexpr const char* kMonteCarloCaption = "Monte Carlo for Distributions";
// The text the Run draws as its regularization starts, and the one each
// iteration of a series draws.
constexpr const char* kRegularizationText = "calculating distribution";
constexpr const char* kIterationText = "Monte-Carlo distribution #";
constexpr const char* kEquationsText = "calculating normal equations";

enum class Ending {
    Refused,
    KeyInBestFitKernels,
    KeyInBestFitNormalEquations,
    KeyInFirstIteration,
    KeyInSecondIteration,
    // As the measured data are regularized again after the last iteration:
    // the statistics stand, the measured data's distribution does not.
    KeyInTheMeasuredDataRegularization,
    Failed
};

struct MonteCarloEnding {
    const char* name;
    int id;
    Ending ending;
    // The settings the command starts from, after the Run's: those that
    // make it refuse; none for the others.
    void (*settings)();
    // The text of the one box said, and its caption (none: not compared).
    const char* said;
    const char* caption = nullptr;
};

// A distribution range up to 1000 S, beyond what the scans can show, as the
// Parameters dialog's OK leaves it.
void RangeBeyondObservableS() {
    ModelParams.pValue[1] = 0.1f;
    ModelParams.pValue[5] = 1000.0f;
    ApplyModelParams();
}

// A distribution range of species that barely move in the run.
void RangeOfSpeciesThatDoNotMove() {
    ModelParams.pValue[1] = 0.001f;
    ModelParams.pValue[5] = 0.01f;
    ApplyModelParams();
}

// 4 simulations, the band at 0.68 (for 546 the regularization at 0.68 over
// 1-10 S), the files in the data folder, none per iteration. A series that
// ends without statistics asks nothing after it; one with statistics is
// looked at no further. A refused one asks nothing at all.
void AnswerTheSeries(Session& session, int id, const std::string& folder, bool statistics) {
    if (id == 296) {
        session.answer(IdYes, "only arising from the distribution and regularization")
            .enter("4")
            .enter("0.68");
    } else {
        session.answer(IdYes, "It will not optimize")
            .enter("4")
            .enter("0.68")
            .enter("1")
            .enter("10");
    }
    session.choose({folder + "mc.dat"})
        .answer(IdNo, "write distribution to file at each iteration?");
    if (statistics && id == 296) {
        session.cancel();
    } else if (statistics) {
        session.answer(IdNo, "other integration limits?");
    }
}

// The files a series with statistics writes beside the data: the band's
// files at the level 0.68.
std::vector<std::string> StatisticsFiles(const std::string& folder) {
    return {folder + "lim160.dat", folder + "lim840.dat", folder + "mean.dat"};
}

class MonteCarloEndingAtStartup : public serialtest::SerialFitFixture,
                                  public ::testing::WithParamInterface<MonteCarloEnding> {
  protected:
    void SetUp() override {
        SerialFitFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(CofSCells());
        // The Run again on the window as painted with the data shown, as a
        // user makes it: the Run lays out the distribution's buttons on the
        // plots as painted.
        ASSERT_TRUE(session.window().paint(*window));
        Command(213);
    }

    // Escape, pressed at the first look of the series at the queue in the
    // phase: the best fit's kernels (no progress line yet), its normal
    // equations (the progress line, before the regularization's text is
    // drawn), or an iteration's regularization.
    void PostEscapeIn(Ending ending) {
        const std::thread::id thread = std::this_thread::get_id();
        const platform::headless::HeadlessWindow* screen = &session.window();
        const int drawnBefore = TimesDrawn(*screen, kRegularizationText);
        for (const platform::Msg kind : {platform::Msg::KeyDown, platform::Msg::KeyUp}) {
            platform::Message key;
            key.kind = kind;
            key.code = platform::KeyEscape;
            session.postWhen(
                [ending, thread, screen, drawnBefore] {
                    if (std::this_thread::get_id() != thread ||
                        (!bMonteCarloRunning &&
                         ending != Ending::KeyInTheMeasuredDataRegularization)) {
                        return false;
                    }
                    const bool line = pNEQProgressLine != nullptr;
                    const auto bestFitRegularizing = [screen, drawnBefore] {
                        return TimesDrawn(*screen, kRegularizationText) > drawnBefore;
                    };
                    switch (ending) {
                        case Ending::KeyInBestFitKernels:
                            return iMCIteration == 0 && !line && !bestFitRegularizing();
                        case Ending::KeyInBestFitNormalEquations:
                            return iMCIteration == 0 && line && !bestFitRegularizing();
                        case Ending::KeyInFirstIteration:
                            return iMCIteration == 1;
                        case Ending::KeyInSecondIteration:
                            return iMCIteration == 2;
                        case Ending::KeyInTheMeasuredDataRegularization:
                            return !bMonteCarloRunning && MCMean() != nullptr;
                        default:
                            return false;
                    }
                },
                key);
        }
    }
};

TEST_P(MonteCarloEndingAtStartup, KeepsTheResultShownAndSaysSoOnce) {
    const MonteCarloEnding& row = GetParam();
    ASSERT_TRUE(SaidBoxes(session).empty()) << session.transcriptText();
    const std::string saved = SavedDistribution(session, *window, folder + "before.dat");
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(std::filesystem::exists(szSdistPath)) << szSdistPath;
    // The first paint after the Run shows its fit information once; the
    // window as it is shown from then on is compared.
    ASSERT_TRUE(session.window().paint(*window));
    ASSERT_TRUE(session.window().paint(*window));
    const std::vector<std::string> screen =
        window_paint_test::Describe(*session.window().lastPaint());
    const std::vector<std::string> picture = DistributionPicture();
    const std::vector<float> values = DistributionValues();
    const std::vector<float> fits = Fits();
    const float rmsd = CalculateRmsd();
    ASSERT_GT(rmsd, 0.0f);
    const std::map<std::string, std::string> files = FilesBelow(folder);
    const std::vector<int> flags = UnderWayFlags(*window);
    const int equationsBefore = TimesDrawn(session.window(), kEquationsText);
    session.clearTranscript();

    if (row.settings) {
        row.settings();
    }
    std::optional<FailureAtQueueLook> failure;
    if (row.ending == Ending::Failed) {
        failure.emplace(session, 1);
    } else if (row.ending != Ending::Refused) {
        PostEscapeIn(row.ending);
    }
    const bool statistics = row.ending == Ending::KeyInTheMeasuredDataRegularization;
    // A refused range is refused before the first question: nothing is
    // answered for it.
    if (row.ending != Ending::Refused) {
        AnswerTheSeries(session, row.id, folder, statistics);
    }
    Command(row.id);
    ASSERT_TRUE(session.window().paint(*window));
    if (row.ending == Ending::Refused) {
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        EXPECT_EQ(boxes.size(), 1u)
            << "no question, only the refusal: " << session.transcriptText();
        for (const Event::Kind asked : {Event::Kind::Prompt, Event::Kind::SaveDialog}) {
            EXPECT_TRUE(session.events(asked).empty()) << session.transcriptText();
        }
    }

    std::vector<Event> said = SaidBoxes(session);
    // The statistics of 546 are its report, once.
    if (statistics && row.id == 546) {
        EXPECT_EQ(
            std::erase_if(said,
                          [](const Event& box) { return box.text.rfind("average sw = ", 0) == 0; }),
            1u)
            << session.transcriptText();
    }
    ASSERT_EQ(said.size(), 1u) << session.transcriptText();
    EXPECT_NE(said.front().text.find(row.said), std::string::npos) << said.front().text;
    if (row.caption) {
        EXPECT_EQ(said.front().caption, row.caption);
    }
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_EQ(UnderWayFlags(*window), flags) << "nothing is marked under way";
    EXPECT_EQ(MCMean(), nullptr) << "no series is held";
    if (row.ending == Ending::Refused) {
        EXPECT_EQ(TimesDrawn(session.window(), kEquationsText), equationsBefore)
            << "no equation was formed";
        EXPECT_EQ(TimesDrawn(session.window(), kIterationText), 0) << "no iteration was made";
    }
    EXPECT_TRUE(DistributionPicture() == picture) << "the distribution is drawn as before";
    EXPECT_TRUE(DistributionValues() == values) << "the distribution is the one before";
    EXPECT_TRUE(Fits() == fits) << "the fits are those before";
    EXPECT_EQ(CalculateRmsd(), rmsd);
    EXPECT_TRUE(window_paint_test::Describe(*session.window().lastPaint()) == screen)
        << "the window is painted as before";
    EXPECT_EQ(ChangedFiles(files, FilesBelow(folder)),
              statistics ? StatisticsFiles(folder) : std::vector<std::string>{});
    EXPECT_EQ(SavedDistribution(session, *window, folder + "after.dat"), saved);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, MonteCarloEndingAtStartup,
    ::testing::Values(
        MonteCarloEnding{"DistributionsRefusedBeyondObservableS", 296, Ending::Refused,
                         RangeBeyondObservableS, "exceeding maximum observable s-values",
                         "MAXIMUM OBSERVABLE S"},
        MonteCarloEnding{"DistributionsRefusedWhereNoBoundaryMoves", 296, Ending::Refused,
                         RangeOfSpeciesThatDoNotMove, "moves within the fitting limits",
                         kMonteCarloCaption},
        MonteCarloEnding{"DistributionsStoppedInTheBestFitsKernels", 296,
                         Ending::KeyInBestFitKernels, nullptr,
                         "stopped by a key after 0 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"DistributionsStoppedInTheBestFitsNormalEquations", 296,
                         Ending::KeyInBestFitNormalEquations, nullptr,
                         "stopped by a key after 0 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"DistributionsStoppedInTheFirstIteration", 296,
                         Ending::KeyInFirstIteration, nullptr,
                         "stopped by a key after 0 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"DistributionsStoppedInTheSecondIteration", 296,
                         Ending::KeyInSecondIteration, nullptr,
                         "stopped by a key after 1 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"DistributionsStoppedAsTheMeasuredDataAreRegularizedAgain", 296,
                         Ending::KeyInTheMeasuredDataRegularization, nullptr,
                         "as the measured data were regularized again", kMonteCarloCaption},
        MonteCarloEnding{"DistributionsFailed", 296, Ending::Failed, nullptr,
                         "failure made at look 1"},
        MonteCarloEnding{"IntegratedSwRefusedBeyondObservableS", 546, Ending::Refused,
                         RangeBeyondObservableS, "exceeding maximum observable s-values",
                         "MAXIMUM OBSERVABLE S"},
        MonteCarloEnding{"IntegratedSwRefusedWhereNoBoundaryMoves", 546, Ending::Refused,
                         RangeOfSpeciesThatDoNotMove, "moves within the fitting limits",
                         kMonteCarloCaption},
        MonteCarloEnding{"IntegratedSwStoppedInTheBestFitsKernels", 546,
                         Ending::KeyInBestFitKernels, nullptr,
                         "stopped by a key after 0 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"IntegratedSwStoppedInTheBestFitsNormalEquations", 546,
                         Ending::KeyInBestFitNormalEquations, nullptr,
                         "stopped by a key after 0 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"IntegratedSwStoppedInTheFirstIteration", 546, Ending::KeyInFirstIteration,
                         nullptr, "stopped by a key after 0 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"IntegratedSwStoppedInTheSecondIteration", 546,
                         Ending::KeyInSecondIteration, nullptr,
                         "stopped by a key after 1 of 4 iterations", kMonteCarloCaption},
        MonteCarloEnding{"IntegratedSwStoppedAsTheMeasuredDataAreRegularizedAgain", 546,
                         Ending::KeyInTheMeasuredDataRegularization, nullptr,
                         "as the measured data were regularized again", kMonteCarloCaption},
        MonteCarloEnding{"IntegratedSwFailed", 546, Ending::Failed, nullptr,
                         "failure made at look 1"}),
    [](const ::testing::TestParamInfo<MonteCarloEnding>& info) { return info.param.name; });

// The rmsd of the fits shown, summed here over every scan's fitted points.
double RmsdOfTheFitsShown() {
    double sum = 0;
    long count = 0;
    for (int i = 1; i <= nScans; ++i) {
        for (int j = piFitFirst[i]; j <= piFitLast[i]; ++j) {
            const double d = double(ppData[i][j]) - double(ppFit[i][j]);
            sum += d * d;
            ++count;
        }
    }
    return count > 0 ? std::sqrt(sum / double(count)) : 0;
}

// A finished series shows the measured data's regularized distribution and
// its fits: the rmsd the fit text and a save read is theirs, not that of the
// series' unregularized fit (the noise it drew from).
TEST_F(MonteCarloEndingAtStartup, AFinishedSeriesLeavesTheRmsdOfTheFitsShown) {
    for (const int id : {296, 546}) {
        SCOPED_TRACE(id);
        session.clearTranscript();
        AnswerTheSeries(session, id, folder, true);
        Command(id);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_GT(fMCNoiseRmsd, 0.0f);
        const double shown = RmsdOfTheFitsShown();
        EXPECT_NEAR(FitControl.fRmsd, shown, 1e-6 * shown);
        // The regularized fit is a worse fit than the unregularized one.
        EXPECT_GT(FitControl.fRmsd, fMCNoiseRmsd);
    }
}

// The Run and the Fit refuse both ranges as Monte-Carlo does: the Fit's
// evaluations are inner runs, which skip these checks, so the Fit makes them
// as it starts.
TEST_F(MonteCarloEndingAtStartup, TheRunAndTheFitRefuseTheRangesMonteCarloRefuses) {
    struct Case {
        int id;
        void (*settings)();
        const char* said;
        const char* caption;
    };
    for (const Case c :
         {Case{213, RangeOfSpeciesThatDoNotMove, "moves within the fitting limits", "RUN"},
          Case{215, RangeOfSpeciesThatDoNotMove, "moves within the fitting limits", "FIT"},
          Case{213, RangeBeyondObservableS, "exceeding maximum observable s-values",
               "MAXIMUM OBSERVABLE S"},
          Case{215, RangeBeyondObservableS, "exceeding maximum observable s-values",
               "MAXIMUM OBSERVABLE S"}}) {
        SCOPED_TRACE(std::to_string(c.id) + " " + c.said);
        c.settings();
        session.clearTranscript();
        Command(c.id);
        const std::vector<Event> said = SaidBoxes(session);
        ASSERT_EQ(said.size(), 1u) << session.transcriptText();
        EXPECT_NE(said.front().text.find(c.said), std::string::npos) << said.front().text;
        EXPECT_EQ(said.front().caption, c.caption);
    }
}

}  // namespace
