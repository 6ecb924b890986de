// The program as it starts, its help messages switched off as a user
// switches them off, for tests that run a distribution model on what they
// load or generate: the run's arrays are freed after each test.
#pragma once

#include "app/program_startup_fixture.h"
#include "tests/support/run_fit_scenario.h"

class RunAtStartupFixture : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        HelpMessagesOff();
    }
    void TearDown() override {
        runfittest::FreeRunArrays();
        ProgramStartupFixture::TearDown();
    }
};
