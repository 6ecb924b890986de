// The live refresh of a fit in the program as it starts: with the answers
// "residuals bitmap?" and "distribution plot?" of Change Fit Updating
// Preferences (592) Yes, a c(s) Fit (215) draws the residual bitmap and the
// distribution plot straight into the window while it runs, more than it
// draws with both No: the residual bitmap itself (one row per scan, one
// column per grid point of the fitted range) and the distribution plot
// itself, not the progress line's saved background, however long the fit
// runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "app/generate_at_startup_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "platform/canvas.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

class FitRefreshAtStartup : public GenerateAtStartupFixture {
  protected:
    void SetUp() override {
        GenerateAtStartupFixture::SetUp();
        bShowResidualsBitmap = 0;
    }

    // Scans of one species at 4 S generated with c(s) on 0-15 S (30
    // points), then c(s) Run on them and the residual bitmap shown.
    void RunCofS() {
        ASSERT_NO_FATAL_FAILURE(GenerateCoarseOneSpecies());
        Command(213);
        session.enterShown();
        Command(504);
        ASSERT_EQ(bShowResidualsBitmap, 1);
        ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    }

    // Change Fit Updating Preferences with the data and residual plots No.
    void UpdatingPreferences(bool bitmap, bool distribution) {
        session.answer(platform::IdNo, "data and fit plot?")
            .answer(platform::IdNo, "residuals plot?")
            .answer(bitmap ? platform::IdYes : platform::IdNo, "residuals bitmap?")
            .answer(distribution ? platform::IdYes : platform::IdNo, "distribution plot?");
        if (bitmap || distribution) {
            session.enter("0.001");
        }
        Command(592);
    }

    // Fit, and what it drew straight into the window: pictures holding the
    // residual bitmap and pictures with the distribution plot's "c(s)" axis
    // title. The clock has moved on past any earlier refresh first.
    struct Drawn {
        int bitmaps = 0;
        int distributionPlots = 0;
    };
    Drawn Fit() {
        session.advanceClock(1u << 30);
        session.window().clearDirectDrawing();
        Command(215);
        Drawn drawn;
        for (const auto& picture : session.window().directDrawing()) {
            bool bitmap = false, distribution = false;
            for (const platform::DrawOp& op : picture->ops()) {
                const auto* image = std::get_if<platform::op::DrawBitmap>(&op);
                bitmap = bitmap || (image && IsResidualBitmap(*image));
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                distribution = distribution || (text && text->text == "c(s)");
            }
            drawn.bitmaps += bitmap;
            drawn.distributionPlots += distribution;
        }
        return drawn;
    }

    // The residual bitmap: a row of pixels per scan drawn one screen row
    // each, a column per grid point of the fitted range, and residuals of
    // noisy data in it, so not of one colour.
    static bool IsResidualBitmap(const platform::op::DrawBitmap& image) {
        const platform::Bitmap& b = image.bitmap;
        return b.height == nScans && image.dest.height() == nScans &&
               b.width == iGridFitLast - iGridFitFirst + 1 &&
               std::adjacent_find(b.pixels.begin(), b.pixels.end(), std::not_equal_to<>()) !=
                   b.pixels.end();
    }
};

// The window is painted at the end of the fit in any case; the answers add
// the redraws while it runs, and with both No nothing of the two is drawn
// straight into the window.
TEST_F(FitRefreshAtStartup, BitmapAndDistributionAnswersRedrawBothDuringTheFit) {
    ASSERT_NO_FATAL_FAILURE(RunCofS());
    UpdatingPreferences(false, false);
    const Drawn without = Fit();
    UpdatingPreferences(true, true);
    const Drawn with = Fit();
    EXPECT_EQ(without.bitmaps, 0);
    EXPECT_EQ(without.distributionPlots, 0);
    EXPECT_GT(with.bitmaps, 0);
    EXPECT_GT(with.distributionPlots, 0);
}

}  // namespace
