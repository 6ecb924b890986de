// The live refresh of a fit in the program as it starts: with the answers
// "residuals bitmap?" and "distribution plot?" of Change Fit Updating
// Preferences (592) Yes, a c(s) Fit (215) draws the residual bitmap and the
// distribution plot straight into the window while it runs, more than it
// draws with both No.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>

#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "app/window/program_paths.h"
#include "numerics/random_numbers.h"
#include "platform/canvas.h"
#include "plot/main_plots.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/run_fit_scenario.h"

namespace {

class FitRefreshAtStartup : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bShowResidualsBitmap = 0;
    }

    // Scans of one species at 4 S generated with c(s) on 0-15 S (30
    // points), then c(s) Run on them and the residual bitmap shown.
    void RunCofS() {
        bWizardMessages = 0;
        const std::string folder = session.programFolder() + "/generated/";
        std::filesystem::create_directories(folder);
        std::ofstream(szDistribScratch) << "3.5 0\n4.0 1\n4.5 0\n";
        Command(275);
        session.dialog([](platform::Transfer& record) {
            for (const auto& [id, text] : runfittest::kCofSEntries) {
                ParamsText(record, id) = text;
            }
            ParamsText(record, 405) = "30";
            for (const auto& [id, on] : runfittest::kCofSBoxes) {
                ParamsState(record, id) = on;
            }
            ParamsState(record, 431) = false;
            ParamsState(record, 455) = false;
        });
        Command(212);
        session.enter("0.01")
            .enterShown()
            .answer(platform::IdNo, "acceleration phase")
            .enter("600")
            .enter("6")
            .enter("0.005")
            .dialog([](platform::Transfer&) {})
            .choose({folder + "0000x.ra0"})
            .answer(platform::IdNo, "is synthetic distribution normalized?");
        SeedGaussianDeviate(5710);
        Command(214);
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

    // Fit, and what it drew straight into the window: pictures with a bitmap
    // and pictures with the distribution plot's "c(s)" axis title. The clock
    // has moved on past any earlier refresh first.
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
                bitmap = bitmap || std::holds_alternative<platform::op::DrawBitmap>(op);
                const auto* text = std::get_if<platform::op::TextOut>(&op);
                distribution = distribution || (text && text->text == "c(s)");
            }
            drawn.bitmaps += bitmap;
            drawn.distributionPlots += distribution;
        }
        return drawn;
    }

  private:
    modeltest::Keep<std::uint8_t> bitmapShown_{bShowResidualsBitmap};
};

// The window is painted at the end of the fit in any case; the answers add
// the redraws while it runs.
TEST_F(FitRefreshAtStartup, BitmapAndDistributionAnswersRedrawBothDuringTheFit) {
    ASSERT_NO_FATAL_FAILURE(RunCofS());
    UpdatingPreferences(false, false);
    const Drawn without = Fit();
    UpdatingPreferences(true, true);
    const Drawn with = Fit();
    EXPECT_GT(with.bitmaps, without.bitmaps);
    EXPECT_GT(with.distributionPlots, without.distributionPlots);
}

}  // namespace
