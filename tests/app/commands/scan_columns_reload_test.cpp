// The loaded scans read again after Set n Columns: for every count set, on
// files of two, three and four columns, each command that reads the set again
// gives scans read whole (every point, radii rising to the last one) or
// leaves the set as it was with a LOAD ERROR naming the file and its line;
// never a scan cut short or ending at radius 0. Set n Columns offers the count
// the loaded files hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/load_fixture.h"
#include "plot/main_plots.h"
#include "state/preference_settings.h"

namespace {

using platform::IdNo;
using platform::IdYes;
using platform::headless::Event;

constexpr int kReloadPoints = 41;
constexpr float kReloadFirstRadius = 6.0f;
constexpr float kReloadSpacing = 0.03f;
constexpr float kReloadLastRadius = kReloadFirstRadius + kReloadSpacing * (kReloadPoints - 1);

// A command that reads the loaded set again, with the answers it takes, and
// the number of scans a whole read leaves.
struct Rereading {
    const char* name;
    std::function<void(platform::headless::Session&, const std::string& folder)> script;
    int id;
    int scansLeft;  // of three loaded
};

class ScanColumnsReload : public LoadFixture {
  protected:
    void TearDown() override {
        bNColumns = 0;
        nDataColumns = 2;
        fRadialResolution = resolution_;
        LoadFixture::TearDown();
    }

    // Three scans of a velocity run whose rows hold the given number of
    // values: two as interference scans (radius, fringes), three and four as
    // absorbance scans (radius, absorbance, standard deviation and a fourth
    // value). Radii rise from 6.0 to 7.2 cm.
    std::vector<std::string> WriteRun(int columns) const {
        std::vector<std::string> paths;
        for (int scan = 1; scan <= 3; ++scan) {
            const double time = 600.0 * scan;
            const double omega = 40000.0 * std::acos(-1.0) / 30.0;
            char name[32];
            std::snprintf(name, sizeof name, "%05d.%s", scan, columns == 2 ? "IP1" : "RA1");
            char header[128];
            std::snprintf(header, sizeof header, "%c 1 20.0 40000 %.0f %.6e %s 1\n",
                          columns == 2 ? 'P' : 'R', time, omega * omega * time,
                          columns == 2 ? "660" : "280");
            std::string text = "velocity scan [T OK]\n" + std::string(header);
            for (int k = 0; k < kReloadPoints; ++k) {
                char row[96];
                const double r = kReloadFirstRadius + kReloadSpacing * k;
                const double signal = 0.2 + 0.01 * k + 0.05 * scan;
                if (columns == 2) {
                    std::snprintf(row, sizeof row, "   %.4f  %.5e\n", r, signal);
                } else if (columns == 3) {
                    std::snprintf(row, sizeof row, "   %.4f  %.5e  %.5e\n", r, signal, 0.01);
                } else {
                    std::snprintf(row, sizeof row, "   %.4f  %.5e  %.5e  %.5e\n", r, signal, 0.01,
                                  1.0);
                }
                text += row;
            }
            paths.push_back(folder + name);
            std::ofstream(paths.back(), std::ios::binary) << text;
        }
        return paths;
    }

    // Set n Columns answered with the count; a layout that is on is first
    // switched off (the command does so without a question). Returns the
    // count the prompt offered.
    std::string SetColumns(int count) {
        if (bNColumns) {
            Command(265);
        }
        session.clearTranscript();
        session.enter(std::to_string(count));
        Command(265);
        const auto prompts = session.events(Event::Kind::Prompt);
        EXPECT_EQ(prompts.size(), 1u);
        return prompts.empty() ? std::string() : prompts[0].initial;
    }

