// What a load leaves for the commands after it, from the program's start-up:
// scans dropped on the window bring the fluorescence tools' menu item with
// them as a load command does, so that a load cancelled in its file dialog
// afterwards finds nothing to set right; and Cancel in the Parameters dialog
// after a load leaves the model as the load left it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/program_startup_fixture.h"
#include "app/window/menu_changes.h"
#include "data/scan_file.h"
#include "state/model_params.h"
#include "tests/app/sigmoid_scans.h"
#include "tests/support/globals_now.h"

namespace {

constexpr int kLoadNewFiles = 200;
constexpr int kParameters = 212;
constexpr int kFloTools = 915;

class LoadClosingSteps : public ProgramStartupFixture {
  protected:
    // Four scans of the type ('R' absorbance, 'F' fluorescence) in a folder
    // of their own.
    std::vector<std::string> Scans(const std::string& name, char type) {
        const std::string folder = session.programFolder() + "/" + name + "/";
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const std::string& file : WriteSigmoidScans(folder, 4, type)) {
            paths.push_back(folder + file);
        }
        return paths;
    }
    void LoadNewFiles(const std::vector<std::string>& paths) {
        session.choose(paths).enterShown();
        Command(kLoadNewFiles);
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
    }
    void Drop(const std::vector<std::string>& paths) {
        session.answer(platform::IdYes, "erase currently loaded data?").enterShown();
        windowmessages::PostDrop(session, window(), paths);
        ASSERT_EQ(nScans, static_cast<int>(paths.size())) << session.transcriptText();
    }
    bool FloToolsShown() { return session.window().contains(kFloTools); }
};

TEST_F(LoadClosingSteps, DroppedScansBringTheFluorescenceToolsOfTheirKind) {
    HelpMessagesOff();
    struct Case {
        char loaded;
        char dropped;
    };
    for (const Case c : {Case{'F', 'R'}, Case{'R', 'F'}, Case{'F', 'F'}, Case{'R', 'R'}}) {
        SCOPED_TRACE(std::string("loaded ") + c.loaded + ", dropped " + c.dropped);
        LoadNewFiles(Scans(std::string("loaded") + c.loaded, c.loaded));
        ASSERT_EQ(FloToolsShown(), c.loaded == 'F');
        Drop(Scans(std::string("dropped") + c.dropped, c.dropped));
        EXPECT_EQ(bFluorescenceData, c.dropped == 'F');
        EXPECT_EQ(FloToolsShown(), c.dropped == 'F');
        EXPECT_EQ(bFloToolsItemInserted, c.dropped == 'F');
        // A load cancelled in its file dialog leaves the menu as it found it.
        session.answerDeclining();
        Command(kLoadNewFiles);
        EXPECT_EQ(FloToolsShown(), c.dropped == 'F');
        EXPECT_EQ(bFloToolsItemInserted, c.dropped == 'F');
    }
}

TEST_F(LoadClosingSteps, CancelInParametersAfterALoadLeavesTheModelAsTheLoadLeftIt) {
    HelpMessagesOff();
    LoadNewFiles(Scans("velocity", 'R'));
    // The folder the file dialogs open in is read again before each opens.
    const globalskept::GlobalsNow before([](const globalskept::GlobalEntry& g) {
        return g.name != std::string("szInitialDataFolder");
    });
    session.answerDeclining();
    Command(kParameters);
    ASSERT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    for (const globalskept::GlobalEntry& changed : before.Changed()) {
        ADD_FAILURE() << "Cancel changed " << changed.name;
    }
}

}  // namespace
