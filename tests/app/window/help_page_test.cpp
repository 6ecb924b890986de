// The help prompt when no viewer can be started: the user is told that the
// page could not be opened and where it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/app_globals_guard.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "platform/headless/headless.h"

namespace {

using platform::headless::Event;

// A system on which no browser or viewer starts.
class NoViewerSession : public platform::headless::Session {
  public:
    bool openUrl(std::string_view url) override {
        Session::openUrl(url);
        return false;
    }
};

TEST(HelpPage, APageThatCannotBeOpenedIsReportedWithItsPlace) {
    AppGlobalsGuard guard;
    NoViewerSession session;
    SetProgramFolder(session.programFolder());
    InitProgramPaths();
    TXLAWindow window("Sedimentation Analysis");
    const std::string page = szProgramFolder + "help/index.html";
    std::filesystem::create_directory(szProgramFolder + "help");
    std::ofstream(page) << "<html></html>";
    session.clearTranscript();

    session.answer(platform::IdYes, "Connect?");
    window.ShowHelpPrompt();

    EXPECT_EQ(session.events(Event::Kind::OpenUrl).size(), 1u);
    const auto boxes = session.events(Event::Kind::Box);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "could not open the help page in a browser; it is at\n" + page);
    EXPECT_EQ(boxes[1].caption, "HELP");
}

}  // namespace
