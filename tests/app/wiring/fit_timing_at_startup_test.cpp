// A c(s) Fit with f/f0 and the meniscus floated ends at the same values
// whenever it runs and however long its steps take. In the program as it
// starts, on scans of one species that Generate Single makes, with every
// plot refreshed during a fit at most once a millisecond, the same Run and
// Fit are made twice:
// - once with a clock that stands still between the polls of the keyboard
//   (the refresh draws at most once), once with a clock that moves a second
//   at every poll (it draws at every new best), as a fast and a busy machine
//   see it;
// - with the program's random numbers at another point of their sequence
//   each time, as the calendar second that seeds them at their first use and
//   the noise drawn before leave them (the spread of the start simplex came
//   from them, and the same Fit ended at other values in every process).
// Both end at identical f/f0, meniscus and rmsd.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <variant>

#include "app/generate_at_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "fitting/rmsd.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "plot/fit_refresh.h"
#include "plot/main_plots.h"
#include "state/continuous_model_settings.h"
#include "state/model_params.h"
#include "state/preference_settings.h"

namespace {

class FitTimingAtStartup : public GenerateAtStartupFixture {
  protected:
    // The refresh times of earlier sessions' clocks forgotten, before and
    // after: this session's clock starts at 0.
    void SetUp() override {
        GenerateAtStartupFixture::SetUp();
        ForgetLastFitRefresh();
    }
    void TearDown() override {
        ForgetLastFitRefresh();
        GenerateAtStartupFixture::TearDown();
    }

    // Every plot refreshed during a fit, at most once a millisecond, and the
    // residual bitmap shown (after a Run, as it needs residuals).
    void RefreshEveryPlot() {
        session.answer(platform::IdYes, "data and fit plot?")
            .answer(platform::IdYes, "residuals plot?")
            .answer(platform::IdYes, "residuals bitmap?")
            .answer(platform::IdYes, "distribution plot?")
            .enter("0.001");
        Command(592);
        session.enterShown();
        Command(504);
        ASSERT_EQ(bShowResidualsBitmap, 1);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }

    // c(s) on 11 points over 1-6 S (the generated peak's 3.5, 4 and 4.5 S
    // among them) with f/f0 floated from 1.25 and the meniscus from 6.19 cm
    // (the scans' is 6.2 cm), within 6.17-6.205 cm as asked the first time
    // the meniscus floats. The grid holds the whole species, so the Fit moves
    // as one over 0-15 S does (f/f0, meniscus and rmsd within 2 %), at a
    // third of the kernels.
    void FloatFrictionalRatioAndMeniscus() {
        session.dialog([](platform::Transfer& record) {
            runfittest::EnterCofS(record);
            ParamsText(record, 406) = "1";
            ParamsText(record, 407) = "6";
            ParamsText(record, 405) = "11";
            ParamsState(record, 416) = true;
            ParamsText(record, 435) = "6.19";
            ParamsState(record, 434) = true;
        });
        if (!rangeSet_) {
            session.enter("6.205").enter("6.17").enterShown().enterShown();
            rangeSet_ = true;
        }
        Command(212);
        ASSERT_EQ(bParamsDialogAccepted, 1);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }

    struct Outcome {
        float ff0 = 0;
        float meniscus = 0;
        float rmsd = 0;
        float runRmsd = 0;
        int refreshes = 0;  // residual bitmaps (a row per scan) drawn into the window
    };

    // Run and Fit from the Parameters above, the random numbers restarted
    // from the seed, the clock moving by step ms at every poll during the
    // Fit.
    Outcome RunAndFit(std::uint32_t seed, std::uint32_t step) {
        FloatFrictionalRatioAndMeniscus();
        Command(213);
        Outcome outcome;
        outcome.runRmsd = CalculateRmsd();
        SeedGaussianDeviate(seed);
        session.window().clearDirectDrawing();
        session.advanceClockEachPoll(step);
        Command(215);
        session.advanceClockEachPoll(0);
        outcome.ff0 = fContiFf0;
        outcome.meniscus = Meniscus.fValue;
        outcome.rmsd = FitControl.fRmsd;
        for (const auto& picture : session.window().directDrawing()) {
            const auto& ops = picture->ops();
            outcome.refreshes += std::any_of(ops.begin(), ops.end(), [](const auto& op) {
                const auto* image = std::get_if<platform::op::DrawBitmap>(&op);
                return image && image->bitmap.height == nScans &&
                       image->bitmap.width == iGridFitLast - iGridFitFirst + 1;
            });
        }
        return outcome;
    }

  private:
    bool rangeSet_ = false;
};

TEST_F(FitTimingAtStartup, FitEndsAtTheSameValuesWhateverTheClock) {
    ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
    Command(213);
    ASSERT_NO_FATAL_FAILURE(RefreshEveryPlot());
    const Outcome fast = RunAndFit(1, 0);
    const Outcome busy = RunAndFit(2, 1000);
    EXPECT_LE(fast.refreshes, 1);
    EXPECT_GT(busy.refreshes, 3);
    EXPECT_EQ(fast.runRmsd, busy.runRmsd) << "the Runs before the Fits are the same";
    EXPECT_EQ(fast.ff0, busy.ff0);
    EXPECT_EQ(fast.meniscus, busy.meniscus);
    EXPECT_EQ(fast.rmsd, busy.rmsd);
    // The Fit moved: a better rmsd than the Run's, at a meniscus near the
    // scans' own.
    EXPECT_LT(fast.rmsd, 0.75f * fast.runRmsd);
    EXPECT_NEAR(fast.meniscus, 6.2f, 0.01f);
}

}  // namespace
