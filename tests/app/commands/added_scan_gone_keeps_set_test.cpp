// Add More Files whose new scan goes away between the check of the files and
// their reading (in use a disk unmounted or a file moved by another
// program): the set loaded stays whole, with its fit, which is still the
// current fit of the data loaded; the file is named in one box.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "app/load_progress_steps.h"
#include "data/data_set.h"
#include "plot/main_plots.h"
#include "state/model_params.h"

namespace {

// The started program whose progress line of a load (installed by start-up),
// which Add More Files advances before it reads each new scan, first removes
// a file; the start-up's progress line is given back after each test.
class AddedScanGoneBeforeItIsRead : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(progress_.Begin());
    }
    void TearDown() override {
        progress_.AsStartedUp();
        LoadFixture::TearDown();
    }
    void RemoveAtProgress(const std::string& path) {
        progress_.Do([path] { std::filesystem::remove(path); });
    }
    void ProgressAsStartedUp() { progress_.AsStartedUp(); }

  private:
    LoadProgressSteps progress_;
};

TEST_F(AddedScanGoneBeforeItIsRead, TheSetStaysWithItsCurrentFit) {
    session.choose(NumberedScans(3, "ra1")).enter("1");
    Command(200);
    ASSERT_EQ(nScans, 3) << session.transcriptText();
    Command(213);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();
    const float rmsd = FitControl.fRmsd;
    const std::vector<float> fit(ppFit[3] + 1, ppFit[3] + 1 + pnPoints[3]);

    const std::string added = WriteScan("00004.ra1", 4000);
    RemoveAtProgress(added);
    session.clearTranscript();
    session.choose({added});
    Command(226);
    ProgressAsStartedUp();
    ASSERT_EQ(nScans, 3) << session.transcriptText();
    EXPECT_TRUE(session.shownBox(added)) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 1);
    EXPECT_EQ(FitControl.fRmsd, rmsd);
    EXPECT_EQ(std::vector<float>(ppFit[3] + 1, ppFit[3] + 1 + pnPoints[3]), fit);
    EXPECT_EQ(static_cast<int>(ppFileNames.size()), 4) << "the slots of the scan that went away";

    // The same scan, there again, is added.
    WriteScan("00004.ra1", 4000);
    session.choose({added});
    Command(226);
    EXPECT_EQ(nScans, 4) << session.transcriptText();
}

}  // namespace
