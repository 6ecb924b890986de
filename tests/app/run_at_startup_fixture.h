// The program as it starts, its help messages switched off as a user
// switches them off, for tests that run a distribution model on what they
// load or generate.
#pragma once

#include "app/program_startup_fixture.h"

class RunAtStartupFixture : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        HelpMessagesOff();
    }
};
