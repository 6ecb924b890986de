// A run whose rotor accelerated too slowly, in the program as it starts:
// when the low-speed phase was not temperature equilibrated, the advice to
// switch to "times from w^2t" is followed by the Lamm-equation options
// dialog, where that switch is.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/dialogs/lamm_options_dialog.h"
#include "app/dialogs/params_dialog.h"
#include "app/program_startup_fixture.h"
#include "state/model_flags.h"
#include "state/preference_settings.h"

namespace {

using platform::headless::Event;

using SlowAccelerationAtStartup = ProgramStartupFixture;

// Generate Single of one species with an acceleration phase of 100 rpm/s,
// below the slowest a run can have: the generator's simulation by the finite
// elements of Claverie reports it.
TEST_F(SlowAccelerationAtStartup, AdviceOpensTheLammOptions) {
    bWizardMessages = 0;
    const std::string folder = session.programFolder() + "/generated/";
    std::filesystem::create_directories(folder);
    Command(198);
    bMovingHat = bAutoFEAlgorithm = 0;
    bClaverie = 1;
    session.answer(platform::IdNo, "Fit with M and s")
        .enter("0.01")
        .enterShown()
        .answer(platform::IdYes, "acceleration phase")
        .enter("100")
        .enter("600")
        .enter("3")
        .enter("0")
        .dialog([](platform::Transfer& record) {
            ParamsState(record, 401) = true;
            ParamsText(record, 405) = "0.5";
            ParamsText(record, 406) = "6";
            ParamsText(record, 407) = "4.4";
        })
        .choose({folder + "0000x.ra0"})
        .answer(platform::IdYes, "initial low-speed phase")
        .answer(platform::IdNo, "temperature equilibrated")
        .dialog([](platform::Transfer&) {}, platform::IdCancel);
    Command(214);
    EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
    EXPECT_TRUE(session.shownBox("SV requires temperature equilibration at 0 rpm"));
    const auto dialogs = session.events(Event::Kind::Dialog);
    ASSERT_FALSE(dialogs.empty());
    EXPECT_EQ(dialogs.back().caption, LammOptionsDialog().title);
}

}  // namespace
