// Add More Files whose new scan goes away between the check of the files and
// their reading (in use a disk unmounted or a file moved by another
// program): the load frees the set and nothing stays loaded. Nothing then
// reads the fit of the set before as a current fit: the rmsd comparison of
// Calculate sosq ratio says that no fit has been made, as after start-up.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/load_fixture.h"
#include "data/load_hooks.h"
#include "plot/main_plots.h"

namespace {

using platform::headless::Event;

// The started program whose release of the continuous analysis, the step of
// Add More Files between its check of the files and their reading, first
// removes a file; the start-up's release is given back after each test.
class AddedScanGoneBeforeItIsRead : public LoadFixture {
  protected:
    void SetUp() override {
        LoadFixture::SetUp();
        ASSERT_TRUE(LoadHooks.releaseContinuousAnalysis) << "start-up installs the release";
        startupRelease_ = LoadHooks.releaseContinuousAnalysis;
    }
    void TearDown() override {
        LoadHooks.releaseContinuousAnalysis = startupRelease_;
        LoadFixture::TearDown();
    }
    void RemoveOnRelease(const std::string& path) {
        LoadHooks.releaseContinuousAnalysis = [this, path] {
            std::filesystem::remove(path);
            startupRelease_();
        };
    }
    void ReleaseAsStartedUp() { LoadHooks.releaseContinuousAnalysis = startupRelease_; }

  private:
    std::function<void()> startupRelease_;
};

TEST_F(AddedScanGoneBeforeItIsRead, NoFitOfTheFreedSetIsReadAsCurrent) {
    session.choose(NumberedScans(3, "ra1")).enter("1");
    Command(200);
    ASSERT_EQ(nScans, 3) << session.transcriptText();
    Command(213);
    ASSERT_EQ(CurrentPlots.bFitCurvesValid, 1) << session.transcriptText();

    const std::string added = WriteScan("00004.ra1", 4000);
    RemoveOnRelease(added);
    session.clearTranscript();
    session.choose({added});
    Command(226);
    ReleaseAsStartedUp();
    ASSERT_EQ(nScans, 0) << session.transcriptText();
    EXPECT_TRUE(session.shownBox(added)) << session.transcriptText();
    EXPECT_EQ(CurrentPlots.bFitCurvesValid, 0);

    session.clearTranscript();
    session.enterShown().enterShown().enterShown();
    Command(272);
    const std::vector<Event> boxes = session.events(Event::Kind::Box);
    ASSERT_FALSE(boxes.empty()) << session.transcriptText();
    EXPECT_EQ(boxes.back().text, "no fit has been made yet: there is no current rmsd to compare");
}

}  // namespace
