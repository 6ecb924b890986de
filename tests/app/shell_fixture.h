// A headless session with the program folder of the session and the program
// paths built in it; the main window is made on demand, after the test has put
// files beside the program. The program's state is given back at the end.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/window/program_paths.h"
#include "app/window/txla_window.h"
#include "app/wiring/loader_hooks.h"
#include "app/wiring/txla_app.h"
#include "platform/headless/headless.h"
#include "tests/app/startup_state_kept.h"
#include "tests/app/window_messages.h"

class ShellFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sibling program is there, so that making a window tells nothing.
        std::ofstream(session.programFolder() + "/corvane") << "sibling";
        SetProgramFolder(session.programFolder());
        InitProgramPaths();
        session.clearTranscript();
    }

    TXLAWindow& MakeWindow() {
        InstallWindowLoadHooks();
        window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        return *window;
    }
    // The window set up without the program's start-up (no start model, no
    // hooks but the loader's): for the tests of the window's own set-up, its
    // menus, preferences and dialogs, which read neither, and of a command
    // from a selection that the start model would hide.
    TXLAWindow& MakeSetUpWindowWithoutStartup() {
        MakeWindow().SetupWindow();
        return *window;
    }
    // The main window as the program's start-up makes it, set up: the start
    // model selected with its start species and every start-up hook in place.
    TXLAWindow& MakeStartedWindow() {
        PrepareStart();
        window = std::make_unique<TXLAWindow>("Sedimentation Analysis");
        InstallMainWindowHooks(*window);
        window->SetupWindow();
        return *window;
    }

    platform::headless::HeadlessWindow& menu() { return session.window(); }

    void Command(int id) { windowmessages::PostCode(session, *window, platform::Msg::Command, id); }

    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const platform::headless::Event& e :
             session.events(platform::headless::Event::Kind::Box)) {
            texts.push_back(e.text);
        }
        return texts;
    }

    static void WriteFile(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    StartupStateKept kept;
    platform::headless::Session session;
    std::unique_ptr<TXLAWindow> window;
};

// The preference file as the program writes it from the built-in defaults.
inline constexpr const char* kDefaultPreferenceFile =
    "0.0010\n0\n0\n0\n0\n0\n1\n1\n1\n0\n2\n1\n1\n2\n1.0\n0\n99\n99\n0\n";
