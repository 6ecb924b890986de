// The program as it starts, for tests that make scans with Generate: the
// help messages off and a folder "generated/" beside the program for the
// scans.
#pragma once

#include <filesystem>
#include <string>

#include "app/program_startup_fixture.h"
#include "state/preference_settings.h"

class GenerateAtStartupFixture : public ProgramStartupFixture {
  protected:
    void SetUp() override {
        ProgramStartupFixture::SetUp();
        bWizardMessages = 0;
        folder = session.programFolder() + "/generated/";
        std::filesystem::create_directories(folder);
    }

    std::string folder;
};
