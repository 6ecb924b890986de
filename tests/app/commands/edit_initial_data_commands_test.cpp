// "Edit Data Files" opens the chosen scan in the viewer, "Set Initial Data"
// loads the chosen scan as the measured initial profile and redraws; a
// cancelled dialog does neither.
#include "app/load_fixture.h"
#include "data/initial_profile.h"

namespace {

using platform::headless::Event;

using EditInitialDataTest = LoadFixture;

}  // namespace

TEST_F(EditInitialDataTest, EditOpensTheChosenFileInTheViewer) {
    const std::string scan = WriteScan("00007.RA1");
    session.cancel();
    Command(201);
    EXPECT_TRUE(session.events(Event::Kind::OpenTextFile).empty());
    session.choose({scan});
    Command(201);
    const std::vector<Event> dialogs = session.events(Event::Kind::OpenDialog);
    ASSERT_EQ(dialogs.size(), 2u);
    EXPECT_EQ(dialogs[1].caption, "Select File to Edit");
    EXPECT_EQ(dialogs[1].filters,
              (std::vector<std::string>{"ZOV Files (*.R*)", "All Files (*.*)"}));
    const std::vector<Event> opened = session.events(Event::Kind::OpenTextFile);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].text, scan);
}

TEST_F(EditInitialDataTest, SetInitialDataLoadsTheProfileAndRedraws) {
    InstallPlotLoadHooks();
    LoadDirectly(NumberedScans(2, "RA1"));
    const std::string initial = WriteScan("00009.RA1", 0);
    session.cancel();
    Command(202);
    EXPECT_EQ(pInitialMeasured, nullptr);
    session.choose({initial});
    Command(202);
    EXPECT_EQ(session.events(Event::Kind::OpenDialog).back().caption, "Select Initial Data");
    EXPECT_NE(pInitialMeasured, nullptr);
    EXPECT_GT(nInitialPoints, 0);
    EXPECT_FALSE(session.window().directDrawing().empty()) << "the data plot is drawn again";
    FreeInitialProfile();
}
