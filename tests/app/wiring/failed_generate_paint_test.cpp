// A Generate Single (214) that is refused or fails, in the program as it
// starts, after a c(s) fit of generated scans is shown: the window goes on
// showing the loaded scans and their distribution. Its picture after the
// failure is the one a forced repaint gives, and the one shown before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/params_dialog.h"
#include "app/generate_at_startup_fixture.h"
#include "app/window/program_paths.h"
#include "app/window_paint_fixture.h"
#include "data/common_grid.h"
#include "data/data_set.h"
#include "distributions/distribution_state.h"
#include "numerics/random_numbers.h"
#include "platform/replace_file.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"
#include "tests/support/generate_single_script.h"
#include "tests/support/run_fit_scenario.h"
#include "tests/support/write_faults.h"

namespace {

using window_paint_test::Describe;

class FailedGeneratePicture : public GenerateAtStartupFixture {
  protected:
    void SetUp() override {
        GenerateAtStartupFixture::SetUp();
        std::filesystem::create_directories(folder + "next");
    }

    // The c(s) model of f/f0 1.25 on 0-15 S (20 values), eight scans generated from a
    // distribution file of one peak at 4 S, and their c(s) fit.
    void ShowACofSFit() {
        std::ofstream(szDistribScratch) << "3.9 0\n4.0 1\n4.1 0\n";
        ASSERT_NO_FATAL_FAILURE(ChooseCofS([](platform::Transfer& record) {
            // A coarse grid keeps the fit quick.
            ParamsText(record, 405) = "20";
        }));
        ASSERT_NO_FATAL_FAILURE(GenerateFromDistribution("0.01", "400", 8, "0.005"));
        Command(213);
        ASSERT_EQ(nKernelComponents, 20) << session.transcriptText();
    }
    // Single with eight scans into the folder, Parameters kept as shown;
    // asked whether the distribution is normalized unless refused before.
    void ScriptSingle(const std::string& into, bool askedNormalized = true) {
        generatescript::AnswerSingle(session, "0.01", "400", "8", "0.005", into);
        if (askedNormalized) {
            session.answer(platform::IdNo, "is synthetic distribution normalized?");
        }
    }

    // A repaint, as the system does it when the window was uncovered.
    std::vector<std::string> Repainted() {
        EXPECT_TRUE(session.window().paint(window(), true));
        invalidations_ = session.window().invalidateCount();
        session.window().clearDirectDrawing();
        return Describe(*session.window().lastPaint());
    }
    // What the window shows now: when it was invalidated since its last
    // paint, the system paints it again at once; otherwise its last picture
    // stays, with what was drawn straight into it since.
    std::vector<std::string> Shown() {
        if (session.window().invalidateCount() != invalidations_) {
            return Repainted();
        }
        std::vector<std::string> shown = Describe(*session.window().lastPaint());
        for (const std::string& line : Describe(session.window().directDrawing())) {
            shown.push_back(line);
        }
        return shown;
    }

  private:
    runfittest::RunStateKept kept_;
    int invalidations_ = 0;
};

TEST_F(FailedGeneratePicture, TheShownFitStaysOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(ShowACofSFit());
    enum class Fault { NoDistributionFile, ReadOnlyFolder };
    for (const Fault fault : {Fault::NoDistributionFile, Fault::ReadOnlyFolder}) {
        SCOPED_TRACE(fault == Fault::NoDistributionFile ? "no distribution file"
                                                        : "a read-only folder");
        // The fit information shows once after the fit; the picture before
        // is the window as any later repaint shows it.
        Repainted();
        const std::vector<std::string> before = Repainted();
        session.clearTranscript();
        if (fault == Fault::NoDistributionFile) {
            std::filesystem::remove(szDistribScratch);
        }
        ScriptSingle(folder + "next/", fault == Fault::NoDistributionFile);
        {
            std::optional<write_faults::UnwritableFolder> readOnly;
            if (fault == Fault::ReadOnlyFolder) {
                readOnly.emplace(folder + "next");
            }
            Command(214);
        }
        // Each is said in a box: the distribution file not read, or the
        // first scan file that could not be written, before anything changed.
        EXPECT_TRUE(session.shownBox(fault == Fault::NoDistributionFile
                                         ? "no data generated"
                                         : "could not open " + folder + "next/00001.ra0"))
            << session.transcriptText();
        ASSERT_EQ(nScans, 8);
        EXPECT_EQ(szDataFolder, folder);
        // The distribution stays, and the plots keep its room below them.
        EXPECT_EQ(nKernelComponents, 20);
        EXPECT_EQ(CurrentPlots.iDataPlotBottom, 350);
        const std::vector<std::string> after = Shown();
        EXPECT_TRUE(after == Repainted()) << "the picture after the failure is no repaint's";
        EXPECT_TRUE(after == before) << "the picture after the failure is not the one before";
        std::ofstream(szDistribScratch) << "3.9 0\n4.0 1\n4.1 0\n";
    }
}

// A set that fails while it is written, after the loaded set gave way to it:
// the loaded set comes back and is painted again at once, as a forced
// repaint shows it and as it was shown before.
TEST_F(FailedGeneratePicture, ASetThatFailsWhileWrittenGivesTheWindowBackAtOnce) {
    Command(198);
    ASSERT_EQ(bModelDiscreteSpecies, 1);
    generatescript::AnswerSingleOfSpecies(session, "0.01", "600", "6", "0.005", folder);
    SeedGaussianDeviate(2031);
    Command(214);
    ASSERT_EQ(nScans, 6) << session.transcriptText();
    const std::vector<std::string> before = Repainted();
    session.clearTranscript();
    generatescript::AnswerSingleOfSpecies(session, "0.01", "600", "6", "0.005", folder + "next/");
    {
        const platform::FailingWritesForTests full(1000);
        Command(214);
    }
    EXPECT_TRUE(session.shownBox("No space left on device")) << session.transcriptText();
    ASSERT_EQ(nScans, 6);
    EXPECT_EQ(szDataFolder, folder);
    const std::vector<std::string> after = Shown();
    EXPECT_TRUE(after == Repainted()) << "the picture after the failure is no repaint's";
    EXPECT_TRUE(after == before) << "the picture after the failure is not the one before";
}

}  // namespace
