// Scans changed by a repair tool and saved as new data are the set's data: a
// command that reads the set again (Exclude Worst Scan, a new radial
// resolution) reads the saved files, so the repair is kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/load_fixture.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

namespace {

using platform::IdNo;
using platform::IdYes;

class SavedDataReload : public LoadFixture {
  protected:
    void TearDown() override {
        fRadialResolution = resolution_;
        LoadFixture::TearDown();
    }
    const float resolution_ = fRadialResolution;
};

}  // namespace

TEST_F(SavedDataReload, ARecalibrationSavedAsNewDataIsReadAgain) {
    const struct {
        const char* name;
        int id;
        std::function<void(platform::headless::Session&)> script;
        int scansLeft;
    } rereadings[] = {
        {"Exclude Worst Scan", 591,
         [](platform::headless::Session&) {
             // The worst scan of a Run, as the data plot marks it.
             CurrentPlots.bFitCurvesValid = 1;
             iWorstRmsScan = 2;
         },
         2},
        {"set radial resolution", 590,
         [](platform::headless::Session& s) {
             s.enter("0.002").answer(IdNo, "save as startup default?").answer(IdYes, "reload now?");
         },
         3},
    };
    for (const auto& c : rereadings) {
        SCOPED_TRACE(c.name);
        fRadialResolution = resolution_;
        LoadDirectly(NumberedScans(3, "RA1"));
        const std::string target = folder + "recalibrated_" + std::to_string(c.id) + "/";
        std::filesystem::create_directories(target);
        // 5.85 cm to 5.9 and 7.15 cm to 7.1: the last radius, 7.2 cm, to 7.146.
        session.enter("5.9")
            .enter("7.1")
            .answer(IdYes, "save new data?")
            .answer(IdNo, "wavelength/speed")
            .choose({target + "cal_.rxx"});
        Command(549);
        const float a = (7.1f - 5.9f) / (7.15f - 5.85f);
        const float last = a * 7.2f + (5.9f - 5.85f * a);
        ASSERT_NEAR(ppRadius[1][pnPoints[1]], last, 1e-4);
        ASSERT_TRUE(std::filesystem::exists(target + "cal_00001.RA1"));
        session.clearTranscript();
        c.script(session);
        Command(c.id);
        EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
        ASSERT_EQ(nScans, c.scansLeft) << session.transcriptText();
        for (int i = 1; i <= nScans; ++i) {
            EXPECT_NEAR(ppRadius[i][pnPoints[i]], last, 1e-4) << "scan " << i;
            EXPECT_EQ(ppFilePaths[i].rfind(target + "cal_", 0), 0u) << ppFilePaths[i];
        }
        FreeDataSet();
        FreeFileList();
    }
}
