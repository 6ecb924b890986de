// The series of fits' window with a stand-in "PYLIX/PYLIX" in place of the
// plotting program, and instant pauses in place of the monitored series'
// waits of about a second: a script that, started in its watch mode on the
// data folder, writes the file of sets the test gave it. The series waits
// for that file in pauses that take no time; the stand-in runs at the
// second pause, as PYLIX would write the file a moment after the user's OK.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/commands/serial_fit_series.h"
#include "tests/app/commands/serial_fit_fixture.h"

namespace serialtest {

class PylixStandInInstantPauses : public SerialFitFixture {
  protected:
    void SetUp() override {
        SerialFitFixture::SetUp();
        keptPause_ = serial_series::MonitoredSeriesPause;
        CountPauses();
    }
    // Pauses that take no time, counted; the stand-in runs at the given one.
    void CountPauses() {
        serial_series::MonitoredSeriesPause = [this] {
            ++pauses;
            if (pauses == runStandInAt) {
                RunStandIn();
            }
            return false;
        };
    }
    void TearDown() override {
        serial_series::MonitoredSeriesPause = keptPause_;
        SerialFitFixture::TearDown();
    }

    // The stand-in: with "--watchlist" it writes listOfLists.txt, else
    // toBeProcessed.txt, into the folder it watches, copying sets.txt.
    void InstallStandIn(const std::string& sets) {
        const std::string dir = szShippedFolder + "PYLIX/";
        std::filesystem::create_directories(dir);
        std::ofstream(dir + "PYLIX")
            << "#!/bin/sh\n"
               "[ \"$1\" = --cofs ] || exit 2\n"
               "case \"$2\" in --watchlist) out=listOfLists.txt ;; --watch) "
               "out=toBeProcessed.txt ;; *) exit 2 ;; esac\n"
               "cp \"$(dirname \"$0\")/sets.txt\" \"$3/$out\"\n";
        std::filesystem::permissions(dir + "PYLIX", std::filesystem::perms::owner_all);
        std::ofstream(dir + "sets.txt") << sets;
    }
    // Runs the program the command started, with the arguments it gave.
    void RunStandIn() {
        const auto started = session.events(platform::headless::Event::Kind::StartProgram);
        ASSERT_EQ(started.size(), 1u);
        std::string command;
        for (const std::string& arg : started[0].argv) {
            command += "'" + arg + "' ";
        }
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Cell `cell`'s eight scans copied under the prefix as "<prefix>0000k.ra1".
    void CopyCell(int cell, const std::string& prefix) {
        for (int k = 1; k <= 8; ++k) {
            const std::string name = "0000" + std::to_string(k);
            std::filesystem::copy_file(folder + name + ".ra" + std::to_string(cell),
                                       folder + prefix + name + ".ra1");
        }
    }

    int pauses = 0;
    int runStandInAt = 2;

  private:
    std::function<bool()> keptPause_;
};

}  // namespace serialtest
