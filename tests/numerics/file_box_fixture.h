// A fixture for numerics tests that read and write files in the program
// folder: every test runs against the scripted back end, so that the boxes
// the code shows are recorded instead of blocking.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless.h"

class FileBoxTest : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) { return session.programFolder() + "/" + name; }

    void WriteText(const std::string& name, const std::string& text) {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    std::string ReadText(const std::string& name) {
        std::ifstream in(Path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::vector<platform::headless::Event> Boxes() const {
        return session.events(platform::headless::Event::Kind::Box);
    }

    platform::headless::Session session;
};