    // Every loaded scan holds every point, its radii rising from the first
    // row's to the last row's.
    static void ExpectWholeScans(int scans) {
        ASSERT_EQ(nScans, scans);
        for (int i = 1; i <= nScans; ++i) {
            SCOPED_TRACE(i);
            ASSERT_EQ(pnPoints[i], kReloadPoints);
            EXPECT_NEAR(ppRadius[i][1], kReloadFirstRadius, 1e-5);
            EXPECT_NEAR(ppRadius[i][pnPoints[i]], kReloadLastRadius, 1e-5);
            for (int k = 2; k <= pnPoints[i]; ++k) {
                ASSERT_GT(ppRadius[i][k], ppRadius[i][k - 1]) << "point " << k;
            }
        }
    }

    const float resolution_ = fRadialResolution;
};

}  // namespace

TEST_F(ScanColumnsReload, EveryCountOnEveryFileByEveryRereadingCommand) {
    const std::vector<Rereading> commands = {
        {"Exclude Worst Scan",
         [](platform::headless::Session&, const std::string&) {
             // The worst scan of a Run, as the data plot marks it.
             CurrentPlots.bFitCurvesValid = 1;
             iWorstRmsScan = 2;
         },
         591, 2},
        {"set radial resolution",
         [](platform::headless::Session& s, const std::string&) {
             s.enter("0.002").answer(IdNo, "save as startup default?").answer(IdYes, "reload now?");
         },
         590, 3},
        {"Average Scans",
         [](platform::headless::Session& s, const std::string& folder) {
             s.choose({folder + "average.RA1"});
         },
         917, 1},
    };
    for (const int fileColumns : {2, 3, 4}) {
        for (const int count : {2, 3, 4, 5}) {
            for (const Rereading& command : commands) {
                SCOPED_TRACE(std::to_string(fileColumns) + " columns in the files, " +
                             std::to_string(count) + " set, " + command.name);
                fRadialResolution = resolution_;
                const std::vector<std::string> paths = WriteRun(fileColumns);
                // Rows of four values are read only with the count set.
                if (fileColumns == 4) {
                    SetColumns(4);
                }
                LoadDirectly(paths);
                ExpectWholeScans(3);
                EXPECT_EQ(SetColumns(count), std::to_string(fileColumns))
                    << "the count offered is the one the loaded files hold";
                session.clearTranscript();
                command.script(session, folder);
                Command(command.id);
                EXPECT_EQ(session.pendingAnswers(), 0u) << session.transcriptText();
                session.dropPendingAnswers();
                // The average is written with three columns.
                const int readColumns = command.id == 917 && fileColumns != 2 ? 3 : fileColumns;
                EXPECT_FALSE(session.shownBox("setting right limit")) << session.transcriptText();
                if (count == readColumns) {
                    if (command.id == 917) {
                        // The average lies on the common grid, which reaches
                        // the last radius to within its spacing.
                        ASSERT_EQ(nScans, 1) << session.transcriptText();
                        EXPECT_NEAR(ppRadius[1][pnPoints[1]], kReloadLastRadius,
                                    kReloadSpacing / 3);
                    } else {
                        ExpectWholeScans(command.scansLeft);
                    }
                    EXPECT_FALSE(session.shownBox("line ")) << session.transcriptText();
                } else {
                    const auto boxes = session.events(Event::Kind::Box);
                    bool named = false;
                    for (const Event& box : boxes) {
                        named = named || (box.caption == "LOAD ERROR" &&
                                          box.text.find(folder) != std::string::npos &&
                                          box.text.find("line 3:") != std::string::npos &&
                                          box.text.find("values, not") != std::string::npos);
                    }
                    EXPECT_TRUE(named) << session.transcriptText();
                    ExpectWholeScans(3);
                }
                for (int i = 1; i <= nScans; ++i) {
                    EXPECT_GT(ppRadius[i][pnPoints[i]], kReloadFirstRadius) << "no scan ends at 0";
                }
                FreeDataSet();
                FreeFileList();
                if (bNColumns) {
                    Command(265);
                }
                nDataColumns = 2;
            }
        }
    }
}
