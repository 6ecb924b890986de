// The M* display of two equilibrium scans, from the program's start-up: a
// c(M) smoothing refused before it computes asks nothing and leaves its
// button showing the smoothing off, also where the loader put meniscus and
// bottom on the scans' end points; a load given from the display and
// cancelled in its file dialog leaves the display as it was.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "app/run_at_startup_fixture.h"
#include "app/window/mstar_window.h"
#include "data/data_set.h"
#include "equilibrium/mstar_buttons.h"
#include "equilibrium/mstar_display.h"
#include "equilibrium/mstar_state.h"
#include "state/model_params.h"
#include "tests/app/window_messages.h"
#include "tests/support/model_globals_guard.h"
#include "tests/support/two_species_scan.h"

namespace {

using platform::headless::Event;

class MstarDisplayAtStartup : public RunAtStartupFixture {
  protected:
    void TearDown() override {
        LeaveMstarDisplay();
        RunAtStartupFixture::TearDown();
    }
    // Two scans from 6.905 to 7.195 cm loaded as equilibrium data, meniscus
    // and bottom where the loader puts them, and the display entered.
    void EnterWithTwoScans() {
        const std::string folder = session.programFolder() + "/eq/";
        std::filesystem::create_directories(folder);
        session.choose({WriteTwoSpeciesScan(folder + "eq1.ra1", 1000, 1.0),
                        WriteTwoSpeciesScan(folder + "eq2.ra1", 2000, 0.5)});
        Command(515);
        ASSERT_EQ(nScans, 2) << session.transcriptText();
        Command(896);
        ASSERT_TRUE(MstarDisplayShown()) << session.transcriptText();
        ASSERT_GT(nMstarButtons, 6);
        session.clearTranscript();
    }
    // The texts of the display's buttons, each with its state.
    static std::vector<std::string> ButtonTexts() {
        std::vector<std::string> texts;
        for (int i = 1; i <= nMstarButtons; ++i) {
            if (const CScreenButton* b = MstarButtons[i].get()) {
                texts.push_back((b->bOn ? b->szOnText : b->szText) + (b->bOn ? " on" : " off"));
            }
        }
        return texts;
    }
    modeltest::ModelGlobalsGuard modelGuard;
};

// Data that end on the bottom the fit of several scans moves (as loaded), or
// stop short of it: the smoothing is refused at once in one box, asks
// nothing, and its button reads "c(M) off" as the smoothing is.
TEST_F(MstarDisplayAtStartup, ASmoothingRefusedAtOnceAsksNothingAndShowsItOff) {
    struct Case {
        const char* name;
        float bottom;  // 0: where the loader put it
    };
    const Case cases[] = {{"bottom on the last point, as loaded", 0.0f},
                          {"bottom beyond the last point", 7.22f}};
    for (const Case& c : cases) {
        LeaveMstarDisplay();
        ASSERT_NO_FATAL_FAILURE(EnterWithTwoScans());
        if (c.bottom > 0) {
            Bottom.fValue = c.bottom;
        }
        EXPECT_EQ(Bottom.fValue > 0 && ppRadius[1][pnPoints[1]] <= Bottom.fValue, true) << c.name;
        ASSERT_EQ(MstarButtons[6]->bOn, 0) << c.name;
        windowmessages::PressButton(session, window(), *MstarButtons[6]);
        EXPECT_EQ(session.pendingAnswers(), 0u) << c.name << session.transcriptText();
        EXPECT_TRUE(session.events(Event::Kind::Prompt).empty())
            << c.name << session.transcriptText();
        const std::vector<Event> boxes = session.events(Event::Kind::Box);
        ASSERT_EQ(boxes.size(), 1u) << c.name << session.transcriptText();
        EXPECT_EQ(boxes[0].caption, "MISSING DATA") << c.name;
        EXPECT_EQ(bCofMSmoothing, 0) << c.name;
        ASSERT_TRUE(MstarDisplayShown()) << c.name;
        ASSERT_GT(nMstarButtons, 6);
        EXPECT_EQ(MstarButtons[6]->bOn, 0) << c.name;
        EXPECT_EQ(MstarButtons[6]->szText, "c(M) off") << c.name;
    }
}

// Load New Files, Add More Files, the equilibrium load and the
// light-scattering load given from the display and cancelled in their file
// dialog: the display stays with its buttons, its smoothing widths and the
// interval picked.
TEST_F(MstarDisplayAtStartup, ALoadCancelledInItsFileDialogLeavesTheDisplay) {
    ASSERT_NO_FATAL_FAILURE(EnterWithTwoScans());
    session.enter("2.5").enter("3");
    windowmessages::PressButton(session, window(), *MstarButtons[2]);
    ASSERT_EQ(iLncSmoothWidth, 25) << session.transcriptText();
    vBottomExtrapRange[1] = 7.1f;
    vBottomExtrapRange[2] = 7.15f;
    const std::vector<std::string> buttons = ButtonTexts();
    const std::array<float, 3> range = vBottomExtrapRange;
    for (const int load : {200, 226, 515, 298}) {
        session.clearTranscript();
        session.cancel();
        Command(load);
        EXPECT_EQ(session.pendingAnswers(), 0u) << load << session.transcriptText();
        EXPECT_EQ(session.events(Event::Kind::OpenDialog).size(), 1u) << load;
        ASSERT_TRUE(MstarDisplayShown()) << load;
        EXPECT_EQ(ButtonTexts(), buttons) << load;
        EXPECT_EQ(vBottomExtrapRange, range) << load;
        EXPECT_EQ(nScans, 2) << load;
    }
}

}  // namespace
