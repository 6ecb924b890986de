// The file the print dialog offers for a PDF, from the program's start-up: a
// file in the folder of the loaded data, else in the home folder, never a
// folder, which could not be printed into.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/sigmoid_scans.h"
#include "app/started_program_fixture.h"
#include "data/data_set.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

class PrintOffer : public StartedProgramFixture {
  protected:
    std::string OfferedFile() {
        session.clearTranscript();
        session.answer(platform::IdNo, "print with last best-fit information?").cancel();
        Run(234);
        EXPECT_EQ(session.pendingAnswers(), 0u);
        const std::vector<Event> dialogs = session.events(Event::Kind::PrintDialog);
        return dialogs.size() == 1 ? dialogs[0].initial : std::string();
    }
};

TEST_F(PrintOffer, AFileInTheDataFolderElseInTheHomeFolder) {
    const char* home = std::getenv("HOME");
    ASSERT_TRUE(home && home[0] == '/');
    EXPECT_EQ(OfferedFile(), std::string(home) + "/velmor-printout.pdf");

    const std::string folder = session.tempFolder() + "/";
    // The synthetic scans carry no time stamps to check.
    bCheckTimeStamps = 0;
    LoadSigmoidScans(&Main(), folder, 3);
    ASSERT_EQ(nScans, 3);
    EXPECT_EQ(OfferedFile(), folder + "velmor-printout.pdf");
}

}  // namespace
