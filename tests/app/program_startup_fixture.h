// The program started as `main` starts it, in a headless session: the program
// folder taken from the platform (with the sibling program beside it, so that
// start-up shows no box), the application object's start-up, the window set up
// and shown. The program's state is given back as the test found it.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/window/peak_labels.h"
#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/txla_app.h"
#include "data/data_set.h"
#include "data/file_list.h"
#include "data/initial_profile.h"
#include "platform/headless/headless.h"
#include "platform/system.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"
#include "tests/app/startup_state_kept.h"
#include "tests/app/window_messages.h"
#include "tests/support/run_fit_scenario.h"

class ProgramStartupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(platform::programFolder());
        app.InitMainWindow();
        app.MainWindow()->SetupWindow();
        app.ShowMainWindow();
        // Scans written during a test carry no time stamps worth checking.
        bCheckTimeStamps = 0;
        session.clearTranscript();
    }
    void TearDown() override {
        // A Run's arrays, a distribution and the loading profile Generate
        // leaves behind as the set's initial one; the peak labels, kept for a
        // paint the headless session never makes.
        DeletePeakLabels();
        bPeakButtonsBusy = false;
        runfittest::FreeRunArrays();
        DeleteDataPlots();
        FreeDataSet();
        FreeFileList();
    }

    TXLAWindow& window() { return *app.MainWindow(); }

    // The help messages, on at the first start, switched off by their menu
    // item as a user switches them off, the setting not saved.
    void HelpMessagesOff() {
        ASSERT_EQ(bWizardMessages, 1);
        session.answer(platform::IdNo, "Save Setting?");
        Command(610);
        ASSERT_EQ(bWizardMessages, 0);
        session.clearTranscript();
    }

    void Command(int id) {
        windowmessages::PostCode(session, window(), platform::Msg::Command, id);
    }

    StartupStateKept kept;
    platform::headless::Session session;
    TXLAApp app;
};
