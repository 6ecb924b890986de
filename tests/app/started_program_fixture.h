// The program as its start-up leaves it: the application object makes the
// main window with every hook the program installs, and sets the window up,
// in a fresh headless session. The shell's guard gives the program's state
// back as the test found it.
#pragma once

#include "app/model_flags_fixture.h"
#include "app/window_messages.h"
#include "app/wiring/txla_app.h"
#include "data/data_set.h"
#include "tests/support/run_fit_scenario.h"

class StartedProgramFixture : public ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A fresh process has no model selected before start-up.
        for (const NamedFlag& f : AllModelFlags()) {
            *f.flag = 0;
        }
        app_.InitMainWindow();
        app_.MainWindow()->SetupWindow();
        session.clearTranscript();
    }
    void TearDown() override {
        // A Run's arrays, a distribution and the loading profile Generate
        // leaves behind as the set's initial one.
        runfittest::FreeRunArrays();
        FreeDataSet();
    }

    TXLAWindow& Main() { return *app_.MainWindow(); }

    void Run(int id) { windowmessages::PostCode(session, Main(), platform::Msg::Command, id); }

  private:
    TXLAApp app_;
};
